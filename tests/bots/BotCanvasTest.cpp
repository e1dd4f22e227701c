// The floating canvases: the status canvas's fade by squared distance to the
// hero (opaque straight ahead of the camera), its smoothing, its health bar
// and background, what it keeps without a hero or camera; the bars that hide
// far from the camera unless focused and keep their size on screen; resist
// icons and the alert icon.
#include <gtest/gtest.h>

#include <cmath>

#include "bots/BarsController.h"
#include "bots/BotAlertControl.h"
#include "bots/BotCanvas.h"
#include "bots/ResistIcon.h"
#include "engine/core/Prefab.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "tests/bots/BotsTestSupport.h"

namespace sky::test {
namespace {

// A status canvas assembled by hand from its parts, a hero, and a main camera turned away from it.
// Tests move the canvas or the camera, step, and read the opacity and the images.
class BotCanvasTest : public BotsTest {
protected:
    void SetUp() override {
        BotsTest::SetUp();
        Boot();
        hero = &Hero();
        GameObject& cam = GameObject::Create("Camera");
        cam.SetTag("MainCamera");
        cam.transform().SetRotation(Quaternion::Euler(-90, 0, 0));  // looking up: nothing lies ahead
        camera = &cam.AddComponent<Camera>();

        GameObject& go = GameObject::Create("StatusCanvas");
        // Off until its references are filled in, so the canvas does not wake with empty ones.
        go.SetActive(false);
        canvas = &go.AddComponent<BotCanvas>();
        // Fill and background share this parent, which is the object SetHPBarVisibility switches.
        GameObject& bar = GameObject::Create("HealthBar", &go.transform());
        canvas->hpBar = Ref<Image>(&GameObject::Create("Fill", &bar.transform()).AddComponent<Image>());
        canvas->hpBackground = Ref<Image>(&GameObject::Create("Lost", &bar.transform()).AddComponent<Image>());
        canvas->lvlBackground = Ref<Image>(&GameObject::Create("Level", &go.transform()).AddComponent<Image>());
        canvas->lvlLAbel = Ref<Text>(&GameObject::Create("Label", &go.transform()).AddComponent<Text>());
        canvas->resistsList = Ref<Transform>(&GameObject::Create("Resists", &go.transform()).transform());
        canvas->resistIconPrefab = PrefabTemplate<ResistIcon>(AssetDatabase::Load<Prefab>("prefabs/bots/ResistIcon.json"));
        go.SetActive(true);
        Step();
    }

    float Alpha(const Ref<Image>& image) const { return image->color().a; }

