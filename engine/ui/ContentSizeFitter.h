#pragma once
// ContentSizeFitter: sizes its own rectangle to the min or preferred size
// of its layout elements (a text, a layout group) along each axis.
#include "engine/core/EnumTable.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/UIBehaviour.h"

namespace sky {

enum class FitMode { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };

template <>
struct EnumTraits<FitMode> {
    static constexpr EnumMember<FitMode> members[] = {{FitMode::Unconstrained, "Unconstrained"},
                                                      {FitMode::MinSize, "MinSize"},
                                                      {FitMode::PreferredSize, "PreferredSize"}};
};

class ContentSizeFitter : public UIBehaviour, public ILayoutSelfController {
public:
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void SetLayoutHorizontal() override { Fit(0); }
    void SetLayoutVertical() override { Fit(1); }
    void SetDirty();
    int Signature() const { return static_cast<int>(horizontalFit) * 3 + static_cast<int>(verticalFit); }

    static void Describe(TypeBuilder<ContentSizeFitter>& t);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnRectTransformDimensionsChange() override { SetDirty(); }

private:
    void Fit(int axis);
};

}  // namespace sky
