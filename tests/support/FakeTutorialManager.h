#pragma once
// A tutorial service for tests, scripted per element and per point: with
// nothing scripted every tap is admitted (no mask up); `masks` and
// `allowedElements` make it answer as a tutorial mask would. Records the
// tap questions it is asked.
#include <set>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/TypeBuilder.h"
#include "engine/math/Rect.h"
#include "flow/ITutorialManager.h"
#include "tests/support/CallLog.h"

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
    void OnQuestComplete(QuestInfo*) override { log.Add("OnQuestComplete"); }
    void OnQuestStarted(QuestInfo*) override { log.Add("OnQuestStarted"); }
    Ref<QuestInfo> GetCurrentQuestWithTutor() const override { return {}; }
    TutorialPhaseName GetCurrentTutorialPhase() const override { return phase; }
    bool TryPointAtQuestTarget(QuestInfo*) override { return false; }
    void OnTaskComplete(const std::any&) override { log.Add("OnTaskComplete"); }
    Ref<Transform> GetCurrentQuestPointerPosition() const override { return {}; }
    bool ConditionIsFulfilled() const override { return true; }
};

}  // namespace sky::test
