#pragma once
// A zone the hero should not enter: an entry shows the red warning at the
// area and deals areaDamage once, then the area stays quiet for 3 s.
#include <string>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"
#include "hero/MagicSchool.h"

namespace sky {

class Collider;
class IGameUIController;

class ProhibitedArea : public MonoBehaviour {
public:
    static void Describe(TypeBuilder<ProhibitedArea>& t);

    static constexpr float MinDelayBetweenAnnouncements = 3.0f;

    std::string warningText;
    float areaDamage = 0.0f;
    MagicSchool areaDamageType = MagicSchool::None;

protected:
    void Start() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;

    Ref<IGameUIController> gameUIController;
    float warningTextCooldown = 0.0f;
};

}  // namespace sky
