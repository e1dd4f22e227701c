#pragma once
// A tappable 3D object (a shop's figure): while an action is assigned, a
// primary press in this frame whose ray from the main camera through the
// pointer meets a collider on interactableLayers within 5 m runs it. The
// hit need not be this object.
#include "engine/core/Callback.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"
#include "engine/physics/LayerMask.h"
#include "world/ITapInteractive3dObject.h"

namespace sky {

class Camera;

class TapInteractive3dObject : public MonoBehaviour, public ITapInteractive3dObject {
public:
    static void Describe(TypeBuilder<TapInteractive3dObject>& t);

    static constexpr float InteractMaxDistance = 5.0f;

    LayerMask interactableLayers;
    Callback<> actionCallback;

    void AssignCallback(Callback<> action) { actionCallback = std::move(action); }
    void ResetCallback() { actionCallback = Callback<>(); }

protected:
    void Start() override;
    void Update() override;

    Ref<Camera> camera;
};

}  // namespace sky
