#pragma once
// MeshFilter: the mesh a MeshRenderer on the same object draws.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/TypeBuilder.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderCodecs.h"

namespace sky {

class MeshFilter : public Component {
public:
    // The mesh as assigned (shared with other filters).
    const std::shared_ptr<Mesh>& sharedMesh() const { return mesh_; }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh) {
        mesh_ = std::move(mesh);
        owned_ = false;
    }
    // This filter's own copy, made on first access (an empty mesh when none
    // is assigned); edit it without touching other objects.
    Mesh& mesh();
    void SetMesh(std::shared_ptr<Mesh> mesh) {
        mesh_ = std::move(mesh);
        owned_ = true;
    }

    static void Describe(TypeBuilder<MeshFilter>& t);

private:
    std::shared_ptr<Mesh> mesh_;
    bool owned_ = false;
};

}  // namespace sky
