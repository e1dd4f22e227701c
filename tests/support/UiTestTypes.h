#pragma once
// The game's own type table with the recording fakes of the main canvas's
// services: for the UI tests and the HUD benchmarks. Every fixture starts
// from the same table, whatever ran before it.
#include "app/GameApp.h"
#include "engine/core/TypeRegistry.h"
#include "tests/support/FakeAchievementManager.h"
#include "tests/support/FakeAdsManager.h"
#include "tests/support/FakeDropManager.h"
#include "tests/support/FakeGameController.h"
#include "tests/support/FakeGameUIController.h"
#include "tests/support/FakeQuestsManager.h"
#include "tests/support/FakeSoundManager.h"
#include "tests/support/FakeTutorialManager.h"
#include "tests/support/TestPlayerController.h"

namespace sky::test {

inline void RegisterUiTestTypes() {
    RegisterAllTypes();
    TypeRegistry& r = TypeRegistry::Global();
    r.Register<FakeGameController>("Test.FakeGameController");
    r.Register<FakeQuestsManager>("Test.FakeQuestsManager");
    r.Register<FakeTutorialManager>("Test.FakeTutorialManager");
    r.Register<FakeAdsManager>("Test.FakeAdsManager");
    r.Register<FakeSoundManager>("Test.FakeSoundManager");
    r.Register<FakeAchievementManager>("Test.FakeAchievementManager");
    r.Register<FakeDropManager>("Test.FakeDropManager");
    r.Register<FakeGameUIController>("Test.FakeGameUIController");
    r.Register<TestPlayerController>("Test.TestPlayerController");
}

}  // namespace sky::test
