#pragma once
// A test world on the shipped assets: preferences in memory, an empty service
// registry, one physics step a frame. Derived fixtures register their types.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/core/AssetDatabase.h"
#include "engine/core/World.h"
#include "engine/storage/PlayerPrefs.h"
#include "framework/SystemsManager.h"

namespace sky::test {

class GameWorldTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 0.02f;  // one physics step per frame

    virtual void RegisterTypes() = 0;

    void SetUp() override {
        RegisterTypes();
        PlayerPrefs::OpenInMemory();
        SystemsManager::ResetRegistry();
        previousRoot_ = AssetDatabase::root();
        AssetDatabase::SetRoot(std::filesystem::path(SKYCASTER_SOURCE_DIR) / "assets");
        world = std::make_unique<World>();
        world->SetFrameDelta(kFrame);
    }

    void TearDown() override {
        world.reset();
        SystemsManager::ResetRegistry();
        PlayerPrefs::Close();
        AssetDatabase::UnloadAll();
        AssetDatabase::SetRoot(previousRoot_);
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world->Step();
    }
    void StepSeconds(float seconds) { Step(static_cast<int>(seconds / kFrame + 0.5f)); }

    std::unique_ptr<World> world;

private:
    std::filesystem::path previousRoot_;
};

}  // namespace sky::test
