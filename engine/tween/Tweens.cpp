/*
 * Builds the cores behind the factory calls and registers each with the TweenSystem of the right
 * world. Most calls wrap a getter and a setter in a Tweener, while shakes and punches fill an
 * OffsetTween; both pass through Start, which ties the core to its Transform if there is one. The
 * returned handle shares that core with the system, so chained settings reach the tween already
 * registered. Getters and setters on a Transform hold a Ref and test it on each call, because the
 * object may be destroyed before the tween ends.
 */
#include "engine/tween/Tweens.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/tween/OffsetTween.h"
#include "engine/tween/SequenceCore.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweener.h"

namespace sky {
namespace {

// An attached component or a GameObject names its own world. Null, a detached component or another
// kind of object falls back to the current world, which must then exist.
World& WorldOf(const Object* o) {
    if (const auto* c = dynamic_cast<const Component*>(o); c && c->isAttached()) return c->world();
    if (const auto* g = dynamic_cast<const GameObject*>(o)) return g->world();
    return World::CurrentOrDie();
}

TweenSystem& SystemOf(const Object* o) { return WorldOf(o).System<TweenSystem>(); }

// The core type needs an alive member, which is why Sequence registers its core without this
// helper.
template <class T>
Tween Start(std::shared_ptr<T> core, Transform* target) {
    if (target) {
        core->target.Reset(target);
        core->hasTarget = true;
        Ref<Transform> ref(target);
        // The check holds its own Ref, so a later SetTarget with another object does not change
        // which Transform guards the writes.
        core->alive = [ref] { return ref.IsAlive(); };
    }
    // Copied here and moved below: the system and the handle each own a share, so dropping the
    // handle does not stop the tween.
    SystemOf(target).Add(core);
    return Tween(std::move(core));
}

// For tweens that need nothing set on the core itself; callers with options such as snapping build
// the core and call Start.
template <class T>
Tween Make(std::function<T()> getter, std::function<void(T)> setter, const T& end, float duration, Transform* target) {
    return Start(std::make_shared<detail::Tweener<T>>(std::move(getter), std::move(setter), end, duration), target);
}

// Getters and setters of a transform that do nothing once it is gone.
struct Xf {
    // Captured by value in the closures, so each keeps its own Ref and none depends on the
    // factory's stack frame.
    Ref<Transform> ref;
    Vector3 Position() const { return ref ? ref->position() : Vector3(); }
    Vector3 LocalPosition() const { return ref ? ref->localPosition() : Vector3(); }
    Vector3 Scale() const { return ref ? ref->localScale() : Vector3(); }
};

}  // namespace

// With no target, nothing here notices when the objects behind g and s go away. Their captures
// must stay valid until the tween ends, or SetTarget or SetLink must tie it to an Object. The same
// holds for the other overloads without a Transform.
Tween Tweens::To(std::function<float()> g, std::function<void(float)> s, float end, float duration) {
    return Make<float>(std::move(g), std::move(s), end, duration, nullptr);
}
Tween Tweens::To(std::function<Vector2()> g, std::function<void(Vector2)> s, const Vector2& end, float duration) {
    return Make<Vector2>(std::move(g), std::move(s), end, duration, nullptr);
}
Tween Tweens::To(std::function<Vector3()> g, std::function<void(Vector3)> s, const Vector3& end, float duration) {
    return Make<Vector3>(std::move(g), std::move(s), end, duration, nullptr);
}
Tween Tweens::To(std::function<Color()> g, std::function<void(Color)> s, const Color& end, float duration) {
    return Make<Color>(std::move(g), std::move(s), end, duration, nullptr);
}

Tween Tweens::DOValue(float from, float to, float duration, std::function<void(float)> onValue) {
    // The getter returns a constant, so the tween starts at from whenever its delay ends, and
    // onValue serves as the setter.
    return Make<float>([from] { return from; }, std::move(onValue), to, duration, nullptr);
}

Tween Tweens::DOColor(std::function<Color()> g, std::function<void(Color)> s, const Color& end, float duration) {
    return Make<Color>(std::move(g), std::move(s), end, duration, nullptr);
}

Tween Tweens::DOFade(std::function<Color()> g, std::function<void(Color)> s, float endAlpha, float duration) {
    // Only alpha moves; the other channels are read fresh on every write.
    auto alphaGet = [g] { return g().a; };
    // Each write calls g and then s, so a change made to red, green or blue during the fade is
    // kept.
    auto alphaSet = [g, s](float a) {
        Color c = g();
        c.a = a;
        s(c);
    };
    return Make<float>(alphaGet, alphaSet, endAlpha, duration, nullptr);
}

// Moves in world space: start and end are world positions, and each write sets the world position
// again even if a parent has moved meanwhile.
Tween Tweens::DOMove(Transform& t, const Vector3& end, float duration, bool snapping) {
    Xf x{Ref<Transform>(&t)};
    auto core = std::make_shared<detail::Tweener<Vector3>>([x] { return x.Position(); },
                                                           [x](Vector3 v) { if (x.ref) x.ref->SetPosition(v); }, end, duration);
    core->snapping = snapping;
    return Start(core, &t);
}

// Moves relative to the parent, so the path follows the parent's own motion.
Tween Tweens::DOLocalMove(Transform& t, const Vector3& end, float duration, bool snapping) {
    Xf x{Ref<Transform>(&t)};
    auto core = std::make_shared<detail::Tweener<Vector3>>([x] { return x.LocalPosition(); },
                                                           [x](Vector3 v) { if (x.ref) x.ref->SetLocalPosition(v); }, end, duration);
    core->snapping = snapping;
    return Start(core, &t);
}

// Works on the local scale and has no snapping option.
Tween Tweens::DOScale(Transform& t, const Vector3& end, float duration) {
    Xf x{Ref<Transform>(&t)};
    return Make<Vector3>([x] { return x.Scale(); }, [x](Vector3 v) { if (x.ref) x.ref->SetLocalScale(v); }, end, duration, &t);
}

// All three axes head for the same end from their own starts: a scale of (1, 2, 4) with end 3
// grows on two axes and shrinks on the third.
Tween Tweens::DOScale(Transform& t, float end, float duration) { return DOScale(t, Vector3(end, end, end), duration); }

namespace {
Tween Rotate(Transform& t, const Vector3& endEuler, float duration, RotateMode mode, bool local) {
    Ref<Transform> ref(&t);
    // Blends the angles as plain numbers, so whole turns count: from 0 to 720 degrees the halfway
    // value is 360. An overshooting ease can pass the end here.
    if (mode == RotateMode::FastBeyond360) {
        auto get = [ref, local] { return ref ? (local ? ref->localEulerAngles() : ref->eulerAngles()) : Vector3(); };
        auto set = [ref, local](Vector3 e) {
            if (!ref) return;
            if (local) ref->SetLocalEulerAngles(e);
            else ref->SetEulerAngles(e);
        };
        return Make<Vector3>(get, set, endEuler, duration, &t);
    }
    auto get = [ref, local] { return ref ? (local ? ref->localRotation() : ref->rotation()) : Quaternion(); };
    auto set = [ref, local](Quaternion q) {
        if (!ref) return;
        if (local) ref->SetLocalRotation(q);
        else ref->SetRotation(q);
    };
    // A quaternion keeps no whole turns, so an end of 720 degrees is the same rotation as 0. From
    // 0 to 270 the tween turns 90 degrees the other way.
    return Start(std::make_shared<detail::Tweener<Quaternion>>(get, set, Quaternion::Euler(endEuler), duration), &t);
}

// Shared by shakes and punches; scale picks the local scale, otherwise the local position is
// driven.
Tween Offset(detail::OffsetTween::Kind kind, Transform& t, bool scale, float duration, const Vector3& strength,
             int vibrato, float randomness, bool snapping, bool fadeOut, ShakeRandomnessMode mode, float elasticity) {
    Xf x{Ref<Transform>(&t)};
    std::function<Vector3()> get = scale ? std::function<Vector3()>([x] { return x.Scale(); })
                                         : std::function<Vector3()>([x] { return x.LocalPosition(); });
    std::function<void(Vector3)> set;
    if (scale) set = [x](Vector3 v) { if (x.ref) x.ref->SetLocalScale(v); };
    else set = [x](Vector3 v) { if (x.ref) x.ref->SetLocalPosition(v); };
    // The closures are built as std::function first because both branches must give one type to
    // move into the core.
    auto core = std::make_shared<detail::OffsetTween>(kind, std::move(get), std::move(set), duration);
    core->strength = strength;
    core->vibrato = vibrato;
    core->randomness = randomness;
    core->snapping = snapping;
    core->fadeOut = fadeOut;
    core->mode = mode;
    core->elasticity = elasticity;
    // Options are set before the core is registered, so the system receives it fully configured.
    return Start(core, &t);
}
}  // namespace

// The last argument selects world rotation here and local rotation in DOLocalRotate; both share
// the same two modes.
Tween Tweens::DORotate(Transform& t, const Vector3& endEuler, float duration, RotateMode mode) {
    return Rotate(t, endEuler, duration, mode, false);
}

Tween Tweens::DOLocalRotate(Transform& t, const Vector3& endEuler, float duration, RotateMode mode) {
    return Rotate(t, endEuler, duration, mode, true);
}

Tween Tweens::DOShakePosition(Transform& t, float duration, float strength, int vibrato, float randomness, bool snapping,
                              bool fadeOut, ShakeRandomnessMode mode) {
    // One strength becomes the same strength on each axis; the vector overload does the work.
    return DOShakePosition(t, duration, Vector3(strength, strength, strength), vibrato, randomness, snapping, fadeOut, mode);
}

Tween Tweens::DOShakePosition(Transform& t, float duration, const Vector3& strength, int vibrato, float randomness,
                              bool snapping, bool fadeOut, ShakeRandomnessMode mode) {
    // Drives the local position, not the world one, so a shaken child still follows its parent. A
    // shake has no elasticity parameter and passes 1.
    return Offset(detail::OffsetTween::Kind::Shake, t, false, duration, strength, vibrato, randomness, snapping, fadeOut,
                  mode, 1.0f);
}

Tween Tweens::DOShakeScale(Transform& t, float duration, float strength, int vibrato, float randomness, bool fadeOut,
                           ShakeRandomnessMode mode) {
    return DOShakeScale(t, duration, Vector3(strength, strength, strength), vibrato, randomness, fadeOut, mode);
}

Tween Tweens::DOShakeScale(Transform& t, float duration, const Vector3& strength, int vibrato, float randomness,
                           bool fadeOut, ShakeRandomnessMode mode) {
    // Passes snapping as false, since scale shakes offer no such option.
    return Offset(detail::OffsetTween::Kind::Shake, t, true, duration, strength, vibrato, randomness, false, fadeOut, mode,
                  1.0f);
}

Tween Tweens::DOPunchPosition(Transform& t, const Vector3& punch, float duration, int vibrato, float elasticity,
                              bool snapping) {
    // The punch vector travels in the strength slot. Randomness is fixed at 0 and fadeOut at true,
    // as callers cannot choose them.
    return Offset(detail::OffsetTween::Kind::Punch, t, false, duration, punch, vibrato, 0.0f, snapping, true,
                  ShakeRandomnessMode::Full, elasticity);
}

Tween Tweens::DOPunchScale(Transform& t, const Vector3& punch, float duration, int vibrato, float elasticity) {
    // Same fixed values as DOPunchPosition, but on the local scale and without snapping.
    return Offset(detail::OffsetTween::Kind::Punch, t, true, duration, punch, vibrato, 0.0f, false, true,
                  ShakeRandomnessMode::Full, elasticity);
}

sky::Sequence Tweens::Sequence() {
    auto core = std::make_shared<detail::SequenceCore>();
    // A sequence has no target at creation, so it joins the current world's system, and one must
    // exist at this call.
    SystemOf(nullptr).Add(core);
    return sky::Sequence(std::move(core));
}

// Searches only the world of the target. A tween made by To and given its target later sits in the
// world that was current at its creation, and is found only if the two are the same.
int Tweens::Kill(const Object& target, bool complete) { return SystemOf(&target).Kill(target, complete); }
// Reaches the current world only; tweens of other worlds keep running.
int Tweens::KillAll(bool complete) { return SystemOf(nullptr).KillAll(complete); }
bool Tweens::IsTweening(const Object& target) { return SystemOf(&target).IsTweening(target); }
// Counts the current world only, like KillAll.
int Tweens::ActiveCount() { return SystemOf(nullptr).ActiveCount(); }

}  // namespace sky
