// Scenery between the camera rig and the hero fades at the fader's ticks
// and comes back solid: the blend switches, shaders and alpha per material,
// child renderers, the collider cap, pieces destroyed while faded, and a
// fader without its rig.
#include <memory>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "hero/AutoHidingObject.h"
#include "hero/CameraController.h"
#include "hero/HidingObjectsManager.h"
#include "hero/MaterialExtensions.h"
#include "tests/hero/CombatTestSupport.h"

namespace sky::test {
namespace {

// Builds a rig, a hero and fadeable pieces between them, then steps frames past the fader's ticks
// and reads the pieces' materials and the fader's lists. BootScene comes first in the tests that
// need a scene; MakePiece then adds pieces one at a time. Most tests let the fader decide what
// fades, while some call Hide and Show on a piece directly to look at its materials alone.
class SceneryFaderTest : public CombatTest {
protected:
    // The hero at the origin; the rig 6 m behind and 3 m up looking at it;
    // the fader on the rig's object, so its forward is the view's.
    void BootScene(bool withRig = true) {
        Boot();
        hero = &MakeHero(0.0f);
        GameObject& rigObject = GameObject::Create("Rig");
        rigObject.transform().SetPosition(Vector3(0, 3, -6));
        rigObject.transform().LookAt(Vector3(0, 1, 0));
        rigObject.AddComponent<Camera>();
        rig = &rigObject.AddComponent<CameraController>();
        fader = &rigObject.AddComponent<HidingObjectsManager>();
        // The rig exists in either case; the flag only decides whether the fader is told of it.
        if (withRig) fader->cameraController = Ref<CameraController>(rig);
    }

    // A renderer on `go` with one material per shader name.
    static MeshRenderer& AddRenderer(GameObject& go, std::initializer_list<const char*> shaders) {
        go.AddComponent<MeshFilter>();
        MeshRenderer& r = go.AddComponent<MeshRenderer>();
        std::vector<std::shared_ptr<Material>> materials;
        for (const char* s : shaders) materials.push_back(Material::Create(s));
        // Set as one list, so the slot numbers in MaterialOf follow the order of the shader names.
        r.SetSharedMaterials(materials);
        return r;
    }

    // A fadeable piece with a collider, set up by `configure` before it wakes.
    AutoHidingObject& MakePiece(const Vector3& at, std::initializer_list<const char*> shaders = {"Lit"},
                                const std::function<void(GameObject&)>& configure = {}) {
        GameObject& go = GameObject::Create("Piece");
        // Inactive until everything is added, so the piece wakes with its renderers, children and
        // changed colours in place.
        go.SetActive(false);
        go.transform().SetPosition(at);
        go.AddComponent<BoxCollider>().SetSize(Vector3(0.5f, 2, 0.5f));
        // An empty list gives a piece with no renderer of its own, which must then take those of
        // its children.
        if (shaders.size() > 0) AddRenderer(go, shaders);
        AutoHidingObject& piece = go.AddComponent<AutoHidingObject>();
        if (configure) configure(go);
        go.SetActive(true);
        return piece;
    }

    // Frames until the next tick has run (0.5 s and a frame at most).
    void NextTick() { StepSeconds(HidingObjectsManager::TickPeriod + kFrame); }

    static Material& MaterialOf(const AutoHidingObject& piece, std::size_t renderer = 0, std::size_t slot = 0) {
        // at() throws on a wrong index, so a missing renderer or slot fails the test instead of
        // reading past the end.
        return *piece.Renderers().at(renderer)->materials().at(slot);
    }

