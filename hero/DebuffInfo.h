#pragma once
// One kind of debuff: its school, damage per second, length, slow factor,
// stun flag and HUD icon. Authored as a data asset; shared and read-only at
// run time. An active debuff is identified by its asset (two assets of one
// school are two debuffs).
#include <memory>

#include "engine/core/DataAsset.h"
#include "engine/core/TypeBuilder.h"
#include "hero/MagicSchool.h"

namespace sky {

class Sprite;

class DebuffInfo : public DataAsset {
public:
    static void Describe(TypeBuilder<DebuffInfo>& t);

    std::shared_ptr<Sprite> icon;
    float damagePerSecond = 0.0f;
    float duration = 0.0f;  // s
    float slowFactor = 0.0f;
    bool isStunning = false;
    MagicSchool debuffSchool = MagicSchool::None;

    const std::shared_ptr<Sprite>& Icon() const { return icon; }
    float DPS() const { return damagePerSecond; }
    float Duration() const { return duration; }
    float SlowFactor() const { return slowFactor; }
    bool IsStunning() const { return isStunning; }
    MagicSchool DebuffSchool() const { return debuffSchool; }
};

}  // namespace sky
