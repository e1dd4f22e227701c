// The shipped main canvas rendered offscreen at 1280 x 720 through the
// screenshot path: loading, the in-game HUD, death, lose and the hint
// popup. Each image is written to build/screenshots (or
// $SKYCASTER_SCREENSHOT_DIR) and checked: the health fill's colour, text
// drawn inside each label's rectangle, and every screen different from the
// others. Skipped, with the reason, where no offscreen GL 3.3 context exists.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>

#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteLibrary.h"
#include "tests/ui/MainCanvasTestSupport.h"
#include "ui/FloatingText.h"

namespace sky::test {
namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

struct Frame {
    std::vector<unsigned char> rgba;
    int w = 0, h = 0;
    Color At(int x, int y) const {
        const std::size_t i = (static_cast<std::size_t>(y) * w + x) * 4;
        return Color(rgba[i] / 255.0f, rgba[i + 1] / 255.0f, rgba[i + 2] / 255.0f, 1.0f);
    }
};

float Distance(const Color& a, const Color& b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

std::filesystem::path ScreenshotDir() {
    if (const char* dir = std::getenv("SKYCASTER_SCREENSHOT_DIR"); dir && *dir) return dir;
    return SourcePath("build/screenshots");
}

class MainCanvasScreenshots : public MainCanvasTest {
protected:
    static void SetUpTestSuite() {
        WindowOptions o;
        o.width = kWidth;
        o.height = kHeight;
        o.offscreen = true;
        std::string error;
        window_ = std::shared_ptr<Window>(Window::Open(o, error).release());
        if (!window_) skipReason_ = "no offscreen OpenGL 3.3 context: " + error;
    }
    static void TearDownTestSuite() { window_.reset(); }

    void SetUp() override {
        if (!window_) GTEST_SKIP() << skipReason_;
        MainCanvasTest::SetUp();
        previousScreen_ = {Screen::width(), Screen::height()};
        Screen::SetSize(kWidth, kHeight);
        world->System<UISystem>().SetScreenSizeOverride(kWidth, kHeight);
        ASSERT_TRUE(world->System<RenderSystem>().AttachWindow(window_));
        world->System<RenderSystem>().SetAutoPresent(false);
        LoadCanvas();
        AddHero(Vector3(0, 1, 2));
        Step();
        hub->OnLoadingFinished();
        Step();
    }
    void TearDown() override {
        if (!window_) return;
        MainCanvasTest::TearDown();
        Screen::SetSize(previousScreen_.first, previousScreen_.second);
    }

    // Writes the PNG and reads the same frame back.
    Frame Capture(const std::string& name) {
        Step();
        std::filesystem::create_directories(ScreenshotDir());
        const std::filesystem::path file = ScreenshotDir() / (name + ".png");
        EXPECT_TRUE(world->System<RenderSystem>().CaptureScreenshot(file.string())) << file;
        Frame f;
        EXPECT_TRUE(world->System<RenderSystem>().ReadFrame(f.rgba, f.w, f.h));
        EXPECT_EQ(f.w, kWidth);
        EXPECT_EQ(f.h, kHeight);
        return f;
    }

    // Pixels of a label's rectangle close to its text colour: some, not all.
    void ExpectTextDrawn(const Frame& f, const std::string& path) {
        const GameObject& go = Find(path);
        const Text* label = go.GetComponent<Text>();
        ASSERT_NE(label, nullptr) << path;
        ASSERT_FALSE(label->text().empty()) << path;
        Vector3 corners[4];
        AsRectTransform(go.transform())->GetWorldCorners(corners);
        int inside = 0, near = 0;
        for (int y = std::max(0, static_cast<int>(corners[0].y)); y < std::min(f.h, static_cast<int>(corners[2].y)); ++y)
            for (int x = std::max(0, static_cast<int>(corners[0].x)); x < std::min(f.w, static_cast<int>(corners[2].x)); ++x) {
                ++inside;
                if (Distance(f.At(x, y), label->color()) < 0.25f) ++near;
            }
        EXPECT_GT(inside, 0) << path << " is off screen";
        EXPECT_GE(near, 12) << path << " \"" << label->text() << "\" draws no text pixels";
        EXPECT_LT(near, inside * 9 / 10) << path << " is one colour";
    }

    static std::shared_ptr<Window> window_;
    static std::string skipReason_;
    std::pair<int, int> previousScreen_;
};

std::shared_ptr<Window> MainCanvasScreenshots::window_;
std::string MainCanvasScreenshots::skipReason_;

TEST_F(MainCanvasScreenshots, FiveScreensDrawTheirLabelsAndDifferFromEachOther) {
    std::map<std::string, Frame> frames;

    hub->SetLoadingProgress(0.57f);
    frames["loading"] = Capture("loading");
    ExpectTextDrawn(frames["loading"], "LoadingScreen/Label");
    ExpectTextDrawn(frames["loading"], "LoadingScreen/Title");
    EXPECT_EQ(TextOf("LoadingScreen/Label"), "Loading...57%");
    hub->OnLoadingFinished();

    hub->SetHealthValue(50, 100);
    game->softCurrency = 1234;
    game->hardCurrency = 25;
    game->stars = 7;
    hub->OnSoftCurrencyAmountChanged();
    hub->OnHardCurrencyAmountChanged();
    hub->OnLoadingFinished();  // the stars label
    hub->RefreshExperienceBar(3, 340, 500, true);
    hub->ChangeUIElementStates({UIElementName::buffs}, true);
    hub->SetInventoryVisibility(true);
    hub->SetInventoryFillInfo(5, 20);
    hub->SetEnemiesCount(3);
    hub->ShowCombatText("-25", Vector3(1.5f, 2.0f, 6.0f), Color(1, 1, 1, 1));
    StepSeconds(0.25f);  // the pop has settled a little
    frames["hud"] = Capture("hud");
    const Frame& hud = frames["hud"];
    for (const char* label : {"HealthPanel/HealthBar/Value", "Coins/Amount", "Gems/Amount", "Stars/Amount",
                              "ExperienceBar/LevelBadge/Level", "ExperienceBar/Bar/Amount", "InventoryIndicator/Slots",
                              "EnemiesCounter/Text", "ScreenButtons/SettingsButton", "Controls/JumpButton/Caption"}) {
        if (Find(label).GetComponent<Text>()) ExpectTextDrawn(hud, label);
    }
    EXPECT_EQ(TextOf("Coins/Amount"), "1.2k");
    EXPECT_EQ(TextOf("ExperienceBar/LevelBadge/Level"), "LV 3");
    EXPECT_EQ(TextOf("InventoryIndicator/Slots"), "15/20");
    EXPECT_EQ(TextOf("EnemiesCounter/Text"), "Enemies left: 3");
    EXPECT_EQ(Find("Buffs").transform().childCount(), 3);
    // Health 50 of 100: the fill's colour on its left half, the back on the right.
    {
        Vector3 c[4];
        AsRectTransform(Find("HealthPanel/HealthBar").transform())->GetWorldCorners(c);
        const int y = static_cast<int>((c[0].y + c[1].y) / 2);
        const Color fill = Find("HealthPanel/HealthBar/Fill").GetComponent<Image>()->color();
        const Color left = hud.At(static_cast<int>(c[0].x + (c[2].x - c[0].x) * 0.1f), y);
        const Color right = hud.At(static_cast<int>(c[0].x + (c[2].x - c[0].x) * 0.9f), y);
        EXPECT_LT(Distance(left, fill), 0.15f) << left.r << "," << left.g << "," << left.b;
        EXPECT_GT(Distance(right, fill), 0.5f);
    }
    // The combat text, at its own rectangle.
    for (FloatingText* t : world->FindObjectsOfType<FloatingText>())
        if (t->gameObject().name() == "CombatText") {
            const Text* label = t->GetComponent<Text>();
            Vector3 c[4];
            AsRectTransform(t->transform())->GetWorldCorners(c);
            int near = 0;
            for (int y = std::max(0, static_cast<int>(c[0].y)); y < std::min(hud.h, static_cast<int>(c[2].y)); ++y)
                for (int x = std::max(0, static_cast<int>(c[0].x)); x < std::min(hud.w, static_cast<int>(c[2].x)); ++x)
                    if (Distance(hud.At(x, y), label->color()) < 0.25f) ++near;
            EXPECT_GE(near, 12) << "the combat text draws no text pixels";
        }

    GameObject& actions = GameObject::Create("Hero actions");
    hub->ShowDeathScreen(Callback<>::Bound(&actions, 1, [] {}), Callback<>::Bound(&actions, 2, [] {}));
    frames["death"] = Capture("death");
    ExpectTextDrawn(frames["death"], "DeathScreen/Title");
    ExpectTextDrawn(frames["death"], "DeathScreen/Revive/Caption");
    ExpectTextDrawn(frames["death"], "DeathScreen/LoseAll/Caption");
    Find("DeathScreen").SetActive(false);

    hub->ShowLoseScreen();
    frames["lose"] = Capture("lose");
    ExpectTextDrawn(frames["lose"], "LoseScreen/Title");
    ExpectTextDrawn(frames["lose"], "LoseScreen/Restart/Caption");
    Find("LoseScreen").SetActive(false);
    hub->OnRestartButtonClicked();

    hub->ShowHintPopup("Hold the jump button to fly over the rooftops.", SpriteLibrary::Get("ui/sprites/Hint.json"));
    frames["hint"] = Capture("hint");
    ExpectTextDrawn(frames["hint"], "HintPopup/Window/Text");
    ExpectTextDrawn(frames["hint"], "HintPopup/Window/Ok/Caption");

    for (auto a = frames.begin(); a != frames.end(); ++a)
        for (auto b = std::next(a); b != frames.end(); ++b) {
            std::size_t differing = 0;
            for (std::size_t i = 0; i + 3 < a->second.rgba.size(); i += 4)
                if (std::abs(a->second.rgba[i] - b->second.rgba[i]) + std::abs(a->second.rgba[i + 1] - b->second.rgba[i + 1]) +
                        std::abs(a->second.rgba[i + 2] - b->second.rgba[i + 2]) > 30)
                    ++differing;
            EXPECT_GT(differing, a->second.rgba.size() / 4 / 20) << a->first << " and " << b->first << " look alike";
        }
}

}  // namespace
}  // namespace sky::test
