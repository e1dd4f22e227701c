// The shipped main canvas rendered offscreen at 1280 x 720 through the
// screenshot path: loading, the in-game HUD, death, lose and the hint
// popup. Each image is written to build/screenshots (or
// $SKYCASTER_SCREENSHOT_DIR) and checked: the health fill's colour, text
// drawn inside each label's rectangle, and every screen different from the
// others. Skipped, with the reason, where no offscreen GL 3.3 context exists.
#include <gtest/gtest.h>

#include <map>

#include "engine/ui/Image.h"
#include "engine/ui/SpriteLibrary.h"
#include "tests/ui/MainCanvasScreenshotSupport.h"
#include "ui/FloatingText.h"

namespace sky::test {
namespace {

// Takes one canvas through five states in turn, keeps each captured frame in a map under its name,
// and compares the frames pair by pair at the end. Every capture steps the world by a frame first,
// so changes made just before it are in the picture. The order matters: each state is closed
// before the next one opens, since a screen left over would cover the labels checked next and make
// two pictures alike.
TEST_F(MainCanvasScreenshots, FiveScreensDrawTheirLabelsAndDifferFromEachOther) {
    std::map<std::string, Frame> frames;

    hub->SetLoadingProgress(0.57f);
    frames["loading"] = Capture("loading");
    ExpectTextDrawn(frames["loading"], "LoadingScreen/Label");
    ExpectTextDrawn(frames["loading"], "LoadingScreen/Title");
    EXPECT_EQ(TextOf("LoadingScreen/Label"), "Loading...57%");
    hub->OnLoadingFinished();

    hub->SetHealthValue(50, 100);
    // The amounts are set before the calls that follow, because the hub reads them from the game
    // when it is notified.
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
        // An object without a Text of its own is passed over, so the list can also name a button.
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
        // Samples a row halfway up the bar, at 10% and 90% of its width. With half the health left
        // the fill ends at 50%, so both points are well clear of its edge. Distance adds the
        // differences of the three channels, so 0.15 is a close match and 0.5 a clear difference.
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
            // The rectangle is clamped to the frame because At works out a pixel index without a
            // range check, and a text may reach past the edge of the screen.
            for (int y = std::max(0, static_cast<int>(c[0].y)); y < std::min(hud.h, static_cast<int>(c[2].y)); ++y)
                for (int x = std::max(0, static_cast<int>(c[0].x)); x < std::min(hud.w, static_cast<int>(c[2].x)); ++x)
                    if (Distance(hud.At(x, y), label->color()) < 0.25f) ++near;
            EXPECT_GE(near, 12) << "the combat text draws no text pixels";
        }

    // Serves only as the object the two callbacks are bound to. They do nothing, since no button
    // is pressed here.
    GameObject& actions = GameObject::Create("Hero actions");
    hub->ShowDeathScreen(Callback<>::Bound(&actions, 1, [] {}), Callback<>::Bound(&actions, 2, [] {}));
    frames["death"] = Capture("death");
    ExpectTextDrawn(frames["death"], "DeathScreen/Title");
    ExpectTextDrawn(frames["death"], "DeathScreen/Revive/Caption");
    ExpectTextDrawn(frames["death"], "DeathScreen/LoseAll/Caption");
    // Hidden directly and not through a button, so neither callback runs.
    Find("DeathScreen").SetActive(false);

    hub->ShowLoseScreen();
    frames["lose"] = Capture("lose");
    ExpectTextDrawn(frames["lose"], "LoseScreen/Title");
    ExpectTextDrawn(frames["lose"], "LoseScreen/Restart/Caption");
    Find("LoseScreen").SetActive(false);
    // The lose screen is already hidden; this call brings the level's HUD back before the popup
    // opens over it.
    hub->OnRestartButtonClicked();

    hub->ShowHintPopup("Hold the jump button to fly over the rooftops.", SpriteLibrary::Get("ui/sprites/Hint.json"));
    frames["hint"] = Capture("hint");
    ExpectTextDrawn(frames["hint"], "HintPopup/Window/Text");
    ExpectTextDrawn(frames["hint"], "HintPopup/Window/Ok/Caption");

    // The second iterator starts one past the first, so each pair is compared once and no frame
    // meets itself: five frames give ten pairs.
    for (auto a = frames.begin(); a != frames.end(); ++a)
        for (auto b = std::next(a); b != frames.end(); ++b) {
            std::size_t differing = 0;
            // Walks the pixels in steps of four bytes and leaves alpha out. A pixel counts as
            // different when its three channels differ by more than 30 in total, so slight shading
            // changes are ignored. One index serves both frames, which relies on the equal size
            // that Capture checks.
            for (std::size_t i = 0; i + 3 < a->second.rgba.size(); i += 4)
                if (std::abs(a->second.rgba[i] - b->second.rgba[i]) + std::abs(a->second.rgba[i + 1] - b->second.rgba[i + 1]) +
                        std::abs(a->second.rgba[i + 2] - b->second.rgba[i + 2]) > 30)
                    ++differing;
            // The limit is a twentieth of the pixels: 1280 * 720 is 921600, so more than 46080 of
            // them have to differ.
            EXPECT_GT(differing, a->second.rgba.size() / 4 / 20) << a->first << " and " << b->first << " look alike";
        }
}

}  // namespace
}  // namespace sky::test
