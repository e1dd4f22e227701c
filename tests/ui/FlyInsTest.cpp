// Fly-ins of the shipped canvas (a coin on every coins-gained raise, a star
// from a finished task's row), the rate-us screen and the fortune ring.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/AssetDatabase.h"
#include "framework/EventSO.h"
#include "framework/PauseManager.h"
#include "tests/ui/ProgressTestSupport.h"
#include "ui/FlyingMoneyController.h"
#include "ui/FlyingStarController.h"
#include "ui/FortuneRing.h"
#include "ui/QuestUIHolder.h"
#include "ui/RateUsScreen.h"

namespace sky::test {
namespace {

// Drives the shipped canvas frame by frame. Coins and stars move through localPosition under the
// canvas, so start and end points given as transforms elsewhere in the hierarchy have to pass
// through InCanvas before a distance to them means anything.
class FlyIns : public ProgressCanvasTest {
protected:
    RectTransform& Canvas() { return *AsRectTransform(hub->gameObject().transform()); }
    // A point of the canvas in its own units.
    Vector3 InCanvas(const Transform& t) { return Canvas().InverseTransformPoint(t.position()); }
    PauseManager& pause() { return *world->FindObjectOfType<PauseManager>(); }
};

TEST_F(FlyIns, ACoinFliesInRealTimeBeneathTheHudAndIsGoneWithinATenthOfAUnit) {
    const FlyingMoneyController& fly = *world->FindObjectOfType<FlyingMoneyController>();
    const Vector3 end = InCanvas(*fly.endPosition.Get());
    const Vector3 start = InCanvas(*fly.startPosition.Get());
    pause().PauseGame();  // real time: it flies while paused
    // Raising the event asset instead of calling OnMoneyEarned also covers the link between the
    // asset and the controller.
    AssetDatabase::Load<EventSO>("data/flow/CoinsGainedEvent.json")->Invoke();
    ASSERT_EQ(fly.coins().size(), 1u);
    GameObject& coin = *fly.coins()[0].Get();
    EXPECT_EQ(coin.transform().GetSiblingIndex(), 0) << "drawn beneath the canvas";
    EXPECT_LT((coin.transform().localPosition() - start).magnitude(), 1e-3f);

    const float step = FlyingMoneyController::FlyingSpeed * kFrame;
    const float distance = (end - start).magnitude();
    // More than three steps of distance make frames at least 4 below, so Step(frames - 2) still
    // moves the coin and the check after it sees a coin in flight.
    ASSERT_GT(distance, 3 * step);
    Step();
    const Vector3 at = coin.transform().localPosition();
    EXPECT_NEAR((at - start).magnitude(), step, 1e-2f);
    // The curve is read at a ratio of squared distances: 1 at the start, 0 at the end, and 0.25,
    // not 0.5, at half way.
    const float share = (end - at).sqrMagnitude() / (end - start).sqrMagnitude();
    EXPECT_NEAR(coin.transform().localScale().x, 3.0f * fly.flyingMoneySizeCurve.Evaluate(share), 1e-4f);

    // With a distance of 10.4 steps, frames is 11. One step is already done, so nine more leave
    // 0.4 of a step to go, and the eleventh arrives.
    const int frames = static_cast<int>(std::ceil(distance / step));
    Step(frames - 2);
    EXPECT_EQ(fly.coins().size(), 1u);
    Step();
    EXPECT_TRUE(fly.coins().empty()) << "arrived";
    Step();  // destroyed at the end of its frame
    EXPECT_FALSE(fly.coins().size());
}

TEST_F(FlyIns, ACoinThatStartsOnItsEndPointEndsAtOnce) {
    FlyingMoneyController& fly = *world->FindObjectOfType<FlyingMoneyController>();
    // Both refs now name one transform, so the distance is zero from the start and a single frame
    // has to be enough to drop the coin.
    fly.startPosition = fly.endPosition;
    fly.OnMoneyEarned();
    Step();
    EXPECT_TRUE(fly.coins().empty());
}

TEST_F(FlyIns, AStarSpinsASecondThenFliesInGameTimeToTheStarsLabel) {
    FlyingStarController& stars = *hub->flyingStarController.Get();
    const auto enemy = SpriteLibrary::Get("ui/sprites/Enemy.json");
    // The quest is a temporary that dies with this statement, so the row is looked up afterwards
    // with an equal Task, including the same sprite, and not through a pointer into the quest.
    hub->ShowQuestInfo(&Quest("two", {Task(QuestTaskType::KillEnemies, 2, enemy), Task(QuestTaskType::MoveToPoint, 1)}));
    Transform& row = *hub->questUIHolder->GetTaskUIElement(Task(QuestTaskType::KillEnemies, 2, enemy)).Get();
    ASSERT_NE(&row, &hub->questUIHolder->transform());

    pause().PauseGame();
    stars.SpawnFlyingStar(&row);
    EXPECT_TRUE(stars.stars().empty()) << "never while paused";
    pause().ResumeGame();
    Find("QuestsHolder").SetActive(false);
    // The count of exactly one after the third call shows that both refused requests were dropped,
    // not kept for later.
    stars.SpawnFlyingStar(&row);
    EXPECT_TRUE(stars.stars().empty()) << "never from a hidden row";
    Find("QuestsHolder").SetActive(true);

    stars.SpawnFlyingStar(&row);
    ASSERT_EQ(stars.stars().size(), 1u);
    FlyingStar& star = *stars.stars()[0].Get();
    EXPECT_EQ(star.transform().parent(), &Canvas());
    EXPECT_EQ(star.transform().GetSiblingIndex(), Canvas().childCount() - 1) << "drawn over the HUD";
    const Vector3 start = star.transform().localPosition();
    EXPECT_LT((start - InCanvas(row)).magnitude(), 1e-3f);
    // Stops one frame short of the full spin. The paused second adds nothing, so of the two steps
    // after resuming the first ends the spin and the second flies, which is why one frame of
    // travel is expected below.
    StepSeconds(FlyingStar::StarRotationTime - kFrame);
    EXPECT_TRUE(star.IsRotating());
    EXPECT_LT((star.transform().localPosition() - start).magnitude(), 1e-3f) << "it spins in place";
    pause().PauseGame();
    StepSeconds(1.0f);
    EXPECT_TRUE(star.IsRotating()) << "game time";
    pause().ResumeGame();
    Step(2);
    EXPECT_FALSE(star.IsRotating());
    const Vector3 end = InCanvas(*stars.finalDestination.Get());
    const float left = (end - star.transform().localPosition()).magnitude();
    EXPECT_NEAR((end - start).magnitude() - left, FlyingStarController::StarSpeed * kFrame, 1e-2f);
    Step(static_cast<int>(std::ceil(left / (FlyingStarController::StarSpeed * kFrame))));
    EXPECT_TRUE(stars.stars().empty());
}

TEST_F(FlyIns, RateUsOpensWithFiveStarsAndCountsTheChosenOnes) {
    const RateUsScreen& rate = *Find("RateUs").GetComponent<RateUsScreen>();
    // Shown adds 0 or 1 per star, so the sum is the number of lit stars.
    auto lit = [this] {
        int n = 0;
        for (int i = 1; i <= 5; ++i) n += Shown("RateUs/Window/Star" + std::to_string(i) + "/Lit");
        return n;
    };
    hub->ShowRateUs();
    EXPECT_EQ(lit(), 5);
    Click("RateUs/Window/Star2");
    EXPECT_EQ(lit(), 2);
    EXPECT_TRUE(Shown("RateUs/Window/Star2/Lit"));
    EXPECT_FALSE(Shown("RateUs/Window/Star3/Lit"));
    EXPECT_EQ(rate.stars(), 2);
    Click("RateUs/Window/Rate");
    EXPECT_FALSE(Shown("RateUs"));
    // Reopening lights five again although two were chosen last time.
    hub->ShowRateUs();
    EXPECT_EQ(lit(), 5);
}

TEST_F(FlyIns, TheFortuneRingSwingsItsArrowAndMapsTheAngleToASector) {
    GameObject& go = GameObject::Create("Ring");
    GameObject& arrow = GameObject::Create("Arrow");
    auto& ring = go.AddComponent<FortuneRing>();
    ring.arrowHolder = Ref<Transform>(&arrow.transform());
    // The gap between -30 and 30 belongs to no sector and yields the neutral modifier 1.
    ring.sectors = {{-90, -30, 2.0f}, {30, 90, 3.0f}};
    for (int i = 0; i < 40; ++i) {
        Step();
        // At 0.2 s the angle is about 17.9 degrees, in the gap; at 0.5 s it is about 43.1, in the
        // sector worth 3.
        const float angle = 90.0f * std::sin(Time::time());
        EXPECT_NEAR(ring.arrowAngle(), angle, 1e-3f);
        EXPECT_FLOAT_EQ(ring.GetBonusModifier(), angle >= 30 ? 3.0f : angle <= -30 ? 2.0f : 1.0f) << angle;
    }
    // Euler angles are compared in the range 0 to 360, so a swing to -45 is expected as 315 while
    // 45 stays 45.
    EXPECT_NEAR(arrow.transform().localEulerAngles().z, std::fmod(ring.arrowAngle() + 360.0f, 360.0f), 1e-2f);
}

}  // namespace
}  // namespace sky::test
