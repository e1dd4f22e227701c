// The skills panel, the crosshair, a screen-edge pointer and the interact
// button of the shipped canvas rendered offscreen at 1280 x 720
// (build/screenshots/skills.png), and a weapon offer (offer.png). Each check
// reads the frame back: the cooling button's overlay darkens the half its
// fill covers and not the other, a dimmed icon draws no brighter than half,
// the crosshair draws green over a target, the pointer sits at the left
// edge in its arrow's colour, and labels draw text inside their rectangles.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteLibrary.h"
#include "tests/ui/MainCanvasScreenshotSupport.h"
#include "tests/ui/SkillsTestSupport.h"
#include "ui/ArrowPointer.h"

namespace sky::test {
namespace {

class SkillsScreenshots : public MainCanvasScreenshots {
protected:
    static constexpr MagicSchool kSpells[] = {MagicSchool::Fire, MagicSchool::Frost, MagicSchool::Poison,
                                              MagicSchool::Electricity};

    // The canvas after a level load, with a hero at the camera owning four
    // spells, each on its own slot.
    void LoadScene() override {
        PlayerPrefs::SetString("UIPanelsState",
                               R"({"spellsOnPanel":{"Ability1":10,"Ability2":20,"Ability3":50,"Ability4":60}})");
        LoadCanvas();
        hero = &AddHero(SkillsTest::kCamera);
        for (MagicSchool s : kSpells) {
            auto w = std::make_unique<WeaponInfo>();
            w->weaponType = s;
            w->coolingTime = 2.0f;
            w->icon = SpriteLibrary::Get("ui/icons/spells/" + std::string(EnumName(s)) + ".json");
            hero->ownedSpells.insert(s);
            hero->weaponInfos[s] = Ref<WeaponInfo>(w.get());
            hero->rigs.push_back(s);
            weapons.push_back(std::move(w));
        }
        hero->muzzleTransform = Ref<Transform>(&hero->transform());
        Step();
        hub->OnLoadingFinished();
        Step();
    }

    SkillButton& Button(const std::string& path) { return *Find(path).GetComponent<SkillButton>(); }
    Aim& Crosshair() { return *Find("Aim").GetComponent<Aim>(); }
    static Rect RectOf(const GameObject& go) {
        Vector3 c[4];
        AsRectTransform(go.transform())->GetWorldCorners(c);
        return Rect::MinMaxRect(c[0].x, c[0].y, c[2].x, c[2].y);
    }
    // A lit cube with a collider on the layer.
    GameObject& Cube(const std::string& name, const Vector3& at, const Vector3& size, const Color& colour,
                     const char* layer = "Default") {
        GameObject& go = GameObject::Create(name);
        go.transform().SetPosition(at);
        go.transform().SetLocalScale(size);
        go.SetLayer(LayerMask::NameToLayer(layer));
        go.AddComponent<MeshFilter>().SetSharedMesh(Mesh::Primitive(PrimitiveType::Cube));
        go.AddComponent<MeshRenderer>().material().SetColor(colour);
        go.AddComponent<BoxCollider>();
        return go;
    }
    // The frame's brightest channel over the middle half of an object's rectangle.
    float BrightestIn(const Frame& f, const std::string& path) {
        const Rect r = ScreenRect(path);
        float brightest = 0.0f;
        for (int y = static_cast<int>(r.yMin() + r.height / 4); y < static_cast<int>(r.yMax() - r.height / 4); ++y)
            for (int x = static_cast<int>(r.xMin() + r.width / 4); x < static_cast<int>(r.xMax() - r.width / 4);
                 ++x) {
                const Color c = f.At(std::clamp(x, 0, f.w - 1), std::clamp(y, 0, f.h - 1));
                brightest = std::max({brightest, c.r, c.g, c.b});
            }
        return brightest;
    }
    // The frame's colour at a point of an object's rectangle (0..1 across, 0..1 up).
    Color At(const Frame& f, const std::string& path, float u, float v) {
        const Rect r = ScreenRect(path);
        return f.At(std::clamp(static_cast<int>(r.xMin() + r.width * u), 0, f.w - 1),
                    std::clamp(static_cast<int>(r.yMin() + r.height * v), 0, f.h - 1));
    }
    static float Brightness(const Color& c) { return c.r + c.g + c.b; }

