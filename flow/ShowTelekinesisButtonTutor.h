#pragma once
// A tutorial helper that shows the telekinesis hold tip while a bot the
// current quest wants lifted (a get-up task) is near: once a game second it
// looks up the nearest registered entity for each such task and shows the
// tip when one lies within 10 units of the camera remembered at activation.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"
#include "flow/TutorialHelper.h"

namespace sky {

class Camera;
class HoldSkillButtonTip;
class ILevelEntitiesManager;
class IQuestsManager;
class QuestInfo;
class Transform;

class ShowTelekinesisButtonTutor : public TutorialHelper {
public:
    static constexpr float TickPeriod = 1.0f;
    static constexpr float TipActivationDistance = 10.0f;

    static void Describe(TypeBuilder<ShowTelekinesisButtonTutor>& t);

    Ref<HoldSkillButtonTip> telekinesisHint;

    // On, and the main camera remembered (the service is not kept).
    void ActivateTutorialHelper(TutorialManager* manager) override;
    void OnPhaseDeactivate() override;

    const std::vector<Ref<Transform>>& QuestTargets() const { return questTargets; }

protected:
    void Start() override;
    void Update() override;

private:
    void RefreshTargets();

    Ref<IQuestsManager> questManager;
    Ref<ILevelEntitiesManager> levelEntitiesManager;
    Ref<QuestInfo> currentQuest;
    std::vector<Ref<Transform>> questTargets;
    Ref<Camera> mainCamera;
    float nextCheckTime = -1.0f;
};

}  // namespace sky
