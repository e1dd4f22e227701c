/*
 * Awake caches the material that Update then shifts; a null m_mat marks a failed setup and turns
 * Update into a no-op.
 */
#include "framework/TextureMover.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "engine/render/MeshRenderer.h"

namespace sky {

void TextureMover::Describe(TypeBuilder<TextureMover>& t) {
    t.Base<MonoBehaviour>();
    t.Field("m_movementVector", &TextureMover::m_movementVector);
    t.Field("m_sinMovement", &TextureMover::m_sinMovement);
    t.Field("m_movementSpeed", &TextureMover::m_movementSpeed);
}

void TextureMover::Awake() {
    MeshRenderer* renderer = GetComponent<MeshRenderer>();
    if (!renderer) {
        Log::Error("TextureMover on \"{}\" needs a MeshRenderer", gameObject().name());
        return;
    }
    // Called for its side effect: after it, sharedMaterial() gives this renderer's own copy, so
    // the scrolling is not shared with other renderers.
    renderer->material();  // makes the renderer's own copy
    m_mat = renderer->sharedMaterial();
}

void TextureMover::Update() {
    if (!m_mat) return;
    // The swing sets the offset outright and discards the previous one, while the linear mode adds
    // to it: 0.5 per second over a 0.02 s frame adds 0.01.
    if (m_sinMovement)
        m_mat->SetMainTextureOffset(m_movementVector * std::sin(m_movementSpeed * Time::time()));
    else
        m_mat->SetMainTextureOffset(m_mat->mainTextureOffset() + m_movementVector * Time::deltaTime());
}

}  // namespace sky
