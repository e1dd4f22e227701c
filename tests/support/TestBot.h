#pragma once
// Telekinetic hittables for tests, recording every call:
// `TestTelekineticBody` a plain body, `TestBot` a PatrollingBot (its own
// life cycle runs) whose damage lowers its health (dead at 0 or below) and
// whose state switches are recorded by state ("SwitchState(FallBotState)"),
// as are its victory, speech bubble and help requests.
// Draggable, weight and resists are set by the test. The bot's own frame
// (states, debuff ticks, get-up, removal of the dead) runs only with
// runsFrame set.
#include <optional>
#include <string>

#include <fmt/format.h>

#include "bots/FallBotState.h"
#include "bots/PatrollingBot.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/TypeBuilder.h"
#include "hero/DebuffInfo.h"
#include "hero/ITelekinetic.h"
#include "tests/support/TestHittable.h"

namespace sky::test {

template <class Base>
class RecordingTelekinetic : public RecordingHittable<Base>, public virtual ITelekinetic {
public:
    static void Describe(TypeBuilder<RecordingTelekinetic>& t) { t.template Base<Base>(); }

    bool draggable = false;
    int weight = 5;

    void ForcedMoveTo(const Vector3& position) override { this->log.Add("ForcedMoveTo", Text(position)); }
    void StopForcedMovement() override { this->log.Add("StopForcedMovement"); }
    void Pull(float force, const Vector3& position, bool isLevitating) override {
        this->log.Add("Pull", force, Text(position), isLevitating);
    }
    void EndPulling() override { this->log.Add("EndPulling"); }
    void Push(float force, const Vector3& position, float radius, float damage, float upwards,
              DebuffInfo* debuff) override {
        this->log.Add("Push", force, Text(position), radius, damage, upwards, debuff);
    }
    void PushFromPlayer(float force, float damage) override { this->log.Add("PushFromPlayer", force, damage); }
    void StartDragging(Rigidbody*) override { this->log.Add("StartDragging"); }
    void EndDragging() override { this->log.Add("EndDragging"); }
    void DisableDragging() override { this->log.Add("DisableDragging"); }
    bool IsDraggable() const override { return draggable; }
    int GetTelekineticWeight() const override { return weight; }
    void UpdateTelekinesisResistance() override { this->log.Add("UpdateTelekinesisResistance"); }
    void ReduceTelekinesisResistance(float f) override { this->log.Add("ReduceTelekinesisResistance", f); }

    // "(x, y, z)" with each part rounded to two places (no negative zeros).
    static std::string Text(const Vector3& v) {
        return fmt::format("({:.2f}, {:.2f}, {:.2f})", v.x + 0.0f, v.y + 0.0f, v.z + 0.0f);
    }
};

class TestTelekineticBody : public RecordingTelekinetic<MonoBehaviour> {
public:
    static void Describe(TypeBuilder<TestTelekineticBody>& t) { t.Base<MonoBehaviour>(); }
};

class TestBot : public RecordingTelekinetic<PatrollingBot> {
public:
    static void Describe(TypeBuilder<TestBot>& t) { t.Base<PatrollingBot>(); }

    TestBot() {
        health = 100.0f;
        currentHealth = 100.0f;
    }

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
    void ReactionOnAttackNearby(const Vector3& point) override { log.Add("ReactionOnAttackNearby", Text(point)); }
    void ShowVictory() override {
        log.Add("ShowVictory");
        PatrollingBot::ShowVictory();
    }
    void ShowDialog(bool value, const std::string& text) override {
        log.Add("ShowDialog", value, text);
        PatrollingBot::ShowDialog(value, text);
    }
    void SetHelpBeggingState(bool value, const std::string& text) override {
        log.Add("SetHelpBeggingState", value, text);
        PatrollingBot::SetHelpBeggingState(value, text);
    }
    void Push(float force, const Vector3& position, float radius, float damage, float upwards,
              DebuffInfo* debuff) override {
        RecordingTelekinetic<PatrollingBot>::Push(force, position, radius, damage, upwards, debuff);
    }
    void StopForcedMovement() override { RecordingTelekinetic<PatrollingBot>::StopForcedMovement(); }
    void OnSpiderWebAttach(DebuffInfo* debuff) override {
        log.Add("OnSpiderWebAttach", debuff ? debuff->name() : std::string("null"));
    }
    void OnSpiderWebRemove() override { log.Add("OnSpiderWebRemove"); }
    // The hips at `hips` when set, else a bot without a ragdoll.
    std::optional<Vector3> hips;
    Vector3 GetRagdollPosition(bool& withoutRagdollBot) const override {
        withoutRagdollBot = !hips.has_value();
        return hips.value_or(Vector3::zero());
    }
    void SwitchState(bool (*isType)(const BaseState& state)) override {
        static const FallBotState fall{Ref<PlayerController>(), Ref<IBotStateSwitcher>()};
        log.Add("SwitchState", std::string(isType(fall) ? "FallBotState" : "another state"));
        PatrollingBot::SwitchState(isType);
    }
    using PatrollingBot::SwitchState;

    bool runsFrame = false;

protected:
    void Update() override {
        if (runsFrame) PatrollingBot::Update();
    }
    // The bot's own start, keeping the health a test gave it.
    void Start() override {
        const float kept = currentHealth;
        PatrollingBot::Start();
        currentHealth = kept;
    }
};

}  // namespace sky::test
