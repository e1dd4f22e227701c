#pragma once
// Light: a directional light (shines along its transform's forward) or a
// point light (falls off to zero at range). The forward renderer uses the
// brightest enabled directional light and up to four point lights.
#include "engine/core/Behaviour.h"
#include "engine/core/EnumTable.h"
#include "engine/core/TypeBuilder.h"
#include "engine/math/Color.h"

namespace sky {

enum class LightType { Spot = 0, Directional = 1, Point = 2 };

class Light : public Behaviour {
public:
    LightType type = LightType::Directional;
    Color color = Color::white();
    float intensity = 1.0f;
    float range = 10.0f;  // point lights

    static void Describe(TypeBuilder<Light>& t);

protected:
    void OnEnable() override;
    void OnDisable() override;
};

template <>
struct EnumTraits<LightType> {
    static constexpr EnumMember<LightType> members[] = {
        {LightType::Spot, "Spot"}, {LightType::Directional, "Directional"}, {LightType::Point, "Point"}};
};

}  // namespace sky
