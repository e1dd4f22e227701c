// The resource chest: the "Open" button by box volume and look, the free
// chest opening in the frame of the tap, the premium chest behind a paid
// rewarded ad, needs taken unit by unit only when the hero holds them all,
// merged needs, no hero, animated and hidden chests.
#include <functional>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "engine/math/Quaternion.h"
#include "engine/ui/Text.h"
#include "flow/ActivatableContainer.h"
#include "flow/DropInfo.h"
#include "framework/SpatialBounds.h"
#include "tests/flow/LootTestSupport.h"
#include "tests/support/AnalyticsText.h"

namespace sky::test {
namespace {

// Builds chests in a small level with a hero and fakes for UI, sound, game and drops. A test calls
// Boot, places the hero and the chest, steps the world so that the chest checks for the hero, then
// taps the button and reads the fakes' logs.
class ActivatableContainerTest : public LootTest {
protected:
    // A check period of 0.2 s, to the frame.
    static constexpr int kCheckFrames = 5;

    void SetUp() override {
        // The base has to be set up before the drop table is filled. The single entry is what
        // yields the two coins counted after an opening.
        LootTest::SetUp();
        coins.possibleDrop.push_back({DropType::SoftCurrency, 1.0f, 2, 2});
    }

    // A chest 3 m in front of the hero's start at the origin, its box
    // reaching back over the hero, two coins in its table.
    ActivatableContainer& Chest(const std::function<void(ActivatableContainer&)>& configure = {}) {
        GameObject& go = GameObject::Create("Chest");
        // Kept inactive until every reference is set and the caller's changes are applied, so the
        // chest starts up with its final settings.
        go.SetActive(false);
        go.transform().SetPosition({0, 0, 3});
        SpatialBounds& box = go.AddComponent<SpatialBounds>();
        box.SetSize({4, 3, 4});
        // Relative to the chest at z = 3, the box is centred at z = 1 and covers z from -1 to 3.
        // The origin lies inside it and z = -3 outside.
        box.SetCenter({0, 1, -2});
        GameObject& lootPivot = GameObject::Create("LootPivot", &go.transform());
        lootPivot.transform().SetLocalPosition({0, 1, 1});
        GameObject& depositPivot = GameObject::Create("DepositPivot", &go.transform());
        depositPivot.transform().SetLocalPosition({0, 0.5f, 0});
        GameObject& list = GameObject::Create("Needs", &go.transform());
        ActivatableContainer& chest = go.AddComponent<ActivatableContainer>();
        chest.lootInfo = Ref<DropInfo>(&coins);
        chest.lootPivot = Ref<Transform>(&lootPivot.transform());
        chest.depositPivot = Ref<Transform>(&depositPivot.transform());
        chest.listTransform = Ref<Transform>(&list.transform());
        chest.resSlotPrefab =
            PrefabTemplate<NeededResourceSlot>(AssetDatabase::Load<Prefab>("prefabs/ui/NeededResourceSlot.json"));
        // Runs before activation: needs, titles and visibility set here are already in place when
        // the chest starts.
        if (configure) configure(chest);
        go.SetActive(true);
        return chest;
    }
    static void NeedsWood(ActivatableContainer& chest) { chest.neededResources = {{DropType::Wood, 3}}; }

    // Picks events by name, so other analytics of the same run do not disturb the comparison.
    std::vector<std::string> Events(const std::string& name) const {
        std::vector<std::string> out;
        for (const AnalyticsRecord& r : recording.records(AnalyticsService::EventAnalytics))
            if (r.eventName == name) out.push_back(RecordText(r));
        return out;
    }
    // Judged by the sound log and not by the chest, which may already be destroyed. It would be
    // true for any clip played.
    bool Opened() const { return sound->log.Count("PlayClip") > 0; }
    // Reads the amounts as the player sees them, one text per need still listed.
    std::vector<std::string> NeedLabels(const ActivatableContainer& chest) const {
        std::vector<std::string> out;
        std::vector<Text*> labels;
        chest.listTransform->gameObject().GetComponentsInChildren(labels, true);
        for (const Text* t : labels) out.push_back(t->text());
        return out;
    }

