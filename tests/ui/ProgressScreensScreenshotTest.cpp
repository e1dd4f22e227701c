// The quest HUD, the victory and mission-result screens, the star track and
// the rate-us screen of the shipped main canvas, rendered offscreen at
// 1280 x 720 and checked: the done row's indicator, the victory fill's
// width, the enlarged multiplier cell, the slot indicators by state.
#include <gtest/gtest.h>

#include <memory>

#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/SpriteLibrary.h"
#include "flow/QuestInfo.h"
#include "tests/ui/MainCanvasScreenshotSupport.h"
#include "ui/MissionResult.h"
#include "ui/TheWayScreen.h"

namespace sky::test {
namespace {

// Screens are brought to a known moment, captured as one frame, and checked by counting pixels
// near a widget's own colour inside that widget's rectangle. Object flags and texts are checked
// beside the pixels, so a widget that is active but not drawn still fails. The rectangles and
// colours come from the live canvas while the pixels come from the capture, so no time may be
// stepped between Capture and the checks. Sizes and pixel thresholds belong to the fixed render
// size.
constexpr const char* kRows = "QuestsHolder/MultiPopup/Rows";

class ProgressScreenshots : public MainCanvasScreenshots {
protected:
    void SetUp() override {
        MainCanvasScreenshots::SetUp();
        // A skip in the base SetUp returns only from that function, so this one must test for it
        // before it touches the fixtures.
        if (IsSkipped()) return;
        drops->SetIcon(DropType::SoftCurrency, SpriteLibrary::Get("ui/sprites/Coin.json"));
        drops->SetIcon(DropType::HardCurrency, SpriteLibrary::Get("ui/sprites/Gem.json"));
        drops->SetIcon(DropType::Wood, SpriteLibrary::Get("ui/icons/loot/Wood.json"));
        drops->SetIcon(DropType::FrostSpell, SpriteLibrary::Get("ui/icons/upgrades/FrostMagic.json"));
        drops->SetIcon(DropType::PoisonSpell, SpriteLibrary::Get("ui/icons/upgrades/PoisonMagic.json"));
        drops->SetIcon(DropType::LightningSpell, SpriteLibrary::Get("ui/icons/upgrades/ElectricityMagic.json"));
        drops->SetIcon(DropType::TelekinesisSpell, SpriteLibrary::Get("ui/icons/upgrades/TelekinesisMagic.json"));
    }
    // Finds a direct child of the slot by name and spans its rectangle from corner 0, the minimum,
    // to corner 2, the maximum. A missing part records a failure and gives an empty rectangle, and
    // the test goes on.
    Rect SlotRect(int n, const std::string& part) {
        const TheWayScreen* way = hub->GetTheWayScreen().Get();
        Transform& slot = way->shownSlots()[static_cast<std::size_t>(n)]->transform();
        for (const auto& child : slot.gameObject().children())
            if (child->name() == part) {
                Vector3 c[4];
                AsRectTransform(child->transform())->GetWorldCorners(c);
                return Rect::MinMaxRect(c[0].x, c[0].y, c[2].x, c[2].y);
            }
        ADD_FAILURE() << "slot " << n << " has no " << part;
        return {};
    }
    // Reads the part's own flag, not that of its parents. A missing part counts as hidden.
    bool SlotPartShown(int n, const std::string& part) {
        const TheWayScreen* way = hub->GetTheWayScreen().Get();
        for (const auto& child : way->shownSlots()[static_cast<std::size_t>(n)]->gameObject().children())
            if (child->name() == part) return child->activeSelf();
        return false;
    }
    static Color ColorOf(const GameObject& go) { return go.GetComponent<Image>()->color(); }
};

TEST_F(ProgressScreenshots, QuestHudShowsAMultiTaskQuestWithOneRowDone) {
    QuestInfo quest;
    quest.questDescription = "Clear the plaza: defeat the guards and gather wood for the barricade.";
    QuestTask kill;
    kill.questTaskType = QuestTaskType::KillEnemies;
    kill.neededAmount = 5;
    QuestTask wood;
    wood.questTaskType = QuestTaskType::GetResource;
    wood.resourceType = DropType::Wood;
    wood.neededAmount = 5;
    QuestTask go;
    go.questTaskType = QuestTaskType::MoveToPoint;
    go.neededAmount = 1;
    quest.questTasks = {kill, wood, go};
    // Matched to the tasks by index: 7 of 5 kills, 2 of 5 wood, 0 of 1 moves. The first goes past
    // its need on purpose, since more than enough must also count as done.
    quest.CurrentQuestProgress = {7, 2, 0};
    hub->ShowQuestInfo(&quest);

    const Frame f = Capture("quest");
    ExpectTextDrawn(f, "QuestsHolder/MultiPopup/DescFrame/Text");
    // Must stop the test on failure, because the lambda below fetches rows 0 to 2 by index.
    ASSERT_EQ(Find(kRows).transform().childCount(), 3);
    auto part = [this](int row, const char* name) -> GameObject& {
        for (const auto& c : Find(kRows).transform().GetChild(row)->gameObject().children())
            if (c->name() == name) return *c;
        // The lambda has to return some object, so after recording the failure it hands back the
        // rows' parent.
        ADD_FAILURE() << "row " << row << " has no " << name;
        return Find(kRows);
    };
    auto rect = [](const GameObject& go) {
        Vector3 c[4];
        AsRectTransform(go.transform())->GetWorldCorners(c);
        return Rect::MinMaxRect(c[0].x, c[0].y, c[2].x, c[2].y);
    };
    // 7/5: the count is gone and the check shows where the icon was.
    EXPECT_FALSE(part(0, "Count").activeSelf());
    const Color check = ColorOf(part(0, "Done"));
    // The two limits work together: more than 30 check-coloured pixels for a done row, fewer than
    // 20 for an open one. The gap leaves room for stray pixels of a similar colour.
    EXPECT_GT(CountNear(f, rect(part(0, "Done")), check, 0.2f), 30) << "the done row shows its check";
    // 2/5 and 0/1 count on, their icons over their checks.
    for (int row : {1, 2}) {
        EXPECT_TRUE(part(row, "Count").activeSelf()) << row;
        // Looks for the white pixels of the count's text, so an active but empty label fails.
        EXPECT_GE(CountNear(f, rect(part(row, "Count")), Color(1, 1, 1, 1)), 12) << row;
        EXPECT_LT(CountNear(f, rect(part(row, "Done")), check, 0.2f), 20) << row;
    }
}

TEST_F(ProgressScreenshots, VictoryFillsFortyPercentTowardTheNextReward) {
    auto track = std::make_unique<TheWayTrack>();
    // Seven stars lie between the needs of 5 and 10, so the fill is (7 - 5) / (10 - 5) = 40%. The
    // track is owned by this test and the screen only refers to it.
    track->waySlots = {{DropType::SoftCurrency, 100, 5}, {DropType::FrostSpell, 1, 10}, {DropType::HardCurrency, 5, 20}};
    hub->GetTheWayScreen()->wayTrack = Ref<TheWayTrack>(track.get());
    game->stars = 7;
    hub->ShowVictoryScreen();
    StepSeconds(0.8f + 1.5f + 0.3f);  // the intro, the fill, a little of the wait

    const Frame f = Capture("victory");
    EXPECT_EQ(TextOf("VictoryScreen/Window/Progress/Percent"), "40%");
    ExpectTextDrawn(f, "VictoryScreen/Window/Heading");
    ExpectTextDrawn(f, "VictoryScreen/Window/Progress/Percent");
    // The rectangle covers the whole bar, not just the golden part, so the shares of its width
    // below are shares of the full track.
    const Rect bar = ScreenRect("VictoryScreen/Window/Progress/Fill");
    const Color gold = ColorOf(Find("VictoryScreen/Window/Progress/Fill"));
    const float y0 = bar.yMin() + 2, y1 = bar.yMin() + 8;  // under the percentage text
    // The samples stop at 38% and start again at 42%, which keeps the blended edge at 40% out of
    // both. The two-pixel inset does the same for the bar's ends.
    const Rect filled = Rect::MinMaxRect(bar.xMin() + 2, y0, bar.xMin() + bar.width * 0.38f, y1);
    const Rect empty = Rect::MinMaxRect(bar.xMin() + bar.width * 0.42f, y0, bar.xMax() - 2, y1);
    // Nine tenths of the filled sample's area must be gold, while the empty sample allows no gold
    // pixel at all.
    EXPECT_GT(CountNear(f, filled, gold, 0.15f), static_cast<int>(filled.width * filled.height * 0.9f));
    EXPECT_EQ(CountNear(f, empty, gold, 0.15f), 0);
    EXPECT_TRUE(Shown("VictoryScreen"));
}

TEST_F(ProgressScreenshots, ResultScreenSwingsItsSliderOverTheCells) {
    QuestInfo first, finished, later;
    first.id = "first";
    finished.id = "finished";
    finished.bonus = 50;
    later.id = "later";
    quests->chain = {Ref<QuestInfo>(&first), Ref<QuestInfo>(&finished), Ref<QuestInfo>(&later)};
    hub->SetQuestInfo(&finished);
    hub->ShowVictoryScreen();
    // The waiting time is tied to the slider's speed: a change to it can put another cell under
    // the slider and break the index of 2 expected below.
    StepSeconds(0.6f);  // the slider is over the third cell, the no-thanks button not yet shown

    const Frame f = Capture("result");
    ExpectTextDrawn(f, "MissionResult/Window/Title");
    ExpectTextDrawn(f, "MissionResult/Window/Amount");
    ExpectTextDrawn(f, "MissionResult/Window/MultiplyButtons/MultiplyActive/Caption");
    const MissionResult* result = hub->missionResultScreen.Get();
    const int selected = result->CellAt(Find("MissionResult/Window/Slider").GetComponent<Slider>()->value());
    EXPECT_EQ(selected, 2);
    Rect cells[5];
    for (int i = 0; i < 5; ++i) {
        cells[i] = ScreenRect("MissionResult/Window/Cells/Cell" + std::to_string(i + 1) + "/Label");
        // Cell names count from 1 and CellAt from 0, hence the i + 1.
        EXPECT_NEAR(Find("MissionResult/Window/Cells/Cell" + std::to_string(i + 1) + "/Label").transform().localScale().x,
                    i == selected ? MissionResult::SelectedCellScale : 1.0f, 1e-6f);
    }
    // The label's rectangle grows with its scale. The factor of 1.25 stays a little under the
    // enlarged scale to leave room for rounding.
    EXPECT_GT(cells[selected].width, cells[0].width * 1.25f);
    for (int i = 0; i < 5; ++i) ExpectTextDrawn(f, "MissionResult/Window/Cells/Cell" + std::to_string(i + 1) + "/Label");
    EXPECT_EQ(result->segments().size(), 3u);
}

TEST_F(ProgressScreenshots, TrackShowsATakenAReadyAndALockedSlot) {
    // No track is set here, so the slots' needs come from the one the canvas already has, and
    // changing its first needs can change the states expected below. Slot 0 is entered as
    // collected before the screen opens.
    game->stars = 5;
    game->GetCollectedWaySlots().push_back(0);
    hub->ChangeUIElementStates({UIElementName::theWayButton}, true);
    hub->ShowTheWayScreen();
    // Waits out the opening scroll, so the slots stand at their final places when the frame is
    // taken.
    StepSeconds(TheWayScreen::ScrollTime + 0.2f);

    const Frame f = Capture("track");
    ExpectTextDrawn(f, "TheWay/Window/Title");
    EXPECT_TRUE(SlotPartShown(0, "Taken"));
    EXPECT_TRUE(SlotPartShown(1, "Ready"));
    EXPECT_TRUE(SlotPartShown(2, "Locked"));
    // Each slot is also checked for a badge of another state, as showing two at once would pass
    // the checks above.
    EXPECT_FALSE(SlotPartShown(0, "Ready"));
    EXPECT_FALSE(SlotPartShown(1, "Locked"));
    EXPECT_FALSE(SlotPartShown(2, "Ready"));
    const Rect strip = ScreenRect("TheWay/Window/Strip");
    for (int i = 0; i < 3; ++i) {
        const char* part = i == 0 ? "Taken" : i == 1 ? "Ready" : "Locked";
        const Rect r = SlotRect(i, part);
        // The badge must lie within the strip from left to right, give or take one pixel. A slot
        // scrolled out of view would have the right flags and still fail here.
        EXPECT_TRUE(r.xMin() >= strip.xMin() - 1 && r.xMax() <= strip.xMax() + 1) << part << " is off the strip";
    }
    // Each badge in its own colour.
    const TheWayScreen* way = hub->GetTheWayScreen().Get();
    auto badgeColour = [&](int n, const char* part) {
        for (const auto& child : way->shownSlots()[static_cast<std::size_t>(n)]->gameObject().children())
            if (child->name() == part) return child->GetComponent<Image>()->color();
        return Color();
    };
    // The badge's own image colour is the reference, so the test follows a recoloured canvas. More
    // than 200 matching pixels show that the badge is really drawn.
    EXPECT_GT(CountNear(f, SlotRect(0, "Taken"), badgeColour(0, "Taken"), 0.1f), 200);
    EXPECT_GT(CountNear(f, SlotRect(1, "Ready"), badgeColour(1, "Ready"), 0.1f), 200);
}

TEST_F(ProgressScreenshots, RateUsOpensWithFiveStars) {
    hub->ShowRateUs();
    const Frame f = Capture("rateus");
    ExpectTextDrawn(f, "RateUs/Window/Title");
    ExpectTextDrawn(f, "RateUs/Window/Rate/Caption");
    // Nothing is clicked first: all five stars must be lit as the screen opens. Each is checked by
    // its flag and by its pixels, as a lit star could be active yet covered.
    for (int i = 1; i <= 5; ++i) {
        const std::string lit = "RateUs/Window/Star" + std::to_string(i) + "/Lit";
        EXPECT_TRUE(Shown(lit));
        EXPECT_GT(CountNear(f, ScreenRect(lit), ColorOf(Find(lit)), 0.15f), 300) << lit;
    }
}

}  // namespace
}  // namespace sky::test
