/*
 * Evaluates the curves of one channel and writes the result to a transform's position, scale or
 * rotation, or to its object's active switch. The value already held is read first, and a write
 * happens only when the new one differs.
 */
#include "engine/anim/ClipSampler.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"

namespace sky::detail {
namespace {

// A channel that samples the value a transform already holds leaves it
// alone: no new version, no walk over the subtree.
bool Same(const Vector3& a, const Vector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
bool Same(const Quaternion& a, const Quaternion& b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }

}  // namespace

void ApplyClipChannel(Transform& target, const ClipChannel& ch, const std::vector<ClipCurve>& curves, float time,
                      float weight) {
    if (weight <= 0.0f) return;
    const bool full = weight >= 1.0f;
    // Gives one axis its next value; a negative curve index means the axis is not animated. With
    // current 2, sampled 6 and weight 0.25 the result is 3.
    auto sample = [&](int axis, float current) {
        const int c = ch.curve[axis];
        if (c < 0) return current;
        const float v = curves[static_cast<std::size_t>(c)].curve.Evaluate(time);
        return full ? v : Mathf::LerpUnclamped(current, v, weight);
    };
    switch (ch.kind) {
        case ClipChannelKind::Position: {
            const Vector3 p = target.localPosition();
            const Vector3 next(sample(0, p.x), sample(1, p.y), sample(2, p.z));
            if (!Same(next, p)) target.SetLocalPosition(next);
            break;
        }
        case ClipChannelKind::Scale: {
            const Vector3 s = target.localScale();
            const Vector3 next(sample(0, s.x), sample(1, s.y), sample(2, s.z));
            if (!Same(next, s)) target.SetLocalScale(next);
            break;
        }
        case ClipChannelKind::Euler: {
            Vector3 e;
            const bool allAxes = ch.curve[0] >= 0 && ch.curve[1] >= 0 && ch.curve[2] >= 0;
            // The current angles matter only when some axis has no curve; otherwise the loop below
            // overwrites all three.
            if (!allAxes) e = target.localEulerAngles();
            for (int i = 0; i < 3; ++i)
                if (ch.curve[i] >= 0) e[i] = curves[static_cast<std::size_t>(ch.curve[i])].curve.Evaluate(time);
            Quaternion q = Quaternion::Euler(e);
            // Blends the rotation as a whole, not angle by angle, so the curves above are read at
            // full strength.
            if (!full) q = Quaternion::Slerp(target.localRotation(), q, weight);
            if (!Same(q.normalized(), target.localRotation())) target.SetLocalRotation(q);
            break;
        }
        case ClipChannelKind::Active: {
            // A blended switch follows the stronger side.
            if (weight < 0.5f) break;
            // An Active channel must have a curve in slot 0. Exactly 0.5 counts as off.
            const bool on = curves[static_cast<std::size_t>(ch.curve[0])].curve.Evaluate(time) > 0.5f;
            GameObject& go = target.gameObject();
            if (go.activeSelf() != on) go.SetActive(on);
            break;
        }
    }
}

}  // namespace sky::detail
