#pragma once
// The single-task quest popup: the quest description beside one icon chosen
// by the kind of the quest's first task.
#include <memory>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"

namespace sky {

class IDropManager;
class Image;
class QuestInfo;
class Sprite;
class Text;

class QuestPopup : public MonoBehaviour {
public:
    // The engine's standard yellow, for kill and move-to-point quests.
    static constexpr float HighlightGreen = 235.0f / 255.0f;
    static constexpr float HighlightBlue = 4.0f / 255.0f;

    static void Describe(TypeBuilder<QuestPopup>& t);

    Ref<Text> descLabel;  // rich text
    Ref<Image> icon;
    std::shared_ptr<Sprite> hackSourcesIcon;
    std::shared_ptr<Sprite> buildIcon;
    std::shared_ptr<Sprite> moveBuildingIcon;
    std::shared_ptr<Sprite> clearTerrainIcon;
    std::shared_ptr<Sprite> gotoIcon;
    Ref<Image> textBackImage;

    // A quest without tasks shows its description with the default icon.
    void SetQuestInfo(const QuestInfo& quest);

    const std::shared_ptr<Sprite>& defaultSprite() const { return defaultIcon; }

protected:
    void Awake() override;
    void Start() override;

private:
    Ref<IDropManager> dropManager;
    std::shared_ptr<Sprite> defaultIcon;
};

}  // namespace sky
