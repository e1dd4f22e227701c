#pragma once
// One button of the skills panel: the spell's icon, dimmed while the hero
// lacks the mana for its equipped spell; a radial cooldown overlay filled by
// the remaining fraction of the cooldown; the magic level label; a hint
// marker. The button's input button raises its ability channel; the hub
// does the casting.
#include <memory>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"
#include "hero/MagicSchool.h"

namespace sky {

class GameObject;
class Image;
class PlayerController;
class Sprite;
class Text;

class SkillButton : public MonoBehaviour {
public:
    static void Describe(TypeBuilder<SkillButton>& t);

    Ref<Image> skillIcon;
    Ref<Image> cdBar;
    Ref<Text> lvlLabel;
    Ref<GameObject> hint;

    sky::MagicSchool MagicSchool() const { return magicSchool; }
    float CooldownTime() const { return cdTime; }
    bool IsHintActive() const { return isHintActive; }

    // The school shown, its icon and level, the hero it follows; the
    // cooldown length comes from the hero's record of the school.
    void SetInfo(sky::MagicSchool school, std::shared_ptr<Sprite> icon, int level, PlayerController* hero);
    void SetLevel(int level);
    void SetIcon(std::shared_ptr<Sprite> icon);
    void ShowHint(bool value);

protected:
    // The hint marker is hidden whenever the button becomes active.
    void OnEnable() override;
    // Mana tint and cooldown fill from a hero that owns the school; without
    // one the look stays and an active hero is looked for.
    void Update() override;

private:
    sky::MagicSchool magicSchool = sky::MagicSchool::None;
    float cdTime = 0.0f;
    bool isHintActive = false;
    Ref<PlayerController> playerController;
};

}  // namespace sky
