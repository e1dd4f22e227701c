// The first-launch intro: gone before its first frame once played; else it
// waits for the level-ready channel, hides the hero and the listed screen
// elements while its timeline plays, then stores the key, brings them back,
// starts the authored phase and removes itself.
#include <gtest/gtest.h>

#include "engine/anim/PlayableDirector.h"
#include "engine/anim/TimelineAsset.h"
#include "flow/StartIntroHolder.h"
#include "tests/flow/TutorialTestSupport.h"
#include "tests/support/TestPlayerController.h"

namespace sky::test {
namespace {

using P = TutorialPhaseName;

// Builds a level with a hero and an intro whose timeline has a known length, so the tests can stop
// before and after its end.
class StartIntroHolderTest : public TutorialTest {
protected:
    void SetUp() override {
        TutorialTest::SetUp();
        // The tests' timings hang on these 2 s: 1.5 s after the signal the intro still plays,
        // after 2.5 s it is over.
        timeline.SetFixedDuration(2.0f);
    }

    // The hero and the intro of a level scene; the intro starts with the next frame.
    StartIntroHolder& Level(bool heroAuthored = true) {
        hero = &Add<TestPlayerController>("Hero");
        GameObject& go = GameObject::Create("Intro");
        // Inactive until the director and all references are set, since the intro may remove
        // itself as soon as it wakes.
        go.SetActive(false);
        director = &go.AddComponent<PlayableDirector>();
        // Otherwise the timeline could start with the object instead of waiting for the
        // level-ready channel.
        director->SetPlayOnAwake(false);
        director->SetPlayableAsset(&timeline);
        intro = &go.AddComponent<StartIntroHolder>();
        intro->sceneLoadingSOEvent = Ref<EventSO>(levelReady.get());
        intro->introDirector = Ref<PlayableDirector>(director);
        // Left unset, the intro has to find the hero by itself.
        if (heroAuthored) intro->player = Ref<PlayerController>(hero);
        intro->tutorialPhaseToActivateAfterIntro = P::showJoystickTutor;
        intro->conflictingUIElements = {UIElementName::controls, UIElementName::aim};
        go.SetActive(true);
        return *intro;
    }

    TimelineAsset timeline;
    TestPlayerController* hero = nullptr;
    PlayableDirector* director = nullptr;
    StartIntroHolder* intro = nullptr;
};

TEST_F(StartIntroHolderTest, TheIntroPlaysOnTheLevelReadyChannelThenHandsOverToTheTutorial) {
    Boot();
    // Keeps the tutorial from starting a phase of its own, so a stored phase can only come from
    // the intro.
    tutorial->firstTutorPhase = P::none;
    Level();
    world->Step();
    EXPECT_TRUE(SystemsManager::IsPostInjected(*intro)) << "registered as a bean";
    StepSeconds(1.0f);
    EXPECT_TRUE(hero->gameObject().activeSelf()) << "nothing before the level is ready";

    LevelReady();
    EXPECT_FALSE(hero->gameObject().activeSelf());
    EXPECT_EQ(ui->currentStates.at(UIElementName::controls), false);
    EXPECT_EQ(ui->currentStates.at(UIElementName::aim), false);
    EXPECT_TRUE(director->isPlaying());
    StepSeconds(1.5f);
    EXPECT_FALSE(hero->gameObject().activeSelf());
    // The key is written at the end, not at the start; the test of quitting midway relies on this.
    EXPECT_FALSE(PlayerPrefs::HasKey(StartIntroHolder::PlayedIntroKey));
    EXPECT_FALSE(PlayerPrefs::HasKey(TutorialManager::LastTutorialPhasePrefsKey)) << "no phase before the end";

    StepSeconds(1.0f);
    EXPECT_EQ(PlayerPrefs::GetInt(StartIntroHolder::PlayedIntroKey, 0), 1);
    EXPECT_TRUE(hero->gameObject().activeSelf());
    EXPECT_EQ(ui->currentStates.at(UIElementName::controls), true);
    EXPECT_EQ(ui->currentStates.at(UIElementName::aim), true);
    EXPECT_EQ(tutorial->GetCurrentTutorialPhase(), P::showJoystickTutor);
    // 10 is the number under which showJoystickTutor is stored; completion 0 means that the phase
    // has started but is not done.
    EXPECT_EQ(StoredPhase(), 10);
    EXPECT_EQ(StoredCompletion(), 0);
    EXPECT_FALSE(world->FindObjectOfType<StartIntroHolder>(true)) << "removed";
    // The intro has to unsubscribe when it goes, or the channel would still count it.
    EXPECT_EQ(levelReady->SubscriberCount(), 1u) << "only the tutorial still listens";
}

TEST_F(StartIntroHolderTest, OncePlayedTheIntroIsGoneBeforeItsFirstFrameAndTouchesNothing) {
    PlayerPrefs::SetInt(StartIntroHolder::PlayedIntroKey, 1);
    Boot();
    Level();
    // Taken while the director is alive. Unlike the raw pointer, the Ref turns false once its
    // object is destroyed, so it can be tested after the step.
    const Ref<PlayableDirector> timelineDirector(director);
    world->Step();
    EXPECT_FALSE(world->FindObjectOfType<StartIntroHolder>(true));
    EXPECT_FALSE(timelineDirector) << "its timeline went with it, never played";
    LevelReady();
    StepSeconds(3.0f);
    EXPECT_TRUE(hero->gameObject().activeSelf());
    // No element was ever switched, not even off and on again.
    EXPECT_TRUE(ui->elementStates.empty());
}

TEST_F(StartIntroHolderTest, WithoutAnAuthoredHeroTheIntroHidesTheHeroOfItsOwnScene) {
    Boot();
    Scene& other = world->CreateScene("Other level");
    world->SetActiveScene(other);
    // Created first and in another scene, so a search through the whole world could pick this hero
    // instead of the level's own.
    auto& stranger = Add<TestPlayerController>("Stranger");
    Scene& level = world->CreateScene("Level");
    world->SetActiveScene(level);
    Level(false);
    world->Step();
    LevelReady();
    EXPECT_FALSE(hero->gameObject().activeSelf());
    EXPECT_TRUE(stranger.gameObject().activeSelf());
    StepSeconds(2.5f);
    EXPECT_TRUE(hero->gameObject().activeSelf());
}

TEST_F(StartIntroHolderTest, QuittingDuringTheIntroPlaysItAgainNextRun) {
    Boot();
    Level();
    world->Step();
    LevelReady();
    StepSeconds(1.0f);
    // Destroys the intro before its timeline has ended, so its closing steps must not run from the
    // teardown.
    world.reset();  // the run ends mid-intro
    EXPECT_FALSE(PlayerPrefs::HasKey(StartIntroHolder::PlayedIntroKey));

    // The registry is static and outlives the world, so it is emptied before the new one is built.
    // PlayerPrefs stay as they are, as they would between two runs.
    SystemsManager::ResetRegistry();
    world = std::make_unique<World>();
    world->SetFrameDelta(kFrame);
    Boot();
    // Points hero, director and intro at new objects; until here they still held addresses from
    // the destroyed world.
    Level();
    world->Step();
    LevelReady();
    EXPECT_FALSE(hero->gameObject().activeSelf()) << "plays again";
}

}  // namespace
}  // namespace sky::test
