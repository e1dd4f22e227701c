#pragma once
// The base of a bot's behaviour states: plain objects the bot builds once,
// keeps one of current and hands its frames, hits, death and arrow
// explosions. Operations in slot order.
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace sky {

class IBotStateSwitcher;
class PlayerController;

class BaseState {
public:
    BaseState(Ref<PlayerController> playerController, Ref<IBotStateSwitcher> stateSwitcher)
        : playerController(std::move(playerController)), stateSwitcher(std::move(stateSwitcher)) {}
    virtual ~BaseState() = default;
    BaseState(const BaseState&) = delete;
    BaseState& operator=(const BaseState&) = delete;

    // Entry step.
    virtual void OnStartState() = 0;
    // Per-frame step.
    virtual void BotUpdate() = 0;
    virtual void GetHit(float damage, bool isPeriodical) = 0;
    virtual void Die() = 0;
    virtual void OnArrowExplode(const Vector3& position) = 0;

protected:
    Ref<PlayerController> playerController;  // the hero
    Ref<IBotStateSwitcher> stateSwitcher;    // the owning bot
};

}  // namespace sky
