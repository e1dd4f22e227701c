// Tappable figures, the shop and upgrade spots, readable hints, the room
// cover's fade and bobbing items.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/input/InputState.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "tests/world/WorldTestSupport.h"
#include "world/FloatingItem.h"
#include "world/HeroUpgradesTrigger.h"
#include "world/LevelHint.h"
#include "world/RoomController.h"
#include "world/SpellsShopTrigger.h"
#include "world/TapInteractive3dObject.h"

namespace sky::test {
namespace {

// Puts the hero, a tagged main camera and the spot under test into a stepped world and checks what
// the player is offered. The camera stays at the origin looking along +z, so a press at the
// screen's centre goes to whatever Figure places on that axis. The hero waits at x = 100, outside
// the spots; Walk moves it in and out, and the steps that follow let the triggers notice. Results
// are read from the recorded UI calls, a callback's counter, the cover's material and the items'
// positions.
constexpr int kFigureLayer = 22;

class InteractiveSpotsTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        BootWorld();
        GameObject& eye = GameObject::Create("Main Camera");
        eye.SetTag("MainCamera");
        eye.AddComponent<Camera>();
        hero = &MakeHero(1.0f, Vector3(100, 0, 0));
        // The box gives the hero a body that trigger volumes can detect.
        hero->gameObject().AddComponent<BoxCollider>().SetSize(Vector3(0.6f, 1.8f, 0.6f));
        Step();
    }

    // A primary press at the screen's centre in this frame, lifted in the next.
    void Tap() {
        InputState& input = world->System<InputSystem>().state();
        input.MoveMouseTo(Vector2(Screen::width() / 2.0f, Screen::height() / 2.0f));
        // The press is set before the step so that this frame sees it go down; the release gets a
        // frame of its own, so that the next tap counts as a new press.
        input.PressMouseButton(0);
        Step();
        input.ReleaseMouseButton(0);
        Step();
    }

    // A figure on its layer straight ahead of the camera.
    TapInteractive3dObject& Figure(float distance, Transform* parent = nullptr) {
        GameObject& go = GameObject::Create("Figure", parent);
        go.SetActive(false);
        go.SetLayer(kFigureLayer);
        // This is a world position: under a parent at z = 2 a distance of 4 still puts the figure
        // at z = 4.
        go.transform().SetPosition(Vector3(0, 0, distance));
        go.AddComponent<BoxCollider>();
        TapInteractive3dObject& tap = go.AddComponent<TapInteractive3dObject>();
        // The mask holds layers as bits, so layer 22 becomes 1 << 22.
        tap.interactableLayers = LayerMask(1 << kFigureLayer);
        go.SetActive(true);
        return tap;
    }

    template <class T>
    T& Spot(const std::string& name, const Vector3& at, const std::function<void(T&)>& configure = {}) {
        return Make<T>(name, at, [&](T& c) {
            auto* box = c.gameObject().template GetComponent<BoxCollider>();
            box->SetIsTrigger(true);
            box->SetSize(Vector3(4, 2, 4));
            // The default is an empty function, and calling that would throw.
            if (configure) configure(c);
        });
    }

    void Walk(const Vector3& to) { hero->transform().SetPosition(to); }

    TestPlayerController* hero = nullptr;
};

TEST_F(InteractiveSpotsTest, ATapRunsTheActionWithinFiveMetresOnTheInteractableLayers) {
    struct Case {
        float distance;
        bool runs;
    };
    for (const Case& c : {Case{4.0f, true}, Case{6.0f, false}}) {
        SCOPED_TRACE(c.distance);
        TapInteractive3dObject& figure = Figure(c.distance);
        int runs = 0;
        // The callback holds a reference to runs, a local of this iteration, and is reset before
        // the iteration ends.
        figure.AssignCallback(Callback<>::Free(1, [&runs] { ++runs; }));
        Step();
        Tap();
        EXPECT_EQ(runs, c.runs ? 1 : 0);
        InputState& input = world->System<InputSystem>().state();
        input.PressMouseButton(0);
        // Held for three frames, the press still adds one run, which brings 1 to 2.
        Step(3);
        input.ReleaseMouseButton(0);
        Step();
        EXPECT_EQ(runs, c.runs ? 2 : 0) << "a press runs it once, in the frame it goes down";
        figure.ResetCallback();
        Tap();
        EXPECT_EQ(runs, c.runs ? 2 : 0) << "without an action a tap does nothing";
        // The figure at 4 m would otherwise stand in front of the one at 6 m on the same ray.
        Destroy(&figure.gameObject());
        Step();
    }
}

TEST_F(InteractiveSpotsTest, ShopAndUpgradeSpotsOfferTheirScreenWhileTheHeroIsInside) {
    struct Case {
        const char* title;
        const char* screen;
        bool shop;
    };
    for (const Case& c : {Case{"Open shop", "ShowSpellsShopScreen", true},
                          Case{"Open upgrades", "ShowHeroUpgradesScreen", false}}) {
        SCOPED_TRACE(c.title);
        ui->log.calls.clear();
        GameObject& root = GameObject::Create("Spot");
        // Trigger, collider and figure are put together while the root is inactive, so they wake
        // as one finished spot.
        root.SetActive(false);
        root.transform().SetPosition(Vector3(0, 0, 2));
        auto& box = root.AddComponent<BoxCollider>();
        box.SetIsTrigger(true);
        box.SetSize(Vector3(4, 2, 4));
        if (c.shop) root.AddComponent<SpellsShopTrigger>();
        else root.AddComponent<HeroUpgradesTrigger>();
        Figure(4.0f, &root.transform());
        root.SetActive(true);
        Step();

        Walk(Vector3(0, 0, 2));
        StepSeconds(0.1f);
        EXPECT_TRUE(ui->interactShown);
        EXPECT_EQ(ui->interactTitle, c.title);
        ui->TapInteract();
        Tap();
        EXPECT_EQ(ui->log.Count(c.screen), 2) << "the button and a tap on the figure both open it";

        Walk(Vector3(100, 0, 0));
        StepSeconds(0.1f);
        EXPECT_FALSE(ui->interactShown);
        // The figure is still on the camera's axis, so only the hero's absence keeps this tap
        // quiet.
        Tap();
        EXPECT_EQ(ui->log.Count(c.screen), 2) << "a tap after leaving does nothing";
        Destroy(&root);
        Step();
    }
}

