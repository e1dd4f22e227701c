/*
 * Shows an effect object for a limited time: Show activates it and sets the timer, Update counts
 * down and deactivates it.
 */
#include "ui/DamageEffectCanvas.h"

#include "engine/anim/PlayableDirector.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace sky {

void DamageEffectCanvas::Describe(TypeBuilder<DamageEffectCanvas>& t) {
    t.Base<MonoBehaviour>();
    t.Field("director", &DamageEffectCanvas::director);
    t.Field("effectShowTime", &DamageEffectCanvas::effectShowTime);
}

void DamageEffectCanvas::Show() {
    // On an active object the SetActive below changes nothing, so the director is restarted by
    // hand.
    if (gameObject().activeSelf()) {
        if (PlayableDirector* d = director.Get()) {
            d->Stop();
            d->Play();
        }
    }
    gameObject().SetActive(true);
    // A repeated Show starts the full time again instead of adding to it.
    currEffectShowTime = effectShowTime;
}

void DamageEffectCanvas::Update() {
    if (currEffectShowTime <= 0.0f) return;
    currEffectShowTime -= Time::deltaTime();
    if (currEffectShowTime <= 0.0f) gameObject().SetActive(false);
}

}  // namespace sky
