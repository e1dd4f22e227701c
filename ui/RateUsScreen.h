#pragma once
// The rate-us screen: five stars, all lit when it opens; a tap on a star
// lights it and the ones before it; the rate button closes the screen.
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"

namespace sky {

class GameObject;

class RateUsScreen : public MonoBehaviour {
public:
    static constexpr int MaxStars = 5;

    static void Describe(TypeBuilder<RateUsScreen>& t);

    std::vector<Ref<GameObject>> filledStars;

    // Stars 0 .. n-1 lit, the others dark.
    void OnStarClicked(int n);
    void OnRateButtonClicked();

    int stars() const { return starsCount; }

protected:
    void OnEnable() override { OnStarClicked(MaxStars); }

private:
    int starsCount = MaxStars;
};

}  // namespace sky
