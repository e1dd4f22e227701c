#pragma once
// The flow world (FlowWorldTestSupport.h) for the tutorial: the tutorial
// service with an authored phase list and its level-ready channel, recording
// fakes of the game controller (its loading flag settable), the hub (level
// hints on), the ad service, the quest service and the entity registry, the
// real input hub and pause service, and a helper that records what the
// service tells it.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/storage/PlayerPrefs.h"
#include "flow/QuestInfo.h"
#include "flow/TutorialHelper.h"
#include "flow/TutorialManager.h"
#include "framework/EventSO.h"
#include "framework/InputManager.h"
#include "framework/PauseManager.h"
#include "framework/SystemsManager.h"
#include "tests/flow/FlowWorldTestSupport.h"
#include "tests/support/CallLog.h"
#include "tests/support/FakeAdsManager.h"
#include "tests/support/FakeGameController.h"
#include "tests/support/FakeGameUIController.h"
#include "tests/support/FakeLevelEntitiesManager.h"
#include "tests/support/FakeQuestsManager.h"
#include "tests/support/TestCameraController.h"
#include "tests/support/TestHittable.h"

namespace sky::test {

// A helper that records what the service tells it.
class RecordingHelper : public TutorialHelper {
public:
    static void Describe(TypeBuilder<RecordingHelper>& t) { t.Base<TutorialHelper>(); }
    static inline CallLog* shared = nullptr;  // every helper's calls, in order
    CallLog log;
    void ActivateTutorialHelper(TutorialManager* manager) override {
        TutorialHelper::ActivateTutorialHelper(manager);
        Record("Activate");
    }
    void OnPhaseDeactivate() override { Record("Deactivate"); }
    void ShowQuestTarget() override { Record("ShowQuestTarget"); }
    void OnTaskComplete(const std::any& param) override {
        const auto* text = std::any_cast<std::string>(&param);
        Record("OnTaskComplete", text ? *text : std::string("?"));
    }

private:
    template <class... A>
    void Record(const std::string& what, const A&... args) {
        log.Add(what, args...);
        if (shared) shared->Add(gameObject().name() + "." + what, args...);
    }
};

class TutorialTest : public FlowWorldTest {
protected:
    void SetUp() override {
        FlowWorldTest::SetUp();
        TypeRegistry& r = TypeRegistry::Global();
        r.Register<TestHittable>("Test.Hittable");
        r.Register<RecordingHelper>("Test.RecordingHelper");
        levelReady = std::make_unique<EventSO>();
        wiped = std::make_unique<EventSO>();
        RecordingHelper::shared = &helperCalls;
    }

    void TearDown() override {
        RecordingHelper::shared = nullptr;
        world.reset();
        quests_.clear();
        FlowWorldTest::TearDown();
    }

    using Phase = TutorialPhaseName;
    static std::vector<TutorialPhase> Phases(std::initializer_list<Phase> names) {
        std::vector<TutorialPhase> out;
        for (Phase p : names) out.push_back(TutorialPhase{p, {}, {}});
        return out;
    }

    // The fakes, the tutorial service (configured before it awakes) and the
    // registry; one frame runs the service's start.
    TutorialManager& Boot(std::initializer_list<Phase> phases = {Phase::showJoystickTutor, Phase::lookAroundTutor,
                                                                   Phase::getWayRewardTutor, Phase::killEnemyTutor}) {
        game = &Add<FakeGameController>("Game");
        ui = &Add<FakeGameUIController>("UI");
        ui->levelHintsEnabled = true;
        ads = &Add<FakeAdsManager>("Ads");
        quests = &Add<FakeQuestsManager>("Quests");
        entities = &Add<FakeLevelEntitiesManager>("Entities");
        input = &Add<InputManager>("Input");
        pause = &Add<PauseManager>("Pause");
        GameObject& go = GameObject::Create("Tutorial");
        go.SetActive(false);
        tutorial = &go.AddComponent<TutorialManager>();
        tutorial->levelLoaded = Ref<EventSO>(levelReady.get());
        tutorial->progressWipedEvent = Ref<EventSO>(wiped.get());
        tutorial->tutorialPhases = Phases(phases);
        go.SetActive(true);
        Add<SystemsManager>("SystemsManager");
        world->Step();
        ads->log.Clear();
        return *tutorial;
    }

    // The level-ready channel, raised while the load still counts as running.
    void LevelReady() {
        game->levelLoading = true;
        levelReady->Invoke();
        game->levelLoading = false;
    }

    QuestInfo& Quest(const std::string& id) {
        auto q = std::make_unique<QuestInfo>();
        q->id = id;
        q->questName = id + " name";
        quests_.push_back(std::move(q));
        return *quests_.back();
    }
    void Bind(QuestInfo& quest, Phase phase) { tutorial->questWithTutors.push_back({Ref<QuestInfo>(&quest), phase}); }

    RecordingHelper& Helper(const std::string& name, Phase phase, bool active = true) {
        RecordingHelper& h = Add<RecordingHelper>(name, active);
        h.tutorialPhaseName = phase;
        return h;
    }

    static int StoredPhase() { return PlayerPrefs::GetInt(TutorialManager::LastTutorialPhasePrefsKey, -1); }
    static int StoredCompletion() { return PlayerPrefs::GetInt(TutorialManager::LastTutorialPhaseCompletionKey, -1); }

    std::unique_ptr<EventSO> levelReady, wiped;
    CallLog helperCalls;
    FakeGameController* game = nullptr;
    FakeGameUIController* ui = nullptr;
    FakeAdsManager* ads = nullptr;
    FakeQuestsManager* quests = nullptr;
    FakeLevelEntitiesManager* entities = nullptr;
    InputManager* input = nullptr;
    PauseManager* pause = nullptr;
    TutorialManager* tutorial = nullptr;

private:
    std::vector<std::unique_ptr<QuestInfo>> quests_;
};

}  // namespace sky::test
