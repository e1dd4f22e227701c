/*
 * Counts a delay down in Update and then turns on an image, unless the stored flag says that the
 * control was already tapped. Start loads that flag into wasShown, and OnClick sets both.
 */
#include "ui/FingerFirstAppearance.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Image.h"

namespace sky {

void FingerFirstAppearance::Describe(TypeBuilder<FingerFirstAppearance>& t) {
    t.Base<MonoBehaviour>();
    t.Field("fingerImage", &FingerFirstAppearance::fingerImage);
    t.Field("firstTimeShowDelay", &FingerFirstAppearance::firstTimeShowDelay).NonNegative();
    t.Method("OnClick", &FingerFirstAppearance::OnClick);
}

void FingerFirstAppearance::Start() {
    if (Image* finger = fingerImage.Get()) finger->SetEnabled(false);
    wasShown = PlayerPrefs::GetInt(ShowRewardFingerPointerFirstTimeKey, 0) != 0;
}

void FingerFirstAppearance::Update() {
    // The delay field is itself the countdown: once it has run out this test ends Update early, so
    // the image is switched on a single time.
    if (wasShown || firstTimeShowDelay <= 0.0f) return;
    firstTimeShowDelay -= Time::deltaTime();
    if (firstTimeShowDelay > 0.0f) return;
    if (Image* finger = fingerImage.Get()) {
        finger->SetEnabled(true);
        finger->gameObject().SetActive(true);
    }
}

void FingerFirstAppearance::OnClick() {
    // A tap before the delay is over also counts, so the hint then does not appear at all.
    if (wasShown) return;
    if (Image* finger = fingerImage.Get()) finger->SetEnabled(false);
    wasShown = true;
    PlayerPrefs::SetInt(ShowRewardFingerPointerFirstTimeKey, 1);
}

}  // namespace sky
