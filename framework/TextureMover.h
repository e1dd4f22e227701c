#pragma once
// Scrolls the main texture of the object's own material: with
// m_sinMovement the offset swings as m_movementVector x sin(m_movementSpeed
// x game time), otherwise it moves by m_movementVector per second.
#include <memory>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/TypeBuilder.h"
#include "engine/math/Vector2.h"
#include "engine/render/Material.h"

namespace sky {

class TextureMover : public MonoBehaviour {
public:
    Vector2 m_movementVector;
    bool m_sinMovement = false;
    float m_movementSpeed = 1.0f;

    static void Describe(TypeBuilder<TextureMover>& t);

    // The material it moves (the renderer's own copy), or null.
    Material* material() const { return m_mat.get(); }

protected:
    // Takes the mesh renderer's own material; without a renderer it logs
    // an error and does nothing.
    void Awake() override;
    void Update() override;

private:
    std::shared_ptr<Material> m_mat;
};

}  // namespace sky
