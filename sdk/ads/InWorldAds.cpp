/*
 * Keeps a queue of scripted impressions and hands the due ones to the subscribed handlers from the
 * world's AfterUpdate phase. An entry added before Init has no due time yet; Init supplies it, and
 * DeliverDue does nothing until then. Surfaces and the camera are held through Ref, and
 * surfaceCount skips surfaces that are no longer alive.
 */
#include "sdk/ads/InWorldAds.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

namespace sky {

InWorldAds::InWorldAds(World& world) : world_(world) {
    phaseId_ = world_.AddPhaseCallback(WorldPhase::AfterUpdate, [this] { DeliverDue(); });
}

InWorldAds::~InWorldAds() { world_.RemovePhaseCallback(phaseId_); }

void InWorldAds::SetMainCamera(Camera* camera) { camera_ = Ref<Camera>(camera); }

Camera* InWorldAds::mainCamera() const { return camera_.Get(); }

void InWorldAds::Init() {
    ++initCount_;
    if (initialized_) return;
    initialized_ = true;
    const double now = world_.time().realtime;
    // Delays count from Init: an entry with delay 2, scripted early, is due at 12 if Init runs at
    // 10.
    for (Scripted& s : scripted_)
        if (s.due < 0) s.due = now + s.delay;
}

void InWorldAds::RegisterSurface(GameObject& surface) {
    Ref<GameObject> r(&surface);
    if (std::find(surfaces_.begin(), surfaces_.end(), r) == surfaces_.end()) surfaces_.push_back(r);
}

void InWorldAds::UnregisterSurface(GameObject& surface) {
    const Ref<GameObject> r(&surface);
    std::erase(surfaces_, r);
}

int InWorldAds::surfaceCount() const {
    return static_cast<int>(std::count_if(surfaces_.begin(), surfaces_.end(), [](const Ref<GameObject>& r) { return r.IsAlive(); }));
}

void InWorldAds::ScriptImpression(float delay, std::optional<InWorldImpression> data) {
    const float d = std::max(0.0f, delay);
    scripted_.push_back({d, initialized_ ? world_.time().realtime + d : -1.0, nextSequence_++, std::move(data)});
}

void InWorldAds::DeliverDue() {
    if (!initialized_) return;
    const double now = world_.time().realtime + kTimeTolerance;
    // Due entries leave the queue before handlers run, so a handler may script another impression
    // without disturbing this loop.
    std::vector<Scripted> due;
    for (auto it = scripted_.begin(); it != scripted_.end();) {
        if (it->due >= 0 && it->due <= now) {
            due.push_back(std::move(*it));
            it = scripted_.erase(it);
        } else {
            ++it;
        }
    }
    // The queue is in call order, so delays 3 then 1 must be swapped here.
    std::sort(due.begin(), due.end(), [](const Scripted& a, const Scripted& b) {
        return a.due != b.due ? a.due < b.due : a.sequence < b.sequence;
    });
    for (const Scripted& s : due) handlers_.Invoke(s.data ? &*s.data : nullptr);
}

}  // namespace sky
