/*
 * Resets the popup to its plain look, then alters it to suit the first task of the quest; further
 * tasks have no effect. SetQuestInfo can run before Awake or Start, so it captures the default
 * icon and fetches the drop service itself when either is still absent.
 */
#include "ui/QuestPopup.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "flow/IDropManager.h"
#include "flow/QuestInfo.h"
#include "framework/SystemsManager.h"

namespace sky {

void QuestPopup::Describe(TypeBuilder<QuestPopup>& t) {
    t.Base<MonoBehaviour>();
    t.Field("descLabel", &QuestPopup::descLabel);
    t.Field("icon", &QuestPopup::icon);
    t.Field("hackSourcesIcon", &QuestPopup::hackSourcesIcon);
    t.Field("buildIcon", &QuestPopup::buildIcon);
    t.Field("moveBuildingIcon", &QuestPopup::moveBuildingIcon);
    t.Field("clearTerrainIcon", &QuestPopup::clearTerrainIcon);
    t.Field("gotoIcon", &QuestPopup::gotoIcon);
    t.Field("textBackImage", &QuestPopup::textBackImage);
    t.Inject("dropManager", &QuestPopup::dropManager);
}

void QuestPopup::Awake() {
    // Taken before SetQuestInfo replaces the sprite, since each later reset restores this one.
    if (const Image* image = icon.Get()) defaultIcon = image->sprite();
}

void QuestPopup::Start() { SystemsManager::InjectSystemsTo(this); }

void QuestPopup::SetQuestInfo(const QuestInfo& quest) {
    // Shown before the popup first woke: its icon is still the default.
    if (!defaultIcon)
        if (const Image* image = icon.Get()) defaultIcon = image->sprite();
    Text* label = descLabel.Get();
    Image* image = icon.Get();
    if (label) label->SetText(quest.questDescription);
    // The popup is reused from quest to quest, so the previous highlight, icon and colour are
    // undone here, ahead of the early return for a quest without tasks.
    if (Image* back = textBackImage.Get()) back->SetEnabled(false);
    if (image) image->SetSprite(defaultIcon);
    if (label) label->SetColor(Color(1, 1, 1, 1));
    if (quest.questTasks.empty()) return;

    const QuestTask& first = quest.questTasks.front();
    const auto setIcon = [image](const std::shared_ptr<Sprite>& sprite) {
        if (image) image->SetSprite(sprite);
    };
    switch (first.questTaskType) {
        case QuestTaskType::GetResource: {
            if (!dropManager) SystemsManager::InjectSystemsTo(this);
            const IDropManager* drops = dropManager.Get();
            std::shared_ptr<Sprite> loot = drops ? drops->GetWorldLootInfo(first.resourceType).icon : nullptr;
            // With no drop service or no loot icon, the default set above stays.
            if (loot) setIcon(loot);
            break;
        }
        // Unlike the loot case, this and the other fixed icons are assigned as they are, even when
        // the field is empty.
        case QuestTaskType::HackSources: setIcon(hackSourcesIcon); break;
        case QuestTaskType::MoveToArea: setIcon(gotoIcon); break;
        case QuestTaskType::Build: setIcon(buildIcon); break;
        case QuestTaskType::MoveBuilding: setIcon(moveBuildingIcon); break;
        case QuestTaskType::ClearTerrain: setIcon(clearTerrainIcon); break;
        case QuestTaskType::MoveToPoint:
        case QuestTaskType::KillEnemies:
            // Move-to-point and kill tasks keep the default icon and stand out by the backing
            // image and yellow text instead.
            if (Image* back = textBackImage.Get()) back->SetEnabled(true);
            if (label) label->SetColor(Color(1.0f, HighlightGreen, HighlightBlue, 1.0f));
            break;
        // Other kinds keep the default icon and white text.
        default: break;
    }
}

}  // namespace sky
