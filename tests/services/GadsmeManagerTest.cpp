// The in-world ad manager: the SDK starts once, only with an active main
// camera; a level-ready raise looks the camera up again; impressions with
// data become "gadsme_ltv_event", those without are ignored.
#include <memory>

#include "engine/render/Camera.h"
#include "framework/EventSO.h"
#include "sdk/ads/InWorldAds.h"
#include "services/AnalyticsManager.h"
#include "services/GadsmeManager.h"
#include "tests/services/ServicesTestSupport.h"

namespace sky::test {
namespace {

class GadsmeManagerTest : public ServicesTest {
protected:
    GadsmeManager& Service() {
        Add<AnalyticsManager>("Analytics");
        GameObject& go = GameObject::Create("Gadsme");
        go.SetActive(false);
        GadsmeManager& g = go.AddComponent<GadsmeManager>();
        g.levelLoaded = Ref<EventSO>(channel.get());
        go.SetActive(true);
        StartRegistry();
        analytics.Clear();
        return g;
    }
    Camera& MainCamera(bool active) {
        GameObject& go = GameObject::Create("Main Camera");
        go.SetTag("MainCamera");
        Camera& c = go.AddComponent<Camera>();
        go.SetActive(active);
        return c;
    }
    InWorldAds& Sdk() { return world->System<InWorldAds>(); }

    std::unique_ptr<EventSO> channel = std::make_unique<EventSO>();
};

TEST_F(GadsmeManagerTest, StartsTheSdkOnceAMainCameraIsActive) {
    GadsmeManager& g = Service();
    world->StepFrames(3);
    EXPECT_TRUE(g.initializationEnabled());
    EXPECT_FALSE(Sdk().isInitialized());  // no camera yet

    // A level brings its camera; the level-ready raise finds it.
    Camera& camera = MainCamera(false);
    channel->Invoke();
    world->StepFrames(3);
    EXPECT_EQ(g.mainCamera(), nullptr);  // an inactive camera is not the main camera
    camera.gameObject().SetActive(true);
    channel->Invoke();
    EXPECT_EQ(g.mainCamera(), &camera);
    world->Step();
    EXPECT_TRUE(g.isInitWasCalled());
    EXPECT_EQ(Sdk().mainCamera(), &camera);
    EXPECT_EQ(Sdk().initCount(), 1);

    // Later levels never start it again.
    channel->Invoke();
    world->StepFrames(3);
    EXPECT_EQ(Sdk().initCount(), 1);
}

TEST_F(GadsmeManagerTest, CameraPresentAtStartIsUsedAtOnce) {
    Camera& camera = MainCamera(true);
    Service();
    world->Step();
    EXPECT_EQ(Sdk().mainCamera(), &camera);
    EXPECT_EQ(Sdk().initCount(), 1);
}

TEST_F(GadsmeManagerTest, ImpressionsWithDataAreReportedAsLifetimeValue) {
    MainCamera(true);
    Service();
    Sdk().ScriptImpression(0.0f, InWorldImpression{"USD", 0.0042});
    Sdk().ScriptImpression(0.5f, std::nullopt);
    Sdk().ScriptImpression(1.0f, InWorldImpression{"EUR", 0.5});
    world->StepSeconds(2.0f);
    EXPECT_EQ(Events(), (std::vector<std::string>{"gadsme_ltv_event(currency:string=USD, revenue:double=0.0042)",
                                                  "gadsme_ltv_event(currency:string=EUR, revenue:double=0.5)"}));
}

TEST_F(GadsmeManagerTest, DestroyedManagerHearsNoMoreImpressions) {
    MainCamera(true);
    GadsmeManager& g = Service();
    world->Step();
    ASSERT_EQ(Sdk().impressionHandlerCount(), 1u);
    DestroyImmediate(&g.gameObject());
    EXPECT_EQ(Sdk().impressionHandlerCount(), 0u);
    EXPECT_EQ(channel->SubscriberCount(), 0u);
}

}  // namespace
}  // namespace sky::test
