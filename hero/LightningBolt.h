#pragma once
// The pooled line effect of a lightning link: a jagged line from a start
// object to an end object (or a fixed end point), shown for `duration`
// seconds after each Trigger. In manual mode it shows once per Trigger;
// otherwise it strikes again every `duration` seconds until parked. An end
// object that is gone leaves the bolt ending at its last point.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"
#include "engine/math/Vector3.h"
#include "framework/IPooledObject.h"

namespace sky {

class LineRenderer;

class LightningBolt : public MonoBehaviour, public IPooledObject {
public:
    static void Describe(TypeBuilder<LightningBolt>& t);

    Ref<LineRenderer> line;  // drawn through the bolt's points (authored)
    int generations = 6;     // points between the ends
    float chaos = 0.35f;     // sideways scatter of the inner points, m per m of length
    bool manualMode = true;
    float duration = 0.1f;   // s one strike shows

    void SetStartObject(GameObject* start);
    void SetEndObject(GameObject* end);
    void SetEndPosition(const Vector3& point);
    // Shows the bolt for `duration` seconds from now.
    void Trigger();

    bool IsShowing() const { return timeLeft > 0; }
    Vector3 StartPosition() const { return startPosition; }
    Vector3 EndPosition() const { return endPosition; }
    GameObject* StartObject() const { return startObject.Get(); }
    GameObject* EndObject() const { return endObject.Get(); }

    std::string GetName() const override { return name(); }
    void SetName(const std::string& value) override { Object::SetName(value); }

protected:
    // Parked or taken: no ends, nothing shown.
    void OnEnable() override;
    void Update() override;

private:
    void FollowEnds();
    void Draw();
    void Hide();

    Ref<GameObject> startObject;
    Ref<GameObject> endObject;
    bool hasEndObject = false;
    Vector3 startPosition;
    Vector3 endPosition;
    float timeLeft = 0.0f;
    std::vector<Vector3> points;
};

}  // namespace sky
