// The quest HUD of the shipped canvas: the popup by the quest's size and its
// first task's kind, the rows with their icons, counts and done look, the
// star lookup by icon identity, the description timer and the finger hint.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/PauseManager.h"
#include "tests/ui/ProgressTestSupport.h"
#include "ui/FingerFirstAppearance.h"
#include "ui/MultiResourcesUIElement.h"
#include "ui/MultitaskQuestPopup.h"
#include "ui/QuestPopup.h"
#include "ui/QuestUIHolder.h"

namespace sky::test {
namespace {

// Each test hands quests to the hub and reads the result back from the loaded canvas, by path or
// through the holder's references. Progress is fed in by task index after a fill, and the star
// lookup searches the same rows that the fill made. Those rows outlive a switch to the single
// popup, so what a lookup finds depends on the earlier ShowQuestInfo calls. The time-driven parts,
// the description and the finger, are moved on with StepSeconds.
constexpr const char* kSingle = "QuestsHolder/QuestPopup";
constexpr const char* kMulti = "QuestsHolder/MultiPopup";

// The accessors follow the hub's references anew on each call and dereference them unchecked, so
// they may be used only once the canvas is loaded.
class QuestHud : public ProgressCanvasTest {
protected:
    QuestUIHolder& holder() { return *hub->questUIHolder.Get(); }
    MultitaskQuestPopup& multi() { return *holder().multiTaskQuestPopup.Get(); }
    const QuestPopup& single() { return *holder().questPopup.Get(); }
    std::shared_ptr<Sprite> SingleIcon() { return single().icon->sprite(); }
    // The index is not checked, and a new multi-task fill can put another element at the same
    // index, so fetch the row again after each fill.
    MultiResourcesUIElement& Row(int i) { return *multi().tasks()[static_cast<std::size_t>(i)].UIElement.Get(); }
    std::string RowText(int i) { return Row(i).text->text(); }
    // A finished row switches its count label off, and that is what counts as done here.
    // activeSelf looks at the label alone, so the answer does not depend on whether the popup
    // around it is shown.
    bool RowDone(int i) { return !Row(i).text->gameObject().activeSelf(); }
};

// All cases run through one popup in turn, so each also proves that the look of the case before is
// gone: Iron after Wood must drop the wood icon, and SolvePuzzle after KillEnemies must turn the
// label white again.
TEST_F(QuestHud, TheSinglePopupTakesItsIconAndLookFromTheFirstTask) {
    const auto wood = Icon(DropType::Wood, "ui/icons/loot/Wood.json");
    const auto byDefault = single().defaultSprite();
    const QuestPopup& p = single();
    struct Case {
        QuestTaskType kind;
        DropType resource;
        std::shared_ptr<Sprite> icon;
        bool highlighted;  // back image on, the label yellow
    };
    const Case cases[] = {
        {QuestTaskType::GetResource, DropType::Wood, wood, false},
        {QuestTaskType::GetResource, DropType::Iron, byDefault, false},  // no loot icon: the default stays
        {QuestTaskType::HackSources, DropType::Wood, p.hackSourcesIcon, false},
        {QuestTaskType::MoveToArea, DropType::Wood, p.gotoIcon, false},
        {QuestTaskType::Build, DropType::Wood, p.buildIcon, false},
        {QuestTaskType::MoveBuilding, DropType::Wood, p.moveBuildingIcon, false},
        {QuestTaskType::ClearTerrain, DropType::Wood, p.clearTerrainIcon, false},
        {QuestTaskType::MoveToPoint, DropType::Wood, byDefault, true},
        {QuestTaskType::KillEnemies, DropType::Wood, byDefault, true},
        {QuestTaskType::SolvePuzzle, DropType::Wood, byDefault, false},
    };
    // With a null default, the cases that expect it would also pass for a popup that lost its
    // sprite.
    ASSERT_NE(byDefault, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(EnumToString(c.kind));
        QuestTask task = Task(c.kind, 3);
        // Set for every kind, though it decides the icon only for GetResource: HackSources with
        // Wood must still show its own icon.
        task.resourceType = c.resource;
        QuestInfo& q = Quest("q", {task}, {1});
        hub->ShowQuestInfo(&q);
        EXPECT_TRUE(Shown(kSingle));
        EXPECT_FALSE(Shown(kMulti));
        EXPECT_EQ(SingleIcon(), c.icon);
        EXPECT_EQ(TextOf(std::string(kSingle) + "/Desc"), q.questDescription);
        EXPECT_EQ(p.textBackImage->enabled(), c.highlighted);
        const Color label = p.descLabel->color();
        // Comparing the equality with the flag checks both ways: a highlighted label must be this
        // yellow and any other must not be. The check below then pins the plain label to white.
        EXPECT_EQ(label == Color(1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f), c.highlighted);
        if (!c.highlighted) {
            EXPECT_EQ(label, Color(1, 1, 1, 1));
        }
    }
    // A quest without tasks shows its description beside the default icon.
    hub->ShowQuestInfo(&Quest("empty"));
    EXPECT_TRUE(Shown(kSingle));
    EXPECT_EQ(SingleIcon(), byDefault);
    EXPECT_EQ(TextOf(std::string(kSingle) + "/Desc"), "Description of empty");
    // Two tasks or more: the multi-task popup alone.
    hub->ShowQuestInfo(&Quest("two", {Task(QuestTaskType::KillEnemies, 1), Task(QuestTaskType::MoveToPoint, 1)}));
    EXPECT_FALSE(Shown(kSingle));
    EXPECT_TRUE(Shown(kMulti));
}

// Hiding the popups keeps the remembered quest, so a restore brings it back. Showing null replaces
// the memory with nothing, and a restore after that must leave both popups hidden.
TEST_F(QuestHud, TheQuestShownIsRememberedNoneToo) {
    QuestInfo& q = Quest("one", {Task(QuestTaskType::KillEnemies, 2)});
    hub->ShowQuestInfo(&q);
    hub->HideQuestPopups();
    EXPECT_FALSE(Shown(kSingle));
    hub->RestoreQuestInfo();
    EXPECT_TRUE(Shown(kSingle));
    // Compares addresses: the holder refers to the very quest it was given, not to an equal copy.
    EXPECT_EQ(holder().currentQuest().Get(), &q);

    hub->ShowQuestInfo(nullptr);
    EXPECT_FALSE(Shown(kSingle));
    EXPECT_FALSE(Shown(kMulti));
    hub->RestoreQuestInfo();  // none remembered
    EXPECT_FALSE(Shown(kSingle));
    EXPECT_FALSE(holder().currentQuest());
}

// The five tasks cover the sources a row's icon can have: the task's own sprite, the loot icon of
// the gathered or the traded resource, the default image, and none at all.
TEST_F(QuestHud, RowsShowTheirIconsCountsAndTheDoneLook) {
    const auto own = SpriteLibrary::Get("ui/sprites/Enemy.json");
    const auto wood = Icon(DropType::Wood, "ui/icons/loot/Wood.json");
    const auto coal = Icon(DropType::Coal, "ui/icons/loot/Coal.json");
    QuestTask gather = Task(QuestTaskType::GetResource, 5);
    gather.resourceType = DropType::Wood;
    QuestTask trade = Task(QuestTaskType::TradeResource, 2);
    trade.tradeResourceType = DropType::Coal;
    trade.resourceType = DropType::Wood;  // not the one shown
    QuestTask unknown = Task(QuestTaskType::GetResource, 1);
    unknown.resourceType = DropType::Iron;  // no loot icon
    QuestInfo& q = Quest("rows",
                         {Task(QuestTaskType::KillEnemies, 5, own), gather, trade, Task(QuestTaskType::MoveToPoint, 0), unknown},
                         {7, 2, 0, 0, 0});
    hub->ShowQuestInfo(&q);

    struct Expected {
        std::string count;
        std::shared_ptr<Sprite> icon;
        bool done;
    };
    // A row is done once its count reaches the need, and the count is printed as it is: 7 of 5
    // reads "7/5" and is done, and 0 of 0 is done from the start. MoveToPoint without an icon
    // falls back to the default image, while a resource without a loot icon leaves the sprite
    // null.
    const Expected rows[] = {{"7/5", own, true},
                        {"2/5", wood, false},
                        {"0/2", coal, false},
                        {"0/0", multi().defaultQuestImage, true},
                        {"0/1", nullptr, false}};
    // Fatal on a mismatch, because the loop below indexes the rows unchecked.
    ASSERT_EQ(multi().tasks().size(), 5u);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(RowText(i), rows[i].count);
        EXPECT_EQ(Row(i).icon->sprite(), rows[i].icon);
        EXPECT_EQ(RowDone(i), rows[i].done);
        // The done look makes the icon fully transparent through its colour; the sprite stays set,
        // as the check above shows for done rows too.
        EXPECT_EQ(Row(i).icon->color(), rows[i].done ? Color(0, 0, 0, 0) : Color(1, 1, 1, 1));
        EXPECT_TRUE(Row(i).completionIndicator->activeSelf()) << "the indicator itself is never switched";
        EXPECT_EQ(Row(i).transform().parent(), &Find(std::string(kMulti) + "/Rows").transform());
    }
    EXPECT_EQ(TextOf(std::string(kMulti) + "/DescFrame/Text"), "Description of rows");

