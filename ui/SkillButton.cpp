/*
 * Drives one skill button from the hero it follows. SetInfo fixes the school, the icon and the
 * cooldown length, and Update then reads mana and remaining cooldown from the hero each time. The
 * length is cached, so a changed one shows only after SetInfo is called again.
 */
#include "ui/SkillButton.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/core/WorldFind.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "hero/PlayerController.h"
#include "hero/WeaponInfo.h"

namespace sky {

void SkillButton::Describe(TypeBuilder<SkillButton>& t) {
    t.Base<MonoBehaviour>();
    t.Field("skillIcon", &SkillButton::skillIcon);
    t.Field("cdBar", &SkillButton::cdBar);
    t.Field("lvlLabel", &SkillButton::lvlLabel);
    t.Field("hint", &SkillButton::hint);
}

void SkillButton::SetInfo(sky::MagicSchool school, std::shared_ptr<Sprite> icon, int level, PlayerController* hero) {
    magicSchool = school;
    SetIcon(std::move(icon));
    SetLevel(level);
    playerController = Ref<PlayerController>(hero);
    const Ref<WeaponInfo> info = hero ? hero->GetWeaponInfo(school) : Ref<WeaponInfo>();
    cdTime = info ? info->CoolingTime() : 0.0f;
    if (Image* bar = cdBar.Get()) bar->SetFillAmount(0.0f);
}

void SkillButton::SetLevel(int level) {
    if (Text* label = lvlLabel.Get()) label->SetText(fmt::format("Lv. {}", level));
}

void SkillButton::SetIcon(std::shared_ptr<Sprite> icon) {
    if (Image* image = skillIcon.Get()) image->SetSprite(std::move(icon));
}

// Compares with the remembered flag, not with the marker itself, so the marker should be switched
// through here to keep the two in step.
void SkillButton::ShowHint(bool value) {
    if (value == isHintActive) return;
    isHintActive = value;
    if (GameObject* marker = hint.Get()) marker->SetActive(value);
}

void SkillButton::OnEnable() {
    // The flag is first read from the real marker: with a stale false, ShowHint would return early
    // and leave a visible marker showing.
    const GameObject* marker = hint.Get();
    isHintActive = marker && marker->activeSelf();
    ShowHint(false);
}

void SkillButton::Update() {
    if (magicSchool == sky::MagicSchool::None) return;
    const PlayerController* hero = playerController.Get();
    if (!hero || !hero->HasSpell(magicSchool)) {
        // Keeps its look until a hero that owns the school turns up.
        if (PlayerController* found = world().FindObjectOfType<PlayerController>(false))
            playerController = Ref<PlayerController>(found);
        // A hero found just now is used from the next update on.
        return;
    }
    const float a = hero->IsEnoughManaForSpell() ? 1.0f : 0.5f;
    if (Image* image = skillIcon.Get()) image->SetColor(Color(a, a, a, 1.0f));
    // A cooldown length of 0 or less (or a value that is not a number) shows no cooldown.
    const float fill = cdTime > 0.0f ? hero->GetSkillCooldown(magicSchool) / cdTime : 0.0f;
    // With a length of 8 s and 2 s remaining, the overlay is filled to 0.25.
    if (Image* bar = cdBar.Get()) bar->SetFillAmount(std::isfinite(fill) ? fill : 0.0f);
}

}  // namespace sky
