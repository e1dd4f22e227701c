/*
 * Polls for a press each frame while a callback is set, casts a ray from the camera through it and
 * runs the callback on a hit.
 */
#include "world/TapInteractive3dObject.h"

#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"

namespace sky {

void TapInteractive3dObject::Describe(TypeBuilder<TapInteractive3dObject>& t) {
    t.Base<MonoBehaviour>();
    t.Field("interactableLayers", &TapInteractive3dObject::interactableLayers);
}

void TapInteractive3dObject::Start() { camera = Ref<Camera>(Camera::main()); }

void TapInteractive3dObject::Update() {
    if (!actionCallback) return;
    Vector3 pointer;
    // A touch that has just begun takes precedence over the mouse, and only the first touch is
    // looked at.
    if (Input::touchCount() > 0 && Input::GetTouch(0).phase == TouchPhase::Began) {
        const Vector2 at = Input::GetTouch(0).position;
        pointer = Vector3(at.x, at.y, 0.0f);
    } else if (Input::GetMouseButtonDown(0)) {
        pointer = Input::mousePosition();
    } else {
        return;
    }
    // The camera found in Start may be missing or gone, so it is looked up again.
    if (!camera) camera = Ref<Camera>(Camera::main());
    const Camera* cam = camera.Get();
    if (!cam) return;
    if (!Physics::Raycast(cam->ScreenPointToRay(pointer), InteractMaxDistance, interactableLayers.value)) return;
    // The action runs from a copy because it may assign or reset actionCallback while it is still
    // running.
    const Callback<> action = actionCallback;
    action();
}

}  // namespace sky
