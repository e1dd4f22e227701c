// A won quest with a bonus played through the shipped canvas by mouse while
// paused, through the UI event system: the multiplier ad, the victory
// screen's Next, the HUD and quest back, then the star track's button, a
// ready slot and the close button.
#include <gtest/gtest.h>

#include "engine/ui/Slider.h"
#include "tests/ui/ProgressTestSupport.h"
#include "ui/MissionResult.h"

namespace sky::test {
namespace {

class ProgressClicks : public ProgressCanvasTest {};

TEST_F(ProgressClicks, AWinWithABonusThenTheStarTrack) {
    QuestInfo& finished = Quest("finished", {Task(QuestTaskType::KillEnemies, 3)}, {3});
    finished.bonus = 50;
    quests->chain = {Ref<QuestInfo>(&Quest("first")), Ref<QuestInfo>(&finished)};
    hub->ShowQuestInfo(&finished);
    hub->SetQuestInfo(&finished);
    game->stars = 7;

    hub->ShowVictoryScreen();
    Step();
    EXPECT_TRUE(Paused());
    EXPECT_FALSE(Shown("QuestsHolder"));
    ASSERT_TRUE(Shown("MissionResult/Window/MultiplyButtons/MultiplyActive"));
    StepSeconds(0.3f);
    Click("MissionResult/Window/MultiplyButtons/MultiplyActive");
    const float value = Find("MissionResult/Window/Slider").GetComponent<Slider>()->value();
    const int cell = hub->missionResultScreen->CellAt(value);
    const int multiplier = hub->missionResultScreen->bonusMultipliers[static_cast<std::size_t>(cell)]->MultiplyValue();
    ads->PayReward();  // the scripted ad pays
    StepSeconds(0.2f);
    EXPECT_EQ(game->log.Named("AddSoftCurrency"), (std::vector<std::string>{"AddSoftCurrency(" + std::to_string(50 * multiplier) + ")"}));
    EXPECT_EQ(TextOf("MissionResult/Window/Amount"), std::to_string(50 * multiplier));
    StepSeconds(hub->missionResultScreen->timerMissionResultClosingMax);
    EXPECT_FALSE(Shown("MissionResult"));
    EXPECT_TRUE(Shown("VictoryScreen"));
    EXPECT_TRUE(Paused());

    Click("VictoryScreen/Window/Next");  // skips to the end of the fill
    Click("VictoryScreen/Window/Next");  // closes
    EXPECT_FALSE(Shown("VictoryScreen"));
    EXPECT_FALSE(Paused());
    EXPECT_EQ(game->log.Count("AddSoftCurrency"), 1) << "paid once";
    for (const char* shown : {"Controls", "Aim", "Stars", "QuestsHolder", "QuestsHolder/QuestPopup"})
        EXPECT_TRUE(Shown(shown)) << shown;
    EXPECT_EQ(TextOf("QuestsHolder/QuestPopup/Desc"), finished.questDescription);

    // The star track: its button, a ready slot, the close button.
    hub->ChangeUIElementStates({UIElementName::theWayButton}, true);
    Step();
    Click("ScreenButtons/TheWayButton");
    EXPECT_TRUE(Shown("TheWay"));
    EXPECT_TRUE(Paused());
    StepSeconds(TheWayScreen::FirstScrollTime + 0.1f);
    const TheWayScreen& way = *hub->GetTheWayScreen().Get();
    ASSERT_TRUE(way.shownSlots()[0]->available());
    Vector3 c[4];
    for (const auto& part : way.shownSlots()[0]->gameObject().children())
        if (part->name() == "Card") AsRectTransform(part->transform())->GetWorldCorners(c);
    ClickAt(Vector2((c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2));
    const WaySlotInfo& first = way.waySlots()[0];
    EXPECT_EQ(game->log.Named("AddResource"),
              (std::vector<std::string>{"AddResource(" + EnumToString(first.SlotReward) + ", " +
                                        std::to_string(first.RewardAmount) + ")"}));
    EXPECT_EQ(game->GetCollectedWaySlots(), std::vector<int>{0});
    Click("TheWay/Window/Close");
    EXPECT_FALSE(Shown("TheWay"));
    EXPECT_FALSE(Paused());
}

}  // namespace
}  // namespace sky::test
