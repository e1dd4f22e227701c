#pragma once
// The bar of remaining telekinesis resistance over a bot or a telekinetic
// object: a filled image, refilled only when the fraction changes.
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"

namespace sky {

class Image;

class TelekinesisResistCanvas : public MonoBehaviour {
public:
    static void Describe(TypeBuilder<TelekinesisResistCanvas>& t);

    Ref<Image> telekinesisResistBar;          // filled image (authored)
    float currentTelekinesisResistValue = 0;  // last fraction shown

    // Switches the bar's object on or off.
    virtual void SetActive(bool active);
    // Fill = current / maximum, set only when it differs from the last one.
    virtual void SetTelekinesisResistValues(float current, float maximum);
};

}  // namespace sky
