#pragma once
// Something the hero kicks for loot: each of its `maxKicksCount` kicks
// throws its drop table from where it stands and shakes its scale.
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"

namespace sky {

class DropInfo;
class IDropManager;

class KickLootGenerator : public MonoBehaviour {
public:
    static constexpr float BounceAnimLength = 0.5f;
    static constexpr float BounceAnimScale = 0.1f;
    static constexpr int BounceAnimMovesCount = 6;
    static constexpr float BounceAnimRandomness = 90.0f;

    static void Describe(TypeBuilder<KickLootGenerator>& t);

    Ref<DropInfo> dropInfo;
    int maxKicksCount = 1;

    // Nothing once the kicks are used up.
    void Kick();
    int KicksCountLeft() const { return kicksCountLeft; }

protected:
    void Start() override;

private:
    Ref<IDropManager> dropManager;
    int kicksCountLeft = 0;
};

}  // namespace sky
