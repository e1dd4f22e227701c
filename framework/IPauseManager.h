#pragma once
// The pause service. Pause state is only the game time scale: there is no
// count of callers, the last call wins.
#include "framework/IBean.h"

namespace sky {

class IPauseManager : public virtual IBean {
public:
    // Game time scale 0.
    virtual void PauseGame() = 0;
    // Game time scale 1.
    virtual void ResumeGame() = 0;
    // The time scale is at most the smallest positive float.
    virtual bool IsPaused() const = 0;
};

}  // namespace sky
