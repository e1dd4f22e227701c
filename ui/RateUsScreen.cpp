/*
 * Keeps a star count and lights that many star objects; enabling the screen resets it to MaxStars.
 */
#include "ui/RateUsScreen.h"

#include "engine/core/GameObject.h"

namespace sky {

void RateUsScreen::Describe(TypeBuilder<RateUsScreen>& t) {
    t.Base<MonoBehaviour>();
    t.Field("filledStars", &RateUsScreen::filledStars);
    t.Method("OnStarClicked", &RateUsScreen::OnStarClicked);
    t.Method("OnRateButtonClicked", &RateUsScreen::OnRateButtonClicked);
}

void RateUsScreen::OnStarClicked(int n) {
    starsCount = n;
    // With n = 3 indexes 0, 1 and 2 are lit; 0 lights none, and a count above the list size lights
    // all.
    for (std::size_t i = 0; i < filledStars.size(); ++i)
        if (GameObject* star = filledStars[i].Get()) star->SetActive(static_cast<int>(i) < n);
}

// The chosen number goes nowhere else.
void RateUsScreen::OnRateButtonClicked() { gameObject().SetActive(false); }

}  // namespace sky