TEST_F(InteractiveSpotsTest, AHintOffersReadOnlyWhileTheHeroLooksAtIt) {
    LevelHint& hint = Spot<LevelHint>("Sign", Vector3(0, 0, 0), [](LevelHint& h) { h.hintText = "Frost opens the cache"; });
    // The hero stands inside the box, whose edge is at z = -2, and would face the sign at yaw 0.
    Walk(Vector3(0, 0, -1.5f));
    hero->transform().SetRotation(Quaternion::Euler(0, 180, 0));
    StepSeconds(0.1f);
    EXPECT_FALSE(ui->interactShown) << "its back to the hint";
    struct Gaze {
        float yaw;
        bool shown;
    };
    // 31.8 degrees is the edge of a dot product of 0.85.
    for (const Gaze& g : {Gaze{0, true}, Gaze{30, true}, Gaze{35, false}, Gaze{-20, true}, Gaze{90, false}}) {
        // With 0.85 as the limit, yaw 30 gives cos 30 = 0.87 and is shown, while 35 gives 0.82 and
        // is not.
        SCOPED_TRACE(g.yaw);
        hero->transform().SetRotation(Quaternion::Euler(0, g.yaw, 0));
        StepSeconds(0.06f);
        EXPECT_EQ(ui->interactShown, g.shown);
        EXPECT_EQ(hint.IsHintActive(), g.shown);
    }
    hero->transform().SetRotation(Quaternion::identity());
    StepSeconds(0.06f);
    ASSERT_EQ(ui->interactTitle, "Read");
    ui->TapInteract();
    EXPECT_EQ(ui->log.Count("ShowHintPopup"), 1);
    // Yaw 0 shows it first and 30 keeps it; it comes back at -20 after 35 and at 0 after 90, which
    // makes three.
    EXPECT_EQ(ui->log.Count("ShowInteractButton"), 3) << "shown once per turn towards it";
    Walk(Vector3(100, 0, 0));
    StepSeconds(0.1f);
    EXPECT_FALSE(ui->interactShown);
    EXPECT_FALSE(hint.IsHintActive());
}

TEST_F(InteractiveSpotsTest, UnlockingARoomFadesItsCoverOutOverTheUnlockTime) {
    GameObject& room = GameObject::Create("Room");
    room.SetActive(false);
    GameObject& rig = GameObject::Create("Doors", &room.transform());
    rig.SetActive(false);
    Animator& animator = rig.AddComponent<Animator>();
    // The animator starts disabled on a child that is switched off, and the unlock must still
    // reach it.
    animator.SetEnabled(false);
    MeshRenderer& cover = AddMesh(room.transform(), Color(0.1f, 0.1f, 0.1f, 1.0f));
    RoomController& controller = room.AddComponent<RoomController>();
    controller.terraIncognitaRenderer = Ref<MeshRenderer>(&cover);
    controller.unlockAnimLength = 1.0f;
    controller.Unlock();
    EXPECT_TRUE(room.activeSelf());
    EXPECT_TRUE(animator.enabled());
    EXPECT_EQ(cover.material().GetInt("_ZWrite"), 0) << "the cover is drawn fading";
    EXPECT_EQ(cover.material().renderQueue(), 3000);
    StepSeconds(0.5f);
    EXPECT_NEAR(cover.material().color().a, 0.5f, 0.03f);
    // At 0.98 s of the 1 s fade about 0.02 of the alpha is left, and the renderer must still be
    // on.
    StepSeconds(0.48f);
    EXPECT_LT(cover.material().color().a, 0.05f);
    EXPECT_TRUE(cover.enabled());
    StepSeconds(0.06f);
    EXPECT_FALSE(cover.enabled()) << "switched off about a second after the unlock";
    EXPECT_NEAR(cover.material().color().r, 0.1f, 1e-4f) << "only the alpha fades";
}

TEST_F(InteractiveSpotsTest, ItemsWithTheSameSettingsBobInPhaseAfterTheirDelays) {
    std::vector<FloatingItem*> items;
    for (int i = 0; i < 2; ++i)
        items.push_back(&Make<FloatingItem>("Gem", Vector3(i * 3.0f, 1, 0), [](FloatingItem& f) {
            f.m_floatingAmplitude = 0.5f;
            f.m_activationDelayMin = 0.1f;
            f.m_activationDelayMax = 0.9f;
        }, false));
    Step();
    // One second is longer than the largest delay of 0.9 s, so both items are bobbing by now.
    StepSeconds(1.0f);
    for (int frame = 0; frame < 20; ++frame) {
        Step();
        // The phase comes from the shared fixed time and not from each item's own start, so
        // different delays cannot shift it. The height runs from 0.5 to 1.5 around the base of 1.
        const float expected = 1 + 0.5f * std::sin(2.0f * Time::fixedTime());
        EXPECT_NEAR(items[0]->transform().position().y, expected, 1e-4f);
        EXPECT_NEAR(items[1]->transform().position().y, items[0]->transform().position().y, 1e-5f);
    }
}

}  // namespace
}  // namespace sky::test
