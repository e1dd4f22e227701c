/*
 * Fills one stat row in a single call and then refits its width.
 */
#include "ui/SpellStatSlot.h"

#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFieldCodecs.h"

namespace sky {

void SpellStatSlot::Describe(TypeBuilder<SpellStatSlot>& t) {
    t.Base<MonoBehaviour>();
    t.Field("statIcon", &SpellStatSlot::statIcon);
    t.Field("statText", &SpellStatSlot::statText);
    t.Field("additionalText", &SpellStatSlot::additionalText);
    t.Field("effectText", &SpellStatSlot::effectText);
    t.Field("sizeFitters", &SpellStatSlot::sizeFitters);
}

// Each text is overwritten, so an empty string blanks its column and nothing from an earlier call
// remains. The fitters run last because they measure the new texts; run earlier, they would size
// the row for the old ones.
void SpellStatSlot::SetInfo(std::shared_ptr<Sprite> icon, const std::string& text, const std::string& additional,
                            const std::string& effect) {
    if (Image* image = statIcon.Get()) image->SetSprite(std::move(icon));
    if (Text* label = statText.Get()) label->SetText(text);
    if (Text* label = additionalText.Get()) label->SetText(additional);
    if (Text* label = effectText.Get()) label->SetText(effect);
    for (const Ref<ContentSizeFitter>& f : sizeFitters)
        if (ContentSizeFitter* fitter = f.Get()) fitter->SetLayoutHorizontal();
}

}  // namespace sky
