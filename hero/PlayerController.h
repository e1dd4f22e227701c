#pragma once
// The hero: one component on the level's hero object. Other subsystems call
// it directly, on the hero they get from IGameController::GetPlayerController.
//
// First cut: the members the game flow calls, with the start-up hand-over to
// the game controller and the respawn on the start pose. Locomotion, spells,
// vitals and the combat contract complete this class in place; the bodies
// that are inert here are virtual so tests can stand in for them.
#include <string>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "flow/TemporaryBonusType.h"
#include "hero/MagicSchool.h"

namespace sky {

class IGameController;
class Transform;
class WeaponInfo;

class PlayerController : public MonoBehaviour {
public:
    static void Describe(TypeBuilder<PlayerController>& t);

    // --- State other subsystems read and write -------------------------------
    bool inStealth = false;        // hidden from enemies
    Ref<Transform> playerCanvas;   // parent of floating texts near the hero (authored)
    Ref<Transform> muzzleTransform;  // the casting hand (authored)
    bool isFreezeHpMp = false;     // health and mana frozen (cheat panel)
    float cheatSpeed = 1.0f;       // speed factor set by the cheat panel

    // --- Transform and inputs ------------------------------------------------
    virtual Transform& GetTransform() const { return transform(); }
    Transform* GetCanvasTransform() const { return playerCanvas.Get(); }
    // Inputs on, or off with the ground speed stopped.
    virtual void Activate();
    virtual void Deactivate();
    bool AreInputsActive() const { return inputsActive; }

    // --- Spells --------------------------------------------------------------
    virtual bool HasSpell(MagicSchool school) const;
    // Grants a spell the hero does not own yet; nothing when owned.
    virtual void GiveNewArm(MagicSchool school);
    // Forgets every owned spell and grants the default ones again.
    virtual void ResetArmsState();
    // The record of the hero's rig of that school; empty without such a rig.
    virtual Ref<WeaponInfo> GetWeaponInfo(MagicSchool school) const;
    // Level-up effect and the weapon's power scale re-applied.
    virtual void OnLevelUp();
    // Ends the current cast.
    virtual void StopMagicCasting();

    // --- Moves the on-screen buttons ask for --------------------------------
    virtual void Jump();
    virtual void Kick();
    virtual void SetAimState();
    virtual void OnShootBegin();

    // --- Vitals --------------------------------------------------------------
    virtual bool IsDead() const;
    virtual void Die();
    // true: the game controller restarts the level; false: back on the start
    // pose, inputs on.
    virtual void Respawn(bool withLevelReload);
    virtual void ApplyTemporaryBonus(TemporaryBonusType bonusType);
    virtual void CancelTemporaryBonus(TemporaryBonusType bonusType);

protected:
    // Services filled, start pose kept, inputs off, then the hero hands
    // itself to the game controller.
    void Start() override;

    Ref<IGameController> gameController;

    bool inputsActive = false;
    Vector3 spawnPosition;
    Quaternion spawnRotation;
};

}  // namespace sky
