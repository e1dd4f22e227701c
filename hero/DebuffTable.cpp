/*
 * Keeps two separate lists: active_ holds the timed debuffs and instances_ the visuals spawned for
 * them. Both are searched by asset address, and no method changes both, so the caller must pair
 * Add with ShowVisual and Erase with HideVisual. Refs whose target has died stay listed until a
 * sweep in Erase, CountDown or ShowVisual drops them.
 */
#include "hero/DebuffTable.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "hero/DebuffInfo.h"
#include "hero/IHittable.h"
#include "hero/IceCube.h"

namespace sky {

bool DebuffTable::Contains(const DebuffInfo* debuff) const {
    return std::any_of(active_.begin(), active_.end(), [debuff](const Entry& e) { return e.debuff == debuff; });
}

bool DebuffTable::Refresh(const DebuffInfo& debuff) {
    for (Entry& e : active_)
        if (e.debuff == &debuff) {
            // Reapplying restarts the time and does not stack it: with 1 s left of a 5 s debuff
            // the result is 5 s, not 6 s.
            e.remaining = debuff.duration;
            return true;
        }
    return false;
}

void DebuffTable::Add(DebuffInfo& debuff) { active_.push_back({Ref<DebuffInfo>(&debuff), debuff.duration}); }

void DebuffTable::Erase(const DebuffInfo* debuff) {
    std::erase_if(active_, [debuff](const Entry& e) { return e.debuff == debuff || !e.debuff; });
}

std::vector<Ref<DebuffInfo>> DebuffTable::Keys() const {
    std::vector<Ref<DebuffInfo>> out;
    out.reserve(active_.size());
    for (const Entry& e : active_)
        if (e.debuff) out.push_back(e.debuff);
    return out;
}

void DebuffTable::Conflicting(MagicSchool school, std::vector<Ref<DebuffInfo>>& out) const {
    out.clear();
    for (const Entry& e : active_)
        if (const DebuffInfo* d = e.debuff.Get(); d && IHittable::AreConflicting(school, d->debuffSchool))
            out.push_back(e.debuff);
}

Ref<DebuffInfo> DebuffTable::First(MagicSchool school) const {
    for (const Entry& e : active_)
        if (const DebuffInfo* d = e.debuff.Get(); d && d->debuffSchool == school) return e.debuff;
    return {};
}

void DebuffTable::CountDown(float dt, std::vector<Ref<DebuffInfo>>& expired) {
    // Dead entries go first, so the loop below never puts an empty ref into `expired`.
    std::erase_if(active_, [](const Entry& e) { return !e.debuff; });
    for (Entry& e : active_) {
        e.remaining -= dt;
        // `expired` is not cleared here, and an entry that stays listed is reported again by the
        // next call, so the caller must empty the list and erase what it got.
        if (e.remaining <= 0) expired.push_back(e.debuff);
    }
}

float DebuffTable::CountDown(const DebuffInfo* debuff, float dt) {
    // The result may be negative: 0.25 s left and a dt of 0.5 give -0.25.
    for (Entry& e : active_)
        if (e.debuff == debuff) return e.remaining -= dt;
    return 0.0f;
}

GameObject* DebuffTable::InstanceOf(const DebuffInfo* debuff) const {
    for (const auto& [key, instance] : instances_)
        if (key == debuff) return instance.Get();
    return nullptr;
}

void DebuffTable::ShowVisual(const DebuffInfo& debuff, const std::vector<DebuffVisual>& visuals, Transform& host) {
    // None is also the default school of a record, so without this check a record with no school
    // set could match.
    if (debuff.debuffSchool == MagicSchool::None) return;
    const DebuffVisual* record = DebuffVisual::Find(visuals, debuff.debuffSchool);
    if (!record) return;
    // A record not marked as a prefab still falls through to instantiation when its visual is no
    // scene object.
    if (!record->isPrefab)
        if (GameObject* scene = record->visual.sceneObject()) {
            scene->SetActive(true);
            return;
        }
    // Sweeping before the lookup matters: a stale pair left in front of a new one would be the one
    // HideVisual finds, and the new instance would stay visible.
    std::erase_if(instances_, [](const auto& p) { return !p.first || !p.second; });
    if (InstanceOf(&debuff) || !record->visual) return;
    GameObject* instance = record->visual.Instantiate(host.position() + record->offset, host.rotation(), &host);
    if (!instance) return;
    instance->transform().SetLocalScale(Vector3::one() + record->scaleModifier);
    instances_.emplace_back(Ref<DebuffInfo>(const_cast<DebuffInfo*>(&debuff)), Ref<GameObject>(instance));
}

void DebuffTable::HideVisual(const DebuffInfo& debuff, const std::vector<DebuffVisual>& visuals) {
    if (debuff.debuffSchool == MagicSchool::None) return;
    const DebuffVisual* record = DebuffVisual::Find(visuals, debuff.debuffSchool);
    if (!record) return;
    auto it = std::find_if(instances_.begin(), instances_.end(), [&debuff](const auto& p) { return p.first == &debuff; });
    if (it == instances_.end()) {
        if (GameObject* scene = record->visual.sceneObject()) scene->SetActive(false);
        return;
    }
    // Copied because the erase on the next line invalidates the iterator.
    const Ref<GameObject> instance = it->second;
    instances_.erase(it);
    GameObject* go = instance.Get();
    // A visual destroyed meanwhile, or one dying with its host, is only forgotten.
    if (!go || go->isDestroyPending()) return;
    if (IceCube* ice = go->GetComponent<IceCube>()) {
        // Detached first, so that the block no longer moves or dies with the host while it
        // shatters.
        go->transform().SetParent(nullptr, true);
        ice->Explode();
        return;
    }
    Destroy(go);
}

}  // namespace sky
