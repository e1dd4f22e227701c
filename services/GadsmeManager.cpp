/*
 * Waits in Update until a usable camera is known, then starts the ad SDK and forwards its
 * impressions to analytics. Start and the level event refresh the camera reference that Update
 * tests, and two flags keep the start-up from running early or twice.
 */
#include "services/GadsmeManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "framework/EventSO.h"
#include "sdk/ads/InWorldAds.h"
#include "services/AnalyticsManager.h"

namespace sky {

void GadsmeManager::Describe(TypeBuilder<GadsmeManager>& t) {
    t.Base<MonoBehaviour>();
    t.Field("levelLoaded", &GadsmeManager::levelLoaded);
    t.Inject("analyticsManager", &GadsmeManager::analyticsManager);
    t.Method("Init", &GadsmeManager::Init);
}

void GadsmeManager::Start() {
    initializationEnabled_ = true;
    mainCamera_ = Ref<Camera>(Camera::main());
    if (EventSO* channel = levelLoaded.Get()) channel->Subscribe(this, &GadsmeManager::OnLevelLoaded);
}

void GadsmeManager::Init() {
    initializationEnabled_ = true;
    GetCamera();
}

Camera* GadsmeManager::GetCamera() {
    mainCamera_ = Ref<Camera>(Camera::main());
    return mainCamera_.Get();
}

void GadsmeManager::OnLevelLoaded() { GetCamera(); }

void GadsmeManager::Update() {
    if (!initializationEnabled_ || isInitWasCalled_) return;
    Camera* camera = mainCamera_.Get();
    // Not a final failure: isInitWasCalled_ stays false, so the test is repeated next frame.
    if (!camera || !camera->gameObject().activeInHierarchy()) return;
    InWorldAds& sdk = world().System<InWorldAds>();
    // The handler and camera are handed over before Init, so an impression reported during Init
    // already has a receiver.
    sdk.AddImpressionHandler(InWorldAds::ImpressionHandler::Bind(this, &GadsmeManager::OnImpression));
    sdk.SetMainCamera(camera);
    sdk.Init();
    isInitWasCalled_ = true;
}

void GadsmeManager::OnImpression(const InWorldImpression* impression) {
    // Without analytics the impression is dropped, not kept for later.
    if (!impression || !analyticsManager) return;
    analyticsManager->SendGadsmeLtvEvent(impression->currency, impression->netRevenue);
}

void GadsmeManager::OnDestroy() {
    // FindSystem's result is checked because the system may be absent at teardown. The binding
    // names the same object and method as in Update, which identifies the handler to remove.
    if (InWorldAds* sdk = world().FindSystem<InWorldAds>())
        sdk->RemoveImpressionHandler(InWorldAds::ImpressionHandler::Bind(this, &GadsmeManager::OnImpression));
    if (EventSO* channel = levelLoaded.Get()) channel->Unsubscribe(this, &GadsmeManager::OnLevelLoaded);
}

}  // namespace sky
