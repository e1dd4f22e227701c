#pragma once
// Sets a level up for a third-person view through its scripted camera rig:
// the hero's own eye camera is switched off and untagged before anything
// starts (the hero keeps moving that object for its look, bob and field of
// view), so the rig's camera is the main camera that the crosshair rays use;
// when the level starts the rig follows the hero.
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"

namespace sky {

class CameraController;

class ThirdPersonView : public MonoBehaviour {
public:
    static void Describe(TypeBuilder<ThirdPersonView>& t);

    Ref<CameraController> cameraRig;

protected:
    void Awake() override;
    void Start() override;
};

}  // namespace sky
