#pragma once
// The pause service bean: stops and restarts game time through the time
// scale of the current world.
#include "engine/core/MonoBehaviour.h"
#include "engine/core/TypeBuilder.h"
#include "framework/IPauseManager.h"

namespace sky {

class PauseManager : public MonoBehaviour, public IPauseManager {
public:
    static void Describe(TypeBuilder<PauseManager>& t) { t.Base<MonoBehaviour>(); }

    void PauseGame() override;
    void ResumeGame() override;
    bool IsPaused() const override;
};

}  // namespace sky
