/*
 * Runs a routine that adds 1 to deltaTime after each one-second wait, writes the rest of the time
 * to the HUD and shows the portal once that rest is negative. TryTeleportPlayer reads the same
 * counter, so the way out opens in whole-second steps. Here deltaTime is the total of seconds
 * counted, not the length of a frame.
 */
#include "world/ExtractionPortalController.h"

#include <cmath>
#include <vector>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "framework/SystemsManager.h"
#include "ui/ExtractionModeView.h"
#include "ui/IGameUIController.h"
#include "world/ExtractionController.h"

namespace sky {

void ExtractionPortalController::Describe(TypeBuilder<ExtractionPortalController>& t) {
    t.Base<PortalController>();
    t.Field("extractionController", &ExtractionPortalController::extractionController);
    t.Field("particleSystem", &ExtractionPortalController::particleSystem);
    t.Field("timeToEvacuation", &ExtractionPortalController::timeToEvacuation).AtLeast(0.0f);
    t.Inject("uiController", &ExtractionPortalController::uiController);
}

std::string ExtractionPortalController::ClockText(float secondsLeft) {
    // Rounds up, so 64.2 s reads "1:05"; a negative rest is held at "0:00".
    const int total = std::max(0, static_cast<int>(std::ceil(secondsLeft)));
    return fmt::format("{}:{:02}", total / 60, total % 60);
}

void ExtractionPortalController::StartStep() {
    StartRoutine(EvacuationCountdown());
    PortalController::StartStep();
}

void ExtractionPortalController::TryTeleportPlayer(PlayerController& pc) {
    // With a timeToEvacuation of 30.5 the hero is let through when the counter reaches 31.
    if (deltaTime >= timeToEvacuation) PortalController::TryTeleportPlayer(pc);
}

Routine ExtractionPortalController::EvacuationCountdown() {
    if (!uiController) SystemsManager::InjectSystemsTo(this);
    for (;;) {
        const float left = timeToEvacuation - deltaTime;
        // Zero still takes a turn: from 30 the loop writes 31 texts, waits 31 times and leaves at
        // -1.
        if (left < 0.0f) break;
        SetEvacuationText(ClockText(left));
        co_await WaitForSeconds(1.0f);
        deltaTime += 1.0f;
    }
    ShowPortal();
    SetEvacuationText(std::string());
}

void ExtractionPortalController::SetEvacuationText(const std::string& text) {
    IGameUIController* ui = uiController.Get();
    ExtractionModeView* view = ui ? ui->GetExtractionModeView().Get() : nullptr;
    if (view) {
        view->UpdateEvacuationTime(text);
    } else if (!warnedNoView_) {
        // The text is set each second, so the warning is given once.
        warnedNoView_ = true;
        Log::Warning("{}: no extraction view on the HUD; the evacuation runs without its clock", gameObject().name());
    }
}

void ExtractionPortalController::ShowPortal() {
    ParticleSystem* effect = particleSystem.Get();
    if (!effect) return;
    std::vector<Renderer*> renderers;
    effect->gameObject().GetComponents(renderers);
    // The renderers on the effect's own object are enabled first; otherwise the playing particles
    // would stay unseen.
    for (Renderer* r : renderers) r->SetEnabled(true);
    effect->Play();
}

}  // namespace sky
