#pragma once
// A pooled text that rises, optionally curves to one side, fades out and
// goes back to the pool: combat, status and hero texts and the game
// controller's info text. Pool name: the text object's name.
//
// It moves in its parent's space, so a text on a canvas flies in canvas
// units and a text in the scene in world units; it counts game time.
#include <string>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "framework/IPooledObject.h"

namespace sky {

class Text;
class TextMesh3D;

class FloatingText : public MonoBehaviour, public IPooledObject {
public:
    static void Describe(TypeBuilder<FloatingText>& t);

    float m_lifetime = 1.0f;        // s until it goes back to the pool, > 0
    float m_floatingSpeed = 1.0f;   // units of its parent's space per second
    bool m_curved = false;
    Vector3 m_flyDirection = Vector3::up();
    Vector3 m_curveDirection = Vector3::right();

    // Written to every label present.
    void SetText(const std::string& text);
    void SetColor(const Color& color);
    // Also draws a new side for the curve.
    void SetCurved(bool curved);

    std::string GetName() const override { return poolName_; }
    void SetName(const std::string& name) override { poolName_ = name; }

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

    float m_timeToDeath = 1.0f;
    Ref<TextMesh3D> m_textMesh;  // 3D label
    Ref<Text> m_textMeshUI;      // canvas label
    Vector3 m_initPos;
    float m_side = 0.0f;         // +1 or -1 when curved, 0 otherwise

private:
    void DrawSide();
    void SetAlpha(float alpha);
    std::string poolName_;
};

}  // namespace sky
