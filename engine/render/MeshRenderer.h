#pragma once
// MeshRenderer: draws the mesh of the object's MeshFilter with its
// materials (submesh i uses slot i; one submesh per mesh here, so slot 0).
#include "engine/core/Ref.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"

namespace sky {

class MeshRenderer : public Renderer {
public:
    // The filter's mesh, or null.
    const Mesh* drawnMesh() const;
    Bounds bounds() const override;

    static void Describe(TypeBuilder<MeshRenderer>& t);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    mutable Ref<MeshFilter> filter_;
};

}  // namespace sky
