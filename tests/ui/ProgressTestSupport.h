#pragma once
// The shipped main canvas after a level load, for the quest HUD, the
// victory and result screens, the fly-ins and the star track: quests and
// tracks made in code, icons in the fake drop service, and the last
// analytics event as text.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/SpriteLibrary.h"
#include "flow/QuestInfo.h"
#include "tests/support/AnalyticsText.h"
#include "tests/ui/MainCanvasTestSupport.h"
#include "ui/TheWayScreen.h"

namespace sky::test {

inline QuestTask Task(QuestTaskType type, int needed, std::shared_ptr<Sprite> icon = nullptr) {
    QuestTask t;
    t.questTaskType = type;
    t.neededAmount = needed;
    t.taskIcon = std::move(icon);
    return t;
}

class ProgressCanvasTest : public MainCanvasTest {
protected:
    void SetUp() override {
        MainCanvasTest::SetUp();
        LoadCanvasAfterALevelLoad();
        analytics.Clear();
    }

    // A quest owned by the test, with tasks and their progress.
    QuestInfo& Quest(const std::string& id, std::vector<QuestTask> tasks = {}, std::vector<int> progress = {}) {
        auto& q = *quests_.emplace_back(std::make_unique<QuestInfo>());
        q.id = id;
        q.questDescription = "Description of " + id;
        q.questTasks = std::move(tasks);
        q.CurrentQuestProgress = std::move(progress);
        return q;
    }
    // The star track of the canvas's screen, replaced by slots of these needs
    // (rewards: coins, gems, then spells; amounts 50, 5, 1...).
    TheWayScreen& Track(std::vector<int> needs) {
        track_ = std::make_unique<TheWayTrack>();
        const DropType rewards[] = {DropType::SoftCurrency, DropType::HardCurrency, DropType::FrostSpell,
                                    DropType::PoisonSpell,  DropType::SoftCurrency, DropType::LightningSpell};
        const int amounts[] = {50, 5, 1, 1, 100, 1};
        for (std::size_t i = 0; i < needs.size(); ++i)
            track_->waySlots.push_back({rewards[i % 6], amounts[i % 6], needs[i]});
        TheWayScreen& way = *hub->GetTheWayScreen().Get();
        way.wayTrack = Ref<TheWayTrack>(track_.get());
        return way;
    }
    std::shared_ptr<Sprite> Icon(DropType type, const std::string& path) {
        std::shared_ptr<Sprite> s = SpriteLibrary::Get(path);
        drops->SetIcon(type, s);
        return s;
    }
    std::string LastEvent() const {
        const auto records = analytics.records(AnalyticsService::EventAnalytics);
        return records.empty() ? "" : RecordText(records.back());
    }

private:
    std::vector<std::unique_ptr<QuestInfo>> quests_;
    std::unique_ptr<TheWayTrack> track_;
};

}  // namespace sky::test
