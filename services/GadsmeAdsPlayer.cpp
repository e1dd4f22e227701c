/*
 * Ties a placement's registration with the ad service to its object's life, using an injected
 * reference that may be empty.
 */
#include "services/GadsmeAdsPlayer.h"

#include "engine/core/GameObject.h"
#include "framework/SystemsManager.h"
#include "services/IAdsManager.h"

namespace sky {

void GadsmeAdsPlayer::Describe(TypeBuilder<GadsmeAdsPlayer>& t) {
    t.Base<MonoBehaviour>();
    t.Inject("adsManager", &GadsmeAdsPlayer::adsManager);
    t.Method("Hide", &GadsmeAdsPlayer::Hide);
}

void GadsmeAdsPlayer::Start() {
    SystemsManager::InjectSystemsTo(this);
    if (IAdsManager* ads = adsManager.Get()) ads->RegisterGadsmePlayer(this);
    gameObject().SetActive(false);
}

void GadsmeAdsPlayer::OnDisable() {
    if (hiddenFromAdsManager_) return;
    if (IAdsManager* ads = adsManager.Get()) ads->UnregisterGadsmePlayer(this);
}

void GadsmeAdsPlayer::OnDestroy() {
    // Ignores the hidden flag, so a hidden placement is unregistered here.
    if (IAdsManager* ads = adsManager.Get()) ads->UnregisterGadsmePlayer(this);
}

void GadsmeAdsPlayer::Hide() {
    // Set before the object is switched off, so an OnDisable caused by that returns early and the
    // registration stays.
    hiddenFromAdsManager_ = true;
    gameObject().SetActive(false);
}

}  // namespace sky