    TestPlayerController* hero = nullptr;
    CameraController* rig = nullptr;
    HidingObjectsManager* fader = nullptr;
};

TEST_F(SceneryFaderTest, ATreeBetweenTheRigAndTheHeroFadesWithinATickAndIsSolidOnceBehindTheHero) {
    BootScene();
    AutoHidingObject& tree = MakePiece(Vector3(0, 1, -2));
    // One frame is less than a tick period: unlike the hero's health tick, the fader does not fire
    // at once.
    Step();
    EXPECT_FALSE(tree.IsHidden()) << "nothing before the first tick";
    NextTick();
    ASSERT_TRUE(tree.IsHidden());
    // The reference stays good through fading and back, because the shader is swapped on the same
    // material.
    Material& m = MaterialOf(tree);
    EXPECT_EQ(m.shader().name(), "Fade");
    EXPECT_FLOAT_EQ(m.color().a, AutoHidingObject::HiddenAlpha);
    EXPECT_EQ(m.renderQueue(), 3000);
    EXPECT_EQ(fader->HiddenObjects().size(), 1u);

    // From the rig at z = -6 the hero now comes first and the tree at z = -2 lies beyond him.
    hero->transform().SetPosition(Vector3(0, 0, -3.5f));  // walked round: the tree is now behind him
    NextTick();
    EXPECT_FALSE(tree.IsHidden());
    EXPECT_EQ(m.shader().name(), "Lit");
    EXPECT_FLOAT_EQ(m.color().a, 1.0f);
    // -1 means that no queue is set on the material, so the shader's own applies again.
    EXPECT_EQ(m.customRenderQueue(), -1);
    EXPECT_TRUE(fader->HiddenObjects().empty());
}

TEST_F(SceneryFaderTest, TheTwoModesSetTheirSettings) {
    Material m("Lit");
    MaterialExtensions::ToFadeMode(m);
    EXPECT_EQ(m.GetTag("RenderType", false), "Transparent");
    EXPECT_EQ(m.GetInt("_SrcBlend"), 5);
    EXPECT_EQ(m.GetInt("_DstBlend"), 10);
    // With depth writes off, a see-through piece does not block what is drawn behind it later.
    EXPECT_EQ(m.GetInt("_ZWrite"), 0);
    EXPECT_FALSE(m.IsKeywordEnabled("_ALPHATEST_ON"));
    EXPECT_TRUE(m.IsKeywordEnabled("_ALPHABLEND_ON"));
    EXPECT_FALSE(m.IsKeywordEnabled("_ALPHAPREMULTIPLY_ON"));
    EXPECT_EQ(m.renderQueue(), 3000);
    MaterialExtensions::ToOpaqueMode(m);
    // The tag is cleared, not replaced by another name.
    EXPECT_EQ(m.GetTag("RenderType", false), "");
    EXPECT_EQ(m.GetInt("_SrcBlend"), 1);
    EXPECT_EQ(m.GetInt("_DstBlend"), 0);
    EXPECT_EQ(m.GetInt("_ZWrite"), 1);
    EXPECT_FALSE(m.IsKeywordEnabled("_ALPHABLEND_ON"));
    EXPECT_EQ(m.renderQueue(), m.shader().renderQueue()) << "the shader's own queue";
    EXPECT_FALSE(m.blends());
}

TEST_F(SceneryFaderTest, EachMaterialGetsItsOwnShaderBackAndFullAlpha) {
    BootScene();
    AutoHidingObject& wall = MakePiece(Vector3(0, 1, -2), {"Lit", "Unlit"}, [](GameObject& go) {
        Color c = go.GetComponent<MeshRenderer>()->material().color();
        // A piece that is partly clear before it fades, to see which alpha comes back.
        c.a = 0.4f;
        go.GetComponent<MeshRenderer>()->material().SetColor(c);
    });
    wall.Hide();
    EXPECT_EQ(MaterialOf(wall, 0, 0).shader().name(), "Fade");
    EXPECT_EQ(MaterialOf(wall, 0, 1).shader().name(), "Fade");
    // If a second Hide noted the shaders again, it would note "Fade" as the original, and Show
    // could no longer bring back "Lit" and "Unlit".
    wall.Hide();  // idempotent
    wall.Show();
    EXPECT_EQ(MaterialOf(wall, 0, 0).shader().name(), "Lit");
    EXPECT_EQ(MaterialOf(wall, 0, 1).shader().name(), "Unlit");
    // Show writes full alpha and does not return to the earlier 0.4.
    EXPECT_FLOAT_EQ(MaterialOf(wall, 0, 0).color().a, 1.0f) << "below 1 before fading, 1 after";
}

TEST_F(SceneryFaderTest, APieceWithoutARendererOfItsOwnFadesItsChildrenAndShowChildRestoresOne) {
    BootScene();
    AutoHidingObject& group = MakePiece(Vector3(0, 1, -2), {}, [](GameObject& go) {
        for (const char* name : {"TrunkA", "TrunkB"}) AddRenderer(GameObject::Create(name, &go.transform()), {"Lit"});
    });
    ASSERT_EQ(group.Renderers().size(), 2u);
    // Nobody set this flag: the piece turned it on itself because it found no renderer of its own.
    EXPECT_TRUE(group.m_proccessChildren);
    // The collider sits on the parent, so the fader finds the group there even though the children
    // are what is drawn.
    NextTick();
    ASSERT_TRUE(group.IsHidden());
    EXPECT_EQ(MaterialOf(group, 1).shader().name(), "Fade");
    // The child is named by its transform, and only the matching renderer gets its shader back.
    group.ShowChild(&group.Renderers()[1]->transform());
    EXPECT_EQ(MaterialOf(group, 1).shader().name(), "Lit");
    EXPECT_EQ(MaterialOf(group, 0).shader().name(), "Fade");
    EXPECT_TRUE(group.IsHidden()) << "one child shown leaves the piece faded";
    // 5 is the value ToFadeMode sets, so ShowChild restores the shader without switching the
    // material to opaque mode.
    EXPECT_EQ(MaterialOf(group, 1).GetInt("_SrcBlend"), 5) << "and its blend as it was";

    // An own renderer without the children flag takes only its own.
    AutoHidingObject& lamp = MakePiece(Vector3(2, 1, -2), {"Lit"},
                                       [](GameObject& go) { AddRenderer(GameObject::Create("Shade", &go.transform()), {"Lit"}); });
    EXPECT_EQ(lamp.Renderers().size(), 1u);
}

TEST_F(SceneryFaderTest, OnlyTheFirstFiftyCollidersNearTheHeroAreSeen) {
    BootScene();
    // Sixty overlapping pieces, 2 cm apart from x = -0.6 to 0.58, all in the line of view, so only
    // the cap can keep some out.
    for (int i = 0; i < 60; ++i) MakePiece(Vector3(0.02f * static_cast<float>(i) - 0.6f, 1, -2));
    NextTick();
    EXPECT_EQ(fader->NearObjects().size(), 50u);
    // The ten pieces beyond the cap stay solid although they stand in the way as well.
    EXPECT_EQ(fader->HiddenObjects().size(), 50u);
}

TEST_F(SceneryFaderTest, APieceDestroyedWhileFadedLeavesTheListAtTheNextTick) {
    BootScene();
    AutoHidingObject& tree = MakePiece(Vector3(0, 1, -2));
    NextTick();
    ASSERT_EQ(fader->HiddenObjects().size(), 1u);
    // Started after the fading tick, so it holds only what the destruction and the following tick
    // log.
    LogCapture log;
    Destroy(&tree.gameObject());
    // The tick finds a piece that no longer exists and must drop it from the list without trying
    // to show it.
    NextTick();
    EXPECT_TRUE(fader->HiddenObjects().empty());
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(SceneryFaderTest, AFaderWithoutItsRigSkipsItsTicksAndSaysSoOnce) {
    BootScene(false);
    AutoHidingObject& tree = MakePiece(Vector3(0, 1, -2));
    LogCapture log;
    // Long enough for about four ticks, so a single error shows that the message is not repeated
    // at each one.
    StepSeconds(2.0f);
    EXPECT_FALSE(tree.IsHidden());
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains("camera rig"));
}

}  // namespace
}  // namespace sky::test
