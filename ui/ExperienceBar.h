#pragma once
// The experience bar: hero level "LV {0}", experience "{0}/{1}" and a fill
// that animates towards the new amount (game time). A level-up first runs
// the fill over the top with the level-up sound and the hero's effect, then
// from empty to the new amount.
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeBuilder.h"

namespace sky {

class Animator;
class IGameUIController;
class Image;
class ISoundManager;
class PlayerController;
class ProgressBarArrowSpawner;
class Text;

class ExperienceBar : public MonoBehaviour {
public:
    static void Describe(TypeBuilder<ExperienceBar>& t);

    Ref<Image> experienceBar;
    Ref<Text> experienceBarLabel;
    Ref<Text> levelLabel;
    float experienceGainAnimTime = 0.5f;  // s, > 0
    Ref<Animator> levelLabelAnimator;
    Ref<ProgressBarArrowSpawner> expArrowSpaner;

    void Init(IGameUIController* hub, PlayerController* hero, ISoundManager* sound);
    void RefreshExperienceBar(int level, int currExp, int neededExp, bool forced);
    void OnPlayerLevelUp(int animationHash);
    void CreateMovingArrows(int level, int currExp, int neededExp, int expToAdd);

    float fill() const;
    int shownAmount() const { return currentExpAmount; }
    int runningAnimations() const { return runningAnimations_; }

private:
    Routine FillAnimation(bool levelChanged, int startAmount, int endAmount, int needed);
    void SetLabel(int amount, int needed);

    Ref<ISoundManager> soundManager;
    Ref<PlayerController> playerController;
    float currentExpPercentage = 0.0f;
    int currentPlayerLevel = 0;
    int currentExpAmount = 0;
    int previousLevelTreshold = 100;
    int runningAnimations_ = 0;
};

}  // namespace sky
