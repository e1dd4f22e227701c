// The star-reward track of the shipped canvas: the track questions, showing
// and hiding (pause, hints, close area), the strip rebuilt with its slots'
// looks, the real-time scroll and first-open fill, and taking a reward; the
// stars channel heard once however many levels load; a track that descends.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/AssetDatabase.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "framework/EventSO.h"
#include "tests/support/FakeGameUIController.h"
#include "tests/ui/ProgressTestSupport.h"
#include "ui/BaseUIElementView.h"

namespace sky::test {
namespace {

// Drives the star-reward track in two settings. StarTrack uses the full canvas: a test gives the
// track its star needs, sets the stars held and the slots taken, opens the screen and steps time
// to watch the scroll, the filler and the slots' looks. StarTrackChannel builds small scenes from
// JSON instead, to count event calls and to read a load error. The stars and the taken slots live
// in the game object, and the strip is built from them at opening and again after a reward, so
// slots must be fetched anew after either.
constexpr const char* kScreen = "TheWay";

class StarTrack : public ProgressCanvasTest {
protected:
    TheWayScreen& way() { return *hub->GetTheWayScreen().Get(); }
    // The index is not checked, and the reference lasts only until the strip is rebuilt.
    TheWaySlot& Slot(int i) { return *way().shownSlots()[static_cast<std::size_t>(i)].Get(); }
    // Looks at direct children only. A missing part is recorded as a failure and the slot's own
    // object is returned, so the remaining checks still run.
    GameObject& Part(int slot, const char* name) {
        for (const auto& c : Slot(slot).gameObject().children())
            if (c->name() == name) return *c;
        ADD_FAILURE() << "slot " << slot << " has no " << name;
        return Slot(slot).gameObject();
    }
    float Filler(int slot) { return Slot(slot).filler->fillAmount(); }
    ScrollRect& scroll() { return *way().scrollRect.Get(); }
    void Open() {
        Find(kScreen).SetActive(true);  // as the star-track button does, past the tutorial
    }
    // Clicks the real button, so it works only while that button is shown; the tutorial phase
    // hides it.
    void Close() { Click("TheWay/Window/Close"); }
    // The normalised scroll position that centres slot k.
    float TargetOf(int k) {
        // Valid while the slots together are wider than the view, as the divisor is what is left
        // to scroll. With ten slots of 240, slot 4 gives (1200 - v/2) / (2400 - v), which is 0.5
        // for any such view width v. The clamp holds slots near the ends at 0 or 1.
        const float w = Slot(0).GetWidth();
        const float v = AsRectTransform(scroll().transform())->rect().width;
        const float n = static_cast<float>(way().shownSlots().size());
        return std::clamp((w * static_cast<float>(k + 1) - v / 2) / (w * n - v), 0.0f, 1.0f);
    }
};

// The needs are 5, 10 and 20 stars. A reward is available when a reached slot has not been taken,
// while the next reward and the last need depend on the stars alone: both cases with 12 stars give
// 20 as next and 10 as last, whatever was taken.
TEST_F(StarTrack, TheFourQuestionsFollowTheStarsHeldAndTheSlotsTaken) {
    TheWayScreen& track = Track({5, 10, 20});
    game->relevantSchools = {{DropType::FrostSpell, MagicSchool::Frost}};
    struct Case {
        int stars;
        std::vector<int> taken;
        bool available;
        std::pair<DropType, int> next;
        int last;
    };
    // The edge is at 10 stars: slot 1 counts as reached for availability, yet it is still the next
    // reward, and the last need is the 5 below it. Past the final need both figures fall back to
    // 0.
    const Case cases[] = {
        {12, {}, true, {DropType::FrostSpell, 20}, 10},
        {12, {0, 1}, false, {DropType::FrostSpell, 20}, 10},
        {10, {0}, true, {DropType::HardCurrency, 10}, 5},  // a need equal to the stars held is next
        {25, {}, true, {DropType::SoftCurrency, 0}, 0},    // beyond the last need: none
        {3, {}, false, {DropType::SoftCurrency, 5}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stars);
        game->stars = c.stars;
        // The getter returns the game's own list by reference, so this assignment replaces what
        // the track reads.
        game->GetCollectedWaySlots() = c.taken;
        EXPECT_EQ(track.IsRewardAvailable(), c.available);
        EXPECT_EQ(track.GetNextReward(), c.next);
        EXPECT_EQ(track.GetLastRewardStarsAmount(), c.last);
    }
    // One entry for each slot in track order, with None where the reward is not a spell.
    EXPECT_EQ(track.GetOrderedWayReward(),
              (std::vector<MagicSchool>{MagicSchool::None, MagicSchool::None, MagicSchool::Frost}));
}

TEST_F(StarTrack, ShowingPausesHidesTheHintsAndRebuildsTheStrip) {
    Track({5, 10, 20});
    game->stars = 12;
    GameObject& hint = GameObject::Create("LevelHint");
    // Kept inactive while the view is added, so its type is set before it goes active and the
    // screen can find it as a level hint.
    hint.SetActive(false);
    hint.AddComponent<BaseUIElementView>().viewType = UIElementName::levelHint;
    hint.SetActive(true);

    Open();
    EXPECT_TRUE(Paused());
    EXPECT_FALSE(hint.activeSelf());
    EXPECT_EQ(sound->log.Count("PlayClip"), 1);
    EXPECT_TRUE(Shown("TheWay/Window/Close"));
    EXPECT_FALSE(Shown("TheWay/Window/Hint"));
    ASSERT_EQ(way().shownSlots().size(), 3u);
    const float w = Slot(0).GetWidth();
    EXPECT_FLOAT_EQ(w, 240.0f);
    // The content is one slot wider than the slots it holds: 3 slots of 240 need 960, not 720.
    EXPECT_FLOAT_EQ(AsRectTransform(Find("TheWay/Window/Strip/Content").transform())->sizeDelta().x, w * 4);
    // The id is kept instead of the address, since a new slot might be placed where the old one
    // was.
    const InstanceId first = Slot(0).GetInstanceID();
    // Three slots are narrower than the view: nowhere to scroll, the strip stays at its start.
    StepSeconds(TheWayScreen::FirstScrollTime + kFrame);
    const Rect view = AsRectTransform(scroll().transform())->rect();
    Vector3 c[4];
    AsRectTransform(Find("TheWay/Window/Strip/Content").transform())->GetWorldCorners(c);
    // Corner 0 is on the left. Brought into the view's own space, it must meet the view's left
    // edge to within half a unit.
    EXPECT_NEAR(AsRectTransform(scroll().transform())->InverseTransformPoint(c[0]).x, view.xMin(), 0.5f);
    Close();
    EXPECT_FALSE(Paused());

    Open();
    Step();
    EXPECT_NE(Slot(0).GetInstanceID(), first) << "slots are made anew, not pooled";
    // Three and not six: the slots of the first opening were removed and not just left behind.
    EXPECT_EQ(Find("TheWay/Window/Strip/Content").transform().childCount(), 3);
    Close();

    tutorial->phase = TutorialPhaseName::getWayRewardTutor;  // the phase that keeps the screen open
    Open();
    EXPECT_FALSE(Shown("TheWay/Window/Close"));
}

// Two slots may share a need, so the state must come from the slot's index and not from its stars.
// Slots 0 and 1 both need 1 star, yet only slot 1 is taken.
TEST_F(StarTrack, SlotsShowTheirStateAmountNeedAndHint) {
    Icon(DropType::HardCurrency, "ui/sprites/Gem.json");
    Track({1, 1, 2, 2, 3, 3, 9});
    game->stars = 3;
    game->GetCollectedWaySlots() = {1};
    Open();
    struct Expected {
        bool ready, taken;
        // An amount of 1 is shown as no text, while larger ones get a plus sign.
        std::string amount, need;
        // Slots 4 and 5 can be taken but show no hint, so the hint has its own column and is not
        // derived from the other two flags.
        bool hint;
    };
    // Rewards 50, 5, 1, 1, 100, 1, 50 (coins, gems, spells...).
    const Expected slots[] = {{true, false, "+50", "1", true},   {true, true, "+5", "1", false},
                              {true, false, "", "2", true},      {true, false, "", "2", true},
                              {true, false, "+100", "3", false}, {true, false, "", "3", false},
                              {false, false, "+50", "9", false}};
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        const Expected& e = slots[i];
        // Taken wins over ready: a slot that was reached and taken loses its glow and its icon
        // animation but keeps full opacity. Half opacity is for slots not reached yet.
        const bool selectable = e.ready && !e.taken;
        EXPECT_EQ(Part(i, "Ready").activeSelf(), selectable);
        EXPECT_EQ(Part(i, "Glow").activeSelf(), selectable);
        EXPECT_EQ(Part(i, "Taken").activeSelf(), e.taken);
        EXPECT_EQ(Part(i, "Check").activeSelf(), e.taken);
        EXPECT_EQ(Part(i, "Locked").activeSelf(), !e.ready);
        EXPECT_EQ(Slot(i).rewardAmountLabel->text(), e.amount);
        EXPECT_EQ(Slot(i).starsLabel->text(), e.need);
        EXPECT_EQ(Part(i, "Hint").activeSelf(), e.hint);
        EXPECT_EQ(Slot(i).rewardIconAnimator->enabled(), selectable);
        EXPECT_FLOAT_EQ(Slot(i).rewardIcon->color().a, e.ready || e.taken ? 1.0f : 0.5f);
    }
    EXPECT_EQ(Slot(1).rewardIcon->sprite(), SpriteLibrary::Get("ui/sprites/Gem.json"));
    EXPECT_EQ(Slot(0).rewardIcon->sprite(), nullptr) << "no catalogue icon: empty";
}

TEST_F(StarTrack, TheStripScrollsInRealTimeForLongerWhileNothingWasTaken) {
    // Ten slots make the strip wider than the view, so there is something to scroll.
    Track({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    game->stars = 5;
    Open();  // nothing taken: to the last reached slot in 1.5 s
    EXPECT_GT(scroll().horizontalNormalizedPosition(), 0.95f) << "from the far end";
    EXPECT_FALSE(scroll().enabled()) << "no dragging while it scrolls";
    // Stops two frames before the end to see that the scroll takes its full time; three more
    // frames then carry it past the end, whatever the rounding of the steps.
    StepSeconds(TheWayScreen::FirstScrollTime - 2 * kFrame);
    EXPECT_TRUE(way().isScrolling());
    // The scroll comes from the far end, so before it finishes the position is still above slot
    // 4's 0.5.
    EXPECT_GT(scroll().horizontalNormalizedPosition(), TargetOf(4) + 0.01f);
    StepSeconds(3 * kFrame);
    EXPECT_NEAR(scroll().horizontalNormalizedPosition(), TargetOf(4), 1e-3f);
    EXPECT_TRUE(scroll().enabled());
    Close();

    // Slots 0 and 1 are taken, so the target becomes slot 2, the first of the five reached slots
    // that can still be taken. Having taken something also selects the shorter scroll.
    game->GetCollectedWaySlots() = {0, 1};  // then to the first ready slot not taken in 0.5 s
    Open();
    StepSeconds(TheWayScreen::ScrollTime - 2 * kFrame);
    EXPECT_GT(std::abs(scroll().horizontalNormalizedPosition() - TargetOf(2)), 1e-3f);
    StepSeconds(3 * kFrame);
    EXPECT_NEAR(scroll().horizontalNormalizedPosition(), TargetOf(2), 1e-3f);
    EXPECT_FALSE(way().isScrolling());
}

// The filler starts when the 1.5 s scroll is over and then needs 2 s. One second in it is about
// half full, and another 1.05 s takes it safely past the end.
TEST_F(StarTrack, SlotZerosFillerGrowsOverTwoSecondsOnlyOnTheFirstOpening) {
    Track({5, 10, 20});
    game->stars = 5;
    Open();  // slot 0 reached, nothing taken: the target is slot 0
    StepSeconds(TheWayScreen::FirstScrollTime);
    EXPECT_LT(Filler(0), 0.1f);
    StepSeconds(1.0f);
    EXPECT_NEAR(Filler(0), 0.5f, 0.05f);
    // The first opening counts as over when the filler is full, not when the screen appears.
    EXPECT_TRUE(way().isFirstTimeOpen());
    StepSeconds(1.05f);
    EXPECT_FLOAT_EQ(Filler(0), 1.0f);
    EXPECT_FALSE(way().isFirstTimeOpen());
    // Slot 1 needs 10 stars and 5 are held, so its filler stays empty.
    EXPECT_FLOAT_EQ(Filler(1), 0.0f);
    Close();

    Open();
    StepSeconds(TheWayScreen::FirstScrollTime + kFrame);
    EXPECT_FLOAT_EQ(Filler(0), 1.0f) << "full at once after the first opening";
    Close();
    hub->OnLoadingFinished();  // a level load: the next opening is a first one again
    EXPECT_TRUE(way().isFirstTimeOpen());
}

TEST_F(StarTrack, TakingAReadySlotPaysStoresAndRebuildsWithoutScrolling) {
    Track({5, 10, 20});
    game->stars = 12;
    Open();
    // Waits for the scroll to end, so the position stored next is settled and a later change could
    // only come from the rebuild.
    StepSeconds(TheWayScreen::FirstScrollTime + kFrame);
    const float position = scroll().horizontalNormalizedPosition();
    Click(std::string("TheWay/Window/Strip/Content/TheWaySlot"));  // the last one: locked
    EXPECT_TRUE(game->addedResources.empty());

    // Only the address is used after the click, as the slot object is replaced by then.
    TheWaySlot& second = Slot(1);
    // The slots share one object name, so a path cannot pick the second. The click goes to the
    // middle of its card, halfway between two opposite corners.
    ClickAt([&] {
        Vector3 c[4];
        AsRectTransform(Part(1, "Card").transform())->GetWorldCorners(c);
        return Vector2((c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2);
    }());
    EXPECT_EQ(game->log.Named("AddResource"), (std::vector<std::string>{"AddResource(HardCurrency, 5)"}));
    // What is stored is the slot's index, not its star need.
    EXPECT_EQ(game->GetCollectedWaySlots(), std::vector<int>{1});
    EXPECT_EQ(LastEvent(), "took_reward(description:string=HardCurrency)");
    EXPECT_TRUE(Shown("TheWay/Window/Hint"));
    EXPECT_FALSE(way().isScrolling());
    EXPECT_NE(&Slot(1), &second) << "rebuilt";
    EXPECT_TRUE(Part(1, "Taken").activeSelf());
    // Opening sends the strip to a target slot, but taking a reward must leave it where the player
    // is looking.
    EXPECT_FLOAT_EQ(scroll().horizontalNormalizedPosition(), position);

    // Goes past the screen's input to the slot's handler, which must refuse a slot already taken
    // by itself.
    Slot(1).OnRewardClicked();  // taken: nothing more
    EXPECT_EQ(game->log.Count("AddResource"), 1);
    Close();
    EXPECT_FALSE(Paused());
}

// The screen with a recording hub: the stars channel is heard once per raise
// however many levels have loaded.
class StarTrackChannel : public HubTest {};

TEST_F(StarTrackChannel, ThreeLevelLoadsThenOneStarTellTheHubOnce) {
    // The scene document names its hub by this string, so the type must be registered before the
    // scene is built.
    TypeRegistry::Global().Register<FakeGameUIController>("Test.FakeGameUIController");
    const std::string doc = R"({"objects": [
        {"id": 1, "name": "Systems", "components": [{"type": "SystemsManager"}]},
        {"id": 2, "name": "Game", "components": [{"type": "Test.FakeGameController"}]},
        {"id": 3, "name": "Hub", "components": [{"type": "Test.FakeGameUIController"}]},
        {"id": 4, "name": "TheWay", "active": false, "components": [{"type": "TheWayScreen",
           "fields": {"starsEventSo": {"asset": "data/flow/StarsGainedEvent.json"},
                      "wayTrack": {"asset": "data/ui/TheWayTrack.json"}}}]}]})";
    StagedObjects staged;
    std::string error;
    Scene* scene = SceneLoader::BuildSceneDocument(*world, Json::parse(doc), "scenes/Way.json", "LoadingScene", staged, error);
    ASSERT_NE(scene, nullptr) << error;
    // The scene is built in a staged state first and made the active one before its objects are
    // activated.
    world->SetActiveScene(*scene);
    SceneLoader::Activate(*world, staged);
    Step();
    // The track's object is inactive in the document, so the search has to include inactive ones.
    TheWayScreen& way = *world->FindObjectOfType<TheWayScreen>(true);
    FakeGameUIController& fakeHub = *world->FindObjectOfType<FakeGameUIController>();
    world->FindObjectOfType<FakeGameController>()->stars = 3;
    // Stands for three level loads. If a repeated Init added another listener, the single Invoke
    // below would be counted three times.
    for (int load = 0; load < 3; ++load) way.Init();
    // Loads the asset by the path the scene field uses, so the event raised is the one the screen
    // listens to.
    AssetDatabase::Load<EventSO>("data/flow/StarsGainedEvent.json")->Invoke();
    EXPECT_EQ(fakeHub.log.Count("OnStarCollected"), 1);
}

TEST_F(StarTrackChannel, ATrackThatDescendsFailsItsSceneLoadAtTheSlot) {
    // Set before the build, because the track asset is read while the scene document is being
    // built.
    AssetDatabase::SetRoot(SourcePath("tests/ui/fixtures"));
    const std::string doc = R"({"objects": [{"id": 1, "name": "TheWay", "components": [
        {"type": "TheWayScreen", "fields": {"wayTrack": {"asset": "data/DescendingTrack.json"}}}]}]})";
    StagedObjects staged;
    std::string error;
    EXPECT_EQ(SceneLoader::BuildSceneDocument(*world, Json::parse(doc), "scenes/Way.json", "Way", staged, error), nullptr);
    // The error must name both ends: the field in the scene that refers to the track, and the slot
    // in the track file where the need falls below the previous 10.
    EXPECT_NE(error.find("scenes/Way.json: $.objects[0].components[0].fields.wayTrack"), std::string::npos) << error;
    EXPECT_NE(error.find("DescendingTrack.json: $.fields.waySlots[2].NeededStars: must not be below the previous "
                         "slot's (10)"),
              std::string::npos)
        << error;
}

}  // namespace
}  // namespace sky::test
