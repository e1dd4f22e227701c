/*
 * Shows a given sprite on one authored image; the image is declared NotEmpty, yet SetIcon still
 * tolerates its absence.
 */
#include "bots/ResistIcon.h"

#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"

namespace sky {

void ResistIcon::Describe(TypeBuilder<ResistIcon>& t) {
    t.Base<MonoBehaviour>();
    t.Field("icon", &ResistIcon::icon).NotEmpty();
}

void ResistIcon::SetIcon(std::shared_ptr<Sprite> sprite) {
    if (Image* image = icon.Get()) image->SetSprite(std::move(sprite));
}

}  // namespace sky
