// The tutorial highlight mask: which screen points and elements it admits,
// and the delayed pause that switching it off cancels.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "framework/PauseManager.h"
#include "framework/SystemsManager.h"
#include "tests/support/UiTestTypes.h"
#include "ui/TutorialUIMask.h"

namespace sky::test {
namespace {

// Runs masks in a world that the tests step by hand, next to a pause manager and a systems
// manager. A number of steps therefore stands for a delay, and a new mask counts as started after
// the first step that follows its creation.
class TutorialUIMaskTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterUiTestTypes();
        SystemsManager::ResetRegistry();
        world = std::make_unique<World>();
        // At 0.1 s a frame, half a second takes five steps.
        world->SetFrameDelta(0.1f);
        pause = &GameObject::Create("Pause").AddComponent<PauseManager>();
        GameObject::Create("Systems").AddComponent<SystemsManager>();
    }
    void TearDown() override {
        // `pause` points into this world and must not be used once the world is gone.
        world.reset();
        SystemsManager::ResetRegistry();
    }
    // A 100 x 50 rectangle whose lower left corner is at `corner` (pixels).
    TutorialUIMask& Mask(Vector2 corner, bool pauses) {
        GameObject& go = GameObject::Create("Mask");
        // Kept inactive until the rectangle and the mask's fields are filled in, so that the mask
        // first becomes active with its final settings.
        go.SetActive(false);
        auto& rect = go.AddComponent<RectTransform>();
        // With the pivot at 0, 0 the position is the lower left corner, and the size extends right
        // and up from it.
        rect.SetPivot({0, 0});
        rect.SetSizeDelta({100, 50});
        rect.SetPosition({corner.x, corner.y, 0});
        auto& mask = go.AddComponent<TutorialUIMask>();
        mask.highlightedElementType = UIElementName::inventoryButton;
        mask.pauseGame = pauses;
        go.SetActive(true);
        return mask;
    }

    std::unique_ptr<World> world;
    PauseManager* pause = nullptr;
};

TEST_F(TutorialUIMaskTest, LowerEdgesAreInsideUpperEdgesOutside) {
    TutorialUIMask& mask = Mask({0, 0}, false);
    EXPECT_FALSE(mask.IsPointOnMe({0, 0})) << "nothing before it starts";
    world->Step();
    TutorialUIMask& moved = Mask({300, 200}, false);
    world->Step();
    struct Case {
        Vector2 point;
        bool inside;
    };
    // Both ranges are half-open: x runs from 0 up to but not including 100, y from 0 up to but not
    // including 50.
    const Case cases[] = {{{0, 0}, true}, {{99.9f, 49.9f}, true}, {{100, 10}, false},
                          {{10, 50}, false}, {{-0.1f, 10}, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(mask.IsPointOnMe(c.point), c.inside) << c.point.x << ", " << c.point.y;
        EXPECT_EQ(moved.IsPointOnMe({c.point.x + 300, c.point.y + 200}), c.inside) << "in its own space";
    }
    EXPECT_TRUE(mask.IsPointOnNeededElement(UIElementName::inventoryButton));
    EXPECT_FALSE(mask.IsPointOnNeededElement(UIElementName::settingButton));
}

TEST_F(TutorialUIMaskTest, APausingMaskPausesHalfASecondAfterItStartsAndResumesWhenSwitchedOff) {
    TutorialUIMask& mask = Mask({0, 0}, true);
    world->Step();
    // These steps reach 0.4 s after the start, and the two after the check reach 0.6 s, so neither
    // check depends on a float sum landing exactly on 0.5.
    for (int i = 0; i < 4; ++i) world->Step();
    EXPECT_FALSE(pause->IsPaused());
    world->Step();
    world->Step();
    EXPECT_TRUE(pause->IsPaused());
    mask.gameObject().SetActive(false);
    EXPECT_FALSE(pause->IsPaused());

    // Switched off before the half second: the pause never comes.
    TutorialUIMask& early = Mask({0, 0}, true);
    // The first step starts the mask and the second counts 0.1 s, so the pause is still pending
    // when the mask goes off.
    world->Step();
    world->Step();
    early.gameObject().SetActive(false);
    for (int i = 0; i < 10; ++i) world->Step();
    EXPECT_FALSE(pause->IsPaused());

    // A mask that does not pause leaves the game alone.
    Mask({0, 0}, false);
    for (int i = 0; i < 10; ++i) world->Step();
    EXPECT_FALSE(pause->IsPaused());
}

}  // namespace
}  // namespace sky::test
