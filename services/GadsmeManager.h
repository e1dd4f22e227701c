#pragma once
// Starts the in-world ad placement SDK once per run, as soon as the main
// camera exists and is active, and reports each paid in-world impression
// to analytics ("gadsme_ltv_event"). A service of "LoadingScene"; every
// level-ready raise looks the main camera up again.
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"
#include "framework/IBean.h"

namespace sky {

class AnalyticsManager;
class Camera;
class EventSO;
struct InWorldImpression;

class GadsmeManager : public MonoBehaviour, public virtual IBean {
public:
    Ref<EventSO> levelLoaded;  // raised when a level is ready (authored)

    static void Describe(TypeBuilder<GadsmeManager>& t);

    // Enables the start-up and looks the main camera up (no caller in the game).
    void Init();
    // Looks the main camera up again.
    Camera* GetCamera();

    bool initializationEnabled() const { return initializationEnabled_; }
    bool isInitWasCalled() const { return isInitWasCalled_; }
    Camera* mainCamera() const { return mainCamera_.Get(); }

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnLevelLoaded();
    void OnImpression(const InWorldImpression* impression);

    Ref<AnalyticsManager> analyticsManager;
    bool initializationEnabled_ = false;
    bool isInitWasCalled_ = false;
    Ref<Camera> mainCamera_;
};

}  // namespace sky
