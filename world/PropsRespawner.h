#pragma once
// Places pooled props at preset spots when it first becomes active and
// brings each one back RespawnTime seconds of game time after the prop
// reports itself gone: at most one a frame (the first due strictly before
// now, in report order); a preset has at most one pending respawn and a
// repeated report keeps the earlier time. Destroyed, it sends the props it
// placed back to the pool.
#include <cstddef>
#include <utility>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"
#include "world/PresetDestructibleProps.h"

namespace sky {

class BaseDestructibleProps;

class PropsRespawner : public MonoBehaviour {
public:
    static void Describe(TypeBuilder<PropsRespawner>& t);

    static constexpr float RespawnTime = 5.0f;  // s

    std::vector<PresetDestructibleProps> presetDestructibleProps;

    // The prop's place is due again in RespawnTime; the prop leaves the list.
    virtual void OnPropsDestroyed(BaseDestructibleProps* props);

    // The props placed and not reported gone, in placement order.
    std::vector<BaseDestructibleProps*> ActiveProps() const;
    // Pending respawns: (index of the preset, game time due), in report order.
    const std::vector<std::pair<std::size_t, float>>& PendingRespawns() const { return propsRespawnTimer; }

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    struct Placed {
        Ref<BaseDestructibleProps> props;
        std::size_t preset = 0;
    };
    void Place(std::size_t preset);
    // The preset of a prop: its placement entry, else its own place record.
    bool PresetOf(const BaseDestructibleProps& props, std::size_t& index) const;

    std::vector<std::pair<std::size_t, float>> propsRespawnTimer;
    std::vector<Placed> activeProps;
};

}  // namespace sky
