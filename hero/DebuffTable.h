#pragma once
// The debuffs one target carries, keyed by asset identity in the order they
// were applied, and the visual instances it made for them. The target runs
// the life cycle (resists, conflicts, damage) and calls these steps:
//   apply:  Refresh an active asset, else Add it and ShowVisual;
//   remove: HideVisual, then Erase when the entry goes too;
//   frame:  CountDown collects the expired, the target removes them after.
// Assets or instances destroyed meanwhile are skipped and forgotten.
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "hero/DebuffVisual.h"
#include "hero/MagicSchool.h"

namespace sky {

class DebuffInfo;
class GameObject;
class Transform;

class DebuffTable {
public:
    struct Entry {
        Ref<DebuffInfo> debuff;
        float remaining = 0.0f;  // s
    };

    const std::vector<Entry>& entries() const { return active_; }
    bool empty() const { return active_.empty(); }
    bool Contains(const DebuffInfo* debuff) const;
    // The asset's full duration again; false when it is not active.
    bool Refresh(const DebuffInfo& debuff);
    // Appends the asset with its full duration.
    void Add(DebuffInfo& debuff);
    void Erase(const DebuffInfo* debuff);
    void Clear() { active_.clear(); }

    // The active assets in order (a fresh list).
    std::vector<Ref<DebuffInfo>> Keys() const;
    // `out` anew: the active debuffs whose school conflicts with `school`.
    void Conflicting(MagicSchool school, std::vector<Ref<DebuffInfo>>& out) const;
    // The first active debuff of the school, or empty.
    Ref<DebuffInfo> First(MagicSchool school) const;
    // Every entry loses dt; those at 0 or less are appended to `expired`
    // (they stay listed until erased).
    void CountDown(float dt, std::vector<Ref<DebuffInfo>>& expired);
    // One entry loses dt; its remaining time after (0 when it is not active).
    float CountDown(const DebuffInfo* debuff, float dt);

    // Shows the visual of the debuff's school on `host`: a scene visual is
    // switched on; otherwise one instance per asset is made at the host's
    // position + offset, as its child, with local scale (1, 1, 1) + modifier.
    void ShowVisual(const DebuffInfo& debuff, const std::vector<DebuffVisual>& visuals, Transform& host);
    // Hides it again: an ice block instance is detached and shattered, any
    // other instance destroyed; without an instance the scene visual is
    // switched off. School None and schools without a record show nothing.
    void HideVisual(const DebuffInfo& debuff, const std::vector<DebuffVisual>& visuals);
    // The instance made for the asset, or null.
    GameObject* InstanceOf(const DebuffInfo* debuff) const;

private:
    std::vector<Entry> active_;
    std::vector<std::pair<Ref<DebuffInfo>, Ref<GameObject>>> instances_;
};

}  // namespace sky
