#pragma once
// The office mission's pressure plate: the cube touching its trigger volume
// lights the platform and the wires and latches it pressed for the rest of
// the level.
#include <memory>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"

namespace sky {

class Material;
class MeshRenderer;

class OfficeMissionButton : public MonoBehaviour {
public:
    static void Describe(TypeBuilder<OfficeMissionButton>& t);

    std::vector<Ref<MeshRenderer>> wires;
    std::shared_ptr<Material> activeWireColor;
    Ref<MeshRenderer> renderActivatedBoxPlatform;  // the lit platform, drawn once pressed

    bool IsPressed() const { return isPressed; }

protected:
    void OnTriggerEnter(Collider& other) override;

    bool isPressed = false;
};

}  // namespace sky
