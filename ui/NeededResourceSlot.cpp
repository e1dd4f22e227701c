/*
 * Fills one icon-and-number line. The number is worked out when SetData is called and lives only
 * in the label.
 */
#include "ui/NeededResourceSlot.h"

#include <fmt/format.h>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace sky {

void NeededResourceSlot::Describe(TypeBuilder<NeededResourceSlot>& t) {
    t.Base<MonoBehaviour>();
    t.Field("amountLabel", &NeededResourceSlot::amountLabel).NotEmpty();
    t.Field("icon", &NeededResourceSlot::icon).NotEmpty();
}

// The difference is not clamped: 10 needed and 4 held reads 6, 4 needed and 10 held reads -6.
void NeededResourceSlot::SetData(std::shared_ptr<Sprite> sprite, int neededAmount, int currentAmount) {
    if (Image* image = icon.Get()) image->SetSprite(std::move(sprite));
    if (Text* label = amountLabel.Get()) label->SetText(fmt::format("{}", neededAmount - currentAmount));
}

}  // namespace sky
