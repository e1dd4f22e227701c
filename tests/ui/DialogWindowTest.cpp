// The dialogue window of the shipped canvas: a dialogue that waits for the
// loading screen and reads no tap in the frame it starts, one line per tap
// even when a touch is also reported as a mouse press, the close button
// after the last line (at once without lines), and bubbles that go back to
// the pool on closing and come out clean for the next dialogue.
#include <gtest/gtest.h>

#include <memory>

#include "engine/input/InputSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/Text.h"
#include "framework/PoolSystem.h"
#include "tests/ui/MainCanvasTestSupport.h"
#include "ui/DialogHolder.h"
#include "ui/DialogWindow.h"

namespace sky::test {
namespace {

class DialogWindowTest : public MainCanvasTest {
protected:
    void SetUp() override {
        MainCanvasTest::SetUp();
        LoadCanvas();
        AddHero();
        Step();
        hub->OnLoadingFinished();
        Step();
        window = Find("Dialog").GetComponent<DialogWindow>();
        ASSERT_NE(window, nullptr);
    }
    DialogHolder& Dialogue(std::initializer_list<std::pair<const char*, bool>> lines) {
        auto d = std::make_unique<DialogHolder>();
        for (const auto& [phrase, right] : lines) {
            Replica r;
            r.phrase = phrase;
            r.rightDirected = right;
            r.speaker = SpriteLibrary::Get(right ? "ui/sprites/HeroFace.json" : "ui/sprites/Guide.json");
            d->replicas.push_back(r);
        }
        dialogues_.push_back(std::move(d));
        return *dialogues_.back();
    }
    // A finger that touches the window and, as a phone reports it, a primary
    // mouse press in the same frame; lifted in the next.
    void Tap() {
        InputState& input = world->System<InputSystem>().state();
        const Vector2 at(960, 700);
        input.MoveMouseTo(at);
        const int finger = input.BeginTouch(at);
        input.PressMouseButton(0);
        Step();
        input.EndTouch(finger);
        input.ReleaseMouseButton(0);
        Step();
    }
    std::vector<std::string> Lines() const {
        std::vector<std::string> out;
        for (const Ref<ReplicaUI>& r : window->ShownReplicas()) out.push_back(r->dialogTExt->text());
        return out;
    }
    int HolderChildren() { return Find("Dialog/Window/Replicas").transform().childCount(); }

    DialogWindow* window = nullptr;

private:
    std::vector<std::unique_ptr<DialogHolder>> dialogues_;
};

TEST_F(DialogWindowTest, ADialogueStartedDuringLoadingWaitsAndThenShowsOneLinePerTap) {
    DialogHolder& d = Dialogue({{"One", false}, {"Two", true}, {"Three", false}});
    hub->SetLoadingProgress(0.5f);
    ASSERT_TRUE(Shown("LoadingScreen"));
    window->StartShowDialog(&d);
    EXPECT_TRUE(Shown("Dialog"));
    EXPECT_TRUE(window->IsWaitingForCleanScreen());
    Tap();
    EXPECT_EQ(Lines(), std::vector<std::string>{}) << "no tap is read while the loading screen shows";
    EXPECT_FALSE(Paused());

    // The loading screen goes; the tap of the frame the dialogue starts is not read.
    hub->OnLoadingFinished();
    ASSERT_FALSE(Shown("LoadingScreen"));
    Tap();
    EXPECT_FALSE(window->IsWaitingForCleanScreen());
    EXPECT_EQ(Lines(), std::vector<std::string>{"One"});
    EXPECT_TRUE(Paused());
    EXPECT_TRUE(Shown("Dialog/Window/TapHint"));
    EXPECT_FALSE(Shown("Dialog/Window/Close"));
    EXPECT_FALSE(Shown("Controls")) << "the window's conflicting views are hidden";

    Tap();
    EXPECT_EQ(Lines(), (std::vector<std::string>{"One", "Two"})) << "a touch also reported as a press is one tap";
    EXPECT_FALSE(Shown("Dialog/Window/Close"));
    Tap();
    EXPECT_EQ(Lines(), (std::vector<std::string>{"One", "Two", "Three"}));
    EXPECT_TRUE(Shown("Dialog/Window/Close"));
    EXPECT_FALSE(Shown("Dialog/Window/TapHint"));
    Tap();
    EXPECT_EQ(Lines().size(), 3u) << "taps after the last line change nothing";

    // Left and right lines come from their own templates, with text and speaker.
    const std::vector<Ref<ReplicaUI>>& bubbles = window->ShownReplicas();
    EXPECT_EQ(bubbles[0]->gameObject().name(), "ReplicaLeft");
    EXPECT_EQ(bubbles[1]->gameObject().name(), "ReplicaRight");
    EXPECT_EQ(bubbles[1]->speakerImage->sprite(), SpriteLibrary::Get("ui/sprites/HeroFace.json"));
    EXPECT_EQ(HolderChildren(), 3);
}

TEST_F(DialogWindowTest, ClosingResumesReturnsTheBubblesCleanAndTheNextDialogueStartsEmpty) {
    DialogHolder& first = Dialogue({{"A", false}, {"B", false}});
    window->StartShowDialog(&first);
    Tap();
    ASSERT_EQ(Lines().size(), 2u);
    std::vector<ReplicaUI*> taken;
    for (const Ref<ReplicaUI>& r : window->ShownReplicas()) taken.push_back(r.Get());
    sound->log.Clear();

    Click("Dialog/Window/Close");
    EXPECT_FALSE(Shown("Dialog"));
    EXPECT_FALSE(Paused());
    EXPECT_TRUE(Shown("Controls"));
    EXPECT_EQ(sound->log.Named("PlayClip"), std::vector<std::string>{"PlayClip(UIButtonClick, Effects)"});
    EXPECT_TRUE(window->ShownReplicas().empty());
    EXPECT_EQ(HolderChildren(), 0);
    for (ReplicaUI* r : taken) {
        EXPECT_TRUE(PoolSystem::Instance()->IsParked(*r));
        EXPECT_EQ(r->dialogTExt->text(), "");
        EXPECT_EQ(r->speakerImage->sprite(), nullptr);
    }

    // The bubbles went back last first: the last shown comes out first.
    DialogHolder& second = Dialogue({{"C", false}});
    window->StartShowDialog(&second);
    EXPECT_EQ(Lines(), std::vector<std::string>{"C"});
    EXPECT_EQ(window->ShownReplicas()[0].Get(), taken.back());
    EXPECT_EQ(HolderChildren(), 1);

    // A third dialogue started over an open one gives the open one's bubbles back.
    DialogHolder& third = Dialogue({{"D", true}, {"E", true}});
    window->StartShowDialog(&third);
    EXPECT_EQ(Lines(), std::vector<std::string>{"D"});
    EXPECT_EQ(HolderChildren(), 1);
    EXPECT_TRUE(PoolSystem::Instance()->IsParked(*taken.back()));
    window->CloseDialogWindow();
    EXPECT_FALSE(Paused());
}

TEST_F(DialogWindowTest, ADialogueWithoutLinesCanBeClosedAtOnce) {
    DialogHolder& empty = Dialogue({});
    window->StartShowDialog(&empty);
    EXPECT_TRUE(Paused());
    EXPECT_TRUE(Shown("Dialog/Window/Close"));
    EXPECT_FALSE(Shown("Dialog/Window/TapHint"));
    Click("Dialog/Window/Close");
    EXPECT_FALSE(Shown("Dialog"));
    EXPECT_FALSE(Paused());
}

}  // namespace
}  // namespace sky::test
