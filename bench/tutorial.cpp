// Tutorial costs: one frame of a running phase and the tap questions the hub
// and the hero ask each frame.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/RectTransform.h"
#include "flow/InteractTutorial.h"
#include "flow/MoveFinger.h"
#include "flow/RegisterFlowTypes.h"
#include "flow/ShowJoystickHintTutor.h"
#include "flow/TutorialManager.h"
#include "framework/EventSO.h"
#include "framework/InputManager.h"
#include "framework/RegisterFrameworkIoTypes.h"
#include "framework/SystemsManager.h"
#include "hero/RegisterHeroTypes.h"
#include "tests/support/FakeGameController.h"
#include "tests/support/FakeGameUIController.h"
#include "ui/TutorialUIMask.h"

namespace sky {
namespace {

RectTransform& ScreenRect(const std::string& name, Transform* parent, Vector2 corner, Vector2 size) {
    GameObject& go = GameObject::Create(name);
    if (parent) go.transform().SetParent(parent);
    auto& rect = go.AddComponent<RectTransform>();
    // With the pivot at (0, 0) the position is the rectangle's lower corner, so it covers corner
    // to corner + size. A mask at (1000, 0) sized 560 by 540 spans x 1000 to 1560 and y 0 to 540.
    rect.SetPivot({0, 0});
    rect.SetSizeDelta(size);
    rect.SetPosition({corner.x, corner.y, 0});
    return rect;
}

// The phase: three interact helpers of four world pointers each (hints on,
// the camera left alone), a joystick hint waiting for a move with two masks
// under it, and a finger gliding over three positions; then 10 whitelist
// questions (5 points, 5 elements) on its masks.
void BM_TutorialPhaseFrame(benchmark::State& state) {
    TypeRegistry& r = TypeRegistry::Global();
    RegisterFrameworkIoTypes(r);
    RegisterFlowTypes(r);
    RegisterHeroTypes(r);
    // The preferences and the systems registry are process-wide, and the library may call this
    // function several times while it settles on an iteration count. Each call therefore starts
    // from an in-memory store and an empty registry, and undoes both at the end.
    PlayerPrefs::OpenInMemory();
    SystemsManager::ResetRegistry();
    {
        // The inner block destroys the world before the registry is reset and the preferences
        // close, so components being torn down can still reach both.
        World world;
        world.SetFrameDelta(1.0f / 60.0f);
        EventSO levelReady;
        GameObject::Create("Game").AddComponent<test::FakeGameController>();
        GameObject::Create("UI").AddComponent<test::FakeGameUIController>().levelHintsEnabled = true;
        GameObject::Create("Input").AddComponent<InputManager>();
        GameObject& tutorialGo = GameObject::Create("Tutorial");
        tutorialGo.SetActive(false);
        auto& tutorial = tutorialGo.AddComponent<TutorialManager>();
        tutorial.levelLoaded = Ref<EventSO>(&levelReady);
        tutorial.tutorialPhases = {TutorialPhase{TutorialPhaseName::showJoystickTutor, {}, {}}};
        tutorialGo.SetActive(true);
        GameObject::Create("Systems").AddComponent<SystemsManager>();

        for (int h = 0; h < 3; ++h) {
            GameObject& go = GameObject::Create("Interact " + std::to_string(h));
            // The helpers and the move hint are left inactive here, unlike the finger, which is
            // switched on by hand. They share the phase name in tutorialPhases, and running that
            // phase is what turns them on.
            go.SetActive(false);
            auto& helper = go.AddComponent<InteractTutorial>();
            helper.tutorialPhaseName = TutorialPhaseName::showJoystickTutor;
            helper.dontMoveCamera = true;
            for (int p = 0; p < 4; ++p) {
                GameObject& pointer = GameObject::Create("Pointer");
                pointer.transform().SetPosition({static_cast<float>(h), 2.0f, static_cast<float>(p)});
                helper.pointers.emplace_back(&pointer);
            }
        }
        GameObject& hintGo = GameObject::Create("Move hint");
        hintGo.SetActive(false);
        auto& hint = hintGo.AddComponent<ShowJoystickHintTutor>();
        hint.tutorialPhaseName = TutorialPhaseName::showJoystickTutor;
        for (int m = 0; m < 2; ++m)
            ScreenRect("Mask", &hintGo.transform(), {m * 1000.0f, 0}, {560, 540})
                .gameObject()
                .AddComponent<TutorialUIMask>()
                .pauseGame = false;
        // The search takes the first mask, the one at x = 0, and needs true because the hint is
        // still inactive. The second mask keeps its default element type.
        hintGo.GetComponentInChildren<TutorialUIMask>(true)->highlightedElementType = UIElementName::controls;

        GameObject& fingerGo = GameObject::Create("Finger");
        fingerGo.SetActive(false);
        auto& finger = fingerGo.AddComponent<MoveFinger>();
        for (int p = 0; p < 3; ++p)
            finger.movePositions.emplace_back(&ScreenRect("Position", nullptr, {100.0f * p, 80.0f * p}, {10, 10}));
        finger.uiElement = Ref<RectTransform>(&ScreenRect("Tip", &fingerGo.transform(), {0, 0}, {80, 80}));
        finger.lapTime = 1.8f;
        fingerGo.SetActive(true);

        // A frame has to pass before the event is raised, so that the manager is up to receive it;
        // the phase is activated only after that.
        world.Step();
        levelReady.Invoke();  // the helpers are found, the first phase restarts
        tutorial.ActivateTutorialPhase(TutorialPhaseName::showJoystickTutor);  // and runs, masks up
        world.StepFrames(10);
        // In order: inside the first mask, in the gap between the masks, inside the second,
        // outside both, and half a pixel within the first mask's far corner. The elements below
        // name controls twice, the type set on the first mask, and three others that no mask here
        // is given.
        const Vector2 points[] = {{100, 100}, {700, 300}, {1100, 200}, {1600, 900}, {559.5f, 539.5f}};
        const UIElementName elements[] = {UIElementName::controls, UIElementName::inventoryButton, UIElementName::aim,
                                          UIElementName::settingButton, UIElementName::controls};
        int admitted = 0;
        for (auto _ : state) {
            world.Step();
            for (int q = 0; q < 5; ++q) {
                admitted += tutorial.IsTapAvailableOnPoint(points[q]);
                admitted += tutorial.IsTapAvailableOnElement(elements[q]);
            }
        }
        // The sum of the answers is used here so that the compiler can't drop the ten questions
        // from the loop.
        benchmark::DoNotOptimize(admitted);
        int pointersOn = 0;
        for (InteractTutorial* helper : world.FindObjectsOfType<InteractTutorial>())
            for (const Ref<GameObject>& p : helper->pointers) pointersOn += p->activeSelf();
        // Guards against timing an idle phase: both masks must be up, the hint active, all 3 x 4 =
        // 12 pointers on and the finger between two different positions. Otherwise the run is
        // reported as an error instead of a time. Adding helpers, pointers or masks above means
        // changing these numbers too.
        if (tutorial.GetUIMasks().size() != 2 || !hint.IsTutorActive() || pointersOn != 12 ||
            finger.CurrentIndex() == finger.PreviousIndex())
            state.SkipWithError("the phase is not running");
    }
    SystemsManager::ResetRegistry();
    PlayerPrefs::Close();
}
BENCHMARK(BM_TutorialPhaseFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sky

BENCHMARK_MAIN();
