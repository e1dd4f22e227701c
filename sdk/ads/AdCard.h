#pragma once
// The full-screen card a shown ad is in window builds: a backdrop, a title,
// a countdown and a close button, on its own overlay canvas above
// everything else. The countdown runs on real time (the game may be
// paused); when it ends the ad has paid its reward. Closing reports to the
// ad-mediation stand-in, which then removes the card.
#include <string>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

namespace sky {

class AdMediation;
class Button;
class Text;

class AdCard : public MonoBehaviour {
public:
    static constexpr int kSortingOrder = 30000;

    // Builds the card as a kept-alive object of the current world.
    static AdCard& Create(AdMediation& owner, bool rewarded, float seconds);

    float remainingSeconds() const { return remaining_; }
    bool countdownFinished() const { return finished_; }
    const std::string& countdownText() const;
    Button* closeButton() const { return closeButton_.Get(); }

    // What the close button does.
    void Close();

protected:
    void Update() override;

private:
    friend class AdMediation;
    void Detach() { owner_ = nullptr; }
    void RefreshLabel();

    AdMediation* owner_ = nullptr;
    bool rewarded_ = true;
    float remaining_ = 0.0f;
    bool finished_ = false;
    bool closed_ = false;
    Ref<Text> countdown_;
    Ref<Button> closeButton_;
};

}  // namespace sky
