// The start skin selector: a random first skin, the tweens to the chosen
// and the other skins' scale and depth, the wall's glide and the hidden HUD
// each physics step, the slide guard and ends, and the selection report and
// the level change 2 s later.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/anim/RuntimeAnimatorController.h"
#include "engine/core/AssetDatabase.h"
#include "engine/math/Random.h"
#include "flow/ShopSliderController.h"
#include "sdk/analytics/AnalyticsJournal.h"
#include "services/AnalyticsManager.h"
#include "tests/flow/TutorialTestSupport.h"
#include "tests/support/AnalyticsText.h"

namespace sky::test {
namespace {

// Adds the selector and the objects it is wired to (wall, skins, shop screen) to the tutorial
// world, whose channel, UI and game fakes the tests read.
class ShopSliderControllerTest : public TutorialTest {
protected:
    void SetUp() override {
        TutorialTest::SetUp();
        // Must be set before Selector loads the controller by its relative path.
        AssetDatabase::SetRoot(std::string(SKYCASTER_SOURCE_DIR) + "/assets");  // the shipped skin animator
        Boot();
        analytics = &Add<AnalyticsManager>("Analytics");
        recording.Clear();
    }

    // A wall of `count` skins 2 m apart; the selector starts with the next frame.
    ShopSliderController& Selector(int count, float glide = 10.0f) {
        GameObject& wallObject = GameObject::Create("Wall");
        wall = &wallObject.transform();
        GameObject& screenObject = GameObject::Create("Screen");
        // Starts hidden, so a test that finds it active knows that the channel turned it on.
        screenObject.SetActive(false);
        screen = &screenObject;
        GameObject& go = GameObject::Create("Selector");
        // Kept inactive until the skin list is complete, because the selector picks its first skin
        // when it starts.
        go.SetActive(false);
        auto& selector = go.AddComponent<ShopSliderController>();
        selector.wall3dSlider = Ref<Transform>(wall);
        selector.uiShop = Ref<GameObject>(screen);
        selector.sceneLoadingEvent = Ref<EventSO>(levelReady.get());
        selector.speedMovingSlider = glide;
        auto controller = AssetDatabase::Load<RuntimeAnimatorController>("anim/controllers/Skin.json");
        for (int i = 0; i < count; ++i) {
            GameObject& skin = GameObject::Create("Skin" + std::to_string(i));
            skin.transform().SetParent(wall);
            // The skins stand along x while the wall glides along z. Skin 2 sits at x = 4, and the
            // wall shows it when its z is 4.
            skin.transform().SetLocalPosition({2.0f * static_cast<float>(i), 0.5f, 0.0f});
            auto& animator = skin.AddComponent<Animator>();
            animator.SetRuntimeAnimatorController(controller.Get());
            // 1.5 is the scale of the chosen skin and 0.8 that of the others.
            selector.skinsAnimators.push_back({Ref<Animator>(&animator), Ref<Transform>(&skin.transform()), 1.5f, 0.8f});
        }
        go.SetActive(true);
        return selector;
    }
    Transform& Skin(ShopSliderController& s, int i) { return *s.skinsAnimators[static_cast<std::size_t>(i)].TransformComponent; }
    // Slides left with the guard's pause until the first skin is chosen.
    void ToFirst(ShopSliderController& s) {
        // The first skin is random, so the number of slides varies: with three skins, none to two.
        // The pause comes before each slide so that the guard lets it through.
        while (s.CurrentIndex() > 0) {
            StepSeconds(0.4f);
            s.SliderMovingLeft();
        }
        // Gives the tweens and the glide time to come to rest, and leaves the guard's pause well
        // behind for the next slide.
        StepSeconds(1.0f);
    }

