/*
 * Pauses by setting the time scale to 0 and resumes at 1, whatever scale was in force before the
 * pause.
 */
#include "framework/PauseManager.h"

#include <limits>

#include "engine/core/Time.h"

namespace sky {

void PauseManager::PauseGame() { Time::SetTimeScale(0.0f); }

void PauseManager::ResumeGame() { Time::SetTimeScale(1.0f); }

bool PauseManager::IsPaused() const { return Time::timeScale() <= std::numeric_limits<float>::denorm_min(); }

}  // namespace sky
