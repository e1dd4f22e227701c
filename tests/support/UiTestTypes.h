#pragma once
// The types a world with the main canvas needs, with the recording fakes of
// its services: for the UI tests and the HUD benchmarks.
#include "engine/anim/AnimTypes.h"
#include "engine/audio/AudioTypes.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UiTypes.h"
#include "flow/RegisterFlowTypes.h"
#include "framework/RegisterFrameworkIoTypes.h"
#include "hero/RegisterHeroTypes.h"
#include "services/RegisterServicesTypes.h"
#include "tests/support/FakeAchievementManager.h"
#include "tests/support/FakeAdsManager.h"
#include "tests/support/FakeDropManager.h"
#include "tests/support/FakeGameController.h"
#include "tests/support/FakeQuestsManager.h"
#include "tests/support/FakeSoundManager.h"
#include "tests/support/FakeTutorialManager.h"
#include "tests/support/TestPlayerController.h"
#include "ui/RegisterGameUiTypes.h"

namespace sky::test {

inline void RegisterUiTestTypes() {
    TypeRegistry& r = TypeRegistry::Global();
    RegisterCoreTypes(r);
    RegisterRenderTypes(r);
    RegisterAnimTypes(r);
    RegisterAudioTypes(r);
    RegisterUiTypes(r);
    RegisterFrameworkIoTypes(r);
    RegisterServicesTypes(r);
    RegisterHeroTypes(r);
    RegisterGameUiTypes(r);
    RegisterFlowTypes(r);  // the main canvas holds the cheat panel
    r.Register<FakeGameController>("Test.FakeGameController");
    r.Register<FakeQuestsManager>("Test.FakeQuestsManager");
    r.Register<FakeTutorialManager>("Test.FakeTutorialManager");
    r.Register<FakeAdsManager>("Test.FakeAdsManager");
    r.Register<FakeSoundManager>("Test.FakeSoundManager");
    r.Register<FakeAchievementManager>("Test.FakeAchievementManager");
    r.Register<FakeDropManager>("Test.FakeDropManager");
    r.Register<TestPlayerController>("Test.TestPlayerController");
}

}  // namespace sky::test
