#pragma once
// A piece of scenery that fades to a see-through look while it hides the
// hero from the scripted camera. When created it takes its mesh renderers
// (its own, with its children's when asked; a piece without a renderer of
// its own always takes its children's) and records each material's shader.
// Hide swaps every material to the fade shader in fade mode at alpha 0.15;
// Show puts each material's own shader back in opaque mode at alpha 1 where
// the material has a "_Color". Both are idempotent.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"

namespace sky {

class Material;
class MeshRenderer;
class Shader;
class Transform;

class AutoHidingObject : public MonoBehaviour {
public:
    static void Describe(TypeBuilder<AutoHidingObject>& t);

    static constexpr float HiddenAlpha = 0.15f;

    // --- Authored settings ----------------------------------------------------
    std::string m_fadeShader = "Fade";  // a built-in shader with a colour alpha
    bool m_proccessChildren = false;

    void Hide();
    void Show();
    // Restores the shader and full alpha of the renderers on `child` alone;
    // the blend settings and the faded flag stay as they are.
    void ShowChild(const Transform* child);
    bool IsHidden() const { return m_hidden; }
    const std::vector<Ref<MeshRenderer>>& Renderers() const { return m_renderers; }

protected:
    void Awake() override;

private:
    void Restore(Material& material) const;

    std::vector<Ref<MeshRenderer>> m_renderers;
    bool m_hidden = false;
    // Each material's own shader at creation; the materials stay alive with
    // their renderers.
    std::map<const Material*, const Shader*> m_initShaders;
};

}  // namespace sky
