#pragma once
// One entry of the spell inventory's list: the spell's icon, whether the
// hero owns it, whether it is on the skills panel, its level, and whether
// it is selected. An entry of a spell the hero does not own ignores clicks.
#include <memory>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"
#include "hero/MagicSchool.h"

namespace sky {

class GameObject;
class Image;
class SpellsInventoryScreen;
class Sprite;
class Text;

class SpellInventorySlot : public MonoBehaviour {
public:
    static void Describe(TypeBuilder<SpellInventorySlot>& t);

    Ref<Image> spellIcon;
    Ref<GameObject> lockedIndicator;
    Ref<GameObject> unlockedBackground;
    Ref<GameObject> equippedIndicator;
    Ref<GameObject> selectedIndicator;  // optional
    Ref<Text> levelTag;

    void SetInfo(MagicSchool school, std::shared_ptr<Sprite> icon, bool available, bool equipped,
                 SpellsInventoryScreen* screen, int spellLevel);
    void Select();
    void Deselect();
    void SetEquipped(bool isEquipped);
    // The entry's button.
    void OnSelected();

    MagicSchool SpellType() const { return spellType; }
    bool IsAvailable() const { return isAvailable; }

private:
    MagicSchool spellType = MagicSchool::None;
    Ref<SpellsInventoryScreen> spellsInventoryScreen;
    bool isAvailable = false;
};

}  // namespace sky
