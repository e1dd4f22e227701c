#pragma once
// A bot for tests: a PatrollingBot with the hit and telekinesis contracts,
// recording every call. Damage lowers its health (dead at 0 or below);
// draggable, weight and resists are set by the test.
#include <string>

#include "bots/PatrollingBot.h"
#include "engine/core/TypeBuilder.h"
#include "hero/ITelekinetic.h"
#include "tests/support/TestHittable.h"

namespace sky::test {

class TestBot : public RecordingHittable<PatrollingBot>, public virtual ITelekinetic {
public:
    static void Describe(TypeBuilder<TestBot>& t) { t.Base<PatrollingBot>(); }

    bool draggable = false;
    int weight = 5;

    TestBot() { currentHealth = 100.0f; }

    bool IsDead() const override { return currentHealth <= 0.0f; }
    void Die() override {
        log.Add("Die");
        currentHealth = 0.0f;
    }
    void GetDamage(float amount, MagicSchool school, bool isPeriodical) override {
        RecordingHittable<PatrollingBot>::GetDamage(amount, school, isPeriodical);
        currentHealth -= amount;
    }
    bool HasMagicResist(MagicSchool school) override { return resists.contains(school); }
    bool IsFrozen() const override { return false; }
    void ReactionOnAttackNearby(const Vector3& point) override { log.Add("ReactionOnAttackNearby", Text(point)); }

    void ForcedMoveTo(const Vector3& position) override { log.Add("ForcedMoveTo", Text(position)); }
    void StopForcedMovement() override { log.Add("StopForcedMovement"); }
    void Pull(float force, const Vector3& position, bool isLevitating) override {
        log.Add("Pull", force, Text(position), isLevitating);
    }
    void EndPulling() override { log.Add("EndPulling"); }
    void Push(float force, const Vector3& position, float radius, float damage, float upwards,
              DebuffInfo* debuff) override {
        log.Add("Push", force, Text(position), radius, damage, upwards, debuff);
    }
    void PushFromPlayer(float force, float damage) override { log.Add("PushFromPlayer", force, damage); }
    void StartDragging(Rigidbody*) override { log.Add("StartDragging"); }
    void EndDragging() override { log.Add("EndDragging"); }
    void DisableDragging() override { log.Add("DisableDragging"); }
    bool IsDraggable() const override { return draggable; }
    int GetTelekineticWeight() const override { return weight; }
    void UpdateTelekinesisResistance() override { log.Add("UpdateTelekinesisResistance"); }
    void ReduceTelekinesisResistance(float f) override { log.Add("ReduceTelekinesisResistance", f); }

    // "(x, y, z)" with each part rounded to two places.
    static std::string Text(const Vector3& v) {
        return fmt::format("({:.2f}, {:.2f}, {:.2f})", v.x, v.y, v.z);
    }
};

}  // namespace sky::test
