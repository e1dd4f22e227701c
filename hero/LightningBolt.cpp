/*
 * Keeps a jagged line drawn between two ends while a countdown runs. The setters store an object
 * and its position, Trigger starts the countdown, and Update follows the ends and redraws until
 * time runs out, then hides the line or strikes again. The setters must run before Trigger, since
 * the stored positions outlive a disable.
 */
#include "hero/LightningBolt.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/render/LineRenderer.h"

namespace sky {

void LightningBolt::Describe(TypeBuilder<LightningBolt>& t) {
    t.Base<MonoBehaviour>();
    t.Field("line", &LightningBolt::line).NotEmpty();
    t.Field("generations", &LightningBolt::generations).NonNegative().AtMost(64);
    t.Field("chaos", &LightningBolt::chaos).NonNegative();
    t.Field("manualMode", &LightningBolt::manualMode);
    t.Field("duration", &LightningBolt::duration).Positive();
}

void LightningBolt::OnEnable() {
    // Only the object links and the countdown are cleared; startPosition and endPosition keep
    // their last values until a setter replaces them.
    startObject = Ref<GameObject>();
    endObject = Ref<GameObject>();
    hasEndObject = false;
    Hide();
}

void LightningBolt::SetStartObject(GameObject* start) {
    startObject = Ref<GameObject>(start);
    if (start) startPosition = start->transform().position();
}

void LightningBolt::SetEndObject(GameObject* end) {
    endObject = Ref<GameObject>(end);
    hasEndObject = end != nullptr;
    if (end) endPosition = end->transform().position();
}

void LightningBolt::SetEndPosition(const Vector3& point) {
    endObject = Ref<GameObject>();
    hasEndObject = false;
    endPosition = point;
}

void LightningBolt::Trigger() {
    timeLeft = duration;
    FollowEnds();
    Draw();
}

void LightningBolt::Update() {
    if (timeLeft <= 0) return;
    timeLeft -= Time::deltaTime();
    if (timeLeft > 0) {
        // Each redraw picks new random offsets, so the bolt flickers for as long as it shows.
        FollowEnds();
        Draw();
        return;
    }
    if (manualMode) {
        Hide();
        return;
    }
    // The countdown restarts from the full duration, and any overshoot is dropped: with duration
    // 0.1, a timeLeft of -0.02 becomes 0.1, not 0.08.
    Trigger();
}

// Ends follow their objects while those live; a gone object leaves its end
// where it was last seen.
void LightningBolt::FollowEnds() {
    if (const GameObject* start = startObject.Get()) startPosition = start->transform().position();
    if (const GameObject* end = endObject.Get(); hasEndObject && end) endPosition = end->transform().position();
}

void LightningBolt::Draw() {
    LineRenderer* l = line.Get();
    if (!l) return;
    // The two ends are added to the inner points: 6 generations give 8 points with t in steps of
    // 1/7. With 0 generations the count is 2, so count - 1 is never zero.
    const int count = generations + 2;
    points.resize(static_cast<std::size_t>(count));
    const float scatter = chaos * Vector3::Distance(startPosition, endPosition);
    for (int i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(count - 1);
        Vector3 p = Vector3::Lerp(startPosition, endPosition, t);
        // The ends stay exact and only inner points scatter. With chaos 0.35 over 10 m, scatter is
        // 3.5, so a point strays up to 1.75 m.
        if (i > 0 && i < count - 1) p += Random::insideUnitSphere() * scatter * 0.5f;
        points[static_cast<std::size_t>(i)] = p;
    }
    l->useWorldSpace = true;
    l->SetPositions(points);
    l->SetEnabled(true);
}

void LightningBolt::Hide() {
    timeLeft = 0.0f;
    if (LineRenderer* l = line.Get()) l->SetEnabled(false);
}

}  // namespace sky
