/*
 * Gives a test its own temporary directory as asset root, created once the base fixture is set up
 * and deleted after the base is torn down. A test writes documents with Write, runs a loader entry
 * point, and compares Footprint before and after to see what stayed loaded. Scenes are loaded by
 * name, so the scene index has to be written first.
 */
#pragma once
// A scene fixture whose asset root is a fresh directory that the test fills
// with documents, and the loader entry points the content tests drive: each
// returns what was loaded and the error it reported.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "engine/core/Instantiate.h"
#include "engine/core/ObjectTable.h"
#include "engine/core/SceneManager.h"
#include "engine/log/Log.h"
#include "tests/engine/core/scene_test_types.h"

namespace sky::scenetest {

struct LoadOutcome {
    bool loaded = false;
    std::string error;
};

// What a load may leave behind: live objects, scenes and cached assets.
struct LoadFootprint {
    std::size_t objects = 0;
    std::size_t scenes = 0;
    std::size_t assets = 0;
    bool operator==(const LoadFootprint&) const = default;
};

class ContentRootFixture : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        // mkdtemp replaces the trailing X characters in place, so it needs a writable string, and
        // the final path is read back from pattern.
        std::string pattern = (std::filesystem::temp_directory_path() / "skycaster-content-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        AssetDatabase::SetRoot(dir_);
    }
    void TearDown() override {
        SceneFixture::TearDown();  // restores the previous root
        std::error_code ec;
        // dir_ is still empty if mkdtemp failed in SetUp. The error_code overload reports a failed
        // delete without throwing.
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
    }

    void Write(const std::string& path, const std::string& text) const {
        const std::filesystem::path full = dir_ / path;
        std::filesystem::create_directories(full.parent_path());
        // Truncation lets a test rewrite a path, and the stream closes on return, so a following
        // load sees the full text.
        std::ofstream out(full, std::ios::binary | std::ios::trunc);
        out << text;
    }
    void WriteSceneIndex(const std::string& name, const std::string& path) const {
        // Replaces the whole index, so it lists one scene at a time. Both strings go in unescaped
        // and must not contain quotes or backslashes.
        Write(SceneManager::kIndexPath, R"({"scenes": [{"name": ")" + name + R"(", "path": ")" + path + R"("}]})");
    }

    LoadFootprint Footprint() const {
        return {ObjectTable::LiveCount(), world->scenes().size(), AssetDatabase::LoadedCount()};
    }

    LoadOutcome LoadSceneNow(const std::string& name) {
        SceneManager& sm = world->System<SceneManager>();
        LogCapture log;
        Scene* s = sm.LoadScene(name, LoadSceneMode::Additive);
        return {s != nullptr, s ? std::string() : sm.lastError()};
    }
    LoadOutcome LoadSceneLater(const std::string& name) {
        SceneManager& sm = world->System<SceneManager>();
        LogCapture log;
        auto op = sm.LoadSceneAsync(name, LoadSceneMode::Additive);
        // At most three frames are stepped, so a load that never finishes fails the expectation
        // below and does not hang the test.
        for (int i = 0; i < 3 && !op->isDone(); ++i) world->Step();
        EXPECT_TRUE(op->isDone());
        return {op->isDone() && !op->failed(), op->error()};
    }
    LoadOutcome InstantiatePrefabFile(const std::string& path) {
        LogCapture log;
        GameObject* copy = Instantiate(path);
        std::string error;
        // Instantiate returns only a pointer, so the error is taken from the captured log: the
        // first line at Error level.
        for (const LogLine& line : log.Lines())
            if (line.level == LogLevel::Error && error.empty()) error = line.text;
        return {copy != nullptr, error};
    }
    LoadOutcome LoadDataAsset(const std::string& path) {
        std::string error;
        Object* asset = AssetDatabase::TryLoadObject(path, error);
        return {asset != nullptr, error};
    }

private:
    std::filesystem::path dir_;
};

}  // namespace sky::scenetest
