/*
 * Serves one mesh pointer as shared or owned: mesh() swaps a shared mesh for a private copy once,
 * until SetSharedMesh clears owned_.
 */
#include "engine/render/MeshFilter.h"

namespace sky {

void MeshFilter::Describe(TypeBuilder<MeshFilter>& t) {
    t.Base<Component>();
    t.Field("mesh", &MeshFilter::mesh_);
}

Mesh& MeshFilter::mesh() {
    if (!mesh_ || !owned_) {
        mesh_ = mesh_ ? std::make_shared<Mesh>(*mesh_) : std::make_shared<Mesh>();
        owned_ = true;
    }
    return *mesh_;
}

}  // namespace sky
