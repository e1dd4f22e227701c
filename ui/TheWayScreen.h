#pragma once
// The star-reward track screen.
//
// Shell: the hub's calls only (Init at the end of every level load). The
// track, its slots and rewards complete this class in place.
#include "engine/core/MonoBehaviour.h"
#include "engine/core/TypeBuilder.h"

namespace sky {

class TheWayScreen : public MonoBehaviour {
public:
    static void Describe(TypeBuilder<TheWayScreen>& t) { t.Base<MonoBehaviour>(); }

    // At every level load: the next opening is a first opening.
    void Init() { firstTimeOpen = true; }
    bool isFirstTimeOpen() const { return firstTimeOpen; }

private:
    bool firstTimeOpen = true;
};

}  // namespace sky
