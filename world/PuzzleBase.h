#pragma once
// The base of the level puzzles: name, description, the stored level
// ("PuzzleState_" + name, 0-based, read when created, written only by the
// base win), the launch, win and loss announcements and the link to its
// stand. Announcements other than the stand's stand at the hint point: the
// hero's position + its forward x 2 + up x 1.25. A wiped progress resets the
// level held in memory.
#include <array>
#include <string>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "world/IPuzzle.h"

namespace sky {

class EventSO;
class IGameUIController;
class PlayerController;
class PuzzleActivator;

class PuzzleBase : public MonoBehaviour, public IPuzzle {
public:
    static void Describe(TypeBuilder<PuzzleBase>& t);

    static constexpr const char* PuzzleStateKey = "PuzzleState_";
    static constexpr float DescriptionDelay = 2.0f;  // s after a launch
    static constexpr Vector3 HintsShowOffset{0.0f, 1.25f, 2.0f};
    static constexpr std::array<const char*, 4> SuccessTexts{"Cool!", "Good!", "Nice!", "Amazing!"};
    static const Color White;
    static const Color Red;

    std::string puzzleName;
    std::string puzzleDescription;
    bool saveProgress = true;
    Ref<EventSO> progressWipedEvent;  // raised after a delete-all

    void LaunchPuzzle() override;
    void LaunchPuzzle(int level) override = 0;
    int GetCurrentLevel() const final { return currentLevel; }
    std::string GetPuzzleName() const final { return puzzleName; }
    bool IsRunning() const final { return isRunning; }
    int GetNextCurrencyReward() const override { return 0; }

    void SetActivator(PuzzleActivator* activator);
    PuzzleActivator* GetActivator() const { return puzzleActivator.Get(); }
    // The hero's position + forward x 2 + up x 1.25 (the offset's z and y).
    Vector3 HintPoint() const;

protected:
    virtual void Clear() = 0;
    // One-time set-up when the component is created.
    virtual void InitPuzzle() = 0;
    virtual void Win();
    virtual void Loss();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void LoadState();
    void SaveState() const;
    void ShowDescription();
    void ShowText(const std::string& text, const Vector3& at, const Color& color);
    void OnProgressWiped();
    PlayerController* Hero();

    Ref<IGameUIController> gameUIController;
    bool isRunning = false;
    int currentLevel = 0;
    Ref<PuzzleActivator> puzzleActivator;
    Ref<PlayerController> playerController;
};

}  // namespace sky