    AnalyticsManager* analytics = nullptr;
    Transform* wall = nullptr;
    GameObject* screen = nullptr;
};

TEST_F(ShopSliderControllerTest, TheFirstSkinIsRandomComesForwardAndTheWallGlidesToIt) {
    std::set<int> firsts;
    for (std::uint32_t seed = 1; seed <= 12; ++seed) {
        // Seeded before the selector exists, as the random pick happens in one of the frames
        // stepped below. Fixed seeds make every run of the test pick the same skins.
        Random::InitState(seed);
        ShopSliderController& s = Selector(3);
        StepSeconds(1.0f);
        const int chosen = s.CurrentIndex();
        ASSERT_GE(chosen, 0);
        ASSERT_LT(chosen, 3);
        firsts.insert(chosen);
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            EXPECT_NEAR(Skin(s, i).localScale().x, i == chosen ? 1.5f : 0.8f, 1e-4f);
            EXPECT_NEAR(Skin(s, i).localPosition().z, i == chosen ? 0.4f : -0.8f, 1e-4f);
            EXPECT_NEAR(Skin(s, i).localPosition().x, 2.0f * static_cast<float>(i), 1e-4f) << "x and y kept";
        }
        EXPECT_NEAR(wall->position().z, 2.0f * static_cast<float>(chosen), 1e-3f);
        Destroy(&s.gameObject());
        // The skins are children of the wall and go with it. Both objects are destroyed before the
        // next pass, when Selector overwrites the wall pointer.
        Destroy(&wall->gameObject());
        // The destruction takes effect in this frame, so no old selector runs beside the next one.
        world->Step();
    }
    // A selector with a fixed first skin would leave just one value in the set after all twelve
    // seeds.
    EXPECT_GT(firsts.size(), 1u);
}

TEST_F(ShopSliderControllerTest, EachPhysicsStepHidesTheHudAndTheLevelReadyChannelShowsTheScreen) {
    ShopSliderController& s = Selector(3);
    world->Step();
    ASSERT_FALSE(ui->elementStates.empty());
    const std::vector<UIElementName> expected = {
        UIElementName::coins,          UIElementName::gems,          UIElementName::starsLabel,
        UIElementName::resourceHolder, UIElementName::controls,      UIElementName::settingButton,
        UIElementName::aim,            UIElementName::inventoryButton, UIElementName::achievementsButton,
        UIElementName::upgradesButton, UIElementName::theWayButton,  UIElementName::buffs};
    EXPECT_EQ(s.uiElementsInactive, expected);
    // All twelve elements go into one call per physics step, so the count is 5 and not 60. With
    // 0.1 s a frame, a physics step is 0.02 s.
    EXPECT_EQ(ui->log.Count("ChangeUIElementStates"), 5) << "five physics steps in a 0.1 s frame";
    for (UIElementName e : expected) EXPECT_FALSE(ui->IsUIElementActive(e));
    EXPECT_FALSE(screen->activeSelf());
    LevelReady();
    EXPECT_TRUE(screen->activeSelf());
}

TEST_F(ShopSliderControllerTest, SlidesAreGuardedByRealTimeAndTheEnds) {
    ShopSliderController& s = Selector(3);
    world->Step();
    ToFirst(s);

    // ToFirst ended with a full second of waiting, so only the end of the row can refuse this
    // slide. The refusal must not start the guard's pause either, because the slide to the right
    // that follows at the same moment has to count.
    s.SliderMovingLeft();
    EXPECT_EQ(s.CurrentIndex(), 0) << "the first skin: nothing to the left";

    // 0.2 s apart: one skin.
    s.SliderMovingRight();
    // Together with the 0.4 s below this brackets the guard: its pause is longer than 0.2 s and no
    // longer than 0.4 s.
    StepSeconds(0.2f);
    s.SliderMovingRight();
    EXPECT_EQ(s.CurrentIndex(), 1);
    // 0.4 s apart: two.
    StepSeconds(0.4f);
    s.SliderMovingRight();
    EXPECT_EQ(s.CurrentIndex(), 2);
    // Long enough for the guard, so that the end of the row alone keeps the index at 2.
    StepSeconds(0.4f);
    s.SliderMovingRight();
    EXPECT_EQ(s.CurrentIndex(), 2) << "the last skin: nothing to the right";
    StepSeconds(1.0f);
    // Two slides of 2 m make 4. A slide aims 2 m past the wall's present place, so whatever the
    // first glide had not yet covered carries over, hence the wide tolerance.
    EXPECT_NEAR(wall->position().z, 4.0f, 0.05f) << "each slide steps on from where the wall was";
    EXPECT_NEAR(Skin(s, 2).localScale().x, 1.5f, 1e-4f);
    EXPECT_NEAR(Skin(s, 0).localScale().x, 0.8f, 1e-4f);
    EXPECT_NEAR(Skin(s, 1).localScale().x, 0.8f, 1e-4f);

    // The guard counts real time: a paused game does not hold it back.
    pause->PauseGame();
    StepSeconds(0.4f);
    s.SliderMovingLeft();
    EXPECT_EQ(s.CurrentIndex(), 1);
}

TEST_F(ShopSliderControllerTest, ASlideDuringTheGlideStepsOnFromWhereTheWallIs) {
    ShopSliderController& s = Selector(4, 1.0f);  // slow: 2 % of the way each physics step
    world->Step();
    ToFirst(s);
    // At 2 % a step the wall needs this long to settle: 20 s are 1000 physics steps, after which
    // practically nothing of the distance is left.
    StepSeconds(20.0f);
    const float start = wall->position().z;

    s.SliderMovingRight();
    StepSeconds(0.4f);
    const float between = wall->position().z;
    // 0.4 s are 20 steps, which leave 0.98^20, about 0.67, of the 2 m to go. The wall has moved
    // about 0.66 m and is clearly between two skins.
    ASSERT_GT(between, start + 0.1f);
    ASSERT_LT(between, start + 1.9f);
    s.SliderMovingRight();
    // With the wall about 0.66 m past the start, the new target is about 2.66 m past it, not the 4
    // m that two whole slides from rest would give.
    EXPECT_NEAR(s.TargetPosition().z, between + 2.0f, 0.05f);
}

TEST_F(ShopSliderControllerTest, SelectingReportsTheSkinAndLoadsTheNextLevelTwoSecondsLater) {
    ShopSliderController& s = Selector(3);
    world->Step();
    ToFirst(s);
    StepSeconds(0.4f);
    s.SliderMovingRight();
    // Shows the screen first, so that finding it hidden after the selection means something.
    LevelReady();
    // Cleared after the setup, so the single event and the load call counted below can only come
    // from the selection.
    recording.Clear();
    game->log.Clear();

    s.SelectPlayerSkin();
    world->Step();
    EXPECT_FALSE(screen->activeSelf());
    auto* animator = s.skinsAnimators[1].Animator.Get();
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Selected")) << "the trigger was set";
    const auto events = recording.records(AnalyticsService::EventAnalytics);
    ASSERT_EQ(events.size(), 1u);
    // The reported value is the name that Selector gave the skin's game object.
    EXPECT_EQ(RecordText(events[0]), "PersonSelect(selected_skin:string=Skin1)");

    // With the one frame stepped above this makes 1.9 s, just short of the delay; the next 0.3 s
    // bring it to 2.2 s.
    StepSeconds(1.8f);
    EXPECT_EQ(game->log.Count("LoadNextLevel"), 0);
    StepSeconds(0.3f);
    EXPECT_EQ(game->log.Named("LoadNextLevel"), std::vector<std::string>{"LoadNextLevel(false)"});
}

// With an empty list neither slide nor selection may touch a skin. The level change still comes,
// but there is no skin to report, so no event is recorded.
TEST_F(ShopSliderControllerTest, WithoutSkinsSelectingStillMovesOn) {
    ShopSliderController& s = Selector(0);
    world->Step();
    s.SliderMovingRight();
    s.SliderMovingLeft();
    s.SelectPlayerSkin();
    StepSeconds(2.2f);
    EXPECT_EQ(game->log.Count("LoadNextLevel"), 1);
    EXPECT_TRUE(recording.records(AnalyticsService::EventAnalytics).empty());
}

}  // namespace
}  // namespace sky::test
