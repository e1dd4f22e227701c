#pragma once
// The shipped main canvas (assets/prefabs/ui/MainCanvas.json) in a headless
// world with the services it needs: recording fakes for the game
// controller, quests, tutorial, ads and sound; the real pause, input and
// analytics services and the UI event system; a main camera. Helpers find
// canvas objects by path and press them through the event system.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Object.h"
#include "engine/input/Application.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerFrame.h"
#include "engine/ui/RectTransform.h"
#include "tests/ui/HubTestSupport.h"

namespace sky::test {

inline const char* kMainCanvasScene = R"({"objects": [
  {"id": 1, "name": "Systems", "components": [{"type": "SystemsManager"}]},
  {"id": 2, "name": "Game", "components": [{"type": "Test.FakeGameController"}]},
  {"id": 3, "name": "Quests", "components": [{"type": "Test.FakeQuestsManager"}]},
  {"id": 4, "name": "Tutorial", "components": [{"type": "Test.FakeTutorialManager"}]},
  {"id": 5, "name": "Ads", "components": [{"type": "Test.FakeAdsManager"}]},
  {"id": 6, "name": "Sound", "components": [{"type": "Test.FakeSoundManager"}]},
  {"id": 7, "name": "Pause", "components": [{"type": "PauseManager"}]},
  {"id": 8, "name": "Analytics", "components": [{"type": "AnalyticsManager"}]},
  {"id": 9, "name": "Input", "components": [{"type": "InputManager"}]},
  {"id": 10, "name": "EventSystem", "components": [{"type": "EventSystem"}]},
  {"id": 11, "name": "Main Camera", "tag": "MainCamera", "position": [0, 1.6, -8],
   "components": [{"type": "Camera", "fields": {"clearFlags": "SolidColor", "backgroundColor": [0.42, 0.6, 0.86, 1]}}]},
  {"id": 12, "name": "Sun", "rotation": [50, -30, 0], "components": [{"type": "Light", "fields": {"type": "Directional"}}]},
  {"id": 13, "name": "Ground", "position": [0, -0.5, 0], "scale": [80, 1, 80], "components": [
     {"type": "MeshFilter", "fields": {"mesh": "Cube"}}, {"type": "MeshRenderer", "fields": {"materials": ["materials/Ground.json"]}}]},
  {"id": 14, "name": "Block", "position": [-7, 3, 14], "scale": [6, 6, 6], "components": [
     {"type": "MeshFilter", "fields": {"mesh": "Cube"}}, {"type": "MeshRenderer", "fields": {"materials": ["materials/Stone.json"]}}]},
  {"id": 15, "name": "Tower", "position": [8, 5, 20], "scale": [5, 10, 5], "components": [
     {"type": "MeshFilter", "fields": {"mesh": "Cube"}}, {"type": "MeshRenderer", "fields": {"materials": ["materials/Crate.json"]}}]},
  {"prefab": "prefabs/ui/MainCanvas.json", "id": 20}
]})";

class MainCanvasTest : public HubTest {
protected:
    void SetUp() override {
        HubTest::SetUp();
        Application::SetMobilePlatformForTesting(mobile_);
    }
    void TearDown() override {
        HubTest::TearDown();
        Application::SetMobilePlatformForTesting(false);
    }

    void LoadCanvas() {
        StagedObjects staged;
        std::string error;
        Scene* scene = SceneLoader::BuildSceneDocument(*world, Json::parse(kMainCanvasScene), "scenes/MainCanvasTest.json",
                                                       "LoadingScene", staged, error);
        ASSERT_NE(scene, nullptr) << error;
        world->SetActiveScene(*scene);
        SceneLoader::Activate(*world, staged);
        hub = world->FindObjectOfType<GameUIController>(true);
        game = world->FindObjectOfType<FakeGameController>(true);
        quests = world->FindObjectOfType<FakeQuestsManager>(true);
        tutorial = world->FindObjectOfType<FakeTutorialManager>(true);
        ads = world->FindObjectOfType<FakeAdsManager>(true);
        sound = world->FindObjectOfType<FakeSoundManager>(true);
        ASSERT_TRUE(hub && game && quests && tutorial && ads && sound);
        analytics.Clear();
        ads->adAvailable = true;
        ads->holdRewards = true;
    }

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
};

}  // namespace sky::test
