/*
 * Animates its own transform from the pose recorded in Awake, which must run before Update uses
 * it. Each frame writes absolute values from that pose, so errors do not build up in the
 * transform.
 */
#include "hero/PlayerCompass.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace sky {

void PlayerCompass::Describe(TypeBuilder<PlayerCompass>& t) {
    t.Base<MonoBehaviour>();
    t.Field("worldFixation", &PlayerCompass::worldFixation);
    t.Field("minScale", &PlayerCompass::minScale);
    t.Field("maxScale", &PlayerCompass::maxScale);
    t.Field("scaleAnimSpeed", &PlayerCompass::scaleAnimSpeed);
    t.Field("rotationSpeed", &PlayerCompass::rotationSpeed);
}

void PlayerCompass::Awake() {
    initRotation = transform().eulerAngles();
    initScale = transform().localScale();
    currentRotationY = 0.0f;
}

void PlayerCompass::Update() {
    currentRotationY += rotationSpeed * Time::deltaTime();
    // With worldFixation off the rotation is left alone, though the angle keeps growing.
    if (worldFixation) transform().SetRotation(Quaternion::Euler(initRotation + Vector3(0.0f, currentRotationY, 0.0f)));
    // The sine plus 1 spans 0 to 2, and the 0.5 brings it to 0 to 1: scales of 0.9 and 1.1 give
    // 0.9 at the lowest point, 1.0 midway and 1.1 at the peak.
    const float pulse = minScale + (std::sin(scaleAnimSpeed * Time::time()) + 1.0f) * (maxScale - minScale) * 0.5f;
    transform().SetLocalScale(initScale * pulse);
}

}  // namespace sky
