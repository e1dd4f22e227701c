#pragma once
// A bot for tests: records the hits, debuffs, pushes, deaths and knock-downs
// it receives; damage lowers its health and death empties it.
#include <string>

#include "bots/PatrollingBot.h"
#include "engine/core/TypeBuilder.h"
#include "hero/DebuffInfo.h"
#include "tests/support/CallLog.h"

namespace sky::test {

class TestPatrollingBot : public PatrollingBot {
public:
    static void Describe(TypeBuilder<TestPatrollingBot>& t) { t.Base<PatrollingBot>(); }

    CallLog log;

    void GetDamage(float amount, MagicSchool school, bool isPeriodical) override {
        log.Add("GetDamage", amount, school, isPeriodical);
        currentHealth -= amount;
    }
    void ApplyDebuff(DebuffInfo* debuff) override { log.Add("ApplyDebuff", debuff ? debuff->name() : std::string("null")); }
    void Die() override {
        log.Add("Die");
        currentHealth = 0.0f;
    }
    void Push(float force, const Vector3& position, float radius, float damage, float upwards,
              DebuffInfo* debuff) override {
        log.Add("Push", force, position.x, position.y, position.z, radius, damage, upwards,
                debuff ? debuff->name() : std::string("null"));
    }
    void SwitchToFallState() override { log.Add("SwitchToFallState"); }
};

}  // namespace sky::test
