// The city through the game's own screenshot path (`make screenshots`): the
// executable runs headless from the store of a seasoned player (consent
// given, the tutorial over, five spells on the skill panel, the screens
// unlocked), plays a timed input script from tests/app/fixtures/screenshots
// to a moment and writes that frame, drawn on SDL's offscreen driver at
// 1280 x 720, to build/screenshots/city-*.png (or $SKYCASTER_SCREENSHOT_DIR).
// The same run in this process gives what the frame must show: the HUD or
// screen labels then active, whose rectangles must hold pixels of their
// text colour, and the moment itself (a spell being cast, a hurt bot, the
// victory screen after the exit portal).
// Every image has many distinct colours and differs from the others.
// Skipped, with the reason, where no offscreen GL 3.3 context exists.
#include <gtest/gtest.h>

#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/core/WorldFind.h"
#include "engine/input/Screen.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "bots/PatrollingBot.h"
#include "flow/PlayerSaves.h"
#include "hero/PlayerController.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/GameProcess.h"
#include "tests/support/OffscreenWindow.h"
#include "ui/UIPanelsState.h"

namespace sky::test {
namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 1280;  // the offscreen window's size
constexpr int kHeight = 720;

// A player some sessions in: level 4, coins and gems, five schools owned and
// on the panel, every HUD screen unlocked, the tutorial and intro done.
void StoreSeasonedPlayer(const fs::path& dir) {
    fs::remove_all(dir);
    fs::create_directories(dir);
    PlayerPrefs::Open(dir);
    PlayerPrefs::SetInt("PlayerConsent", 1);
    PlayerPrefs::SetInt("PlayedIntroKey", 1);
    PlayerPrefs::SetInt("lastTutorialPhase", 9999);
    PlayerPrefs::SetInt("LastTutorialPhaseCompletion", 1);
    PlayerSaves saves;
    saves.currentLevelNumber = 1;
    saves.currentPlayerLevel = 4;
    saves.currentPlayerExp = 120;
    saves.softCurrencyAmount = 2450;
    saves.hardCurrencyAmount = 35;
    saves.sessionNumber = 3;
    saves.playerUpgrades = {{PlayerUpgrade::FireMagic, 2},
                            {PlayerUpgrade::FrostMagic, 1},
                            {PlayerUpgrade::PoisonMagic, 1},
                            {PlayerUpgrade::ElectricityMagic, 1},
                            {PlayerUpgrade::TelekinesisMagic, 1}};
    PlayerPrefs::SetString("playerSaves", ToJson(saves));
    PlayerPrefs::SetString("ArmsInHandKey", "10,20,30,50,60");
    UIPanelsState panels = UIPanelsState::StartState();
    *panels.spellsOnPanel = {{InputType::Ability1, MagicSchool::Fire},
                             {InputType::Ability2, MagicSchool::Frost},
                             {InputType::Ability3, MagicSchool::Telekinesis},
                             {InputType::Ability4, MagicSchool::Poison},
                             {InputType::Ability5, MagicSchool::Electricity}};
    panels.spellsInventoryUnlocked = panels.upgradesUnlocked = panels.theWayUnlocked = panels.buffsHolderUnlocked =
        true;
    PlayerPrefs::SetString("UIPanelsState", panels.ToText());
    PlayerPrefs::Close();
}

// A label of the main canvas the frame must show; `text` empty: any text.
struct Label {
    std::string path;  // below "MainCanvas"
    std::string text;
};

struct Shot {
    std::string name;
    std::int64_t frames;
    std::vector<Label> labels;
    // What the moment must be, read from the world after the last frame.
    std::function<void(World&)> check;
};

const std::vector<Label> kHud = {{"HealthPanel/HealthBar/Value", "100"},
                                 {"ExperienceBar/LevelBadge/Level", "LV 4"},
                                 {"ExperienceBar/Bar/Amount", ""},
                                 {"Coins/Amount", "2.5k"},
                                 {"Gems/Amount", "35"},
                                 {"EnemiesCounter/Text", ""},
                                 {"QuestsHolder/QuestPopup", ""},
                                 {"Controls/JumpButton/Caption", "JUMP"},
                                 {"Controls/KickButton/Caption", "KICK"}};

std::vector<Label> With(std::vector<Label> labels, const std::vector<Label>& more) {
    labels.insert(labels.end(), more.begin(), more.end());
    return labels;
}

const std::vector<Shot>& Shots() {
    static const std::vector<Shot> shots = {
        {"city-street", 660, kHud, {}},
        {"city-hud", 330,
         With(kHud, {{"Controls/SkillButton1/Level", "Lv. 3"},
                     {"Controls/SkillButton2/Level", "Lv. 2"},
                     {"Controls/SkillButton3/Level", "Lv. 2"},
                     {"Controls/SkillButton4/Level", "Lv. 2"},
                     {"Controls/SkillButton5/Level", "Lv. 2"}}),
         {}},
        {"city-spell", 330, kHud,
         [](World& world) {
             const PlayerController* hero = world.FindObjectOfType<PlayerController>();
             ASSERT_NE(hero, nullptr);
             EXPECT_TRUE(hero->IsCastingSpell()) << "the fire spell is being cast";
         }},
        {"city-fight", 900, kHud,
         [](World& world) {
             int hurt = 0;
             for (const PatrollingBot* bot : world.FindObjectsOfType<PatrollingBot>())
                 if (bot->HP() < bot->maxHealth) ++hurt;
             EXPECT_GE(hurt, 1) << "a bot is hit";
         }},
        {"city-inventory", 330, {{"SpellsInventory/Window/Title", "SPELLS"}, {"SpellsInventory/Window/PanelLabel", ""}}, {}},
        {"city-upgrades", 330, {{"HeroUpgrades/Window/Title", "HERO UPGRADES"}, {"HeroUpgrades/Window/Money/Amount", "2.5k"}},
         {}},
        // Both portal guards burnt, the hero waits in the exit portal until he is out of combat.
        {"city-result", 2000,
         {{"VictoryScreen/Window/Heading", "MISSION COMPLETE"},
          {"VictoryScreen/Window/Caption", "NEXT STAR REWARD"},
          {"VictoryScreen/Window/Progress/Percent", ""},
          {"VictoryScreen/Window/Next/Caption", "NEXT"}},
         {}},
    };
    return shots;
}

struct Image {
    std::vector<unsigned char> rgb;  // top row first
    int w = 0, h = 0;
    // The pixel at (x, y) from the bottom-left, as the UI counts.
    const unsigned char* At(int x, int y) const {
        return &rgb[(static_cast<std::size_t>(h - 1 - y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 3];
    }
};

bool LoadPng(const fs::path& file, Image& out) {
    int n = 0;
    unsigned char* data = stbi_load(file.c_str(), &out.w, &out.h, &n, 3);
    if (!data) return false;
    out.rgb.assign(data, data + static_cast<std::size_t>(out.w) * static_cast<std::size_t>(out.h) * 3);
    stbi_image_free(data);
    return true;
}

std::size_t DistinctColours(const Image& img) {
    std::unordered_set<std::uint32_t> seen;
    for (std::size_t i = 0; i + 2 < img.rgb.size(); i += 3)
        seen.insert(static_cast<std::uint32_t>(img.rgb[i]) << 16 | static_cast<std::uint32_t>(img.rgb[i + 1]) << 8 |
                    img.rgb[i + 2]);
    return seen.size();
}

// A label as the run in this process left it.
struct LabelOnScreen {
    bool shown = false;
    std::string text;
    Color color;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // pixels from the bottom-left
};

class CityScreenshotsTest : public AppRunTest {
protected:
    void SetUp() override {
        AppRunTest::SetUp();
        std::string skip;
        if (!OpenOffscreenWindow(kWidth, kHeight, skip)) GTEST_SKIP() << skip;
        screenBefore = {Screen::width(), Screen::height()};
    }
    void TearDown() override {
        AppRunTest::TearDown();
        Screen::SetSize(screenBefore.first, screenBefore.second);
    }

    static fs::path Script(const Shot& shot) {
        return fs::path(SKYCASTER_SOURCE_DIR) / "tests/app/fixtures/screenshots" / (shot.name + ".json");
    }
    static std::vector<std::string> Args(const Shot& shot, const fs::path& dataDir) {
        return {"--headless",    "--scene",     "LoadingScene",        "--frames",
                std::to_string(shot.frames), "--data-dir", dataDir.string(), "--input-script",
                Script(shot).string()};
    }

    // The same run here, the labels read at its end.
    std::map<std::string, LabelOnScreen> RunHere(const Shot& shot) {
        std::map<std::string, LabelOnScreen> labels;
        FreshDataDirectory();
        StoreSeasonedPlayer(dir);
        ParseResult parsed = ParseCommandLine(Args(shot, dir));
        EXPECT_EQ(parsed.error, "");
        Screen::SetSize(kWidth, kHeight);  // as the offscreen window sets it
        RunPrinting(parsed.options, [&](World& world) {
            GameObject* canvas = GameObject::Find("MainCanvas");
            ASSERT_NE(canvas, nullptr);
            for (const Label& l : shot.labels) {
                LabelOnScreen& on = labels[l.path];
                Transform* t = canvas->transform().Find(l.path);
                if (!t || !t->gameObject().activeInHierarchy()) continue;
                Text* text = t->gameObject().GetComponent<Text>();
                if (!text) {
                    // A panel: the first active label inside it.
                    std::vector<Text*> inner;
                    t->gameObject().GetComponentsInChildren(inner);
                    for (Text* label : inner)
                        if (!label->text().empty()) {
                            text = label;
                            t = &label->transform();
                            break;
                        }
                }
                if (!text) continue;
                Vector3 c[4];
                AsRectTransform(t)->GetWorldCorners(c);
                on = {true, text->text(), text->color(), static_cast<int>(c[0].x), static_cast<int>(c[0].y),
                      static_cast<int>(c[2].x), static_cast<int>(c[2].y)};
            }
            if (shot.check) shot.check(world);
        });
        return labels;
    }

    std::pair<int, int> screenBefore;
};

TEST_F(CityScreenshotsTest, EachMomentOfTheCityIsDrawnWithItsLabels) {
    const fs::path shots = ScreenshotDir();
    fs::create_directories(shots);
    const fs::path work = fs::temp_directory_path() / ("sky-city-shots-" + std::to_string(::getpid()));
    fs::remove_all(work);
    fs::create_directories(work);

    // The game's own runs, side by side.
    std::vector<std::unique_ptr<GameProcess>> runs;
    for (const Shot& shot : Shots()) {
        const fs::path data = work / shot.name;
        StoreSeasonedPlayer(data);
        fs::remove(shots / (shot.name + ".png"));
        std::vector<std::string> args = Args(shot, data);
        args.insert(args.end(), {"--screenshot", (shots / (shot.name + ".png")).string()});
        runs.push_back(std::make_unique<GameProcess>(args, work / (shot.name + ".out")));
        ASSERT_TRUE(runs.back()->started());
    }

    std::map<std::string, std::map<std::string, LabelOnScreen>> expected;
    for (const Shot& shot : Shots()) {
        SCOPED_TRACE(shot.name);
        expected[shot.name] = RunHere(shot);
    }

    std::map<std::string, Image> images;
    for (std::size_t i = 0; i < Shots().size(); ++i) {
        const Shot& shot = Shots()[i];
        SCOPED_TRACE(shot.name);
        const int status = runs[i]->Wait();
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << FileText(work / (shot.name + ".out"));
        Image& img = images[shot.name];
        ASSERT_TRUE(LoadPng(shots / (shot.name + ".png"), img));
        ASSERT_EQ(img.w, kWidth);
        ASSERT_EQ(img.h, kHeight);
        EXPECT_GE(DistinctColours(img), 2000u) << "a flat image";

        for (const Label& l : shot.labels) {
            const LabelOnScreen& on = expected[shot.name][l.path];
            ASSERT_TRUE(on.shown) << l.path << " is not shown";
            if (!l.text.empty()) {
                EXPECT_EQ(on.text, l.text) << l.path;
            }
            EXPECT_FALSE(on.text.empty()) << l.path;
            int inside = 0, near = 0;
            for (int y = std::max(0, on.y0); y < std::min(img.h, on.y1); ++y)
                for (int x = std::max(0, on.x0); x < std::min(img.w, on.x1); ++x) {
                    ++inside;
                    const unsigned char* p = img.At(x, y);
                    const float d = std::abs(p[0] / 255.0f - on.color.r) + std::abs(p[1] / 255.0f - on.color.g) +
                                    std::abs(p[2] / 255.0f - on.color.b);
                    if (d < 0.25f) ++near;
                }
            EXPECT_GT(inside, 0) << l.path << " is off screen";
            EXPECT_GE(near, 12) << l.path << " \"" << on.text << "\" draws no text pixels";
            EXPECT_LT(near, inside * 9 / 10) << l.path << " is one colour";
        }
    }

    // No two moments look alike.
    for (auto a = images.begin(); a != images.end(); ++a) {
        for (auto b = std::next(a); b != images.end(); ++b) {
            std::size_t differ = 0;
            for (std::size_t i = 0; i + 2 < a->second.rgb.size(); i += 3)
                if (a->second.rgb[i] != b->second.rgb[i] || a->second.rgb[i + 1] != b->second.rgb[i + 1] ||
                    a->second.rgb[i + 2] != b->second.rgb[i + 2])
                    ++differ;
            EXPECT_GT(differ, a->second.rgb.size() / 3 / 50) << a->first << " and " << b->first;
        }
    }
    fs::remove_all(work);
}

}  // namespace
}  // namespace sky::test
