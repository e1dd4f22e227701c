/*
 * Answers from one cache entry per scene and walks the world only when the entry is incomplete and
 * was not searched this frame. The returned reference points into the cache, and a later call may
 * clear it, so callers should copy what they need at once.
 */
#include "bots/BotsLevelLookup.h"

#include "bots/BotsActiveController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "hero/PlayerController.h"

namespace sky {

const BotsLevelLookup::Found& BotsLevelLookup::For(const GameObject& object) {
    // Entries of unloaded scenes only hold dead handles; a handful is kept.
    if (byScene_.size() > 16) byScene_.clear();
    Entry& e = byScene_[object.scene().handle()];
    const bool complete = e.found.hero && e.found.culler;
    if (complete || e.searchedFrame == Time::frameCount()) return e.found;
    e.searchedFrame = Time::frameCount();
    ++walks_;
    // Both handles are dropped, so a half-filled entry is searched afresh.
    e.found = {};
    world_.ForEachGameObject(
        [&](GameObject& go) {
            if (e.found.hero && e.found.culler) return;
            if (!e.found.hero)
                if (auto* hero = go.GetComponent<PlayerController>()) e.found.hero = Ref<PlayerController>(hero);
            if (!e.found.culler)
                if (auto* culler = go.GetComponent<BotsActiveController>())
                    e.found.culler = Ref<BotsActiveController>(culler);
        },
        true);
    return e.found;
}

}  // namespace sky
