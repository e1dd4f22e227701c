/*
 * Stores per-material property values over a shader's defaults and builds materials from JSON.
 * Setters write into maps keyed by property name and raise version_, so a draw cache can tell that
 * its copy is stale. Float and vector getters try the material's own map, then a shader property
 * of a matching type, then the shader globals; textures skip the middle step. Loading runs from
 * TryLoad through FromJson into these same setters, so a loaded material behaves like one made in
 * code. Blend and cull state is not stored separately but read back through GetInt on each call.
 */
#include "engine/render/Material.h"

#include <cmath>
#include <filesystem>

#include "engine/core/FieldCodec.h"
#include "engine/core/JsonReader.h"
#include "engine/log/Log.h"
#include "engine/render/Texture.h"

namespace sky {

namespace {

// Returns a reference, so the constructor that takes a name leaves shader_ pointing at a real
// shader even after a misspelt name. SetShader by name differs: it keeps the current shader when
// the lookup fails.
const Shader& ShaderOrLit(std::string_view name) {
    if (const Shader* s = Shader::Find(name)) return *s;
    Log::Error("Material: unknown shader \"{}\", using Lit", name);
    return *Shader::Find("Lit");
}

// Inserts or overwrites. The maps compare with std::less<>, so the lookup works on the string_view
// itself and a std::string key is built just for a new entry.
template <class M, class V>
void Put(M& map, std::string_view name, V value) {
    auto it = map.find(name);
    if (it == map.end()) map.emplace(std::string(name), std::move(value));
    else it->second = std::move(value);
}

// Fills out[0] up to the array's length and leaves the rest alone, so callers preset the array
// with their defaults. The buffer must hold maxCount floats. After a failure part way through,
// earlier elements have already been overwritten.
bool ReadNumbers(const Json& v, float* out, std::size_t minCount, std::size_t maxCount, LoadContext& ctx) {
    if (!v.is_array() || v.size() < minCount || v.size() > maxCount)
        return ctx.Error("expected an array of " + std::to_string(minCount) + " to " + std::to_string(maxCount) +
                         " numbers");
    for (std::size_t i = 0; i < v.size(); ++i) {
        // Pushing the index makes an error name the element that failed.
        auto scope = ctx.Push(i);
        if (!FieldCodec<float>::Read(out[i], v[i], ctx)) return false;
    }
    return true;
}

bool ReadColor(const Json& v, Color& out, LoadContext& ctx) {
    // Alpha is preset to 1, so [1, 0, 0] reads as opaque red (1, 0, 0, 1).
    float f[4] = {0, 0, 0, 1};
    if (!ReadNumbers(v, f, 3, 4, ctx)) return false;
    out = {f[0], f[1], f[2], f[3]};
    return true;
}

}  // namespace

Material::Material(std::string_view shaderName) : shader_(&ShaderOrLit(shaderName)) { SetName("Material"); }
Material::Material(const Shader& shader) : shader_(&shader) { SetName("Material"); }

// The copy shares its textures and shader with the source, since just the pointers are copied.
// version_ and assetPath_ are left out on purpose of the list: the copy starts at version 1 with
// an empty path.
Material::Material(const Material& source)
    : Object(),
      shader_(source.shader_),
      floats_(source.floats_),
      vectors_(source.vectors_),
      textures_(source.textures_),
      keywords_(source.keywords_),
      tags_(source.tags_),
      renderQueue_(source.renderQueue_) {
    SetName(source.name());
}

std::shared_ptr<Material> Material::Create(std::string_view shaderName) {
    return std::make_shared<Material>(shaderName);
}

// Built on the first call and then shared, so setting a property on it shows up in everything that
// draws with it. Copy it before changing it.
const std::shared_ptr<Material>& Material::Default() {
    static const std::shared_ptr<Material> m = [] {
        auto mat = std::make_shared<Material>("Lit");
        mat->SetName("Default-Material");
        return mat;
    }();
    return m;
}

// Keeps the address, not a copy, so the shader must outlive the material. Values set earlier stay
// in the maps and apply again wherever the new shader uses the same names.
void Material::SetShader(const Shader& shader) {
    shader_ = &shader;
    ++version_;
}

bool Material::SetShader(std::string_view shaderName) {
    const Shader* s = Shader::Find(shaderName);
    if (!s) {
        Log::Error("Material {}: unknown shader \"{}\"", name(), shaderName);
        return false;
    }
    SetShader(*s);
    return true;
}

void Material::SetFloat(std::string_view name, float value) {
    Put(floats_, name, value);
    ++version_;
}

// The type check matters: a name the shader declares as a colour or texture is passed over here,
// and the lookup goes on to the global float.
float Material::GetFloat(std::string_view name) const {
    if (auto it = floats_.find(name); it != floats_.end()) return it->second;
    if (const ShaderProperty* p = shader_->FindProperty(name); p && p->type == ShaderPropertyType::Float)
        return p->floatValue;
    return Shader::GetGlobalFloat(name);
}

// Rounding rather than truncating means a stored 2.9999 reads as 3, not 2. Whole numbers survive
// the trip through float exactly up to 16777216.
int Material::GetInt(std::string_view name) const { return static_cast<int>(std::lround(GetFloat(name))); }

void Material::SetColor(std::string_view name, const Color& c) { SetVector(name, Vector4(c.r, c.g, c.b, c.a)); }

Color Material::GetColor(std::string_view name) const {
    const Vector4 v = GetVector(name);
    return {v.x, v.y, v.z, v.w};
}

void Material::SetVector(std::string_view name, const Vector4& value) {
    Put(vectors_, name, value);
    ++version_;
}

Vector4 Material::GetVector(std::string_view name) const {
    if (auto it = vectors_.find(name); it != vectors_.end()) return it->second;
    // Both declared types are accepted because colours and vectors live in the same map; GetColor
    // relies on this.
    if (const ShaderProperty* p = shader_->FindProperty(name);
        p && (p->type == ShaderPropertyType::Color || p->type == ShaderPropertyType::Vector))
        return p->vectorValue;
    return Shader::GetGlobalVector(name);
}

// Null means the material has no entry for the name, not that its texture is null. Map nodes do
// not move, so the pointer survives later insertions.
const Material::TextureSlot* Material::FindTexture(std::string_view name) const {
    auto it = textures_.find(name);
    return it == textures_.end() ? nullptr : &it->second;
}

// Creates the slot on demand and counts the call as a change before the caller has written
// anything. Use it for writing alone; readers go through FindTexture, which neither adds an entry
// nor touches version_.
Material::TextureSlot& Material::TextureEntry(std::string_view name) {
    auto it = textures_.find(name);
    if (it == textures_.end()) it = textures_.emplace(std::string(name), TextureSlot{}).first;
    ++version_;
    return it->second;
}

void Material::SetTexture(std::string_view name, std::shared_ptr<Texture> texture) {
    TextureSlot& slot = TextureEntry(name);
    slot.texture = std::move(texture);
    // Records that a texture was chosen, even a null one. Setting null therefore hides a global
    // texture of the same name instead of letting it through.
    slot.textureSet = true;
}

std::shared_ptr<Texture> Material::GetTexture(std::string_view name) const {
    // A slot made by setting just an offset or scale has textureSet false, so the global texture
    // is still returned for it.
    if (const TextureSlot* s = FindTexture(name); s && s->textureSet) return s->texture;
    return Shader::GetGlobalTexture(name);
}

// Works before a texture is set: the new slot gets this offset, the default scale of (1, 1) and no
// texture.
void Material::SetTextureOffset(std::string_view name, const Vector2& offset) { TextureEntry(name).offset = offset; }
Vector2 Material::GetTextureOffset(std::string_view name) const {
    const TextureSlot* s = FindTexture(name);
    return s ? s->offset : Vector2(0.0f, 0.0f);
}
void Material::SetTextureScale(std::string_view name, const Vector2& scale) { TextureEntry(name).scale = scale; }
Vector2 Material::GetTextureScale(std::string_view name) const {
    const TextureSlot* s = FindTexture(name);
    return s ? s->scale : Vector2(1.0f, 1.0f);
}

// Globals are not consulted, so a getter can return a global value for a name this reports as
// absent. A slot holding just an offset or scale does not count either.
bool Material::HasProperty(std::string_view name) const {
    return shader_->HasProperty(name) || floats_.count(name) || vectors_.count(name) ||
           (textures_.count(name) && textures_.find(name)->second.textureSet);
}

void Material::EnableKeyword(std::string_view keyword) {
    // Enabling a keyword that is already on leaves version_ as it was, so draw caches are not
    // invalidated for nothing. DisableKeyword follows the same rule.
    if (keywords_.emplace(keyword).second) ++version_;
}
void Material::DisableKeyword(std::string_view keyword) {
    if (auto it = keywords_.find(keyword); it != keywords_.end()) {
        keywords_.erase(it);
        ++version_;
    }
}
bool Material::IsKeywordEnabled(std::string_view keyword) const { return keywords_.count(keyword) != 0; }

void Material::SetOverrideTag(std::string_view tag, std::string_view value) {
    if (value.empty()) {
        if (auto it = tags_.find(tag); it != tags_.end()) tags_.erase(it);
    } else {
        Put(tags_, tag, std::string(value));
    }
    ++version_;
}

std::string Material::GetTag(std::string_view tag, bool searchFallbacks, std::string_view defaultValue) const {
    if (auto it = tags_.find(tag); it != tags_.end()) return it->second;
    if (searchFallbacks && tag == "RenderType") return shader_->renderType();
    return std::string(defaultValue);
}

namespace {
// Range check before the cast, so a stray number in a material cannot become an invalid enum
// value. It relies on OneMinusSrcAlpha being the highest BlendMode; a mode added after it would be
// turned into the fallback.
BlendMode ToBlend(int v, BlendMode fallback) {
    return v >= 0 && v <= static_cast<int>(BlendMode::OneMinusSrcAlpha) ? static_cast<BlendMode>(v) : fallback;
}
}  // namespace

BlendMode Material::srcBlend() const { return ToBlend(GetInt("_SrcBlend"), BlendMode::One); }
BlendMode Material::dstBlend() const {
    // Shaders without the property (skyboxes) read 0 = Zero, i.e. opaque.
    return ToBlend(GetInt("_DstBlend"), BlendMode::Zero);
}
// Out-of-range values, such as 5 or -1, become 2 (cull back faces).
int Material::cullMode() const {
    const int c = GetInt("_Cull");
    return c >= 0 && c <= 2 ? c : 2;
}

// The shader is resolved first because the constructor needs it; the remaining fields are then
// applied through the public setters. The first bad field abandons the half-built material and
// returns null, so a caller gets a complete material or none.
std::shared_ptr<Material> Material::FromJson(const Json& json, LoadContext& ctx) {
    if (!json.is_object()) {
        ctx.Error("expected a material object");
        return nullptr;
    }
    std::string shaderName = "Lit";
    if (json.contains("shader")) {
        auto s = ctx.Push("shader");
        if (!json["shader"].is_string()) {
            ctx.Error("expected a shader name");
            return nullptr;
        }
        shaderName = json["shader"].get<std::string>();
        // Checked here because the constructor would quietly swap in Lit, and a file with a wrong
        // shader name has to fail instead.
        if (!Shader::Find(shaderName)) {
            ctx.Error("unknown shader \"" + shaderName + "\"");
            return nullptr;
        }
    }
    auto m = std::make_shared<Material>(shaderName);
    // A new field needs an entry here as well as a branch below; without the entry it is rejected
    // as unknown. "shader" is listed but has no branch since it was handled above.
    static const char* const known[] = {"shader", "name", "color", "mainTexture", "mainTextureOffset",
                                        "mainTextureScale", "floats", "ints", "colors", "vectors",
                                        "keywords", "renderQueue", "tags"};
    for (const auto& [key, value] : json.items()) {
        auto scope = ctx.Push(key);
        bool isKnown = false;
        for (const char* k : known) isKnown = isKnown || key == k;
        if (!isKnown) {
            ctx.Error("unknown material field");
            return nullptr;
        }
        if (key == "name") {
            if (!value.is_string()) { ctx.Error("expected a string"); return nullptr; }
            m->SetName(value.get<std::string>());
        } else if (key == "color") {
            Color c;
            if (!ReadColor(value, c, ctx)) return nullptr;
            // Writes the same "_Color" value as an entry of that name under "colors"; if a file
            // has both, the one visited later wins.
            m->SetColor(c);
        } else if (key == "mainTexture") {
            if (!value.is_string()) { ctx.Error("expected a texture path"); return nullptr; }
            auto tex = Texture::LoadShared(value.get<std::string>());
            if (!tex) { ctx.Error("cannot load texture \"" + value.get<std::string>() + "\""); return nullptr; }
            m->SetMainTexture(tex);
        } else if (key == "mainTextureOffset" || key == "mainTextureScale") {
            float f[2] = {0, 0};
            if (!ReadNumbers(value, f, 2, 2, ctx)) return nullptr;
            if (key == "mainTextureOffset") m->SetMainTextureOffset({f[0], f[1]});
            else m->SetMainTextureScale({f[0], f[1]});
        } else if (key == "floats" || key == "ints") {
            if (!value.is_object()) { ctx.Error("expected an object of numbers"); return nullptr; }
            for (const auto& [n, v] : value.items()) {
                auto s2 = ctx.Push(n);
                float number = 0;
                // Ints and floats differ just in this check. Both end up in the float map through
                // SetFloat, so the same name under both keys is one value.
                if (key == "ints" ? !v.is_number_integer() : !v.is_number()) {
                    ctx.Error(key == "ints" ? "expected a whole number" : "expected a number");
                    return nullptr;
                }
                if (!FieldCodec<float>::Read(number, v, ctx)) return nullptr;
                m->SetFloat(n, number);
            }
        } else if (key == "colors" || key == "vectors") {
            if (!value.is_object()) { ctx.Error("expected an object of arrays"); return nullptr; }
            for (const auto& [n, v] : value.items()) {
                auto s2 = ctx.Push(n);
                // Colours need at least 3 numbers and default to alpha 1; vectors need 2 and fill
                // up with zeros. So [0.5, 2] becomes (0.5, 2, 0, 0) as a vector and is an error as
                // a colour.
                float f[4] = {0, 0, 0, key == "colors" ? 1.0f : 0.0f};
                if (!ReadNumbers(v, f, key == "colors" ? 3 : 2, 4, ctx)) return nullptr;
                m->SetVector(n, Vector4(f[0], f[1], f[2], f[3]));
            }
        } else if (key == "keywords") {
            if (!value.is_array()) { ctx.Error("expected an array of keywords"); return nullptr; }
            for (std::size_t i = 0; i < value.size(); ++i) {
                auto s2 = ctx.Push(i);
                if (!value[i].is_string()) { ctx.Error("expected a keyword"); return nullptr; }
                m->EnableKeyword(value[i].get<std::string>());
            }
        } else if (key == "renderQueue") {
            if (!value.is_number_integer()) { ctx.Error("expected a whole number"); return nullptr; }
            // Any negative number is stored as -1, which means the shader's own queue.
            m->SetRenderQueue(value.get<int>());
        } else if (key == "tags") {
            if (!value.is_object()) { ctx.Error("expected an object of strings"); return nullptr; }
            for (const auto& [n, v] : value.items()) {
                auto s2 = ctx.Push(n);
                if (!v.is_string()) { ctx.Error("expected a string"); return nullptr; }
                m->SetOverrideTag(n, v.get<std::string>());
            }
        }
    }
    return m;
}

std::shared_ptr<Material> Material::Load(const std::string& path) {
    std::string error;
    auto m = TryLoad(path, error);
    if (!m) Log::Error("{}", error);
    return m;
}

// Callers with the same path share one material, so a change made through one is seen by the
// others. The key is the path text as given; two spellings of one file load two materials.
// Failures are not cached, so a later call reads the file again.
std::shared_ptr<Material> Material::TryLoad(const std::string& path, std::string& error) {
    static std::map<std::string, std::shared_ptr<Material>, std::less<>> cache;
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    Json json;
    if (!ReadJsonFile(path, path, json, error)) return nullptr;
    LoadContext ctx(path);
    auto m = FromJson(json, ctx);
    if (!m) {
        error = ctx.ErrorText();
        return nullptr;
    }
    // Without a "name" field the file name stands in: "materials/Brick.json" gives "Brick".
    if (!json.contains("name")) m->SetName(std::filesystem::path(path).stem().string());
    m->SetAssetPath(path);
    cache.emplace(path, m);
    return m;
}

}  // namespace sky
