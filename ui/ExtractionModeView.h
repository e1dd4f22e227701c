#pragma once
// The extraction-mode view: coins gathered and the time left to evacuate,
// as texts the extraction mode formats.
#include <string>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"

namespace sky {

class Text;

class ExtractionModeView : public MonoBehaviour {
public:
    static void Describe(TypeBuilder<ExtractionModeView>& t);

    Ref<Text> coinsText;
    Ref<Text> timeEvacuationText;

    void Activate();
    void Deactivate();
    void UpdateCountCoins(const std::string& text);
    void UpdateEvacuationTime(const std::string& text);
};

}  // namespace sky
