/*
 * Evaluates the ambient and fog settings for a single normal or distance, without changing them;
 * Current() reaches the settings through the current world's RenderSystem.
 */
#include "engine/render/RenderSettings.h"

#include <algorithm>
#include <cmath>

#include "engine/render/RenderSystem.h"

namespace sky {

RenderSettings& RenderSettings::Current() { return RenderSystem::Current().settings(); }

Color RenderSettings::AmbientFor(const Vector3& normal) const {
    if (ambientMode == AmbientMode::Flat) return ambientSkyColor * ambientIntensity;
    // Sky above, ground below, equator at the horizon; linear in the up component.
    const float up = std::clamp(normal.normalized().y, -1.0f, 1.0f);
    // With up at 0.5 the result is halfway between equator and sky; at -0.25 it is a quarter of
    // the way to ground.
    const Color c = up >= 0.0f ? Color::Lerp(ambientEquatorColor, ambientSkyColor, up)
                               : Color::Lerp(ambientEquatorColor, ambientGroundColor, -up);
    return c * ambientIntensity;
}

float RenderSettings::FogFactor(float distance) const {
    if (!fog) return 1.0f;
    distance = std::max(0.0f, distance);
    switch (fogMode) {
        case FogMode::Linear: {
            const float span = fogEndDistance - fogStartDistance;
            // No range to divide by: fog becomes a hard step at the end distance.
            if (span <= 0.0f) return distance >= fogEndDistance ? 0.0f : 1.0f;
            // Start 0, end 300: distance 75 keeps 225 / 300 = 0.75.
            return std::clamp((fogEndDistance - distance) / span, 0.0f, 1.0f);
        }
        case FogMode::Exponential:
            return std::clamp(std::exp(-fogDensity * distance), 0.0f, 1.0f);
        case FogMode::ExponentialSquared: {
            // Density 0.01 at distance 100 gives d = 1, which keeps about 0.37.
            const float d = fogDensity * distance;
            return std::clamp(std::exp(-d * d), 0.0f, 1.0f);
        }
    }
    return 1.0f;
}

}  // namespace sky