    TestPlayerController* hero = nullptr;
    std::vector<std::unique_ptr<WeaponInfo>> weapons;
};

TEST_F(SkillsScreenshots, ACooledAndADimmedSpellAGreenCrosshairAnEdgePointerAndTheInteractButton) {
    // Frost's button is dimmed by a lack of mana; then the hero loses Frost,
    // so that button keeps its dimmed look while the others brighten again.
    hero->enoughMana = false;
    Step();
    hero->ownedSpells.erase(MagicSchool::Frost);
    hero->enoughMana = true;
    hero->cooldowns[MagicSchool::Fire] = 1.0f;  // half of its 2 s
    // A crate 2.5 m ahead under the crosshair; a tower far left, off screen.
    GameObject& crate = Cube("Crate", SkillsTest::kCamera + Vector3(0, 0, 2.5f), Vector3(0.6f, 0.6f, 0.1f),
                             Color(0.8f, 0.5f, 0.2f, 1), "Enemy");
    crate.AddComponent<TestHittable>();
    GameObject& tower = Cube("Far tower", SkillsTest::kCamera + Vector3(-40, 0, 8), Vector3(2, 2, 2), Color(1, 1, 1, 1));
    ArrowPointer* pointer = hub->TryCreateArrowPointer(&tower.transform(), ArrowPointerType::Enemy).Get();
    ASSERT_NE(pointer, nullptr);
    GameObject& chest = GameObject::Create("Chest");
    hub->ShowInteractButton(Callback<>::Bound(&chest, 1, [] {}), "Open", nullptr, false);
    StepSeconds(0.6f);  // past the next crosshair check
    ASSERT_TRUE(Crosshair().IsActiveStateOn());
    const Frame f = Capture("skills");

    // The cooling button: fill 0.5 from the top, counter-clockwise, so its
    // left half is under the dark overlay and its right half is not.
    SkillButton& fire = Button("Controls/SkillButton1");
    ASSERT_FLOAT_EQ(fire.cdBar->fillAmount(), 0.5f);
    const float coveredLeft = Brightness(At(f, "Controls/SkillButton1", 0.1f, 0.5f));
    const float openRight = Brightness(At(f, "Controls/SkillButton1", 0.9f, 0.5f));
    EXPECT_LT(coveredLeft + 0.05f, openRight) << "the overlay darkens the cooling half";
    const float plainLeft = Brightness(At(f, "Controls/SkillButton3", 0.1f, 0.5f));
    const float plainRight = Brightness(At(f, "Controls/SkillButton3", 0.9f, 0.5f));
    EXPECT_NEAR(plainLeft, plainRight, 0.05f) << "a button off cooldown is even";

    // The dimmed icon is tinted half grey and draws no brighter than that.
    EXPECT_EQ(Button("Controls/SkillButton2").skillIcon->color(), Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(Button("Controls/SkillButton3").skillIcon->color(), Color(1, 1, 1, 1));
    EXPECT_LT(BrightestIn(f, "Controls/SkillButton2/Icon"), 0.56f);
    EXPECT_GT(BrightestIn(f, "Controls/SkillButton3/Icon"), 0.6f);
    for (const char* label : {"Controls/SkillButton1/Level", "Controls/SkillButton2/Level"}) ExpectTextDrawn(f, label);

    // The crosshair draws in its active green.
    const int green = CountNear(f, ScreenRect("Aim"), Color(0, 1, 0, 1), 0.3f);
    EXPECT_GE(green, 20);
    EXPECT_GT(green, 2 * CountNear(f, ScreenRect("Aim"), Color(1, 1, 1, 1), 0.3f)) << "only the dot stays white";

    // The pointer sticks to the left edge: its centre at e + w/2 on the
    // canvas, so its left side the inset (50 canvas units) inside the screen.
    const Rect p = RectOf(pointer->gameObject());
    const float canvasScale = kHeight / 1080.0f;
    EXPECT_NEAR(p.xMin(), pointer->edgesOffset * canvasScale, 1.5f);
    EXPECT_NEAR(p.center().y, kHeight / 2.0f, p.height);
    EXPECT_GE(CountNear(f, p, pointer->pointerImage->color(), 0.3f), 20) << "the arrow draws at its rectangle";

    ASSERT_TRUE(Find("Controls/InteractButton").activeInHierarchy());
    ExpectTextDrawn(f, "Controls/InteractButton/Label");
}

TEST_F(SkillsScreenshots, TheHammerOfferDrawsItsTitleAndButtons) {
    hub->ShowThorWeaponOfferScreen();
    const Frame f = Capture("offer");
    for (const char* label : {"HammerOffer/Window/Title", "HammerOffer/Window/Text", "HammerOffer/Window/Accept/Caption",
                              "HammerOffer/Window/Decline/Caption"})
        ExpectTextDrawn(f, label);
    const Color window = Find("HammerOffer/Window").GetComponent<Image>()->color();
    EXPECT_LT(Distance(At(f, "HammerOffer/Window", 0.05f, 0.5f), window), 0.2f) << "the window draws in its colour";
}

}  // namespace
}  // namespace sky::test
