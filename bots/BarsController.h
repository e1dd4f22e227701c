#pragma once
// Shows a bars container only near the main camera or while its owner is
// under the aim, scaled by its distance so the bars keep their size on
// screen. The container is switched and rescaled only when that changes.
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"

namespace sky {

class Transform;

class BarsController : public MonoBehaviour {
public:
    static void Describe(TypeBuilder<BarsController>& t);

    Ref<GameObject> barsContainer;    // authored
    float distanceToDisappear = 20.0f;  // m
    bool scaleBars = true;
    bool IsObjectFocused = false;     // set by the owner while the aim is on it

    bool IsBarsVisible() const { return isBarsVisible; }

protected:
    void Start() override;
    void OnEnable() override;
    void Update() override;

    Ref<Transform> mainCamera;
    bool isBarsVisible = false;
};

}  // namespace sky
