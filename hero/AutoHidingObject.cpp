/*
 * Awake gathers the renderers and remembers each material's shader; Hide and Show then switch the
 * whole piece between faded and opaque, with m_hidden turning repeated calls into no-ops.
 * ShowChild restores the materials of a single child in between. Renderers that no longer exist
 * are skipped in these passes.
 */
#include "hero/AutoHidingObject.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "hero/MaterialExtensions.h"

namespace sky {

void AutoHidingObject::Describe(TypeBuilder<AutoHidingObject>& t) {
    t.Base<MonoBehaviour>();
    t.Field("m_fadeShader", &AutoHidingObject::m_fadeShader)
        .Check([](const std::string& name) { return Shader::Find(name) != nullptr; }, "must name a built-in shader");
    t.Field("m_proccessChildren", &AutoHidingObject::m_proccessChildren);
}

void AutoHidingObject::Awake() {
    m_renderers.clear();
    std::vector<MeshRenderer*> found;
    if (MeshRenderer* own = GetComponent<MeshRenderer>()) {
        if (m_proccessChildren)
            GetComponentsInChildren(found, true);  // its own first
        else
            found.push_back(own);
    } else {
        // The authored flag is overwritten here, so it reads true afterwards.
        m_proccessChildren = true;
        GetComponentsInChildren(found, true);
    }
    for (MeshRenderer* r : found) {
        m_renderers.emplace_back(r);
        // Keyed by address, so a material shared by two renderers gets one entry, and Restore
        // finds it only while the renderer still holds the same material object.
        for (const auto& material : r->materials()) m_initShaders[material.get()] = &material->shader();
    }
    m_hidden = false;
}

void AutoHidingObject::Hide() {
    if (m_hidden) return;
    m_hidden = true;
    const Shader* fade = Shader::Find(m_fadeShader);
    for (const Ref<MeshRenderer>& ref : m_renderers) {
        MeshRenderer* r = ref.Get();
        if (!r) continue;
        for (const auto& material : r->materials()) {
            // If the name finds no shader, the material keeps its own; the fade mode and the lower
            // alpha are still applied.
            if (fade) material->SetShader(*fade);
            MaterialExtensions::ToFadeMode(*material);
            Color c = material->color();
            c.a = HiddenAlpha;
            material->SetColor(c);
        }
    }
}

// A material without an entry keeps the shader it has. The shader goes back first, so the "_Color"
// test is made on the material as it will be shown.
void AutoHidingObject::Restore(Material& material) const {
    auto it = m_initShaders.find(&material);
    if (it != m_initShaders.end()) material.SetShader(*it->second);
    if (material.HasProperty("_Color")) {
        Color c = material.color();
        c.a = 1.0f;
        material.SetColor(c);
    }
}

void AutoHidingObject::Show() {
    if (!m_hidden) return;
    m_hidden = false;
    for (const Ref<MeshRenderer>& ref : m_renderers) {
        MeshRenderer* r = ref.Get();
        if (!r) continue;
        for (const auto& material : r->materials()) {
            Restore(*material);
            // Undoes ToFadeMode, the part of Hide's change that Restore leaves alone.
            MaterialExtensions::ToOpaqueMode(*material);
        }
    }
}

void AutoHidingObject::ShowChild(const Transform* child) {
    for (const Ref<MeshRenderer>& ref : m_renderers) {
        MeshRenderer* r = ref.Get();
        // Compares the transform itself, so renderers deeper below the child are not matched, and
        // a null child matches nothing.
        if (!r || &r->transform() != child) continue;
        for (const auto& material : r->materials()) Restore(*material);
    }
}

}  // namespace sky
