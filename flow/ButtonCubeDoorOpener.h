#pragma once
// The office cube mission: once the cube is on the pressure plate the door
// opens, the cube task advances and the opener is done; until then a cube
// that lies more than 15 m from its spawn point, not held by the hero, is
// put back there.
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"

namespace sky {

class AnalyticsManager;
class ILevelEntitiesManager;
class IQuestsManager;
class ISoundManager;
class OfficeDoor;
class OfficeMissionButton;
class OfficeMissionCube;
class Transform;

class ButtonCubeDoorOpener : public MonoBehaviour {
public:
    static constexpr float MaxCubeDistanceThresholdSqrt = 225.0f;  // a squared distance: 15 m

    static void Describe(TypeBuilder<ButtonCubeDoorOpener>& t);

    Ref<OfficeDoor> door;
    Ref<OfficeMissionButton> button;
    Ref<Transform> cuveSpawnPosition;
    Ref<OfficeMissionCube> cube;

    void OpenDoor();

protected:
    // Services filled, the cube registered as a level entity, the opener armed.
    void Start() override;
    void Update() override;

    Ref<AnalyticsManager> analyticsManager;
    Ref<IQuestsManager> questsManager;
    Ref<ISoundManager> soundManager;
    Ref<ILevelEntitiesManager> levelEntitiesManager;
    bool buttonIsActive = false;
};

}  // namespace sky
