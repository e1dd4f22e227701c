#pragma once
// Renderer: base of everything drawn for a GameObject (mesh, line, trail).
// Holds the material slots. sharedMaterial is the asset as assigned;
// material() gives this renderer its own copy on first access (later reads
// of sharedMaterial return that copy too), so per-object colour changes do
// not leak into other objects.
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/TypeBuilder.h"
#include "engine/math/Bounds.h"
#include "engine/render/Material.h"
#include "engine/render/RenderCodecs.h"

namespace sky {

class Renderer : public Behaviour {
public:
    std::shared_ptr<Material> sharedMaterial() const;
    void SetSharedMaterial(std::shared_ptr<Material> material);
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);

    // This renderer's own material in slot 0, copied from the shared one on
    // first access (a new "Lit" material when there is none).
    Material& material();
    // Uses `material` in slot 0 as this renderer's own.
    void SetMaterial(std::shared_ptr<Material> material);
    // Own copies of every slot.
    std::vector<std::shared_ptr<Material>> materials();
    void SetMaterials(std::vector<std::shared_ptr<Material>> materials);

    // World-space box around what this renderer draws.
    virtual Bounds bounds() const;

    int sortingOrder = 0;  // among transparent draws of equal queue, lower first

    static void Describe(TypeBuilder<Renderer>& t);

private:
    std::vector<std::shared_ptr<Material>> materials_;
    std::vector<bool> owned_;  // slot i is this renderer's own copy
};

}  // namespace sky
