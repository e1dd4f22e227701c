#pragma once
// Per-world lighting environment: fog, ambient light and skybox. Owned by
// the world's RenderSystem (RenderSettings::Current() is that of the current
// world); read by the GL backend every frame.
#include <memory>

#include "engine/core/EnumTable.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace sky {

class Material;

enum class FogMode { Linear = 1, Exponential = 2, ExponentialSquared = 3 };
// Flat: one colour. Trilight: sky / equator / ground colours blended by the
// surface normal's up component. Skybox is treated as Trilight.
enum class AmbientMode { Skybox = 0, Trilight = 1, Flat = 3 };

class RenderSettings {
public:
    static RenderSettings& Current();

    bool fog = false;
    Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    FogMode fogMode = FogMode::ExponentialSquared;
    float fogDensity = 0.01f;
    float fogStartDistance = 0.0f;
    float fogEndDistance = 300.0f;

    AmbientMode ambientMode = AmbientMode::Flat;
    Color ambientSkyColor{0.212f, 0.227f, 0.259f, 1.0f};
    Color ambientEquatorColor{0.114f, 0.125f, 0.133f, 1.0f};
    Color ambientGroundColor{0.047f, 0.043f, 0.035f, 1.0f};
    float ambientIntensity = 1.0f;

    // Drawn by cameras that clear to the skybox ("Skybox/Gradient" or
    // "Skybox/Color" shaders); null: such cameras clear to their background colour.
    std::shared_ptr<Material> skybox;

    // The flat ambient colour is the sky colour.
    Color ambientLight() const { return ambientSkyColor; }
    void SetAmbientLight(const Color& c) { ambientSkyColor = c; }

    // Ambient light reaching a surface with this world-space normal.
    Color AmbientFor(const Vector3& normal) const;
    // Fraction of the surface colour kept at this view distance (1 = no fog).
    float FogFactor(float distance) const;
};

template <>
struct EnumTraits<FogMode> {
    static constexpr EnumMember<FogMode> members[] = {
        {FogMode::Linear, "Linear"}, {FogMode::Exponential, "Exponential"},
        {FogMode::ExponentialSquared, "ExponentialSquared"}};
};
template <>
struct EnumTraits<AmbientMode> {
    static constexpr EnumMember<AmbientMode> members[] = {
        {AmbientMode::Skybox, "Skybox"}, {AmbientMode::Trilight, "Trilight"}, {AmbientMode::Flat, "Flat"}};
};

}  // namespace sky
