/*
 * Turns experience updates into label text and a bar fill, either at once or through a coroutine
 * that runs over several frames. RefreshExperienceBar stores the new level and percentage and
 * decides whether to animate; FillAnimation draws the steps and commits the shown amount only when
 * it ends. Arrow creation is passed on to the spawner, which Init supplies with the same hub, hero
 * and sound manager.
 */
#include "ui/ExperienceBar.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/ISoundManager.h"
#include "hero/PlayerController.h"
#include "ui/ProgressBarArrowSpawner.h"

namespace sky {

void ExperienceBar::Describe(TypeBuilder<ExperienceBar>& t) {
    t.Base<MonoBehaviour>();
    t.Field("experienceBar", &ExperienceBar::experienceBar);
    t.Field("experienceBarLabel", &ExperienceBar::experienceBarLabel);
    t.Field("levelLabel", &ExperienceBar::levelLabel);
    t.Field("experienceGainAnimTime", &ExperienceBar::experienceGainAnimTime).Positive();
    t.Field("levelLabelAnimator", &ExperienceBar::levelLabelAnimator);
    t.Field("expArrowSpaner", &ExperienceBar::expArrowSpaner);
}

void ExperienceBar::Init(IGameUIController* hub, PlayerController* hero, ISoundManager* sound) {
    playerController = Ref<PlayerController>(hero);
    soundManager = Ref<ISoundManager>(sound);
    if (ProgressBarArrowSpawner* spawner = expArrowSpaner.Get()) spawner->Init(hub, hero, sound);
}

float ExperienceBar::fill() const {
    const Image* bar = experienceBar.Get();
    return bar ? bar->fillAmount() : 0.0f;
}

void ExperienceBar::SetLabel(int amount, int needed) {
    if (Text* label = experienceBarLabel.Get()) label->SetText(fmt::format("{}/{}", amount, needed));
}

void ExperienceBar::RefreshExperienceBar(int level, int currExp, int neededExp, bool forced) {
    // The old level has to be read before it is overwritten, since the comparison below decides
    // whether the bar runs over the top first.
    const int previousLevel = currentPlayerLevel;
    currentPlayerLevel = level;
    // A level that needs nothing shows a full bar rather than a division by zero.
    currentExpPercentage = neededExp > 0 ? static_cast<float>(currExp) / static_cast<float>(neededExp) : 1.0f;

    if (Text* label = levelLabel.Get()) label->SetText(fmt::format("LV {}", level));
    SetLabel(currentExpAmount, neededExp);

    // The forced path writes the final state directly and starts no routine.
    if (forced) {
        currentExpAmount = currExp;
        if (Image* bar = experienceBar.Get()) bar->SetFillAmount(currentExpPercentage);
        SetLabel(currExp, neededExp);
        return;
    }
    const bool levelChanged = level != previousLevel;
    // At an unchanged level only a rise above the fill now on screen is animated.
    if (levelChanged || currentExpPercentage > fill())
        StartRoutine(FillAnimation(levelChanged, currentExpAmount, currExp, neededExp));
}

Routine ExperienceBar::FillAnimation(bool levelChanged, int startAmount, int endAmount, int needed) {
    // Counts this animation for as long as its coroutine frame lives. The destructor lowers the
    // count on normal completion and also when the frame is destroyed halfway.
    struct Running {
        int& count;
        explicit Running(int& c) : count(c) { ++count; }
        ~Running() { --count; }
    } running(runningAnimations_);

    const float animTime = experienceGainAnimTime > 0.0f ? experienceGainAnimTime : 0.0f;
    float startFill = fill();
    float t = 0.0f;
    // One step towards (targetFill, targetAmount); true once it reached them.
    auto step = [&](float targetFill, int fromAmount, int targetAmount) {
        // Progress from 0 to 1. With animTime 0.5 and t 0.25 it is 0.5, so a fill from 0.2 to 0.8
        // shows 0.5 and an amount from 20 to 80 shows 50. A time of zero gives 1 at once, which
        // finishes in a single step.
        const float a = animTime > 0.0f ? std::clamp(t / animTime, 0.0f, 1.0f) : 1.0f;
        if (Image* bar = experienceBar.Get()) bar->SetFillAmount(startFill + (targetFill - startFill) * a);
        const float amount = static_cast<float>(fromAmount) + static_cast<float>(targetAmount - fromAmount) * a;
        // Rounding up keeps the label a whole number; a rising count of 20.1 already reads 21.
        SetLabel(static_cast<int>(std::ceil(amount)), needed);
        t += Time::deltaTime();
        return a >= 1.0f;
    };

    int mainStart = startAmount;
    if (levelChanged) {
        while (!step(1.0f, startAmount, previousLevelTreshold)) co_await NextFrame();
        // The step lambda captures startFill and t by reference, so changing them here and below
        // restarts it from an empty bar. Going from 90 of 100 to 20 in the next level counts 90 to
        // 100, then 0 to 20.
        startFill = 0.0f;
        if (ISoundManager* sound = soundManager.Get()) sound->PlayClip(SoundType::LvlUp, AudioSourceType::Effects);
        if (PlayerController* hero = playerController.Get()) hero->OnLevelUp();
        // Leaves the full bar on screen for a frame before it drops to empty.
        co_await NextFrame();
        // The new level counts from nothing, as its fill does.
        mainStart = 0;
    }

    t = 0.0f;
    while (!step(currentExpPercentage, mainStart, endAmount)) co_await NextFrame();

    // Writes the exact integer, whatever the float interpolation came to. The amount stored next
    // is where the following animation starts counting.
    SetLabel(endAmount, needed);
    currentExpAmount = endAmount;
    previousLevelTreshold = needed;
}

void ExperienceBar::OnPlayerLevelUp(int animationHash) {
    if (Animator* animator = levelLabelAnimator.Get()) animator->Play(animationHash);
}

void ExperienceBar::CreateMovingArrows(int level, int currExp, int neededExp, int expToAdd) {
    if (ProgressBarArrowSpawner* spawner = expArrowSpaner.Get()) spawner->CreateMovingArrows(level, currExp, neededExp, expToAdd);
}

}  // namespace sky
