// Screen-edge pointers on the shipped canvas: where a pointer sits for a
// target on, off and behind the screen, its fade, label, size and side
// markers; the distance animator; the hub's pointer lists, the template by
// type, quest-task pointers and a pointer the pool hands to someone else;
// pointers going back so their number stays bounded; the badges.
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <optional>

#include "engine/anim/Animator.h"
#include "engine/core/WorldFind.h"
#include "engine/input/Screen.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/ui/SkillsTestSupport.h"
#include "ui/ArrowPointer.h"
#include "ui/RimController.h"

namespace sky::test {
namespace {

// Checks how screen-edge pointers are placed, drawn, handed out and returned to the pool. SetUp
// prepares a hero and ends the load, then a test puts a bare target at an offset from the camera,
// asks the hub for a pointer and steps a frame, because position, fade, label and parking are
// worked out in the frame update. The hub's list of held pointers, its quest-task slots and the
// pool share the same pointer objects, so many tests compare identity to tell a reused pointer
// from a new one. The tests near the end change or remove targets and count objects to show that
// pointers come back.
class PointersTest : public SkillsTest {
protected:
    void SetUp() override {
        SkillsTest::SetUp();
        // The hero is made before the load ends, since the load end is where the hub takes its
        // hero.
        HeroWith({MagicSchool::Fire});
        EndLoad();
    }
    GameObject& Target(const std::string& name, const Vector3& at) {
        GameObject& go = GameObject::Create(name);
        go.transform().SetPosition(at);
        return go;
    }
    // The side markers shown, as "Left" ... or "" for none.
    static std::string SideShown(const ArrowPointer& p) {
        std::string shown;
        for (const SideArrowIndicator& s : p.sideIndicators)
            if (s.Indicator->activeSelf()) shown += (shown.empty() ? "" : " ") + EnumToString(s.SideDirection);
        return shown;
    }
    static float Alpha(const ArrowPointer& p) { return p.pointerImage->color().a; }
    static Vector3 Local(const ArrowPointer& p) { return p.transform().localPosition(); }
};

// --- Geometry (canvas 1920 x 1080; pointer 90 x 90 after its start; inset 50) ---------------

struct PlaceCase {
    const char* name;
    Vector3 target;
    std::optional<Vector2> local;  // none: not tested
    const char* side;
    float alpha;
};

class PointerPlacement : public PointersTest, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(PointerPlacement, SideMarkerPositionAndFade) {
    const PlaceCase& c = GetParam();
    GameObject& target = Target("Target", c.target);
    ArrowPointer* p = hub->TryCreateArrowPointer(&target.transform(), ArrowPointerType::Info).Get();
    ASSERT_NE(p, nullptr);
    // Without this flag a pointer parks itself as soon as its target is in view, and the on-screen
    // cases would have nothing to measure.
    p->showOnScreenArea = true;
    Step();
    EXPECT_EQ(SideShown(*p), c.side) << c.name;
    EXPECT_FLOAT_EQ(Alpha(*p), c.alpha) << c.name;
    if (c.local) {
        EXPECT_NEAR(Local(*p).x, c.local->x, 0.01f) << c.name;
        EXPECT_NEAR(Local(*p).y, c.local->y, 0.01f) << c.name;
    }
    // Also covers a target straight behind the camera, where the projection has no sideways
    // direction to follow.
    EXPECT_TRUE(std::isfinite(Local(*p).x) && std::isfinite(Local(*p).y)) << c.name;
}

constexpr Vector3 kCam = SkillsTest::kCamera;

// Expected positions are measured from the canvas centre, hence the minus 960 and minus 540. With
// w = h = 90 and e = 50, left gives 50 + 45 - 960 = -865 and right gives 1920 - 90 - 960 = 870.
// Straight behind, the right edge uses half the width instead: 1920 - 45 - 960 = 915. A target
// both above and right is moved to both edges but lights only the top marker. The fade applies on
// screen: 0.5 at 10 m, fully opaque at 25 m.
INSTANTIATE_TEST_SUITE_P(
    Hub, PointerPlacement,
    ::testing::Values(
        PlaceCase{"right of the screen: x = W - w", kCam + Vector3(40, 0, 8), Vector2(1830 - 960, 0), "Right", 1.0f},
        PlaceCase{"left of the screen: x = e + w/2", kCam + Vector3(-40, 0, 8), Vector2(95 - 960, 0), "Left", 1.0f},
        PlaceCase{"above and right: the top side stays", kCam + Vector3(40, 40, 8), Vector2(1830 - 960, 990 - 540),
                  "Top", 1.0f},
        PlaceCase{"below: y = e + h/2", kCam + Vector3(0, -40, 8), Vector2(0, 95 - 540), "Bottom", 1.0f},
        PlaceCase{"straight behind: the middle height", kCam + Vector3(0, 0, -12), Vector2(1875 - 960, 0), "", 1.0f},
        PlaceCase{"on screen 10 m away: half faded", kCam + Vector3(0, 0, 10), Vector2(0, 0), "", 0.5f},
        PlaceCase{"on screen 25 m away: opaque", kCam + Vector3(0, 0, 25), Vector2(0, 0), "", 1.0f}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(PointersTest, BehindTheCameraThePointerTakesTheSideTheTargetTurnsToAndKeepsTheMarkers) {
    GameObject& target = Target("Target", kCam + Vector3(40, 0, 8));
    ArrowPointer* p = hub->TryCreateArrowPointer(&target.transform(), ArrowPointerType::Info).Get();
    ASSERT_NE(p, nullptr);
    // A frame with the target in front is needed first: it sets the right marker that the later
    // frames must leave alone.
    Step();
    ASSERT_EQ(SideShown(*p), "Right");
    // Behind the camera and to its left. The position moves to the left edge at -865 while the
    // marker still says right, which shows that only the position is updated there.
    target.transform().SetPosition(kCam + Vector3(-5, 3, -10));
    Step();
    EXPECT_NEAR(Local(*p).x, 95 - 960, 0.01f) << "turns left: x = e + w/2";
    EXPECT_EQ(SideShown(*p), "Right") << "the markers of the last frame in front";
    // Behind and to the right gives 915, not the 870 of a target in front on the same side.
    target.transform().SetPosition(kCam + Vector3(5, 3, -10));
    Step();
    EXPECT_NEAR(Local(*p).x, 1875 - 960, 0.01f) << "turns right: x = W - w/2";
}

TEST_F(PointersTest, APointerWhoseTargetAndCameraStayWritesNothingAgain) {
    GameObject& target = Target("Target", kCam + Vector3(40, 10, 8));
    ArrowPointer* p = hub->TryCreateArrowPointer(&target.transform(), ArrowPointerType::Info).Get();
    ASSERT_NE(p, nullptr);
    Step();
    const Transform& arrow = p->pointerImage->transform();
    // The version counters stand in for writes: if they are equal after three more frames, nothing
    // was set again, not even to the same value. The arrow's turn is counted apart from the
    // pointer's own position.
    const std::uint64_t pose = p->transform().version(), turn = arrow.version();
    const std::uint32_t label = p->distanceLabel->drawVersion();
    Step(3);
    EXPECT_EQ(p->transform().version(), pose);
    EXPECT_EQ(arrow.version(), turn);
    EXPECT_EQ(p->distanceLabel->drawVersion(), label);

    // Changes both height and depth, so position, arrow angle and label all have something new to
    // write. It guards against a pointer that saves work by not updating at all.
    target.transform().SetPosition(kCam + Vector3(40, -10, 30));
    Step();
    EXPECT_NE(p->transform().version(), pose);
    EXPECT_NE(arrow.version(), turn);
    EXPECT_NE(p->distanceLabel->drawVersion(), label);
}

TEST_F(PointersTest, TheLabelRoundsTheDistanceUpAndWithoutAFadingDistanceThePointerStaysOpaque) {
    GameObject& target = Target("Target", kCam + Vector3(0, 0, 12.2f));
    ArrowPointer* p = hub->TryCreateArrowPointer(&target.transform(), ArrowPointerType::Info).Get();
    ASSERT_NE(p, nullptr);
    p->showOnScreenArea = true;
    // Zero turns fading off. In the placement cases a target 10 m away was half faded; here one at
    // 12.2 m stays opaque in both image and label. The label rounds 12.2 up to 13.
    p->opacityDecreaseDist = 0.0f;
    Step();
    EXPECT_EQ(p->distanceLabel->text(), "13m");
    EXPECT_EQ(Alpha(*p), 1.0f);
    EXPECT_EQ(p->distanceLabel->color().a, 1.0f);
}

TEST_F(PointersTest, APointerIsASquareSizedForTheScreenHeightTruncated) {
    const int w = Screen::width(), h = Screen::height();
    // The size is taken while the pointer is created, so the screen is changed only around that
    // call. It is restored before the asserts, because a failed ASSERT returns at once and would
    // leave the wrong size for later tests. The same formula gives the 90 of the placement cases:
    // 40 x 1080 / 480.
    Screen::SetSize(1280, 1000);
    GameObject& target = Target("Target", kCam + Vector3(40, 0, 8));
    const ArrowPointer* p = hub->TryCreateArrowPointer(&target.transform(), ArrowPointerType::Info).Get();
    Screen::SetSize(w, h);
    ASSERT_NE(p, nullptr);
    const Rect r = AsRectTransform(p->transform())->rect();
    EXPECT_EQ(r.width, 83.0f) << "40 x 1000 / 480 = 83.3";
    EXPECT_EQ(r.height, 83.0f);
}

TEST_F(PointersTest, AnOrdinaryPointerWhoseTargetComesOnScreenGoesBackToThePoolThatFrame) {
    GameObject& target = Target("Target", kCam + Vector3(40, 0, 8));
    ArrowPointer* p = hub->TryCreateArrowPointer(&target.transform(), ArrowPointerType::Info).Get();
    ASSERT_NE(p, nullptr);
    Step();
    EXPECT_TRUE(p->gameObject().activeSelf());
    // Moves into view with showOnScreenArea left unset, so a single frame must hide the pointer,
    // park it and clear the hub's entry.
    target.transform().SetPosition(kCam + Vector3(0, 0, 8));
    Step();
    EXPECT_FALSE(p->gameObject().activeSelf());
    EXPECT_TRUE(PoolSystem::Instance()->IsParked(*p));
    EXPECT_TRUE(hub->HeldArrowPointers().empty()) << "the hub lets go of a parked pointer";
}

TEST_F(PointersTest, TheDistanceAnimatorTellsWhetherTheHeroStoodStillOverHalfASecond) {
    GameObject& target = Target("Target", kCam + Vector3(40, 0, 8));
    ArrowPointer* p = hub->TryCreateArrowPointer(&target.transform(), ArrowPointerType::Info).Get();
    ASSERT_NE(p, nullptr);
    const Animator& rim = *p->rimController->ac.Get();
    // Covers two half-second ticks. The first compares with a starting distance of 0 and so sees a
    // large move; only the second can report standing still.
    StepSeconds(1.1f);  // the first tick measures from 0 m, the second stands still
    EXPECT_TRUE(rim.GetBool(RimController::PlayerIdleState)) << "still: idle";
    EXPECT_TRUE(p->rimController->MoveState());
    // At 0.05 s a frame, ten frames make a tick and move the hero 0.5 m, which counts as moving.
    // Twelve frames make sure that one tick falls inside the loop.
    for (int i = 0; i < 12; ++i) {  // about 0.5 m per half second
        hero->transform().SetPosition(hero->transform().position() + Vector3(0.05f, 0, 0));
        Step();
    }
    EXPECT_FALSE(rim.GetBool(RimController::PlayerIdleState));
    // Ten frames now cover only 0.1 m, which still counts as idle, so the limit lies between 0.1
    // and 0.5 m per tick. Twenty frames span two ticks, because the first one still includes some
    // of the faster steps.
    for (int i = 0; i < 20; ++i) {  // about 0.1 m per half second
        hero->transform().SetPosition(hero->transform().position() + Vector3(0.01f, 0, 0));
        Step();
    }
    EXPECT_TRUE(rim.GetBool(RimController::PlayerIdleState));
}

// --- The hub's pointers ------------------------------------------------------------------------

struct TemplateCase {
    ArrowPointerType type;
    const char* pool;
};

class PointerTemplates : public PointersTest, public ::testing::WithParamInterface<TemplateCase> {};

// Only the hook type has a template of its own; the other three share one. The requested type must
// therefore be written to the pointer, since the template cannot tell Enemy from Info. The pool is
// recognised by the object's name.
TEST_P(PointerTemplates, TheHookTypeTakesTheTutorialTemplate) {
    GameObject& target = Target("Target", kCam + Vector3(40, 0, 8));
    const ArrowPointer* p = hub->TryCreateArrowPointer(&target.transform(), GetParam().type).Get();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->GetName(), GetParam().pool);
    EXPECT_EQ(p->GetPointerType(), GetParam().type);
    EXPECT_EQ(p->transform().parent(), &Find("Pointers").transform());
}

INSTANTIATE_TEST_SUITE_P(Hub, PointerTemplates,
                         ::testing::Values(TemplateCase{ArrowPointerType::Hook, "TutorialHookPointer"},
                                           TemplateCase{ArrowPointerType::Enemy, "ArrowPointer"},
                                           TemplateCase{ArrowPointerType::Info, "ArrowPointer"},
                                           TemplateCase{ArrowPointerType::None, "ArrowPointer"}),
                         [](const auto& info) { return EnumToString(info.param.type); });

TEST_F(PointersTest, OnePointerPerTargetAndAnOnScreenTargetsEntryIsDropped) {
    GameObject& off = Target("Off", kCam + Vector3(40, 0, 8));
    const Ref<ArrowPointer> first = hub->TryCreateArrowPointer(&off.transform(), ArrowPointerType::Info);
    ASSERT_TRUE(first);
    // An empty result here means that the target already has a pointer, not that creation failed,
    // so callers have to accept an empty Ref.
    EXPECT_FALSE(hub->TryCreateArrowPointer(&off.transform(), ArrowPointerType::Info)) << "already followed";
    EXPECT_EQ(first->GetPointerType(), ArrowPointerType::Info);

    // On screen: the listed pointer is dropped (left alone) and a fresh one made.
    GameObject& on = Target("On", kCam + Vector3(0, 0, 8));
    const Ref<ArrowPointer> a = hub->TryCreateArrowPointer(&on.transform(), ArrowPointerType::Info);
    a->showOnScreenArea = true;
    const Ref<ArrowPointer> b = hub->TryCreateArrowPointer(&on.transform(), ArrowPointerType::Info);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a.Get(), b.Get());
    // The dropped pointer is neither parked nor hidden; the hub just stops holding it. The two
    // entries counted next are the off-screen target's pointer and the fresh one.
    EXPECT_TRUE(a->gameObject().activeSelf());
    EXPECT_EQ(hub->HeldArrowPointers().size(), 2u);
}

TEST_F(PointersTest, AQuestTaskPointerIsRetargetedKeepingItsTypeAndRemovedBackToThePool) {
    GameObject& guard = Target("Guard", kCam + Vector3(40, 0, 8));
    GameObject& chest = Target("Chest", kCam + Vector3(-40, 0, 8));
    hub->SetQuestTaskPointer(0, &guard.transform(), ArrowPointerType::Enemy);
    const Ref<ArrowPointer> p = hub->QuestTaskPointer(0);
    ASSERT_TRUE(p);
    // The slot keeps its pointer object and only the target changes. The type passed on this
    // second call is ignored, so Enemy stays.
    hub->SetQuestTaskPointer(0, &chest.transform(), ArrowPointerType::Info);
    EXPECT_EQ(hub->QuestTaskPointer(0).Get(), p.Get());
    EXPECT_EQ(p->GetTargetTransform().Get(), &chest.transform());
    EXPECT_EQ(p->GetPointerType(), ArrowPointerType::Enemy);

    hub->SetQuestTaskPointer(1, &guard.transform(), ArrowPointerType::Enemy);
    hub->RemoveQuestTaskPointer(0);
    EXPECT_TRUE(PoolSystem::Instance()->IsParked(*p));
    EXPECT_FALSE(hub->QuestTaskPointer(0));
    hub->RemoveQuestTaskPointer(7);  // unrecorded: nothing
    // Taken before the clear, because afterwards the slot no longer leads to the pointer that has
    // to be checked.
    const Ref<ArrowPointer> second = hub->QuestTaskPointer(1);
    hub->ClearQuestTasksPointers();
    EXPECT_TRUE(PoolSystem::Instance()->IsParked(*second));
    EXPECT_TRUE(hub->HeldArrowPointers().empty());
}

TEST_F(PointersTest, AParkedTaskPointerHandedToACoinIsNoLongerTheTasks) {
    GameObject& square = Target("Square", kCam + Vector3(40, 0, 8));
    // Slot 0 will outlive its pointer's use here: the pointer parks itself and the pool gives the
    // same object to a coin. A slot that trusted its old reference would then retarget or park the
    // coin's pointer.
    hub->SetQuestTaskPointer(0, &square.transform(), ArrowPointerType::Info);
    const Ref<ArrowPointer> taskPointer = hub->QuestTaskPointer(0);
    ASSERT_TRUE(taskPointer);
    square.transform().SetPosition(kCam + Vector3(0, 0, 8));  // in view: it parks itself
    Step();
    ASSERT_TRUE(PoolSystem::Instance()->IsParked(*taskPointer));

    GameObject& coin = Target("Coin", kCam + Vector3(-40, 0, 8));
    const Ref<ArrowPointer> coinPointer = hub->TryCreateArrowPointer(&coin.transform(), ArrowPointerType::Info);
    ASSERT_EQ(coinPointer.Get(), taskPointer.Get()) << "the pool hands the same object out";

    // The next refresh, the square out of view again: a fresh pointer for the task.
    square.transform().SetPosition(kCam + Vector3(40, 0, 8));
    // The slot has to notice that its old pointer now follows something else and take a new one,
    // leaving the coin's target as it is.
    hub->SetQuestTaskPointer(0, &square.transform(), ArrowPointerType::Info);
    const Ref<ArrowPointer> fresh = hub->QuestTaskPointer(0);
    ASSERT_TRUE(fresh);
    EXPECT_NE(fresh.Get(), coinPointer.Get());
    EXPECT_EQ(fresh->GetTargetTransform().Get(), &square.transform());
    EXPECT_EQ(coinPointer->GetTargetTransform().Get(), &coin.transform()) << "the coin's keeps its target";

    // Parks only the fresh pointer. The coin's pointer once belonged to this slot but must stay
    // active.
    hub->ClearQuestTasksPointers();
    EXPECT_TRUE(coinPointer->gameObject().activeSelf()) << "not parked under the coin";
    EXPECT_FALSE(fresh->gameObject().activeSelf());
}

// --- Pointers go back: the live pointer objects stay bounded by the targets shown ------------

// Every pointer object of the pool's pointer class, parked ones and templates included.
std::size_t PointerObjects() { return FindObjectsOfType<ArrowPointer>(true).size(); }

TEST_F(PointersTest, AFollowerAskingEveryFrameKeepsThePointerObjectsBounded) {
    // A pickup asks for its pointer every frame while its target goes
    // around the screen's edges and behind the camera, where the viewport
    // test passes but the pointer does not park itself, and on screen while
    // the pointers' holder is hidden (no pointer updates, none parks).
    GameObject& coin = Target("Coin", kCam + Vector3(40, 0, 8));
    GameObject& guard = Target("Guard", kCam + Vector3(-40, 0, 8));
    hub->SetQuestTaskPointer(0, &guard.transform(), ArrowPointerType::Enemy);
    // Mixes targets in front of the camera past three edges with two behind it. Each place lasts
    // three frames, so the five take 15 frames and repeat.
    const Vector3 path[] = {kCam + Vector3(40, 0, 8), kCam + Vector3(0, 0, -12), kCam + Vector3(-40, 0, 8),
                            kCam + Vector3(1, 0.5f, -12), kCam + Vector3(0, -40, 8)};
    GameObject& holder = hub->pointersHolder->gameObject();
    std::size_t warm = 0;
    for (int frame = 0; frame < 400; ++frame) {
        // Each run of 50 frames shows the holder for 40 and hides it for 10. While it is hidden
        // the target sits in view, so the hub is asked for pointers that cannot park themselves.
        const bool hidden = frame % 50 >= 40;
        holder.SetActive(!hidden);
        coin.transform().SetPosition(hidden ? kCam + Vector3(0, 0, 8) : path[(frame / 3) % std::size(path)]);
        hub->TryCreateArrowPointer(&coin.transform(), ArrowPointerType::Info);
        Step();
        // Frame 49 ends the first whole cycle, hidden part included, so the pool has met each
        // situation once. From then on the total may exceed this count by one at most; a leak of
        // one pointer per request would pass that within a few frames.
        if (frame == 49) warm = PointerObjects();
        if (frame > 49) {
            ASSERT_LE(PointerObjects(), warm + 1) << "frame " << frame;
        }
    }
    holder.SetActive(true);
    // At most the coin's pointer and the task's.
    EXPECT_LE(hub->HeldArrowPointers().size(), 2u);
    const Ref<ArrowPointer> task = hub->QuestTaskPointer(0);
    ASSERT_TRUE(task) << "the task keeps its pointer";
    EXPECT_EQ(task->GetTargetTransform().Get(), &guard.transform());
}

struct TargetLossCase {
    const char* name;
    // A plain function pointer, so the cases can pass lambdas as long as they capture nothing.
    void (*lose)(GameObject&);
};

class PointerTargetLoss : public PointersTest, public ::testing::WithParamInterface<TargetLossCase> {};

TEST_P(PointerTargetLoss, APointerWhoseTargetIsGoneGoesBackAndIsHandedOutAgain) {
    GameObject& coin = Target("Coin", kCam + Vector3(40, 0, 8));
    const Ref<ArrowPointer> p = hub->TryCreateArrowPointer(&coin.transform(), ArrowPointerType::Info);
    ASSERT_TRUE(p);
    Step();
    ASSERT_TRUE(p->gameObject().activeSelf());
    // The target is either destroyed at once or just switched off. Both must count as gone,
    // although a deactivated object still exists and still has a position.
    GetParam().lose(coin);
    Step();
    ASSERT_TRUE(p) << "parked, not destroyed";
    EXPECT_TRUE(PoolSystem::Instance()->IsParked(*p));
    EXPECT_TRUE(hub->HeldArrowPointers().empty());

    GameObject& next = Target("Next", kCam + Vector3(-40, 0, 8));
    const Ref<ArrowPointer> again = hub->TryCreateArrowPointer(&next.transform(), ArrowPointerType::Info);
    // Comparing addresses shows real reuse: a second pointer object would follow the new target
    // just as well but let the total grow.
    EXPECT_EQ(again.Get(), p.Get()) << "reused from the pool";
    Step();
    EXPECT_TRUE(again->gameObject().activeSelf()) << "follows its new target";
}

INSTANTIATE_TEST_SUITE_P(
    Hub, PointerTargetLoss,
    ::testing::Values(TargetLossCase{"Destroyed", [](GameObject& go) { DestroyImmediate(&go); }},
                      TargetLossCase{"Deactivated", [](GameObject& go) { go.SetActive(false); }}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Badges ----------------------------------------------------------------------------------

TEST_F(PointersTest, BadgesShowAndTheStarTrackButtonWaitsForAReward) {
    hub->ShowNewAchievementsIndicator(nullptr);
    EXPECT_TRUE(Shown("ScreenButtons/AchievementsButton/Badge"));
    hub->ShowNewSpellIndicator();
    EXPECT_TRUE(Shown("ScreenButtons/InventoryButton/Badge"));
    hub->OnStarCollected();  // no reward ready on the track
    EXPECT_FALSE(Shown("ScreenButtons/TheWayButton/Badge"));
    EXPECT_FALSE(Shown("ScreenButtons/TheWayButton"));
    // Unlocking the star track also brings up the buffs holder, so two flags are set by this one
    // call.
    hub->SetWayButtonStatus(true);
    EXPECT_TRUE(Shown("ScreenButtons/TheWayButton"));
    EXPECT_TRUE(Shown("Buffs"));
    EXPECT_TRUE(hub->GetUIPanelsState().theWayUnlocked);
    EXPECT_TRUE(hub->GetUIPanelsState().buffsHolderUnlocked);
}

}  // namespace
}  // namespace sky::test
