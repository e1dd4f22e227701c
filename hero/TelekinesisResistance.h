#pragma once
// The resistance an object puts up against telekinesis before it can be
// lifted, shared by telekinetic props and bots. Full resistance is the base
// times the object's level; the spell wears it down at a rate per second;
// worn down, the object may be grabbed until its recovery timer has run up
// to the recovery time again, which restores full resistance. A base of 0 or
// less means always draggable.
namespace sky {

class TelekinesisResistance {
public:
    enum class Wear { None, Wearing, WornDown };

    float currentTelekinesisResistance = 0.0f;   // resistance left
    float currentTelekinesisTimeRecover = 0.0f;  // recovery timer, s
    bool canBeDragged = true;

    // Undraggable with base x level left; the timer at the recovery time.
    void SetFull(float base, int level, float timeRecover) {
        canBeDragged = false;
        currentTelekinesisResistance = base * static_cast<float>(level);
        currentTelekinesisTimeRecover = timeRecover;
    }

    // One frame of the spell at `rate` per second. Wearing restarts the
    // timer (the caller shows its outline); wearing down makes the object
    // draggable with the timer full (the caller hides its outline).
    Wear Update(float base, float timeRecover, float rate, float dt) {
        if (base <= 0) {
            canBeDragged = true;
            return Wear::None;
        }
        if (canBeDragged || currentTelekinesisResistance <= 0) return Wear::None;
        currentTelekinesisTimeRecover = 0.0f;
        currentTelekinesisResistance -= rate * dt;
        if (currentTelekinesisResistance > 0) return Wear::Wearing;
        canBeDragged = true;
        currentTelekinesisTimeRecover = timeRecover;
        return Wear::WornDown;
    }

    // A fixed cut (the hero's kick); at 0 or less the object may be grabbed.
    void Reduce(float amount) {
        currentTelekinesisResistance -= amount;
        if (currentTelekinesisResistance > 0) return;
        currentTelekinesisResistance = 0.0f;
        canBeDragged = true;
    }

    // One frame of recovery while the base is above 0; true when the timer
    // reached the recovery time and full resistance came back.
    bool Recover(float base, int level, float timeRecover, float dt) {
        if (base <= 0 || currentTelekinesisTimeRecover >= timeRecover) return false;
        currentTelekinesisTimeRecover += dt;
        if (currentTelekinesisTimeRecover < timeRecover) return false;
        SetFull(base, level, timeRecover);
        return true;
    }

    // The resistance bar shows while something but not all of the base is
    // left (the base, not base x level).
    bool BarVisible(float base) const {
        return currentTelekinesisResistance > 0 && currentTelekinesisResistance < base;
    }
};

}  // namespace sky
