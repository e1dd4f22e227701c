// The bot's resistances and debuffs: applying, refreshing, removing,
// ticking, the visuals and body materials, and spreading by touch.
#include <algorithm>

#include "bots/AdditionalMagicResist.h"
#include "bots/FrozenBotState.h"
#include "bots/PatrollingBot.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"
#include "flow/IGameController.h"
#include "hero/DebuffInfo.h"
#include "hero/PlayerController.h"
#include "world/ContactTarget.h"

namespace sky {

// Keeps the timed effects on one bot in activeDebuffs, a table that the methods here fill, count
// down and empty. A debuff enters through ApplyDebuff once the resistance test lets it in;
// ProccessDebuffs then charges its damage and counts it down, and RemoveDebuff undoes the stun
// flag, the visual and the body material. SpreadDebuffsTo hands the same debuff to another target
// through that target's own ApplyDebuff. HasMagicResist is more than a query: asked about
// telekinesis it may show a text and start combatTextDelay.
bool PatrollingBot::HasMagicResist(MagicSchool school) {
    bool resists = std::find(magicResists.begin(), magicResists.end(), school) != magicResists.end();
    if (!resists && useAdditionalMagicResist)
        if (const AdditionalMagicResist* more = additionalMagicResist.Get()) {
            const auto& list = more->MagicResists();
            resists = std::find(list.begin(), list.end(), school) != list.end();
        }
    // Whoever asks about telekinesis makes an immune bot say so, once a second.
    if (school == MagicSchool::Telekinesis && resists && !isFriendly && combatTextDelay <= 0) {
        combatTextDelay = CombatTextIntervalMin;
        ShowStatus("IMMUNE TO " + MagicSchoolDisplayName(school));
    }
    return resists;
}

void PatrollingBot::ApplyDebuff(DebuffInfo* debuff) {
    if (!debuff || IsDead() || isFriendly || HasMagicResist(debuff->debuffSchool)) return;
    std::vector<Ref<DebuffInfo>> conflicting;
    // Conflicting debuffs go first, so that their visual and material are taken off before the new
    // ones are put on.
    if (HasConflictingDebuffs(debuff->debuffSchool, conflicting))
        for (const Ref<DebuffInfo>& other : conflicting)
            if (DebuffInfo* d = other.Get()) RemoveDebuff(d, true);
    // A debuff that could be refreshed stops here: its stun, visual and material date from when it
    // was added and are not set again.
    if (activeDebuffs.Refresh(*debuff)) return;
    activeDebuffs.Add(*debuff);
    // The flag is set even if SwitchState turns the switch down, as it does for a ragdoll. A
    // second stun finds isStunned set and doesn't ask for the frozen state again.
    if (debuff->isStunning && !isStunned) {
        isStunned = true;
        SwitchState<FrozenBotState>();
    }
    if (debuff->debuffSchool == MagicSchool::None) return;
    const DebuffVisual* visual = DebuffVisual::Find(debuffVisuals, debuff->debuffSchool);
    if (!visual) return;
    activeDebuffs.ShowVisual(*debuff, debuffVisuals, transform());
    if (visual->bodyMaterial) {
        for (const Ref<Renderer>& mesh : meshes)
            if (Renderer* r = mesh.Get()) r->SetSharedMaterial(visual->bodyMaterial);
        currentMaterial = visual->bodyMaterial;
    }
}

void PatrollingBot::RemoveDebuff(DebuffInfo* debuff, bool removeFromList) {
    if (!debuff) return;
    // A slow debuff stops counting once it leaves the list.
    if (debuff->isStunning) {
        // The debuff being removed may still be in the table at this point, so the search leaves
        // it out. If one of two stuns is removed, the other keeps isStunned true.
        bool otherStun = false;
        for (const DebuffTable::Entry& e : activeDebuffs.entries())
            if (const DebuffInfo* d = e.debuff.Get(); d && d != debuff && d->isStunning) otherStun = true;
        if (!otherStun) isStunned = false;
    }
    if (debuff->debuffSchool != MagicSchool::None)
        if (const DebuffVisual* visual = DebuffVisual::Find(debuffVisuals, debuff->debuffSchool)) {
            activeDebuffs.HideVisual(*debuff, debuffVisuals);
            if (visual->bodyMaterial) {
                for (const Ref<Renderer>& mesh : meshes)
                    if (Renderer* r = mesh.Get()) r->SetSharedMaterial(defaultMaterial);
                currentMaterial = defaultMaterial;
            }
        }
    if (removeFromList) activeDebuffs.Erase(debuff);
}

void PatrollingBot::ClearAllDebuffs() {
    // Passing false keeps the entries in place during the walk; the table is emptied in one go
    // afterwards.
    for (const Ref<DebuffInfo>& key : activeDebuffs.Keys())
        if (DebuffInfo* d = key.Get()) RemoveDebuff(d, false);
    activeDebuffs.Clear();
}

void PatrollingBot::ProccessDebuffs() {
    if (activeDebuffs.empty()) return;
    const float dt = Time::deltaTime();
    const IGameController* game = gameController.Get();
    std::vector<Ref<DebuffInfo>> expired;
    for (const Ref<DebuffInfo>& key : activeDebuffs.Keys()) {
        DebuffInfo* d = key.Get();
        if (!d) continue;
        const float remaining = activeDebuffs.CountDown(d, dt);
        if (d->damagePerSecond > 0) {
            const float bonus = game ? game->GetMagicDamageBonus(d->debuffSchool) : 0.0f;
            // Damage is per second, scaled by the frame time: 10 per second with a bonus of 0.5
            // and a frame of 0.02 s costs 1.5 * 10 * 0.02 = 0.3 health. The frame in which the
            // debuff runs out is still charged in full.
            GetDamage((1.0f + bonus) * d->damagePerSecond * dt, d->debuffSchool, true);
            if (currentHealth <= 0) return;  // its death cleared every debuff
        }
        // GetDamage may have changed the table, so the debuff must still be in it before its
        // effects are undone. The erasing waits until the walk is over.
        if (remaining <= 0 && activeDebuffs.Contains(d)) {
            RemoveDebuff(d, false);
            expired.push_back(key);
        }
    }
    for (const Ref<DebuffInfo>& key : expired) activeDebuffs.Erase(key.Get());
}

void PatrollingBot::OnTriggerEnter(Collider& other) { SpreadDebuffsTo(other); }

void PatrollingBot::SpreadDebuffsTo(Collider& other) {
    if (activeDebuffs.empty()) return;
    IHittable* target = ContactTarget<IHittable>(&other);
    // Never to the hero, nor back to itself through its own triggers.
    if (!target || target == static_cast<IHittable*>(this) || dynamic_cast<PlayerController*>(target)) return;
    for (MagicSchool school : spreadableDebuffs) {
        Ref<DebuffInfo> debuff;
        if (!HasDebuff(school, debuff)) continue;
        target->ApplyDebuff(debuff.Get());
        // The electric hit comes on top of the debuff and doesn't depend on whether the target
        // accepted it.
        if (school == MagicSchool::Electricity) target->GetDamage(SpreadElectricityDamage, MagicSchool::Electricity, false);
    }
}

}  // namespace sky
