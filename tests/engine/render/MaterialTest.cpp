/*
 * Pins down how a material gets its render state: from its own values, then its shader's defaults,
 * then process-wide globals. Further tests cover switching shaders, the private copy a renderer
 * makes of a shared material, and loading from JSON both directly and through a scene. Bad shader
 * names are tried by each route, since the response differs between them. Globals, the asset root
 * and the type registry outlive a test, so tests that change globals or the root also restore
 * them.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/AssetDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectTable.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Texture.h"

namespace sky {
namespace {

// The way game code turns an opaque "Lit" material into a fading one and back.
void MakeFade(Material& m) {
    m.SetOverrideTag("RenderType", "Transparent");
    // Source alpha and one minus source alpha mix the new colour with what is already drawn. With
    // alpha 0.5, each side contributes half.
    m.SetInt("_SrcBlend", static_cast<int>(BlendMode::SrcAlpha));
    m.SetInt("_DstBlend", static_cast<int>(BlendMode::OneMinusSrcAlpha));
    // A faded surface that wrote depth would hide things drawn after it that should show through.
    m.SetInt("_ZWrite", 0);
    m.DisableKeyword("_ALPHATEST_ON");
    m.EnableKeyword("_ALPHABLEND_ON");
    m.SetRenderQueue(3000);
}
void MakeOpaque(Material& m) {
    m.SetOverrideTag("RenderType", "");
    m.SetInt("_SrcBlend", static_cast<int>(BlendMode::One));
    m.SetInt("_DstBlend", static_cast<int>(BlendMode::Zero));
    m.SetInt("_ZWrite", 1);
    m.DisableKeyword("_ALPHABLEND_ON");
    // -1 removes the custom queue, so the shader's own one applies again; for "Lit" that is 2000,
    // as the opaque state below expects.
    m.SetRenderQueue(-1);
}

struct DrawState {
    int queue;
    std::string renderType;
    BlendMode src, dst;
    bool zWrite, transparent, alphaBlendKeyword;
};

DrawState StateOf(const Material& m) {
    // Values are matched to the fields of DrawState by position, so both orders have to change
    // together.
    return {m.renderQueue(), m.GetTag("RenderType"), m.srcBlend(), m.dstBlend(),
            m.zWrite(), m.isTransparentQueue(), m.IsKeywordEnabled("_ALPHABLEND_ON")};
}

void ExpectState(const Material& m, const DrawState& want, const char* step) {
    const DrawState got = StateOf(m);
    EXPECT_EQ(got.queue, want.queue) << step;
    EXPECT_EQ(got.renderType, want.renderType) << step;
    EXPECT_EQ(got.src, want.src) << step;
    EXPECT_EQ(got.dst, want.dst) << step;
    EXPECT_EQ(got.zWrite, want.zWrite) << step;
    EXPECT_EQ(got.transparent, want.transparent) << step;
    EXPECT_EQ(got.alphaBlendKeyword, want.alphaBlendKeyword) << step;
}

TEST(MaterialTest, SwitchingBetweenOpaqueAndFadeChangesQueueTagBlendDepthAndKeywords) {
    Material m("Lit");
    m.SetColor(Color(1, 0, 0, 0.5f));
    const DrawState opaque{2000, "Opaque", BlendMode::One, BlendMode::Zero, true, false, false};
    const DrawState fade{3000, "Transparent", BlendMode::SrcAlpha, BlendMode::OneMinusSrcAlpha, false, true, true};
    // A new "Lit" material must already match the opaque state. Otherwise the return trip below
    // would be compared with a state the material never started in.
    ExpectState(m, opaque, "new");
    MakeFade(m);
    ExpectState(m, fade, "to fade");
    EXPECT_TRUE(m.blends());
    MakeOpaque(m);
    ExpectState(m, opaque, "back to opaque");
    EXPECT_FALSE(m.blends());
    // The alpha of 0.5 survives both switches: changing the blend state does not touch the colour.
    EXPECT_EQ(m.color(), Color(1, 0, 0, 0.5f));
}

TEST(MaterialTest, ShaderSwapKeepsValuesAndFollowsTheNewShadersQueueAndTag) {
    Material m("Lit");
    m.SetColor(Color::green());
    m.SetFloat("_Glossiness", 0.1f);
    ASSERT_TRUE(m.SetShader("Fade"));
    // No queue, tag or blend value was set on this material, so all of them follow the new shader,
    // while the colour and float set above are kept.
    EXPECT_EQ(m.renderQueue(), 3000);
    EXPECT_EQ(m.GetTag("RenderType"), "Transparent");
    EXPECT_EQ(m.srcBlend(), BlendMode::SrcAlpha);
    EXPECT_FALSE(m.zWrite());
    EXPECT_EQ(m.color(), Color::green());
    EXPECT_FLOAT_EQ(m.GetFloat("_Glossiness"), 0.1f);
    // A custom queue survives a swap; an unknown shader changes nothing.
    m.SetRenderQueue(2450);
    {
        // The capture lives only in this block, around the one call that is expected to complain.
        LogCapture log;
        EXPECT_FALSE(m.SetShader("NoSuchShader"));
        EXPECT_TRUE(log.Contains("NoSuchShader"));
    }
    ASSERT_TRUE(m.SetShader("Standard"));
    // "Standard" is accepted as another name for "Lit", and the shader reports the latter.
    EXPECT_EQ(m.shader().name(), "Lit");
    // The custom queue has now outlived both the refused swap and the successful one, which would
    // otherwise have brought back 2000.
    EXPECT_EQ(m.renderQueue(), 2450);
    EXPECT_FALSE(m.isTransparentQueue());
}

TEST(MaterialTest, PropertiesResolveMaterialThenShaderThenGlobal) {
    // Globals are shared by all materials in the process, so they are cleared at the start and
    // again at the end. Leftovers would change what other tests read for names they never set.
    Shader::ClearGlobals();
    Material m("Lit");
    EXPECT_FLOAT_EQ(m.GetFloat("_Cutoff"), 0.5f);  // shader default
    EXPECT_TRUE(m.HasProperty("_Cutoff"));
    // Checked before the global is set: neither the material nor its shader knows this name yet.
    EXPECT_FALSE(m.HasProperty("_Wind"));
    Shader::SetGlobalFloat("_Wind", 2.0f);
    EXPECT_FLOAT_EQ(m.GetFloat("_Wind"), 2.0f);
    EXPECT_FLOAT_EQ(Shader::GetGlobalFloat("_Wind"), 2.0f);
    m.SetFloat("_Wind", 3.0f);
    // The global is still 2, so reading 3 shows that the material's own value wins.
    EXPECT_FLOAT_EQ(m.GetFloat("_Wind"), 3.0f);
    EXPECT_TRUE(m.HasProperty("_Wind"));
    m.SetInt("_Mode", 2);
    EXPECT_EQ(m.GetInt("_Mode"), 2);
    // Numbers can be read back as either type, whichever setter stored them.
    EXPECT_FLOAT_EQ(m.GetFloat("_Mode"), 2.0f);
    m.SetVector("_Tint", Vector4(1, 2, 3, 4));
    // Vectors and colours are interchangeable in the same way, with x, y, z, w read as r, g, b, a.
    // Values above 1 are not clamped.
    EXPECT_EQ(m.GetColor("_Tint"), Color(1, 2, 3, 4));
    auto caustics = std::make_shared<Texture>(2, 2);
    Shader::SetGlobalTexture("_Caustics", caustics);
    EXPECT_EQ(m.GetTexture("_Caustics"), caustics);
    // A texture that is set nowhere reads as null, so callers have to allow for it.
    EXPECT_EQ(m.GetTexture("_MainTex"), nullptr);
    m.SetMainTextureOffset({0.25f, 0.5f});
    m.SetMainTextureScale({2, 3});
    EXPECT_EQ(m.mainTextureOffset(), Vector2(0.25f, 0.5f));
    EXPECT_EQ(m.mainTextureScale(), Vector2(2, 3));
    Shader::ClearGlobals();
    EXPECT_FLOAT_EQ(Shader::GetGlobalFloat("_Wind"), 0.0f);
}

TEST(MaterialTest, BuiltInShadersHaveTheirQueuesAndTags) {
    struct Case {
        const char* name;
        int queue;
        const char* renderType;
        bool lit;
    };
    const Case cases[] = {{"Unlit", 2000, "Opaque", false},        {"Lit", 2000, "Opaque", true},
                          {"Transparent", 3000, "Transparent", false}, {"Fade", 3000, "Transparent", true},
                          {"UI", 3000, "Transparent", false},        {"Particles/Additive", 3000, "Transparent", false},
                          {"Skybox/Gradient", 1000, "Background", false}, {"Outline", 2500, "Opaque", false}};
    for (const auto& c : cases) {
        const Shader* s = Shader::Find(c.name);
        // Asserted rather than expected, because the pointer is dereferenced right below.
        ASSERT_NE(s, nullptr) << c.name;
        EXPECT_EQ(s->renderQueue(), c.queue) << c.name;
        EXPECT_EQ(s->renderType(), c.renderType) << c.name;
        EXPECT_EQ(s->lit(), c.lit) << c.name;
    }
    // An outline is an opaque hull drawn last among the opaque queues, front faces culled.
    LoadContext ctx("outline.json");
    auto outline = Material::FromJson(Json::parse(R"({"shader": "Outline", "colors": {"_OutlineColor": [1, 1, 0]},
        "floats": {"_OutlineWidth": 0.05}})"), ctx);
    ASSERT_TRUE(outline) << ctx.ErrorText();
    EXPECT_FALSE(outline->isTransparentQueue());
    EXPECT_FALSE(outline->blends());
    EXPECT_TRUE(outline->zWrite());
    EXPECT_EQ(outline->cullMode(), 1);
    // The JSON colour has three numbers; the missing alpha becomes 1.
    EXPECT_EQ(outline->GetColor("_OutlineColor"), Color(1, 1, 0, 1));
    EXPECT_FLOAT_EQ(outline->GetFloat("_OutlineWidth"), 0.05f);
    // The shader's default width is 0.03, so the 0.05 above can only have come from the JSON.
    EXPECT_FLOAT_EQ(Material("Outline").GetFloat("_OutlineWidth"), 0.03f);
    const Material fade("Fade");
    EXPECT_TRUE(fade.blends());
    EXPECT_FALSE(fade.zWrite());

    LogCapture log;
    Material fallback("Nope");
    // The constructor logs an unknown name and falls back to "Lit". SetShader instead keeps the
    // current shader, and FromJson returns no material at all.
    EXPECT_EQ(fallback.shader().name(), "Lit");
    EXPECT_TRUE(log.Contains("Nope"));
}

TEST(MaterialTest, RendererMaterialIsAPerRendererCopyMadeOnFirstAccess) {
    World world;
    auto shared = Material::Create("Lit");
    shared->SetColor(Color::white());
    auto& a = GameObject::Create("A").AddComponent<MeshRenderer>();
    auto& b = GameObject::Create("B").AddComponent<MeshRenderer>();
    a.SetSharedMaterial(shared);
    b.SetSharedMaterial(shared);
    // The first access copies the shared material and puts the copy in the renderer's slot. Code
    // that only wants to read should use sharedMaterial(), which makes no copy.
    Material& own = a.material();
    own.SetColor(Color::red());
    EXPECT_EQ(&a.material(), &own);  // made once
    EXPECT_EQ(a.sharedMaterial().get(), &own);
    EXPECT_EQ(shared->color(), Color::white());
    // The other renderer still holds the original, so the red set on the copy does not reach it.
    EXPECT_EQ(b.sharedMaterial(), shared);
    EXPECT_EQ(own.name(), shared->name() + " (Instance)");
    // Assigning a shared material again drops the copy.
    a.SetSharedMaterial(shared);
    EXPECT_EQ(a.sharedMaterial(), shared);
    // Dropping the copy does not turn copying off: the next access makes another one, so the
    // shared material stays out of reach of edits made this way.
    EXPECT_NE(&a.material(), shared.get());
    // A renderer without material gets a fresh one.
    auto& c = GameObject::Create("C").AddComponent<MeshRenderer>();
    EXPECT_EQ(c.material().shader().name(), "Lit");
}

TEST(MaterialTest, JsonMaterialsReadTheirValuesAndReportBadOnesWithThePath) {
    LoadContext ok("m.json");
    auto m = Material::FromJson(Json::parse(R"({"shader": "Fade", "color": [0, 1, 0, 0.5],
        "ints": {"_ZWrite": 1}, "keywords": ["_EMISSION"], "renderQueue": 3100,
        "tags": {"RenderType": "TransparentCutout"}, "colors": {"_EmissionColor": [1, 1, 0]}})"), ok);
    ASSERT_TRUE(m) << ok.ErrorText();
    EXPECT_EQ(m->shader().name(), "Fade");
    EXPECT_EQ(m->color(), Color(0, 1, 0, 0.5f));
    // "Fade" itself does not write depth, so true here shows that the "ints" entry overrides the
    // shader.
    EXPECT_TRUE(m->zWrite());
    EXPECT_TRUE(m->IsKeywordEnabled("_EMISSION"));
    // An explicit queue replaces the shader's 3000, just as SetRenderQueue does.
    EXPECT_EQ(m->renderQueue(), 3100);
    EXPECT_EQ(m->GetTag("RenderType"), "TransparentCutout");
    EXPECT_EQ(m->GetColor("_EmissionColor"), Color(1, 1, 0, 1));

    struct Bad {
        const char* json;
        const char* fragment;
    };
    // Each fragment is the JSON path of the offending field: a wrong name, a wrong length, a
    // fraction where an integer is needed, and an unknown key. The last has no field to point at,
    // since the root itself is not an object.
    const Bad bad[] = {{R"({"shader": "Nope"})", "$.shader: unknown shader"},
                       {R"({"color": [1, 0]})", "$.color"},
                       {R"({"ints": {"_ZWrite": 0.5}})", "$.ints._ZWrite"},
                       {R"({"colour": [1, 0, 0]})", "$.colour: unknown material field"},
                       {R"([1, 2])", "expected a material object"}};
    for (const auto& b : bad) {
        LoadContext ctx("bad.json");
        EXPECT_EQ(Material::FromJson(Json::parse(b.json), ctx), nullptr) << b.json;
        EXPECT_NE(ctx.ErrorText().find(b.fragment), std::string::npos) << ctx.ErrorText();
        // The message must also carry the name given to the context, or a reader could not tell
        // which file the path belongs to.
        EXPECT_NE(ctx.ErrorText().find("bad.json"), std::string::npos) << ctx.ErrorText();
    }
}

// A scene whose renderer names a material with an unknown shader, in a file
// or inline, fails as a whole with the scene's path to the field and, for a
// file, that file's own path to "shader".
TEST(MaterialTest, AnUnknownShaderFailsTheSceneThatUsesTheMaterial) {
    // The scene loader creates components from their type name, so MeshRenderer has to be
    // registered before a scene can mention it.
    RegisterRenderTypes(TypeRegistry::Global());
    const std::filesystem::path previousRoot = AssetDatabase::root();
    // The process id keeps test processes that run at the same time out of each other's directory.
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("sky_materials_" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "materials");
    // The temporary stream is closed at the end of the statement, so the text is on disk before
    // anything reads it.
    auto write = [&](const std::string& path, const std::string& text) { std::ofstream(root / path) << text; };
    write("materials/Glow.json", R"({"shader": "Glwo", "color": [1, 1, 0]})");
    write("materials/Rim.json", R"({"shader": "Outline", "floats": {"_OutlineWidth": 0.05}})");
    AssetDatabase::SetRoot(root);

    struct Case {
        const char* material;  // the renderer's materials entry
        std::string error;      // empty: the scene loads
    };
    // Position of the material within the scene file. An inline material adds its own field to
    // this path, while a file adds a second message with its own path.
    const std::string field = "S.json: $.objects[0].components[0].fields.materials[0]";
    const Case cases[] = {
        {R"("materials/Glow.json")", field + R"(: cannot load material "materials/Glow.json": )" +
                                         (root / "materials/Glow.json").string() + R"(: $.shader: unknown shader "Glwo")"},
        {R"({"shader": "Nope"})", field + R"(.shader: unknown shader "Nope")"},
        {R"("materials/Rim.json")", ""},
        {R"({"shader": "Fade", "color": [1, 1, 1, 0.5]})", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.material);
        write("S.json", std::string(R"({"objects": [{"name": "Crate", "components": [)") +
                            R"({"type": "MeshRenderer", "fields": {"materials": [)" + c.material + "]}}]}]}");
        // A new world per case means the renderer found below belongs to this case's scene and not
        // to an earlier one.
        World world;
        // Counted after the world exists, so that a difference later can only come from the load.
        const std::size_t before = ObjectTable::LiveCount();
        std::string error;
        LogCapture log;
        Scene* scene = SceneLoader::LoadSceneFile(world, "S.json", "S", error);
        if (c.error.empty()) {
            ASSERT_NE(scene, nullptr) << error;
            EXPECT_NE(FindObjectOfType<MeshRenderer>()->sharedMaterial(), nullptr);
            continue;
        }
        EXPECT_EQ(scene, nullptr);
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        EXPECT_EQ(ObjectTable::LiveCount(), before);  // nothing half-loaded
    }
    // The root is process-wide, so it is pointed back at the old place before the temporary
    // directory is removed.
    AssetDatabase::SetRoot(previousRoot);
    std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace sky