    // Progress adds to the rows of that task, unclamped.
    hub->UpdateQuestInfoVisual(1, 3);
    EXPECT_EQ(RowText(1), "5/5");
    EXPECT_TRUE(RowDone(1));
    hub->UpdateQuestInfoVisual(1, 4);
    EXPECT_EQ(RowText(1), "9/5");
    // An index past the last task is ignored; the row checked next still has its count from the
    // fill.
    hub->UpdateQuestInfoVisual(9, 1);  // no such task
    EXPECT_EQ(RowText(2), "0/2");
}

// The row is built by hand with completionIndicator left unset. In that state
// SetCompletionIndication must change neither the label nor the icon.
TEST_F(QuestHud, ARowWithoutACompletionIndicatorKeepsItsLook) {
    GameObject& go = GameObject::Create("Row");
    auto& row = go.AddComponent<MultiResourcesUIElement>();
    GameObject& label = GameObject::Create("Count");
    label.transform().SetParent(&go.transform());
    row.text = Ref<Text>(&label.AddComponent<Text>());
    GameObject& icon = GameObject::Create("Icon");
    row.icon = Ref<Image>(&icon.AddComponent<Image>());
    // Grey is neither the white of an open row nor the transparent colour of a done one, so a
    // write of either would show.
    row.icon->SetColor(Color(0.5f, 0.5f, 0.5f, 1));
    row.SetCompletionIndication(true);
    EXPECT_TRUE(label.activeSelf());
    EXPECT_EQ(row.icon->color(), Color(0.5f, 0.5f, 0.5f, 1));
}

TEST_F(QuestHud, RowsComeFromThePoolAndGoBackAtTheNextFill) {
    hub->ShowQuestInfo(&Quest("three", {Task(QuestTaskType::KillEnemies, 1), Task(QuestTaskType::MoveToPoint, 1),
                                        Task(QuestTaskType::SolvePuzzle, 1)}));
    // Ids are kept instead of references, so the later comparison needs no access to a row that
    // may have gone back to the pool.
    std::vector<InstanceId> first;
    for (int i = 0; i < 3; ++i) first.push_back(Row(i).GetInstanceID());

    hub->ShowQuestInfo(&Quest("two", {Task(QuestTaskType::KillEnemies, 1), Task(QuestTaskType::MoveToPoint, 1)}));
    // The third row has to leave this parent when it is returned, or the count would stay at 3.
    EXPECT_EQ(Find(std::string(kMulti) + "/Rows").transform().childCount(), 2);
    // The pool may hand rows out in any order, so each row only has to be one of the first three.
    for (int i = 0; i < 2; ++i)
        EXPECT_NE(std::find(first.begin(), first.end(), Row(i).GetInstanceID()), first.end()) << "row " << i << " is new";
    EXPECT_EQ(RowText(0), "0/1");
    EXPECT_FALSE(RowDone(0));
}

// A row matches when both the task's kind and its own icon equal what the row has. Without a match
// the lookup returns the holder's transform, so the star still has a place to start.
TEST_F(QuestHud, TheStarStartsAtTheRowWhoseIconIsTheTasksOwn) {
    const auto own = SpriteLibrary::Get("ui/sprites/Enemy.json");
    const auto other = SpriteLibrary::Get("ui/sprites/Skull.json");
    // Gives the gather row a loot sprite. Its task carries no icon itself, so the two differ and
    // the lookup misses.
    Icon(DropType::Wood, "ui/icons/loot/Wood.json");
    QuestTask gather = Task(QuestTaskType::GetResource, 5);
    gather.resourceType = DropType::Wood;
    QuestInfo& q = Quest("stars", {Task(QuestTaskType::KillEnemies, 3, own), gather, Task(QuestTaskType::MoveToPoint, 1)});
    hub->ShowQuestInfo(&q);
    Transform* const holderT = &holder().transform();
    struct Case {
        const char* name;
        QuestTask task;
        Transform* from;
    };
    QuestTask gatherNoIcon = gather;
    const Case cases[] = {
        {"its own icon", Task(QuestTaskType::KillEnemies, 3, own), &Row(0).transform()},
        {"another icon", Task(QuestTaskType::KillEnemies, 3, other), holderT},
        {"another kind", Task(QuestTaskType::BotGetUp, 3, own), holderT},
        {"a loot icon, none of its own", gatherNoIcon, holderT},
        {"no icon against the default", Task(QuestTaskType::MoveToPoint, 1), holderT},
    };
    for (const Case& c : cases) EXPECT_EQ(holder().GetTaskUIElement(c.task).Get(), c.from) << c.name;

    // A single-task quest leaves the last rows behind, still searched.
    hub->ShowQuestInfo(&Quest("single", {Task(QuestTaskType::MoveToArea, 1)}));
    EXPECT_EQ(holder().GetTaskUIElement(Task(QuestTaskType::KillEnemies, 3, own)).Get(), &Row(0).transform());
    // A row with no icon matches a task with none.
    Row(2).icon->SetSprite(nullptr);
    EXPECT_EQ(holder().GetTaskUIElement(Task(QuestTaskType::MoveToPoint, 1)).Get(), &Row(2).transform());
}

// Only unpaused time counts: 9.5 s and 0.6 s make 10.1 s, just past the limit. If the 5 s pause
// counted too, the frame would already be gone at the second check, at 14.5 s.
TEST_F(QuestHud, TheDescriptionHidesAfterTenSecondsOfGameTime) {
    hub->ShowQuestInfo(&Quest("two", {Task(QuestTaskType::KillEnemies, 1), Task(QuestTaskType::MoveToPoint, 1)}));
    const std::string frame = std::string(kMulti) + "/DescFrame";
    StepSeconds(9.5f);
    EXPECT_TRUE(Shown(frame));
    PauseManager& pause = *world->FindObjectOfType<PauseManager>();
    pause.PauseGame();  // the countdown stands
    StepSeconds(5.0f);
    EXPECT_TRUE(Shown(frame));
    pause.ResumeGame();
    StepSeconds(0.6f);
    EXPECT_FALSE(Shown(frame));
    EXPECT_EQ(TextOf(frame + "/Text"), "");
}

// Unlike ShowQuestInfo, which leaves one popup visible, the forced text opens the single popup and
// leaves the other with its rows and progress as they were.
TEST_F(QuestHud, ForcedTextShowsTheSinglePopupBesideTheMultiTaskOne) {
    hub->ShowQuestInfo(&Quest("two", {Task(QuestTaskType::KillEnemies, 1), Task(QuestTaskType::MoveToPoint, 1)}, {1, 0}));
    hub->ShowForcedQuestText("Fill every cube with light");
    EXPECT_TRUE(Shown(kSingle));
    EXPECT_TRUE(Shown(kMulti));
    EXPECT_EQ(TextOf(std::string(kSingle) + "/Desc"), "Fill every cube with light");
    EXPECT_EQ(RowText(0), "1/1");
}

TEST_F(QuestHud, TheFingerShowsAfterTwoSecondsUntilTheFirstTapAndTheButtonPointsAtTheTarget) {
    const std::string button = "QuestsHolder/CurrentQuestButton";
    const Image* finger = Find(button + "/Finger").GetComponent<Image>();
    // The two steps end at 1.8 s and 2.2 s, on either side of the two-second delay, so frame
    // rounding cannot decide the result.
    StepSeconds(1.8f);
    EXPECT_FALSE(finger->enabled());
    StepSeconds(0.4f);
    EXPECT_TRUE(finger->enabled());

    Click(button);
    EXPECT_FALSE(finger->enabled());
    // This stored 1 is what keeps the finger away in later runs.
    EXPECT_EQ(PlayerPrefs::GetInt(FingerFirstAppearance::ShowRewardFingerPointerFirstTimeKey), 1);
    EXPECT_EQ(quests->events["PointAtQuestTarget"], 1);
    EXPECT_EQ(sound->log.Count("PlayClip"), 1);
    Click(button);  // the button stays usable
    EXPECT_EQ(quests->events["PointAtQuestTarget"], 2);
    // Longer than the whole delay, so a timer that started again after the tap would show the
    // finger here.
    StepSeconds(3.0f);
    EXPECT_FALSE(finger->enabled());
}

// A later run of the game: the tap was stored before the canvas loads.
class QuestHudLaterRun : public MainCanvasTest {};

TEST_F(QuestHudLaterRun, AfterOneTapTheFingerNeverShowsAgain) {
    // Has to come before LoadCanvas, so that the finger finds the key already set when it starts.
    // Five seconds then pass, well over the two-second delay.
    PlayerPrefs::SetInt(FingerFirstAppearance::ShowRewardFingerPointerFirstTimeKey, 1);
    LoadCanvas();
    Step();
    hub->OnLoadingFinished();
    StepSeconds(5.0f);
    EXPECT_FALSE(Find("QuestsHolder/CurrentQuestButton/Finger").GetComponent<Image>()->enabled());
}

}  // namespace
}  // namespace sky::test
