// The crosshair check on the shipped canvas with boxes in front of the
// camera: its transition table, its reach (a second ray, or the arc of the
// projectile in hand), its period; tappable objects; the web's hook point
// with its marker and the web tutorial's restriction; the interact button.
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "hero/Projectile.h"
#include "tests/ui/SkillsTestSupport.h"
#include "ui/ArrowPointer.h"

namespace sky::test {
namespace {

// Places boxes in front of the camera and varies the reach by swapping what the fire spell throws.
// A test sets up the hero first, then ends the load, and then lets NextCheck carry it to the next
// periodic check.
class AimTest : public SkillsTest {
protected:
    // A hero whose current spell (fire) throws `shot` (none: a spell without projectile).
    void Arm(const char* shotJson) {
        // Works on the hero's own fire entry, so HeroWith must have run with Fire in its list
        // before Arm is called.
        WeaponInfo& fire = *hero->weaponInfos.at(MagicSchool::Fire).Get();
        if (!shotJson) {
            fire.projectilePrefab = PrefabTemplate<Projectile>();
            return;
        }
        // The name takes the list's size before the push, giving Shot0, Shot1 and so on, so no two
        // prefabs of one test share a name.
        shots.push_back(std::make_unique<Prefab>("tests/Shot" + std::to_string(shots.size()) + ".json",
                                                 Json::parse(shotJson)));
        fire.projectilePrefab = PrefabTemplate<Projectile>(Ref<Prefab>(shots.back().get()));
        ASSERT_NE(fire.projectilePrefab.Get(), nullptr);
    }
    // Steps until the next crosshair check has run.
    void NextCheck() {
        // A check is recognised by the due time moving on, not by counting frames. The limit of 40
        // steps turns a check that does not come into a failure instead of an endless loop.
        const float due = hub->nextInteractCheckTime();
        for (int i = 0; i < 40 && hub->nextInteractCheckTime() == due; ++i) Step();
        ASSERT_NE(hub->nextInteractCheckTime(), due) << "no check ran";
    }
    // Owns the prefabs that the weapon refers to through a Ref made from a raw pointer. They are
    // kept until the fixture goes, so re-arming does not destroy a prefab still in use.
    std::vector<std::unique_ptr<Prefab>> shots;
};

// Without gravity the shot follows the crosshair ray, so a box straight ahead is within its reach.
constexpr const char* kStraightShot =
    R"({"name": "StraightShot", "components": [{"type": "Projectile", "fields": {"speed": 4, "gravityForce": 0}}]})";
// Same speed as the straight shot; gravity alone makes the difference between reaching a box ahead
// and missing it.
constexpr const char* kFallingShot =
    R"({"name": "FallingShot", "components": [{"type": "Projectile", "fields": {"speed": 4, "gravityForce": 1}}]})";

// --- The check's table ---------------------------------------------------------------------

// What is under the crosshair at one check: 'A' or 'B' (hittable boxes), 'W' a
// wall, '-' nothing; lower case: out of the spell's reach.
struct TableCase {
    // Shown when a case fails. The test's own name is built from the index, because these
    // sentences hold spaces and punctuation that gtest does not accept in a parameter name.
    const char* name;
    const char* aims;      // one letter per check
    // Grouped by box, A before B, so "A- B+" says what each box was told but not which call came
    // first.
    const char* lastCalls;  // SetTargeted calls of the last check, as "A+ B-"
    bool targetAfter;
};

class CrosshairTable : public AimTest, public ::testing::WithParamInterface<TableCase> {};

// Plays the letters one check at a time on the same hub. The earlier letters only build up the
// remembered target; the calls are compared for the last check alone.
TEST_P(CrosshairTable, TargetedMarksFollowTheLastState) {
    const TableCase& c = GetParam();
    HeroWith({MagicSchool::Fire});
    // The parked boxes stand at different depths, 60, 70 and 80, all far outside the reach, so
    // they neither overlap nor get in the way of the one put in front.
    TestHittable& a = HittableAhead("A", 60.0f);
    TestHittable& b = HittableAhead("B", 70.0f);
    GameObject& wall = Box("Wall", kCamera + Vector3(0, 0, 80), "Wall");
    EndLoad();
    // Places all three boxes anew on each call, so the box used by the previous letter goes back
    // to its parking place. For '-' all of them stay parked.
    auto put = [&](char which) {
        a.transform().SetPosition(kCamera + Vector3(0, 0, which == 'A' || which == 'a' ? 2.5f : 60.0f));
        b.transform().SetPosition(kCamera + Vector3(0, 0, which == 'B' || which == 'b' ? 2.5f : 70.0f));
        wall.transform().SetPosition(kCamera + Vector3(0, 0, which == 'W' ? 2.5f : 80.0f));
        // Lower case arms the shot that falls below the box; the other letters, '-' included, arm
        // a spell without projectile. The cast is needed because islower is undefined for negative
        // char values.
        Arm(std::islower(static_cast<unsigned char>(which)) ? kFallingShot : nullptr);
    };
    const std::string aims = c.aims;
    for (std::size_t i = 0; i < aims.size(); ++i) {
        put(aims[i]);
        // Cleared after the boxes are moved and before the last check runs, so that calls from the
        // build-up do not count.
        if (i + 1 == aims.size()) {
            a.log.Clear();
            b.log.Clear();
        }
        NextCheck();
    }
    std::string calls;
    for (const auto& [name, h] : {std::pair{"A", &a}, std::pair{"B", &b}})
        for (const std::string& call : h->log.Named("SetTargeted"))
            calls += std::string(calls.empty() ? "" : " ") + name + (call == "SetTargeted(true)" ? "+" : "-");
    EXPECT_EQ(calls, c.lastCalls) << c.name;
    EXPECT_EQ(Crosshair().IsActiveStateOn(), c.targetAfter) << c.name;
    EXPECT_EQ(hub->IsAimActiveStateOn(), c.targetAfter) << c.name;
}

// In "AWB" the wall already clears A, yet the hub still keeps A as its last object, so the check
// that finds B clears A a second time before the result "A- B+". In "Ab" the unreachable B is told
// false as well, while "a" with no target before makes no call at all.
INSTANTIATE_TEST_SUITE_P(
    Hub, CrosshairTable,
    ::testing::Values(TableCase{"reach, no target before: the previous one is cleared, the new one marked", "AWB",
                                "A- B+", true},
                      TableCase{"reach, the same target", "AA", "", true},
                      TableCase{"reach, another target: A to B in one check", "AB", "A- B+", true},
                      TableCase{"out of reach, no target before", "a", "", false},
                      TableCase{"out of reach, a target before", "Ab", "A- B-", false},
                      TableCase{"nothing, no target before", "-", "", false},
                      TableCase{"nothing hit, a target before: the kept object is cleared twice", "A-", "A- A-", false},
                      TableCase{"a wall, a target before", "AW", "A-", false}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(AimTest, ATargetWithinReachTurnsTheCrosshairGreenOneBeyondIsNotFound) {
    HeroWith({MagicSchool::Fire});
    TestHittable& near = HittableAhead("Near", 2.5f);
    EndLoad();
    NextCheck();
    // Comparing the whole list, not just its last entry, also shows that the box was marked once
    // only.
    EXPECT_EQ(near.log.Named("SetTargeted"), std::vector<std::string>{"SetTargeted(true)"});
    EXPECT_TRUE(Crosshair().IsActiveStateOn());
    EXPECT_EQ(Crosshair().aimImage->color(), Color(0, 1, 0, 1));
    EXPECT_EQ(hub->GetDetectedInteractable().Get(), &near);

    // One metre further is past the reach, so the next check has to turn the crosshair from green
    // back to white.
    near.transform().SetPosition(kCamera + Vector3(0, 0, 3.5f));
    NextCheck();
    EXPECT_FALSE(Crosshair().IsActiveStateOn());
    EXPECT_EQ(Crosshair().aimImage->color(), Color(1, 1, 1, 1));
}

TEST_F(AimTest, TheFirstCheckComesOnePeriodAfterTheLoadAndNoneWhileLoading) {
    HeroWith({MagicSchool::Fire});
    TestHittable& target = HittableAhead("Target", 2.5f);
    EndLoad();
    const float loaded = Time::time();
    // The period is half a second, and the due time lies one frame less than that after the clock
    // read here.
    EXPECT_NEAR(hub->nextInteractCheckTime(), loaded + 0.5f - kFrame, 1e-4f);
    StepSeconds(0.4f);
    EXPECT_EQ(target.log.Count("SetTargeted"), 0);
    // Now 0.6 s after the load: past the first check at about 0.5 and before the second at about
    // 1.0, so exactly one call is expected.
    StepSeconds(0.2f);
    EXPECT_EQ(target.log.Count("SetTargeted"), 1);

    // The box leaves the crosshair, so any check in the next 1.5 s, three periods long, would
    // switch the state off. That it stays on is the proof that none ran.
    target.transform().SetPosition(kCamera + Vector3(0, 0, 60));
    Find("LoadingScreen").SetActive(true);
    StepSeconds(1.5f);
    EXPECT_TRUE(Crosshair().IsActiveStateOn()) << "no check while the loading screen shows";
    EXPECT_EQ(target.log.Count("SetTargeted"), 1);
}

// The stall has a tap component and no hittable one, so the crosshair state and the detected
// interactable must be told apart: the first is on while the second is empty.
TEST_F(AimTest, ATappableObjectLightsTheCrosshairWithoutATarget) {
    HeroWith({MagicSchool::Fire});
    GameObject& stall = Box("Stall", kCamera + Vector3(0, 0, 2.5f), "Default");
    stall.AddComponent<TestTapObject>();
    EndLoad();
    NextCheck();
    EXPECT_TRUE(Crosshair().IsActiveStateOn());
    EXPECT_FALSE(hub->GetDetectedInteractable());
}

TEST_F(AimTest, AProjectileReachesAlongItsArcAndFallsShortOfALedge) {
    HeroWith({MagicSchool::Fire});
    TestHittable& ledge = HittableAhead("Ledge", 2.5f);
    EndLoad();
    // The box is centred at 2.5, between the ends of the second segment at 2 and 4, so a search
    // that stopped after one segment would miss it.
    Arm(kStraightShot);  // 2 m segments along the ray: the second one hits
    NextCheck();
    EXPECT_TRUE(Crosshair().IsActiveStateOn());
    EXPECT_EQ(ledge.log.Named("SetTargeted"), std::vector<std::string>{"SetTargeted(true)"});

    Arm(kFallingShot);  // bends down at once, below the ledge
    NextCheck();
    EXPECT_FALSE(Crosshair().IsActiveStateOn());

    Arm(kStraightShot);
    // The shot is the one that reached the ledge before, and the ledge has not moved; only the
    // number of arc points differs.
    hub->flyingArrowLinePoints = 0;
    NextCheck();
    EXPECT_FALSE(Crosshair().IsActiveStateOn()) << "no flight time, nothing reached";
}

// Finding and reaching are separate results: the box is remembered as detected, but with no hero
// there is no reach, so it is not marked and gets no SetTargeted call.
TEST_F(AimTest, WithoutAHeroNothingIsReachable) {
    TestHittable& target = HittableAhead("Target", 2.5f);
    EndLoad();
    NextCheck();
    EXPECT_FALSE(Crosshair().IsActiveStateOn());
    EXPECT_EQ(target.log.Named("SetTargeted"), std::vector<std::string>{});
    EXPECT_EQ(hub->GetDetectedInteractable().Get(), &target) << "found, but out of reach";
}

// --- The web's hook point ----------------------------------------------------------------

class HookTest : public AimTest {
protected:
    // The saved panel state is written before the hero is set up and the level loaded. Web()
    // relies on the web sitting in the Ability3 slot.
    void SetUp() override {
        AimTest::SetUp();
        PlayerPrefs::SetString("UIPanelsState", R"({"spellsOnPanel":{"Ability1":10,"Ability3":150}})");
        HeroWith({MagicSchool::Fire, MagicSchool::SpiderManWeb});
    }
    // The level loaded and the hero's inputs on (its start turns them off).
    void Ready() {
        // The order matters: activating before the load ends would be undone when the hero's start
        // turns the inputs off. The final step gives the hook detection a frame to run in.
        EndLoad();
        hero->Activate();
        Step();
    }
    // A non-zero x moves the point sideways off the crosshair ray while it still exists in the
    // level.
    HookPoint& HookAhead(const std::string& name, float distance, float x = 0.0f) {
        GameObject& go = Box(name, kCamera + Vector3(x, 0, distance), "HookPoint");
        return go.AddComponent<HookPoint>();
    }
    std::vector<std::string> HookCalls() const { return hero->log.Named("SetHookPoint"); }
    // "no call" keeps a silent hub apart from one that reported "SetHookPoint(none)".
    std::string LastHookCall() const {
        const auto calls = HookCalls();
        return calls.empty() ? "no call" : calls.back();
    }
    SkillButton& Web() { return Button(InputType::Ability3); }
};

// Follows one point through both directions: found, it reaches the hero, the marker, the button's
// hint and the crosshair; lost, all four are taken back.
TEST_F(HookTest, APointUnderTheCrosshairIsHandedToTheHeroAndMarked) {
    HookPoint& ledge = HookAhead("Ledge", 10.0f);
    Ready();
    EXPECT_EQ(LastHookCall(), "SetHookPoint(Ledge)");
    EXPECT_EQ(hero->currentHookPoint.Get(), &ledge);
    EXPECT_EQ(hub->SelectedHookPoint().Get(), &ledge);
    const ArrowPointer* marker = hub->HookPointMarker().Get();
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->gameObject().name(), "HookPointMarker");
    EXPECT_EQ(marker->GetTargetTransform().Get(), &ledge.transform());
    EXPECT_EQ(marker->GetPointerType(), ArrowPointerType::Info);
    EXPECT_EQ(marker->transform().parent(), &Find("Pointers").transform());
    EXPECT_TRUE(Web().hint->activeSelf());
    EXPECT_TRUE(Crosshair().IsActiveStateOn());

    // Looking away: none for the hero, the marker back in the pool, the hint off.
    ledge.transform().SetPosition(kCamera + Vector3(0, 0, 40));
    // One frame is enough here, since the hook ray is cast each frame and does not wait for the
    // half-second check.
    Step();
    EXPECT_EQ(LastHookCall(), "SetHookPoint(none)");
    EXPECT_FALSE(hub->HookPointMarker());
    // The old pointer can still be read because the pool only deactivates the marker and does not
    // destroy it.
    EXPECT_FALSE(marker->gameObject().activeSelf());
    EXPECT_FALSE(Web().hint->activeSelf());
    EXPECT_FALSE(Crosshair().IsActiveStateOn());
}

TEST_F(HookTest, NoHookRayWhileTheCrosshairHoldsATarget) {
    HookAhead("Ledge", 10.0f);
    HittableAhead("Guard", 2.5f);
    Ready();
    // The guard must be the held target before the log is cleared; the three frames after that are
    // the ones compared.
    NextCheck();
    hero->log.Clear();
    Step(3);
    // One call per frame, each with none: a held target does not silence the hub, it makes it
    // withdraw the hook point.
    EXPECT_EQ(HookCalls(), std::vector<std::string>(3, "SetHookPoint(none)"));
    EXPECT_FALSE(Crosshair().IsActiveStateOn()) << "the detection shows the hook state each frame";
}

// Running no detection differs from detecting nothing. Here the hero is not told none, so a hero
// already hooking keeps the point it is heading for, while the marker still goes away.
TEST_F(HookTest, FramesWithoutDetectionDropTheMarkerAndLeaveTheHerosPointAlone) {
    HookPoint& ledge = HookAhead("Ledge", 10.0f);
    Ready();
    ASSERT_TRUE(hub->HookPointMarker());
    hero->Deactivate();  // hooking: the hero cannot hook meanwhile
    hero->log.Clear();
    Step(2);
    EXPECT_TRUE(HookCalls().empty());
    EXPECT_EQ(hero->currentHookPoint.Get(), &ledge);
    EXPECT_FALSE(hub->HookPointMarker());

    hero->Activate();
    // The second way to stop the detection: the hero can hook again, but the web is no longer on
    // the panel.
    hub->EquipSkillInSlot(InputType::Ability3, MagicSchool::Fire, false, false);  // the web leaves the panel
    hero->log.Clear();
    Step(2);
    EXPECT_TRUE(HookCalls().empty());
}

TEST_F(HookTest, InTheWebTutorialOnlyTheTutorialsPointCountsAndGetsNoMarker) {
    HookPoint& other = HookAhead("Other", 10.0f);
    HookPoint& lesson = HookAhead("Lesson", 12.0f, 30.0f);
    GameObject& pointer = GameObject::Create("TutorialTarget");
    // The pointer and the hook point are separate objects that share only their position, so the
    // pointer has to be moved along whenever the lesson's point moves.
    pointer.transform().SetLocalPosition(lesson.transform().localPosition());
    tutorial->phase = TutorialPhaseName::useSpiderWebTutor;
    tutorial->pointerTarget = Ref<Transform>(&pointer.transform());
    Ready();
    // The other point is right under the crosshair at a distance that otherwise counts; only the
    // tutorial rules it out.
    EXPECT_EQ(LastHookCall(), "SetHookPoint(none)");
    EXPECT_TRUE(hub->IsHookPointTutorialActive());

    other.transform().SetPosition(kCamera + Vector3(30, 0, 40));
    lesson.transform().SetPosition(kCamera + Vector3(0, 0, 12));
    pointer.transform().SetLocalPosition(lesson.transform().localPosition());
    Step();
    EXPECT_EQ(LastHookCall(), "SetHookPoint(Lesson)");
    EXPECT_FALSE(hub->HookPointMarker()) << "the tutorial's own pointer marks it";

    // The phase is still the web tutorial. The finished task type alone lifts the restriction and
    // brings the hub's marker back.
    quests->completedTaskTypes = {QuestTaskType::HookPoint};  // the hook task is done: any point counts
    lesson.transform().SetPosition(kCamera + Vector3(30, 0, 40));
    other.transform().SetPosition(kCamera + Vector3(0, 0, 10));
    Step();
    EXPECT_EQ(LastHookCall(), "SetHookPoint(Other)");
    EXPECT_FALSE(hub->IsHookPointTutorialActive());
    EXPECT_TRUE(hub->HookPointMarker());
}

// The hub holds a marker from a shared pool, so a kept pointer does not prove that the marker is
// still its own. Ownership shows in the target: once the marker points elsewhere, the hub must let
// go of it without parking it.
TEST_F(HookTest, AMarkerHandedToAnotherHolderIsNotReturnedByTheHub) {
    HookPoint& ledge = HookAhead("Ledge", 10.0f);
    Ready();
    ArrowPointer* marker = hub->HookPointMarker().Get();
    ASSERT_NE(marker, nullptr);
    PoolSystem::ReturnToPool(marker);  // parked by someone else, then taken again
    ArrowPointer* taken = PoolSystem::GetInstance(hub->visibleSelectedHookPointPrefab);
    // The case only arises if the pool hands out the very same instance again, so the test stops
    // here if it does not.
    ASSERT_EQ(taken, marker);
    GameObject& elsewhere = GameObject::Create("Elsewhere");
    taken->SetTargetTransform(&elsewhere.transform(), ArrowPointerType::Info);
    // No frame has run since the new target was set, so the getter itself has to notice the
    // change.
    EXPECT_FALSE(hub->HookPointMarker());

    ledge.transform().SetPosition(kCamera + Vector3(0, 0, 40));
    Step();
    EXPECT_TRUE(taken->gameObject().activeSelf()) << "not the hub's to park";
    EXPECT_EQ(taken->GetTargetTransform().Get(), &elsewhere.transform());
}

// --- The interact button ------------------------------------------------------------------

TEST_F(SkillsTest, TheInteractButtonRunsItsActionAndWithCloseAfterTapHidesAfterIt) {
    HeroWith({MagicSchool::Fire});
    EndLoad();
    int runs = 0;
    bool shownDuringAction = false;
    GameObject& owner = GameObject::Create("Chest");
    auto action = Callback<>::Bound(&owner, 1, [&] {
        ++runs;
        shownDuringAction = Shown("Controls/InteractButton");
    });
    // No icon is given, so the default one is expected; the last argument asks for the button to
    // hide after a tap.
    hub->ShowInteractButton(action, "Open chest", nullptr, true);
    EXPECT_TRUE(Shown("Controls/InteractButton"));
    EXPECT_EQ(TextOf("Controls/InteractButton/Label"), "Open chest");
    EXPECT_EQ(Find("Controls/InteractButton/Icon").GetComponent<Image>()->sprite(), hub->defaultInteractIcon);
    hub->OnInteractButtonPushed();
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(shownDuringAction) << "the callback runs first";
    EXPECT_FALSE(Shown("Controls/InteractButton"));
    // Hiding after a tap leaves the action in place, so a push still runs it although the button
    // is not shown.
    hub->OnInteractButtonPushed();
    EXPECT_EQ(runs, 2) << "the action stays set";

    hub->ShowInteractButton(action, "Read", hub->healthBonusIcon, false);
    EXPECT_EQ(Find("Controls/InteractButton/Icon").GetComponent<Image>()->sprite(), hub->healthBonusIcon);
    hub->OnInteractButtonPushed();
    EXPECT_TRUE(Shown("Controls/InteractButton"));
    // An explicit hide, unlike the one after a tap, also drops the action: the count stays at 3
    // after the next push.
    hub->HideInteractButton();
    hub->OnInteractButtonPushed();
    EXPECT_EQ(runs, 3);
    EXPECT_FALSE(Shown("Controls/InteractButton"));
}

}  // namespace
}  // namespace sky::test
