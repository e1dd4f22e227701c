/*
 * Keeps preset spots filled with pooled props. Start places one prop per preset, a prop's report
 * queues its preset index with a due time, and Update places that preset again. The index ties the
 * list of placed props to the queue, so the preset list must keep its order while the component
 * runs.
 */
#include "world/PropsRespawner.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "framework/PoolSystem.h"
#include "world/BaseDestructibleProps.h"

namespace sky {

void PropsRespawner::Describe(TypeBuilder<PropsRespawner>& t) {
    t.Base<MonoBehaviour>();
    t.Field("presetDestructibleProps", &PropsRespawner::presetDestructibleProps);
}

void PropsRespawner::Start() {
    for (std::size_t i = 0; i < presetDestructibleProps.size(); ++i) Place(i);
}

void PropsRespawner::Place(std::size_t preset) {
    const PresetDestructibleProps& place = presetDestructibleProps[preset];
    BaseDestructibleProps* props = PoolSystem::GetInstance(place.propsPrefab);
    // Without an instance the spot stays empty, and no new attempt is queued.
    if (!props) return;
    props->ResetProps(this, place);
    activeProps.push_back({Ref<BaseDestructibleProps>(props), preset});
}

void PropsRespawner::Update() {
    if (propsRespawnTimer.empty()) return;
    const float now = Time::time();
    // Finds the first due entry in list order, and the comparison is strict. A prop reported at 10
    // s is due at 15 s and returns in the first frame whose time is above 15. Other due entries
    // wait for later frames.
    const auto due = std::find_if(propsRespawnTimer.begin(), propsRespawnTimer.end(),
                                  [now](const std::pair<std::size_t, float>& e) { return e.second < now; });
    if (due == propsRespawnTimer.end()) return;
    // The index is copied out first because erasing the entry invalidates the iterator.
    const std::size_t preset = due->first;
    propsRespawnTimer.erase(due);
    Place(preset);
}

bool PropsRespawner::PresetOf(const BaseDestructibleProps& props, std::size_t& index) const {
    for (const Placed& p : activeProps)
        if (p.props == &props) {
            index = p.preset;
            return true;
        }
    // Not in the list, as with a second report of the same prop: the place it carries is compared
    // by spawn transform and prefab. The first equal preset wins, so two identical presets cannot
    // be told apart here.
    const PresetDestructibleProps* own = props.GetPresetDestructibleProps();
    if (!own) return false;
    for (std::size_t i = 0; i < presetDestructibleProps.size(); ++i) {
        const PresetDestructibleProps& p = presetDestructibleProps[i];
        if (p.spawnPosition == own->spawnPosition && p.propsPrefab.prefab() == own->propsPrefab.prefab()) {
            index = i;
            return true;
        }
    }
    return false;
}

void PropsRespawner::OnPropsDestroyed(BaseDestructibleProps* props) {
    if (!props) return;
    std::size_t preset = 0;
    if (PresetOf(*props, preset)) {
        const bool pending = std::any_of(propsRespawnTimer.begin(), propsRespawnTimer.end(),
                                         [preset](const std::pair<std::size_t, float>& e) { return e.first == preset; });
        if (!pending) propsRespawnTimer.emplace_back(preset, Time::time() + RespawnTime);
    }
    // Done after the lookup, which reads this list. Entries whose prop no longer exists are
    // dropped in the same pass.
    std::erase_if(activeProps, [props](const Placed& p) { return !p.props || p.props == props; });
}

std::vector<BaseDestructibleProps*> PropsRespawner::ActiveProps() const {
    std::vector<BaseDestructibleProps*> out;
    for (const Placed& p : activeProps)
        if (BaseDestructibleProps* props = p.props.Get()) out.push_back(props);
    return out;
}

void PropsRespawner::OnDestroy() {
    propsRespawnTimer.clear();
    // The list is moved out before the loop, so a report made while a prop is being returned would
    // change the emptied member and not the vector being walked.
    const std::vector<Placed> placed = std::move(activeProps);
    activeProps.clear();
    for (const Placed& p : placed)
        if (BaseDestructibleProps* props = p.props.Get()) PoolSystem::ReturnToPool(props);
}

}  // namespace sky
