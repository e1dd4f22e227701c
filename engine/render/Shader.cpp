/*
 * Holds the fixed table of built-in shaders and the process-wide global shader values. The table
 * is built on first use from definitions that pair a name and aliases with a queue, a program and
 * default properties; Find, All and FindProperty hand out pointers into it. Globals live in three
 * maps, for floats, vectors and textures, which the setters fill through Put and ClearGlobals
 * empties together.
 */
#include "engine/render/Shader.h"

#include <map>

namespace sky {

namespace {

ShaderProperty Float(std::string name, float v) {
    return {std::move(name), ShaderPropertyType::Float, v, {}};
}
ShaderProperty Col(std::string name, const Color& c) {
    return {std::move(name), ShaderPropertyType::Color, 0.0f, {c.r, c.g, c.b, c.a}};
}
ShaderProperty Tex(std::string name) { return {std::move(name), ShaderPropertyType::Texture, 0.0f, {}}; }

// Properties every mesh shader declares; blend/depth defaults vary.
std::vector<ShaderProperty> MeshProperties(BlendMode src, BlendMode dst, bool zWrite, int cull) {
    // Enums and flags are stored as floats, so blend, depth write and culling sit in the same list
    // as ordinary values.
    return {Col("_Color", Color::white()),
            Tex("_MainTex"),
            Float("_Mode", 0),
            Float("_SrcBlend", static_cast<float>(src)),
            Float("_DstBlend", static_cast<float>(dst)),
            Float("_ZWrite", zWrite ? 1.0f : 0.0f),
            Float("_Cull", static_cast<float>(cull)),
            Float("_Cutoff", 0.5f)};
}

std::vector<ShaderProperty> LitProperties(BlendMode src, BlendMode dst, bool zWrite) {
    // Extends the mesh list rather than repeating it, so a property added there reaches the lit
    // shaders too.
    auto p = MeshProperties(src, dst, zWrite, 2);
    p.push_back(Col("_EmissionColor", Color::black()));
    p.push_back(Float("_Glossiness", 0.5f));
    p.push_back(Float("_Metallic", 0.0f));
    return p;
}

// An outline is a copy of an object's mesh drawn as a hull: front faces
// culled, so only the rim beyond the object shows.
std::vector<ShaderProperty> OutlineProperties() {
    return {Col("_OutlineColor", Color::black()),
            Float("_OutlineWidth", 0.03f),
            Float("_SrcBlend", static_cast<float>(BlendMode::One)),
            Float("_DstBlend", static_cast<float>(BlendMode::Zero)),
            Float("_ZWrite", 1.0f),
            Float("_Cull", 1.0f)};
}

// Order matters to lookups: Find takes the first match, so an earlier entry wins if a name or
// alias is repeated. The entries in the Transparent queue turn depth write off.
std::vector<std::unique_ptr<Shader>> BuildShaders() {
    using B = BlendMode;
    std::vector<Shader::Definition> defs;
    defs.push_back({"Unlit", {"Unlit/Color", "Unlit/Texture"}, RenderQueue::Geometry, false, ShaderProgram::Mesh,
                    "Opaque", MeshProperties(B::One, B::Zero, true, 2)});
    defs.push_back({"Lit", {"Standard", "Diffuse"}, RenderQueue::Geometry, true, ShaderProgram::Mesh, "Opaque",
                    LitProperties(B::One, B::Zero, true)});
    defs.push_back({"Transparent", {"Unlit/Transparent"}, RenderQueue::Transparent, false, ShaderProgram::Mesh,
                    "Transparent", MeshProperties(B::SrcAlpha, B::OneMinusSrcAlpha, false, 2)});
    defs.push_back({"Fade", {"Lit/Fade", "Standard/Fade"}, RenderQueue::Transparent, true, ShaderProgram::Mesh,
                    "Transparent", LitProperties(B::SrcAlpha, B::OneMinusSrcAlpha, false)});
    // Last of the opaque queues: drawn after the geometry it outlines.
    defs.push_back({"Outline", {}, RenderQueue::GeometryLast, false, ShaderProgram::Outline, "Opaque",
                    OutlineProperties()});
    defs.push_back({"UI", {"UI/Default"}, RenderQueue::Transparent, false, ShaderProgram::Mesh, "Transparent",
                    MeshProperties(B::SrcAlpha, B::OneMinusSrcAlpha, false, 0)});
    defs.push_back({"Particles", {"Particles/Alpha Blended"}, RenderQueue::Transparent, false,
                    ShaderProgram::Billboard, "Transparent", MeshProperties(B::SrcAlpha, B::OneMinusSrcAlpha, false, 0)});
    // A destination factor of One adds to what is there: a source of 0.8 at alpha 0.5 over 0.3
    // gives 0.4 + 0.3 = 0.7.
    defs.push_back({"Particles/Additive", {}, RenderQueue::Transparent, false, ShaderProgram::Billboard,
                    "Transparent", MeshProperties(B::SrcAlpha, B::One, false, 0)});
    // Skyboxes declare just their own values, without the blend, depth and cull properties, so
    // FindProperty gives null for those.
    defs.push_back({"Skybox/Gradient", {}, RenderQueue::Background, false, ShaderProgram::Skybox, "Background",
                    {Col("_TopColor", Color(0.35f, 0.55f, 0.9f, 1.0f)), Col("_HorizonColor", Color(0.8f, 0.85f, 0.9f, 1.0f)),
                     Col("_BottomColor", Color(0.35f, 0.33f, 0.3f, 1.0f)), Float("_Exponent", 1.0f)}});
    defs.push_back({"Skybox/Color", {}, RenderQueue::Background, false, ShaderProgram::Skybox, "Background",
                    {Col("_Color", Color(0.5f, 0.6f, 0.8f, 1.0f))}});
    std::vector<std::unique_ptr<Shader>> out;
    // Each Shader has its own allocation, so its address stays put while the vector grows.
    for (auto& d : defs) out.push_back(std::make_unique<Shader>(std::move(d)));
    return out;
}

const std::vector<std::unique_ptr<Shader>>& Table() {
    // Built once on the first call and const from then on, which keeps the pointers given out
    // valid until static destruction.
    static const std::vector<std::unique_ptr<Shader>> table = BuildShaders();
    return table;
}

struct Globals {
    // std::less<> allows lookup by string_view without building a std::string.
    std::map<std::string, float, std::less<>> floats;
    std::map<std::string, Vector4, std::less<>> vectors;
    std::map<std::string, std::shared_ptr<Texture>, std::less<>> textures;
};

Globals& G() {
    static Globals g;
    return g;
}

// The name is copied into a std::string just when it is new to the map; later sets replace the
// value in place.
template <class M, class V>
void Put(M& map, std::string_view name, V value) {
    auto it = map.find(name);
    if (it == map.end()) map.emplace(std::string(name), std::move(value));
    else it->second = std::move(value);
}

}  // namespace

Shader::Shader(Definition d)
    : name_(std::move(d.name)),
      aliases_(std::move(d.aliases)),
      renderQueue_(d.renderQueue),
      lit_(d.lit),
      program_(d.program),
      renderType_(std::move(d.renderType)),
      properties_(std::move(d.properties)) {}

// Matching is exact and case-sensitive. "Standard" resolves to the "Lit" shader through its alias,
// and an unknown name gives null.
const Shader* Shader::Find(std::string_view name) {
    for (const auto& s : Table()) {
        if (s->name() == name) return s.get();
        for (const auto& a : s->aliases())
            if (a == name) return s.get();
    }
    return nullptr;
}

const std::vector<const Shader*>& Shader::All() {
    // Same pointers and order as Table(), gathered once.
    static const std::vector<const Shader*> all = [] {
        std::vector<const Shader*> v;
        for (const auto& s : Table()) v.push_back(s.get());
        return v;
    }();
    return all;
}

const ShaderProperty* Shader::FindProperty(std::string_view name) const {
    for (const auto& p : properties_)
        if (p.name == name) return &p;
    return nullptr;
}

void Shader::SetGlobalFloat(std::string_view name, float value) { Put(G().floats, name, value); }
float Shader::GetGlobalFloat(std::string_view name) {
    auto it = G().floats.find(name);
    // An unset float reads as 0, the same as one set to 0; HasGlobal tells them apart.
    return it == G().floats.end() ? 0.0f : it->second;
}
// Ints are read from the float map and truncate toward zero: 2.9 reads as 2.
int Shader::GetGlobalInt(std::string_view name) { return static_cast<int>(GetGlobalFloat(name)); }
// Colours share the vector map, so a colour and a vector of the same name overwrite each other.
void Shader::SetGlobalColor(std::string_view name, const Color& c) { Put(G().vectors, name, Vector4(c.r, c.g, c.b, c.a)); }
Color Shader::GetGlobalColor(std::string_view name) {
    const Vector4 v = GetGlobalVector(name);
    return {v.x, v.y, v.z, v.w};
}
void Shader::SetGlobalVector(std::string_view name, const Vector4& v) { Put(G().vectors, name, v); }
Vector4 Shader::GetGlobalVector(std::string_view name) {
    auto it = G().vectors.find(name);
    return it == G().vectors.end() ? Vector4() : it->second;
}
void Shader::SetGlobalTexture(std::string_view name, std::shared_ptr<Texture> texture) {
    // Storing null keeps the name present, so HasGlobal stays true for it.
    Put(G().textures, name, std::move(texture));
}
std::shared_ptr<Texture> Shader::GetGlobalTexture(std::string_view name) {
    auto it = G().textures.find(name);
    return it == G().textures.end() ? nullptr : it->second;
}
bool Shader::HasGlobal(std::string_view name) {
    return G().floats.count(name) || G().vectors.count(name) || G().textures.count(name);
}
// Assigning a fresh Globals also releases the shared references to textures.
void Shader::ClearGlobals() { G() = Globals(); }

}  // namespace sky