    // Belongs to the fixture because each chest only refers to it.
    DropInfo coins;
};

TEST_F(ActivatableContainerTest, AFreeChestOpensInTheFrameOfTheTap) {
    Boot();
    Hero({0, 0, 0});
    ActivatableContainer& chest = Chest();
    world->Step();
    ASSERT_EQ(ui->interactTitle, "Open") << "the first check runs in the first frame";
    EXPECT_EQ(entities->entities, std::vector<IEntity*>{&chest});

    // No step follows before the checks, so sound, coins, analytics and removal from the entity
    // list must all happen inside the tap.
    ui->TapInteract();
    EXPECT_EQ(sound->log.calls, std::vector<std::string>{"PlayClip(OpenChest, Effects)"});
    EXPECT_EQ(drops->TrackedCount(), 2u) << "its table thrown";
    EXPECT_EQ(Events("environment_activation"),
              std::vector<std::string>{"environment_activation(description:string=Treasure Chest)"});
    EXPECT_TRUE(entities->entities.empty());
    EXPECT_TRUE(chest.ChestAlreadyOpened());
    // The object is only marked for removal here, which is why the chest could still be asked a
    // line earlier.
    EXPECT_TRUE(chest.gameObject().isDestroyPending()) << "no animator: removed at once";
    world->StepFrames(10);
    EXPECT_FALSE(ui->interactShown);
}

TEST_F(ActivatableContainerTest, TheButtonFollowsTheHerosPlaceAndLookWithinAFifthOfASecond) {
    Boot();
    TestPlayerController& h = Hero({0, 0, 0});
    Chest();
    world->Step();
    ASSERT_TRUE(ui->interactShown);
    // 65 degrees is just beyond the limit of 60, while the -50 used next is inside it, on the
    // other side.
    h.transform().SetRotation(Quaternion::Euler(0, 65, 0));
    // Six frames make 0.3 s in these tests, so one frame is 0.05 s and five are 0.25 s, enough for
    // a check every 0.2 s.
    world->StepFrames(kCheckFrames);
    EXPECT_FALSE(ui->interactShown) << "looking away, hidden at the next check";
    h.transform().SetRotation(Quaternion::Euler(0, -50, 0));
    world->StepFrames(kCheckFrames);
    EXPECT_TRUE(ui->interactShown) << "within 60 degrees";
    h.transform().SetPosition({0, 0, -3});
    world->StepFrames(kCheckFrames);
    EXPECT_FALSE(ui->interactShown) << "out of the box";
    h.transform().SetPosition({0, 0, 0});
    world->StepFrames(kCheckFrames);
    EXPECT_TRUE(ui->interactShown);
}

TEST_F(ActivatableContainerTest, APremiumChestOpensOnlyWhenItsAdPays) {
    struct Case {
        const char* what;
        AdShowResult show;
        bool opens;
    };
    const Case cases[] = {{"paid", AdShowResult::RewardThenClose, true},
                          {"closed early", AdShowResult::CloseWithoutReward, false}};
    for (const Case& c : cases) {
        // Each case starts from a new world, so sounds and events of the paid case do not count in
        // the other.
        FreshWorld();
        Boot({}, true);
        world->System<AdMediation>().script().rewarded.defaultShow = c.show;
        TestPlayerController& h = Hero({0, 0, 0});
        // Held by a Ref and not a plain reference, because the paid case destroys the chest and
        // the test then asks whether it still exists.
        const Ref<ActivatableContainer> chest(&Chest([](ActivatableContainer& ch) {
            ch.isPremium = true;
            ch.title = "Golden Chest";
        }));
        world->Step();
        ui->TapInteract();
        // The tap only starts the ad. The chest stays shut until the ad's result arrives during
        // the frames stepped below.
        EXPECT_FALSE(Opened()) << c.what << ": not before the ad";
        EXPECT_FALSE(chest->ChestAlreadyOpened()) << c.what;
        EXPECT_EQ(Events("rewarded_ads_shown"),
                  std::vector<std::string>{"rewarded_ads_shown(reward_type:string=Golden Chest)"});
        world->StepFrames(5);
        EXPECT_EQ(Opened(), c.opens) << c.what;
        if (c.opens) {
            EXPECT_FALSE(chest) << c.what << ": no animator, so the opened chest is gone";
            continue;
        }
        ASSERT_TRUE(chest) << c.what;
        EXPECT_FALSE(chest->ChestAlreadyOpened()) << c.what;
        EXPECT_FALSE(ui->interactShown) << c.what << ": the button closed at the tap";
        // The hero has to be seen looking away at one check and looking back at a later one before
        // the button is offered again.
        h.transform().SetRotation(Quaternion::Euler(0, 90, 0));
        world->StepFrames(kCheckFrames);
        h.transform().SetRotation(Quaternion::Euler(0, 0, 0));
        world->StepFrames(kCheckFrames);
        EXPECT_TRUE(ui->interactShown) << c.what << ": back once the hero looked away and back";
    }
}

TEST_F(ActivatableContainerTest, NeedsHeldAreTakenOneUnitPerIntervalThenTheChestOpens) {
    Boot();
    game->held[DropType::Wood] = 5;
    Hero({0, 0, 0});
    ActivatableContainer& chest = Chest(NeedsWood);
    world->Step();
    EXPECT_EQ(NeedLabels(chest), std::vector<std::string>{"3"});
    ui->TapInteract();
    // The first unit goes in the tap itself; the others follow one per 0.3 s, so three units are
    // taken at 0, 0.3 and 0.6 s.
    EXPECT_EQ(game->log.Named("WithdrawResource"), std::vector<std::string>{"WithdrawResource(Wood, 1)"});
    EXPECT_EQ(NeedLabels(chest), std::vector<std::string>{"2"});
    EXPECT_EQ(drops->TrackedCount(), 1u) << "the unit flies from the hero";
    world->StepFrames(6);  // 0.3 s
    EXPECT_EQ(game->log.Count("WithdrawResource"), 2);
    EXPECT_EQ(NeedLabels(chest), std::vector<std::string>{"1"});
    world->StepFrames(6);
    EXPECT_EQ(game->log.Count("WithdrawResource"), 3);
    EXPECT_FALSE(chest.listTransform->gameObject().activeSelf()) << "the list goes when all is given";
    EXPECT_FALSE(Opened()) << "after the last interval";
    // One frame more than an interval: the chest waits once more after the last unit before it
    // opens.
    world->StepFrames(7);
    EXPECT_TRUE(Opened());
    // 5 held less 3 needed leaves 2; nothing beyond the need is taken.
    EXPECT_EQ(game->held[DropType::Wood], 2);
    EXPECT_EQ(Haptics::lightImpactCount(), 3) << "each unit taps as it arrives";
    EXPECT_EQ(drops->TrackedCount(), 2u) << "the units went back to the pool; the two coins remain";
}

TEST_F(ActivatableContainerTest, NeedsShortTakeNothingAndTheButtonComesBack) {
    Boot();
    game->held[DropType::Wood] = 2;
    Hero({0, 0, 0});
    ActivatableContainer& chest = Chest(NeedsWood);
    world->Step();
    ui->TapInteract();
    // Two of the three units are held, and not even those two are taken, so a refused tap costs
    // the hero nothing.
    EXPECT_EQ(game->log.Count("WithdrawResource"), 0);
    EXPECT_FALSE(chest.ChestAlreadyOpened());
    EXPECT_FALSE(chest.IsDepositing());
    world->StepFrames(kCheckFrames);
    EXPECT_TRUE(ui->interactShown) << "offered again at the next check";
    // The button reads the held amount at the tap, so the chest need not be told of the new wood.
    // Unlike after an unpaid ad, the hero does not have to look away first.
    game->held[DropType::Wood] = 3;
    ui->TapInteract();
    // Twenty frames are 1 s, which covers the three intervals of 0.3 s.
    world->StepFrames(20);
    EXPECT_TRUE(Opened());
    EXPECT_EQ(game->held[DropType::Wood], 0);
}

TEST_F(ActivatableContainerTest, ATypeNeededTwiceMergesItsAmountsWithAWarning) {
    Boot();
    Hero({0, 0, 0});
    // Capturing starts before the chest is made, so a warning given while it starts up is caught
    // as well.
    LogCapture log;
    ActivatableContainer& chest =
        Chest([](ActivatableContainer& ch) { ch.neededResources = {{DropType::Wood, 2}, {DropType::Stones, 1}, {DropType::Wood, 1}}; });
    world->Step();
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
    EXPECT_TRUE(log.Contains("Wood"));
    // 2 + 1 = 3 wood under one label. The merged need keeps the place of its first mention, so
    // wood comes before stones.
    EXPECT_EQ(chest.StillNeeded(DropType::Wood), 3);
    EXPECT_EQ(NeedLabels(chest), (std::vector<std::string>{"3", "1"}));
}

TEST_F(ActivatableContainerTest, AChestWithoutAHeroInItsSceneStaysIdleSilently) {
    Boot();
    LogCapture log;
    ActivatableContainer& chest = Chest();
    // One second spans several check periods, so a warning repeated at each check would show up
    // too.
    StepSeconds(1.0f);
    EXPECT_EQ(ui->log.Count("ShowInteractButton"), 0);
    EXPECT_FALSE(chest.ChestAlreadyOpened());
    EXPECT_EQ(log.Lines().size(), 0u);
}

TEST_F(ActivatableContainerTest, AnAnimatedChestStaysOpenedOrGoesAfterItsDelay) {
    struct Case {
        bool removeAfterActivation;
        bool staysAfterDelay;
    };
    for (const Case c : {Case{false, true}, Case{true, false}}) {
        FreshWorld();
        Boot();
        Hero({0, 0, 0});
        ActivatableContainer& chest = Chest([&](ActivatableContainer& ch) {
            Animator& anim = ch.gameObject().AddComponent<Animator>();
            // Switched off beforehand, so finding it enabled after the tap proves that opening the
            // chest started it.
            anim.SetEnabled(false);
            ch.animator = Ref<Animator>(&anim);
            ch.removeAfterActivation = c.removeAfterActivation;
            ch.removalDelay = 1.0f;
        });
        const Ref<ActivatableContainer> ref(&chest);
        world->Step();
        ui->TapInteract();
        EXPECT_TRUE(chest.animator->enabled());
        EXPECT_TRUE(entities->entities.empty()) << "no longer a level entity";
        // Half of the delay has passed, so the chest is still there in both cases.
        StepSeconds(0.5f);
        EXPECT_TRUE(ref) << c.removeAfterActivation;
        // 0.5 + 0.7 = 1.2 s is past the delay of 1 s, with a margin of several frames.
        StepSeconds(0.7f);
        EXPECT_EQ(static_cast<bool>(ref), c.staysAfterDelay) << c.removeAfterActivation;
    }
}

TEST_F(ActivatableContainerTest, AHiddenChestShowsOnlyWhileTheRegistryShowsIt) {
    Boot();
    // The helper activates the object as its last act, so the inactive state seen below comes from
    // the chest hiding itself.
    ActivatableContainer& hidden = Chest([](ActivatableContainer& ch) { ch.isVisible = false; });
    ActivatableContainer& always = Chest();
    world->Step();
    EXPECT_FALSE(hidden.gameObject().activeSelf());
    EXPECT_FALSE(hidden.IsVisibleForPlayer());
    hidden.SetVisibleForPlayer(true);
    EXPECT_TRUE(hidden.gameObject().activeSelf());
    // A chest that is visible by its own setting ignores the request to hide.
    always.SetVisibleForPlayer(false);
    EXPECT_TRUE(always.gameObject().activeSelf());
    EXPECT_TRUE(always.IsVisibleForPlayer());
}

}  // namespace
}  // namespace sky::test
