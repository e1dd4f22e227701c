#pragma once
// A pooled debris piece: a small telekinetic object that goes back to the
// pool DestroyTime seconds after it was thrown or last let go by
// telekinesis (its life is frozen while it is held).
#include <string>

#include "engine/core/TypeBuilder.h"
#include "framework/IPooledObject.h"
#include "hero/SimpleTelekineticObject.h"

namespace sky {

class DestroyedPart : public SimpleTelekineticObject, public IPooledObject {
public:
    static void Describe(TypeBuilder<DestroyedPart>& t) { t.Base<SimpleTelekineticObject>(); }

    static constexpr float DestroyTime = 15.0f;  // s of life

    // A fresh life: not held, DestroyTime left.
    void Init();
    void StartDragging(Rigidbody* dragBody) override;
    void Release() override;

    float TimeLeft() const { return timer; }
    bool IsDragged() const { return isDragged; }

    std::string GetName() const override { return name(); }
    void SetName(const std::string& value) override { Object::SetName(value); }

protected:
    // Takes the place of the telekinetic object's own step: only the life.
    void Update() override;

    float timer = DestroyTime;
    bool isDragged = false;
};

}  // namespace sky
