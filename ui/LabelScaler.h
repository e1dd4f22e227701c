#pragma once
// The label pop: a label grows from its rest scale to m_maxScaleFactor times
// it along a quarter sine in m_animTime seconds (game time), then snaps
// back. A pop started during a pop restarts.
#include <string>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/TypeBuilder.h"
#include "engine/math/Vector3.h"

namespace sky {

class LabelScaler : public MonoBehaviour {
public:
    static void Describe(TypeBuilder<LabelScaler>& t);

    float m_animTime = 0.3f;        // s, > 0
    float m_maxScaleFactor = 1.1f;  // scale at the end of the pop, > 0

    // The text goes to every label on the object (canvas and 3D), then a pop.
    void SetLabelText(const std::string& text);
    void RunAnim();

    bool isRunning() const { return m_animRunning; }
    const Vector3& initScale() const { return m_initScale; }

protected:
    void OnEnable() override;
    void Update() override;

private:
    Vector3 m_initScale = Vector3::one();
    float m_timeLeft = 0.0f;
    bool m_animRunning = false;
    bool initScaleTaken_ = false;
};

}  // namespace sky
