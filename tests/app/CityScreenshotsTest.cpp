// The city through the game's own screenshot path (`make screenshots`): the
// executable runs headless from the store of a seasoned player (consent
// given, the tutorial over, five spells on the skill panel, the screens
// unlocked), plays a timed input script from tests/app/fixtures/screenshots
// to a moment and writes that frame, drawn on SDL's offscreen driver at
// 1280 x 720, to build/screenshots/city-*.png (or $SKYCASTER_SCREENSHOT_DIR),
// with the labels the frame shows (--ui-dump). The labels a moment must show
// have to be among them, with their text, and their rectangles must hold
// pixels of their text colour; every image has many distinct colours and
// differs from the others. The scripts follow the city's layout (the mechanics
// quarter's portals and guards): when it moves, re-time them.
// Skipped, with the reason, where no offscreen GL 3.3 context exists.
#include <gtest/gtest.h>

#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/storage/JsonRecord.h"
#include "engine/storage/PlayerPrefs.h"
#include "flow/PlayerSaves.h"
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

// A label the frame must show: the text of `path` (below "MainCanvas"), or
// of the first label inside it; `text` empty: any text.
struct Label {
    std::string path;
    std::string text;
};

struct Shot {
    std::string name;
    std::int64_t frames;
    std::vector<Label> labels;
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
        // Up above the plaza's edge, the street grid ahead.
        {"city-street", 660, kHud},
        {"city-hud", 330,
         With(kHud, {{"Controls/SkillButton1/Level", "Lv. 3"},
                     {"Controls/SkillButton2/Level", "Lv. 2"},
                     {"Controls/SkillButton3/Level", "Lv. 2"},
                     {"Controls/SkillButton4/Level", "Lv. 2"},
                     {"Controls/SkillButton5/Level", "Lv. 2"}})},
        // A fireball in the hand, one on its way.
        {"city-spell", 330, kHud},
        // A portal guard hit by a fireball, its damage popping up.
        {"city-fight", 930, kHud},
        {"city-inventory", 330, {{"SpellsInventory/Window/Title", "SPELLS"}, {"SpellsInventory/Window/PanelLabel", ""}}},
        {"city-upgrades", 330, {{"HeroUpgrades/Window/Title", "HERO UPGRADES"}, {"HeroUpgrades/Window/Money/Amount", "2.5k"}}},
        // Both portal guards burnt, the hero waits in the exit portal until he is out of combat.
        {"city-result", 2150,
         {{"VictoryScreen/Window/Heading", "MISSION COMPLETE"},
          {"VictoryScreen/Window/Caption", "NEXT STAR REWARD"},
          {"VictoryScreen/Window/Progress/Percent", ""},
          {"VictoryScreen/Window/Next/Caption", "NEXT"}}},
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

// Pixels of the image's rectangle [x0, x1) x [y0, y1) within 0.25 of a colour.
int CountNear(const Image& img, int x0, int y0, int x1, int y1, float r, float g, float b) {
    int near = 0;
    for (int y = std::max(0, y0); y < std::min(img.h, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(img.w, x1); ++x) {
            const unsigned char* p = img.At(x, y);
            if (std::abs(p[0] / 255.0f - r) + std::abs(p[1] / 255.0f - g) + std::abs(p[2] / 255.0f - b) < 0.25f) ++near;
        }
    return near;
}

// The labels a run wrote with --ui-dump.
std::vector<nlohmann::json> ReadLabels(const fs::path& file) {
    std::vector<nlohmann::json> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
    return out;
}

const nlohmann::json* FindLabel(const std::vector<nlohmann::json>& labels, const std::string& path) {
    const std::string full = "MainCanvas/" + path;
    for (const nlohmann::json& l : labels) {
        const std::string at = l["path"].get<std::string>();
        if (at == full || at.rfind(full + "/", 0) == 0) return &l;
    }
    return nullptr;
}

TEST(CityScreenshotsTest, EachMomentOfTheCityIsDrawnWithItsLabels) {
    std::string skip;
    if (!OpenOffscreenWindow(kWidth, kHeight, skip)) GTEST_SKIP() << skip;
    const fs::path shots = ScreenshotDir();
    fs::create_directories(shots);
    const fs::path work = fs::temp_directory_path() / ("sky-city-shots-" + std::to_string(::getpid()));
    fs::remove_all(work);
    fs::create_directories(work);

#if defined(__SANITIZE_ADDRESS__)
    // The leak checker's stop-the-world tracer can crash on the GL driver's
    // exiting threads; these runs check pictures, so their leak check is off.
    const char* asan = std::getenv("ASAN_OPTIONS");
    ::setenv("ASAN_OPTIONS", (std::string(asan ? asan : "") + ":detect_leaks=0").c_str(), 1);
#endif
    std::vector<std::unique_ptr<GameProcess>> runs;
    for (const Shot& shot : Shots()) {
        const fs::path data = work / shot.name;
        StoreSeasonedPlayer(data);
        fs::remove(shots / (shot.name + ".png"));
        const fs::path script = fs::path(SKYCASTER_SOURCE_DIR) / "tests/app/fixtures/screenshots" / (shot.name + ".json");
        runs.push_back(std::make_unique<GameProcess>(
            std::vector<std::string>{"--headless", "--scene", "LoadingScene", "--frames", std::to_string(shot.frames),
                                     "--data-dir", data.string(), "--input-script", script.string(), "--ui-dump",
                                     (work / (shot.name + ".labels")).string(), "--screenshot",
                                     (shots / (shot.name + ".png")).string()},
            work / (shot.name + ".out")));
        ASSERT_TRUE(runs.back()->started());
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

        const std::vector<nlohmann::json> labels = ReadLabels(work / (shot.name + ".labels"));
        for (const Label& want : shot.labels) {
            const nlohmann::json* l = FindLabel(labels, want.path);
            ASSERT_NE(l, nullptr) << want.path << " is not shown";
            const std::string text = (*l)["text"].get<std::string>();
            if (!want.text.empty()) {
                EXPECT_EQ(text, want.text) << want.path;
            }
            const auto& rect = (*l)["rect"];
            const auto& color = (*l)["color"];
            const int x0 = rect[0].get<int>(), y0 = rect[1].get<int>(), x1 = rect[2].get<int>(), y1 = rect[3].get<int>();
            const int inside = std::max(0, std::min(img.w, x1) - std::max(0, x0)) *
                               std::max(0, std::min(img.h, y1) - std::max(0, y0));
            const int near = CountNear(img, x0, y0, x1, y1, color[0].get<float>(), color[1].get<float>(),
                                       color[2].get<float>());
            EXPECT_GT(inside, 0) << want.path << " is off screen";
            EXPECT_GE(near, 12) << want.path << " \"" << text << "\" draws no text pixels";
            EXPECT_LT(near, inside * 9 / 10) << want.path << " is one colour";
        }
    }

    // The spell's fire: far more of its orange around the hand than before the cast.
    ASSERT_TRUE(images.count("city-spell") && images.count("city-hud"));
    const auto fire = [](const Image& img) { return CountNear(img, 640, 0, 1280, 360, 1.0f, 0.5f, 0.1f); };
    EXPECT_GT(fire(images["city-spell"]), fire(images["city-hud"]) + 1000) << "no fireball in the hand";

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
