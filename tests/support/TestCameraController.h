#pragma once
// A scripted camera for tests: the real state changes, plus a record of the
// calls the game flow makes, the game time of each and the looked-at targets.
#include <vector>

#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "hero/CameraController.h"
#include "tests/support/CallLog.h"

namespace sky::test {

class TestCameraController : public CameraController {
public:
    static void Describe(TypeBuilder<TestCameraController>& t) { t.Base<CameraController>(); }

    CallLog log;
    std::vector<float> callTimes;          // one per entry of `log`
    std::vector<Ref<Transform>> targets;   // what LookAtTarget was given, in order

    void LookAtTarget(Transform* target) override {
        Record("LookAtTarget", target);
        targets.emplace_back(target);
        CameraController::LookAtTarget(target);
    }
    void SetFollowPlayerState() override {
        Record("SetFollowPlayerState");
        CameraController::SetFollowPlayerState();
    }
    void SetQuestTargetCoords(const Vector3& p) override {
        Record("SetQuestTargetCoords", p.x, p.y, p.z);
        CameraController::SetQuestTargetCoords(p);
    }
    void ShowPlayerBigViewState() override {
        Record("ShowPlayerBigViewState");
        CameraController::ShowPlayerBigViewState();
    }

private:
    template <class... A>
    void Record(const char* name, const A&... args) {
        log.Add(name, args...);
        callTimes.push_back(Time::time());
    }
};

}  // namespace sky::test