    TestPlayerController* hero = nullptr;
    Camera* camera = nullptr;
    BotCanvas* canvas = nullptr;
};

TEST_F(BotCanvasTest, OpacityFollowsTheSquaredDistanceToTheHeroAndIsFullStraightAhead) {
    world->SetFrameDelta(0.2f);  // 7 x 0.2 > 1: one frame reaches the target
    // From 10 m on the opacity is 1 - d²/400, held at 0 from 20 m: 10 m gives 1 - 100/400 = 0.75
    // and 15 m gives 1 - 225/400 = 7/16. At 9 m it is already 1 rather than the formula's 0.80.
    // Straight ahead of the camera distance no longer counts, so 25 m and 60 m both give 1.
    struct Case {
        float metres;
        bool ahead;
        float opacity;
    } const cases[] = {{9, false, 1}, {10, false, 0.75f}, {15, false, 7.0f / 16}, {20, false, 0},
                       {25, false, 0}, {25, true, 1}, {60, true, 1}};
    for (const Case& c : cases) {
        canvas->transform().SetPosition(Vector3(c.metres, 0, 0));
        // A yaw of 90 degrees turns the camera to +X, the axis the canvas is moved along; the
        // pitch of -90 turns it up and away.
        camera->transform().SetRotation(c.ahead ? Quaternion::Euler(0, 90, 0) : Quaternion::Euler(-90, 0, 0));
        Step();
        EXPECT_NEAR(canvas->Opacity(), c.opacity, 1e-5f) << c.metres << (c.ahead ? " ahead" : "");
        for (const Ref<Image>* image : {&canvas->hpBar, &canvas->hpBackground, &canvas->lvlBackground})
            EXPECT_NEAR(Alpha(*image), c.opacity, 1e-5f);
        EXPECT_NEAR(canvas->lvlLAbel->color().a, c.opacity, 1e-5f);
    }
}

TEST_F(BotCanvasTest, OpacityMovesByClamp01Of7TimesTheFrameAndStandsStillWithoutHeroOrCamera) {
    // Each frame covers 7 x 1/70 = 0.1 of the remaining way to the target.
    world->SetFrameDelta(1.0f / 70);
    canvas->transform().SetPosition(Vector3(30, 0, 0));
    // At this rate two seconds are 140 frames, and 0.9 to the power 140 leaves less than a
    // millionth of the starting opacity.
    StepSeconds(2.0f);
    ASSERT_NEAR(canvas->Opacity(), 0.0f, 1e-4f);
    canvas->transform().SetPosition(Vector3(5, 0, 0));  // target 1: a tenth of the way per frame
    const float before = canvas->Opacity();
    Step();
    EXPECT_NEAR(canvas->Opacity(), before + (1 - before) * 0.1f, 1e-5f);
    const float after = canvas->Opacity();

    // The opacity is about 0.1 with a target of 1, so any further movement would show. Without a
    // hero it holds its value instead of fading out or jumping to full.
    game->hero = {};
    Step(10);
    EXPECT_FLOAT_EQ(canvas->Opacity(), after);
    // The hero is put back first, so that only the camera is absent in the second half.
    game->hero = Ref<PlayerController>(hero);
    // This destroys the camera component as well; `camera` must not be used after it.
    world->DestroyImmediate(&camera->gameObject());
    Step(10);
    EXPECT_FLOAT_EQ(canvas->Opacity(), after);
}

// Each row gives the health, the maximum, the expected fill and whether the background shows.
// 99/100 is not below 0.99 and keeps it hidden, while 98/100 shows it. A maximum of zero or less
// gives an empty bar instead of a division. The closing 10/10 checks that the background goes away
// again.
TEST_F(BotCanvasTest, TheHealthBarShowsItsFractionItsBackgroundBelow99PercentAndNeverNaN) {
    struct Case {
        float current, maximum, fill;
        bool background;
    } const cases[] = {{10, 10, 1, false}, {99, 100, 0.99f, false}, {98, 100, 0.98f, true},
                       {2, 4, 0.5f, true}, {5, 0, 0, true}, {3, -1, 0, true}, {10, 10, 1, false}};
    for (const Case& c : cases) {
        canvas->SetHealthValues(c.current, c.maximum);
        EXPECT_FALSE(std::isnan(canvas->hpBar->fillAmount()));
        EXPECT_NEAR(canvas->hpBar->fillAmount(), c.fill, 1e-5f) << c.current << "/" << c.maximum;
        EXPECT_EQ(canvas->hpBackground->gameObject().activeSelf(), c.background) << c.current << "/" << c.maximum;
    }
    // Written behind the canvas's back. The last case left the fraction at 1 and 20/20 is 1 again,
    // so the 0.3 survives only if the canvas skips the write.
    canvas->hpBar->SetFillAmount(0.3f);
    canvas->SetHealthValues(20, 20);  // the same fraction: nothing is written
    EXPECT_FLOAT_EQ(canvas->hpBar->fillAmount(), 0.3f);

    canvas->SetHPBarVisibility(false);
    // The whole bar object goes off, taking the fill and the background with it.
    EXPECT_FALSE(canvas->hpBar->transform().parent()->gameObject().activeSelf());
    canvas->SetLevel(12);
    EXPECT_EQ(canvas->lvlLAbel->text(), "12");
    // No texture is needed, since only the sprite's identity is compared.
    auto sprite = Sprite::Create(nullptr, Rect(0, 0, 8, 8));
    canvas->AddResistIcon(sprite);
    ASSERT_EQ(canvas->resistsList->childCount(), 1);
    const ResistIcon* icon = canvas->resistsList->GetChild(0)->gameObject().GetComponent<ResistIcon>();
    ASSERT_NE(icon, nullptr);
    EXPECT_TRUE(icon->gameObject().activeInHierarchy());
    EXPECT_EQ(icon->icon->sprite(), sprite);
}

// The controller sits on the owner and switches a child, so it keeps updating while the bars are
// hidden and can bring them back. The camera stands at the origin, which makes each position's
// length its distance.
TEST_F(BotCanvasTest, BarsHideFarFromTheCameraUnlessFocusedAndKeepTheirSizeOnScreen) {
    GameObject& owner = GameObject::Create("Owner");
    GameObject& container = GameObject::Create("Bars", &owner.transform());
    BarsController& bars = owner.AddComponent<BarsController>();
    bars.barsContainer = Ref<GameObject>(&container);
    Step();
    container.transform().SetPosition(Vector3(25, 0, 0));
    Step();
    EXPECT_FALSE(container.activeSelf());
    // Focus overrides the distance: the container has not moved from 25 m.
    bars.IsObjectFocused = true;
    Step();
    EXPECT_TRUE(container.activeSelf());
    // The scale in x and y equals the distance to the camera, which cancels the shrinking with
    // perspective; z stays 1.
    EXPECT_EQ(container.transform().localScale(), Vector3(25, 25, 1));
    bars.IsObjectFocused = false;
    container.transform().SetPosition(Vector3(0, 5, 0));
    Step();
    EXPECT_TRUE(container.activeSelf());
    EXPECT_EQ(container.transform().localScale(), Vector3(5, 5, 1));
    // With scaling off the last scale is kept: it stays 5 at 8 m, neither following the distance
    // nor returning to 1.
    bars.scaleBars = false;
    container.transform().SetPosition(Vector3(0, 8, 0));
    Step();
    EXPECT_EQ(container.transform().localScale(), Vector3(5, 5, 1));
}

TEST_F(BotCanvasTest, TheAlertIconSwitchesAndTurnsToDetectionPastOne) {
    GameObject& go = GameObject::Create("Alert");
    GameObject& icon = GameObject::Create("Icon", &go.transform());
    BotAlertControl& alert = go.AddComponent<BotAlertControl>();
    alert.alertObject = Ref<GameObject>(&icon);
    alert.alertOuter = Ref<Image>(&icon.AddComponent<Image>());
    alert.alertInner = Ref<Image>(&GameObject::Create("Inner", &icon.transform()).AddComponent<Image>());
    // The two sprites have equal rectangles but are separate objects, so the comparisons below can
    // tell them apart.
    alert.suspicionSprite = Sprite::Create(nullptr, Rect(0, 0, 8, 8));
    alert.detectionSprite = Sprite::Create(nullptr, Rect(0, 0, 8, 8));
    Step();
    alert.AlertObjectToggle(false);
    EXPECT_FALSE(icon.activeSelf());
    alert.AlertObjectToggle(true);
    // Below 1 the value is used directly as the fill of the inner image, under the suspicion
    // sprite.
    alert.UpdateAlertState(0.5f);
    EXPECT_EQ(alert.alertOuter->sprite(), alert.suspicionSprite);
    EXPECT_FLOAT_EQ(alert.alertInner->fillAmount(), 0.5f);
    alert.UpdateAlertState(1.5f);
    EXPECT_EQ(alert.alertInner->sprite(), alert.detectionSprite);
    // The zoom takes time after the change to detection; by 0.6 s the scale has reached 0.8 x 1.8
    // = 1.44.
    StepSeconds(0.6f);
    EXPECT_NEAR(icon.transform().localScale().x, 0.8f * 1.8f, 1e-3f);  // fully zoomed past 1
}

}  // namespace
}  // namespace sky::test
