/*
 * Fills and empties one pooled bubble; its pool name is stored as the game object's own name.
 */
#include "ui/ReplicaUI.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace sky {

void ReplicaUI::Describe(TypeBuilder<ReplicaUI>& t) {
    t.Base<MonoBehaviour>();
    t.Field("dialogTExt", &ReplicaUI::dialogTExt).NotEmpty();
    t.Field("speakerImage", &ReplicaUI::speakerImage);
}

void ReplicaUI::SetReplica(const std::string& dialog, std::shared_ptr<Sprite> speaker) {
    if (Text* text = dialogTExt.Get()) text->SetText(dialog);
    if (Image* image = speakerImage.Get()) image->SetSprite(std::move(speaker));
}

// Goes through SetReplica, so each control that method fills is also emptied here.
void ReplicaUI::Clean() { SetReplica("", nullptr); }

std::string ReplicaUI::GetName() const { return gameObject().name(); }

void ReplicaUI::SetName(const std::string& name) { gameObject().SetName(name); }

}  // namespace sky
