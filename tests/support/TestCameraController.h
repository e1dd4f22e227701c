#pragma once
// A scripted camera for tests: the real state changes, plus a record of the
// calls the game flow makes.
#include "engine/core/TypeBuilder.h"
#include "hero/CameraController.h"
#include "tests/support/CallLog.h"

namespace sky::test {

class TestCameraController : public CameraController {
public:
    static void Describe(TypeBuilder<TestCameraController>& t) { t.Base<CameraController>(); }

    CallLog log;

    void LookAtTarget(Transform* target) override {
        log.Add("LookAtTarget", target);
        CameraController::LookAtTarget(target);
    }
    void SetFollowPlayerState() override {
        log.Add("SetFollowPlayerState");
        CameraController::SetFollowPlayerState();
    }
    void SetQuestTargetCoords(const Vector3& p) override {
        log.Add("SetQuestTargetCoords", p.x, p.y, p.z);
        CameraController::SetQuestTargetCoords(p);
    }
    void ShowPlayerBigViewState() override {
        log.Add("ShowPlayerBigViewState");
        CameraController::ShowPlayerBigViewState();
    }
};

}  // namespace sky::test
