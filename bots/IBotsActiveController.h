#pragma once
// The level's switch of bots by distance to the hero: far bots are
// deactivated, near ones activated again. Bots tell it when they leave the
// level for good.
#include "framework/IBean.h"

namespace sky {

class Transform;

class IBotsActiveController : public virtual IBean {
public:
    // Forgets the bot's transform; nothing when it is not listed. True when it was.
    virtual bool RemoveDestroyedNpc(Transform* npc) = 0;
};

}  // namespace sky
