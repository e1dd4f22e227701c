/*
 * Polls a button once per frame and treats the first pressed reading as the end of the task. Start
 * fetches the services and then sets the flag that lets Update work. Update runs the completion
 * steps and clears that flag, and in the frames before that it also keeps the cube within reach of
 * its spawn point.
 */
#include "flow/ButtonCubeDoorOpener.h"

#include "engine/core/Transform.h"
#include "flow/IQuestsManager.h"
#include "flow/OfficeDoor.h"
#include "flow/OfficeMissionButton.h"
#include "flow/OfficeMissionCube.h"
#include "framework/ISoundManager.h"
#include "framework/SystemsManager.h"
#include "services/AnalyticsManager.h"
#include "world/ILevelEntitiesManager.h"

namespace sky {

void ButtonCubeDoorOpener::Describe(TypeBuilder<ButtonCubeDoorOpener>& t) {
    t.Base<MonoBehaviour>();
    t.Field("door", &ButtonCubeDoorOpener::door);
    t.Field("button", &ButtonCubeDoorOpener::button);
    t.Field("cuveSpawnPosition", &ButtonCubeDoorOpener::cuveSpawnPosition);
    t.Field("cube", &ButtonCubeDoorOpener::cube);
    t.Inject("analyticsManager", &ButtonCubeDoorOpener::analyticsManager);
    t.Inject("questsManager", &ButtonCubeDoorOpener::questsManager);
    t.Inject("soundManager", &ButtonCubeDoorOpener::soundManager);
    t.Inject("levelEntitiesManager", &ButtonCubeDoorOpener::levelEntitiesManager);
    t.Method("OpenDoor", &ButtonCubeDoorOpener::OpenDoor);
}

void ButtonCubeDoorOpener::Start() {
    SystemsManager::InjectSystemsTo(this);
    // Needs the injection above to have run. Update undoes this registration on the press.
    if (levelEntitiesManager && cube) levelEntitiesManager->RegisterLevelEntity(cube.Get());
    buttonIsActive = true;
}

// Opens the door and nothing more: the flag stays set, so a later press still runs the full
// sequence.
void ButtonCubeDoorOpener::OpenDoor() {
    if (OfficeDoor* d = door.Get()) d->Open();
}

void ButtonCubeDoorOpener::Update() {
    if (!buttonIsActive) return;
    if (const OfficeMissionButton* b = button.Get(); b && b->IsPressed()) {
        OpenDoor();
        if (analyticsManager) analyticsManager->SendEnvironmentActivationEvent("OfficeButtonPressed");
        if (questsManager) questsManager->OnCubeMoveQuestIncrease(1);
        if (soundManager) soundManager->PlayClip(SoundType::OpenChest, AudioSourceType::Effects);
        if (levelEntitiesManager && cube) levelEntitiesManager->UnregisterLevelEntity(cube.Get());
        // Without this, a button held down would send the event and advance the quest again on
        // each frame.
        buttonIsActive = false;
    }
    // Also in the frame of the press.
    OfficeMissionCube* c = cube.Get();
    // Squared lengths are compared, so no root is needed: an offset of (9, 0, 12) gives 225 and
    // stays, (10, 0, 12) gives 244 and is moved back.
    const Transform* spawn = cuveSpawnPosition.Get();
    if (!c || !spawn) return;
    const Vector3 offset = c->transform().position() - spawn->position();
    if (offset.sqrMagnitude() > MaxCubeDistanceThresholdSqrt && !c->IsDragged())
        c->transform().SetPosition(spawn->position());
}

}  // namespace sky
