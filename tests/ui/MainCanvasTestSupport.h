#pragma once
// The shipped main canvas (assets/prefabs/ui/MainCanvas.json) in a headless
// world with the services it needs (tests/ui/fixtures/MainCanvasScene.json):
// recording fakes for the game controller, quests, tutorial, ads, sound,
// drops and achievements;
// the real pause, input and analytics services and the UI event system; a
// main camera. Helpers find canvas objects by path and press them through
// the event system.
#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <string>

#include "engine/core/Object.h"
#include "engine/input/Application.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerFrame.h"
#include "engine/ui/RectTransform.h"
#include "tests/ui/HubTestSupport.h"

namespace sky::test {


class MainCanvasTest : public HubTest {
protected:
    // The canvas, its services and a small street to draw behind it.
    static constexpr const char* kScene = "tests/ui/fixtures/MainCanvasScene.json";

    void SetUp() override {
        HubTest::SetUp();
        Application::SetMobilePlatformForTesting(mobile_);
    }
    void TearDown() override {
        HubTest::TearDown();
        Application::SetMobilePlatformForTesting(false);
    }

    void LoadCanvas() {
        Load(kScene);
        achievements = world->FindObjectOfType<FakeAchievementManager>(true);
        ASSERT_TRUE(achievements);
    }
    // The canvas as a level leaves it: loaded, a hero in the scene, the
    // level load ended, a frame on each side.
    TestPlayerController& LoadCanvasAfterALevelLoad(const Vector3& heroAt = Vector3(0, 0, 0)) {
        LoadCanvas();
        TestPlayerController& hero = AddHero(heroAt);
        Step();
        hub->OnLoadingFinished();
        Step();
        return hero;
    }

    static bool Paused() { return Time::timeScale() <= std::numeric_limits<float>::denorm_min(); }

    // The centre of a canvas object on screen (pixels, bottom-left origin).
    Vector2 Centre(const std::string& path) {
        Vector3 corners[4];
        AsRectTransform(Find(path).transform())->GetWorldCorners(corners);
        return {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
    }
    // A left click at the centre of the object, then a frame.
    void Click(const std::string& path) { ClickAt(Centre(path)); }
    void ClickAt(const Vector2& p) {
        EventSystem& events = *EventSystem::current();
        events.ProcessFrame(PointerFrame::MouseAt(p).Press());
        events.ProcessFrame(PointerFrame::MouseAt(p).Release());
        Step();
    }
    // A touch: down, up, one finger.
    void Tap(int finger, const Vector2& p) {
        EventSystem& events = *EventSystem::current();
        events.ProcessFrame(PointerFrame().AddTouch(finger, p, TouchPhase::Began));
        events.ProcessFrame(PointerFrame().AddTouch(finger, p, TouchPhase::Ended));
    }

    bool mobile_ = false;
    FakeAchievementManager* achievements = nullptr;
};

}  // namespace sky::test
