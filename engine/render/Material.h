#pragma once
// Material: a shader (by name) plus the property values, keywords, render
// queue and tags it draws with. Values a material does not set come from the
// shader's defaults, then from the global shader properties, then zero.
//
// Blending and depth write follow the int properties "_SrcBlend",
// "_DstBlend" (BlendMode numbers) and "_ZWrite" (0/1), so code that switches
// a material between opaque and fade by setting those, a keyword, the
// "RenderType" tag and the render queue draws as it says. Keywords the
// shaders read: _EMISSION (adds _EmissionColor), _ALPHATEST_ON (discards
// below _Cutoff).
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/LoadContext.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector4.h"
#include "engine/render/Shader.h"

namespace sky {

class Texture;

class Material : public Object {
public:
    // An unknown shader name logs an error and falls back to "Lit".
    explicit Material(std::string_view shaderName = "Lit");
    explicit Material(const Shader& shader);
    // A copy of every value, keyword, tag and the queue ("<name> (Instance)"
    // is the caller's choice of name).
    Material(const Material& source);

    static std::shared_ptr<Material> Create(std::string_view shaderName);
    // White "Lit" material drawn by renderers that have none.
    static const std::shared_ptr<Material>& Default();

    // {"shader": "Lit", "color": [r, g, b, a], "mainTexture": "path.png",
    //  "mainTextureOffset": [x, y], "mainTextureScale": [x, y],
    //  "floats": {"_Glossiness": 0.2}, "ints": {...}, "colors": {"_EmissionColor": [..]},
    //  "vectors": {...}, "keywords": ["_EMISSION"], "renderQueue": -1, "tags": {"RenderType": "Opaque"}}
    // Null with ctx.Error set on a bad value or an unknown shader.
    static std::shared_ptr<Material> FromJson(const Json& json, LoadContext& ctx);
    // A material file, loaded once per path for the run; null with a logged error.
    static std::shared_ptr<Material> Load(const std::string& path);
    // The same, null with the error (file and JSON path) in `error`.
    static std::shared_ptr<Material> TryLoad(const std::string& path, std::string& error);

    const Shader& shader() const { return *shader_; }
    void SetShader(const Shader& shader);
    // False (and no change) when the name is unknown.
    bool SetShader(std::string_view shaderName);

    // "_Color", "_MainTex" and its offset/scale.
    Color color() const { return GetColor("_Color"); }
    void SetColor(const Color& c) { SetColor("_Color", c); }
    std::shared_ptr<Texture> mainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(std::shared_ptr<Texture> t) { SetTexture("_MainTex", std::move(t)); }
    Vector2 mainTextureOffset() const { return GetTextureOffset("_MainTex"); }
    void SetMainTextureOffset(const Vector2& v) { SetTextureOffset("_MainTex", v); }
    Vector2 mainTextureScale() const { return GetTextureScale("_MainTex"); }
    void SetMainTextureScale(const Vector2& v) { SetTextureScale("_MainTex", v); }

    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    // Ints are stored as floats (GetFloat reads them too); GetInt rounds.
    void SetInt(std::string_view name, int value) { SetFloat(name, static_cast<float>(value)); }
    int GetInt(std::string_view name) const;
    void SetColor(std::string_view name, const Color& value);
    Color GetColor(std::string_view name) const;
    // Colours and vectors share storage, as (r, g, b, a) = (x, y, z, w).
    void SetVector(std::string_view name, const Vector4& value);
    Vector4 GetVector(std::string_view name) const;
    void SetTexture(std::string_view name, std::shared_ptr<Texture> texture);
    std::shared_ptr<Texture> GetTexture(std::string_view name) const;
    void SetTextureOffset(std::string_view name, const Vector2& offset);
    Vector2 GetTextureOffset(std::string_view name) const;
    void SetTextureScale(std::string_view name, const Vector2& scale);
    Vector2 GetTextureScale(std::string_view name) const;
    // Declared by the shader or set on this material.
    bool HasProperty(std::string_view name) const;

    void EnableKeyword(std::string_view keyword);
    void DisableKeyword(std::string_view keyword);
    bool IsKeywordEnabled(std::string_view keyword) const;
    std::vector<std::string> shaderKeywords() const { return {keywords_.begin(), keywords_.end()}; }

    // The queue drawn in: the custom one, or the shader's when -1.
    int renderQueue() const { return renderQueue_ >= 0 ? renderQueue_ : shader_->renderQueue(); }
    int customRenderQueue() const { return renderQueue_; }
    void SetRenderQueue(int queue) { renderQueue_ = queue < 0 ? -1 : queue; ++version_; }

    // An empty value removes the override.
    void SetOverrideTag(std::string_view tag, std::string_view value);
    // The override, else the shader's own tag ("RenderType" only) when
    // searchFallbacks, else defaultValue.
    std::string GetTag(std::string_view tag, bool searchFallbacks = true, std::string_view defaultValue = {}) const;

    // Draw state resolved from the properties above.
    BlendMode srcBlend() const;
    BlendMode dstBlend() const;
    bool zWrite() const { return GetInt("_ZWrite") != 0; }
    bool blends() const { return !(srcBlend() == BlendMode::One && dstBlend() == BlendMode::Zero); }
    // 0 off, 1 front faces, 2 back faces.
    int cullMode() const;
    bool isTransparentQueue() const { return renderQueue() > RenderQueue::GeometryLast; }

    // The file this material was loaded from (empty when made in code).
    const std::string& assetPath() const { return assetPath_; }
    void SetAssetPath(std::string path) { assetPath_ = std::move(path); }

    // Grows on every change (draw caches compare it).
    std::uint64_t version() const { return version_; }

private:
    struct TextureSlot {
        std::shared_ptr<Texture> texture;
        Vector2 offset{0.0f, 0.0f};
        Vector2 scale{1.0f, 1.0f};
        bool textureSet = false;
    };
    const TextureSlot* FindTexture(std::string_view name) const;
    TextureSlot& TextureEntry(std::string_view name);

    const Shader* shader_;
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, Vector4, std::less<>> vectors_;
    std::map<std::string, TextureSlot, std::less<>> textures_;
    std::set<std::string, std::less<>> keywords_;
    std::map<std::string, std::string, std::less<>> tags_;
    int renderQueue_ = -1;
    std::uint64_t version_ = 1;
    std::string assetPath_;
};

}  // namespace sky
