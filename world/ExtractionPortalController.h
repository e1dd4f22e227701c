#pragma once
// The extraction level's way out: a portal that refuses the hero until
// timeToEvacuation seconds of game time have passed and shows itself one
// second later. The HUD's evacuation text counts down as a clock ("0:30",
// "0:29", ... "0:00") and is emptied when the portal shows.
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeBuilder.h"
#include "world/PortalController.h"

namespace sky {

class ExtractionController;
class IGameUIController;
class ParticleSystem;

class ExtractionPortalController : public PortalController {
public:
    static void Describe(TypeBuilder<ExtractionPortalController>& t);

    Ref<ExtractionController> extractionController;  // authored, not read
    Ref<ParticleSystem> particleSystem;
    float timeToEvacuation = 30.0f;

    void TryTeleportPlayer(PlayerController& pc) override;
    float SecondsCounted() const { return deltaTime; }

    // The evacuation text for a number of seconds left: "m:ss".
    static std::string ClockText(float secondsLeft);

protected:
    void StartStep() override;
    Routine EvacuationCountdown();
    void SetEvacuationText(const std::string& text);
    void ShowPortal();

    Ref<IGameUIController> uiController;
    float deltaTime = 0.0f;

private:
    bool warnedNoView_ = false;
};

}  // namespace sky
