#pragma once
// A tutorial service for tests, scripted per element and per point: with
// nothing scripted every tap is admitted (no mask up); `masks` and
// `allowedElements` make it answer as a tutorial mask would. Records the
// tap questions it is asked and the quest calls (quests by id, task details
// as text). `conditionFulfilled` opens the quest start gate; `takesHint`
// is its answer to a hint request; `pointerTarget` the phase's pointer target.
#include <set>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/TypeBuilder.h"
#include "engine/math/Rect.h"
#include "flow/ITutorialManager.h"
#include "flow/QuestInfo.h"
#include "tests/support/CallLog.h"
#include "tests/support/QuestTaskParamText.h"

namespace sky::test {

class FakeTutorialManager : public MonoBehaviour, public virtual ITutorialManager {
public:
    static void Describe(TypeBuilder<FakeTutorialManager>& t) { t.Base<MonoBehaviour>(); }

    mutable CallLog log;
    // A mask is up: only these elements and points inside these screen rectangles are admitted.
    bool maskUp = false;
    std::set<UIElementName> allowedElements;
    std::vector<Rect> masks;
    TutorialPhaseName phase = TutorialPhaseName::TutorialIsOver;
    bool controlTutorial = false;
    bool levelHints = true;
    bool conditionFulfilled = true;
    bool takesHint = false;
    Ref<Transform> pointerTarget;  // what the current phase points at

    bool IsFirstTutorialRunning() const override { return static_cast<int>(phase) < 55; }
    bool IsTutorialRunning() const override {
        return phase != TutorialPhaseName::none && phase != TutorialPhaseName::findTheExit &&
               phase != TutorialPhaseName::TutorialIsOver;
    }
    bool IsTutorialPhaseActive(TutorialPhaseName p) const override { return p == phase; }
    bool IsControlTutorialRunning() const override { return controlTutorial; }
    bool IsLevelHintsEnabled() const override { return levelHints; }
    bool IsTapAvailableOnPoint(const Vector2& p) const override {
        log.Add("IsTapAvailableOnPoint", p.x, p.y);
        if (!maskUp) return true;
        for (const Rect& r : masks)
            if (p.x >= r.xMin() && p.x < r.xMax() && p.y >= r.yMin() && p.y < r.yMax()) return true;
        return false;
    }
    bool IsTapAvailableOnElement(UIElementName element) const override {
        log.Add("IsTapAvailableOnElement", element);
        return !maskUp || allowedElements.contains(element);
    }
    void ActivateTutorialPhase(TutorialPhaseName p) override {
        log.Add("ActivateTutorialPhase", p);
        phase = p;
    }
    void FindUIMasksInHelper(TutorialHelper*) override { log.Add("FindUIMasksInHelper"); }
    void ClearUIMasks() override { log.Add("ClearUIMasks"); }
    void OnQuestComplete(QuestInfo* q) override { log.Add("OnQuestComplete", q ? q->id : "null"); }
    void OnQuestStarted(QuestInfo* q) override { log.Add("OnQuestStarted", q ? q->id : "null"); }
    Ref<QuestInfo> GetCurrentQuestWithTutor() const override { return {}; }
    TutorialPhaseName GetCurrentTutorialPhase() const override { return phase; }
    bool TryPointAtQuestTarget(QuestInfo* q) override {
        log.Add("TryPointAtQuestTarget", q ? q->id : "null");
        return takesHint;
    }
    void OnTaskComplete(const std::any& param) override { log.Add("OnTaskComplete", ParamText(param)); }
    Ref<Transform> GetCurrentQuestPointerPosition() const override { return pointerTarget; }
    bool ConditionIsFulfilled() const override { return conditionFulfilled; }
};

}  // namespace sky::test
