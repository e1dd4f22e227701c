#pragma once
// Shader: one of the renderer's built-in shading programs, found by name,
// with the defaults a material starts from (render queue, blending, depth
// write, tags, properties). Materials name their shader; the GL backend maps
// each shader to a program. Also holds the global shader properties.
//
// Built-in shaders (aliases in brackets):
//   Unlit [Unlit/Color, Unlit/Texture]       opaque, no lighting
//   Lit [Standard, Diffuse]                  opaque, directional + point lights, ambient, fog
//   Transparent [Unlit/Transparent]          alpha blended, no lighting
//   Fade [Lit/Fade, Standard/Fade]           alpha blended, lit, no depth write
//   Outline                                  flat _OutlineColor hull: front faces culled,
//                                            pushed out _OutlineWidth metres, after opaque
//   UI [UI/Default]                          alpha blended, no lighting, no culling
//   Particles [Particles/Alpha Blended]      alpha blended billboards
//   Particles/Additive                       additive billboards
//   Skybox/Gradient, Skybox/Color            camera backgrounds
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector4.h"

namespace sky {

class Texture;

// Blend factors by the numbers game code writes into "_SrcBlend"/"_DstBlend".
enum class BlendMode {
    Zero = 0,
    One = 1,
    DstColor = 2,
    SrcColor = 3,
    OneMinusDstColor = 4,
    SrcAlpha = 5,
    OneMinusSrcColor = 6,
    DstAlpha = 7,
    OneMinusDstAlpha = 8,
    SrcAlphaSaturate = 9,
    OneMinusSrcAlpha = 10,
};

// Standard render queue values.
namespace RenderQueue {
inline constexpr int Background = 1000;
inline constexpr int Geometry = 2000;
inline constexpr int AlphaTest = 2450;
inline constexpr int GeometryLast = 2500;  // queues above are drawn back to front
inline constexpr int Transparent = 3000;
inline constexpr int Overlay = 4000;
}  // namespace RenderQueue

enum class ShaderProgram { Mesh, Billboard, Skybox, Outline };

enum class ShaderPropertyType { Float, Color, Vector, Texture };

struct ShaderProperty {
    std::string name;
    ShaderPropertyType type = ShaderPropertyType::Float;
    float floatValue = 0.0f;
    Vector4 vectorValue;  // colours as (r, g, b, a)
};

class Shader {
public:
    // Built-in shader by name or alias; null when unknown.
    static const Shader* Find(std::string_view name);
    static const std::vector<const Shader*>& All();

    const std::string& name() const { return name_; }
    int renderQueue() const { return renderQueue_; }
    bool lit() const { return lit_; }
    ShaderProgram program() const { return program_; }
    const std::string& renderType() const { return renderType_; }
    const std::vector<ShaderProperty>& properties() const { return properties_; }
    const ShaderProperty* FindProperty(std::string_view name) const;
    bool HasProperty(std::string_view name) const { return FindProperty(name) != nullptr; }

    // Global properties, shared by every material of the run (a material's
    // own value wins). Unknown globals read 0 / null.
    static void SetGlobalFloat(std::string_view name, float value);
    static float GetGlobalFloat(std::string_view name);
    static void SetGlobalInt(std::string_view name, int value) { SetGlobalFloat(name, static_cast<float>(value)); }
    static int GetGlobalInt(std::string_view name);
    static void SetGlobalColor(std::string_view name, const Color& value);
    static Color GetGlobalColor(std::string_view name);
    static void SetGlobalVector(std::string_view name, const Vector4& value);
    static Vector4 GetGlobalVector(std::string_view name);
    static void SetGlobalTexture(std::string_view name, std::shared_ptr<Texture> texture);
    static std::shared_ptr<Texture> GetGlobalTexture(std::string_view name);
    static bool HasGlobal(std::string_view name);
    // Drops every global (tests).
    static void ClearGlobals();

    struct Definition {
        std::string name;
        std::vector<std::string> aliases;
        int renderQueue = RenderQueue::Geometry;
        bool lit = false;
        ShaderProgram program = ShaderProgram::Mesh;
        std::string renderType = "Opaque";
        std::vector<ShaderProperty> properties;
    };
    explicit Shader(Definition d);

    const std::vector<std::string>& aliases() const { return aliases_; }

private:
    std::string name_;
    std::vector<std::string> aliases_;
    int renderQueue_;
    bool lit_;
    ShaderProgram program_;
    std::string renderType_;
    std::vector<ShaderProperty> properties_;
};

}  // namespace sky
