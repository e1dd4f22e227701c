/*
 * Exercises the PlayerPrefs facade: how it picks its default directory, forwards typed calls,
 * switches between stores and opens one on first use. The facade's state is shared by the whole
 * process, so a store left open by one test would reach the next; the fixture closes it after each
 * test. Tests that rely on the default directory first point XDG_DATA_HOME into the per-test
 * directory with ScopedEnv, so the real user data stays untouched. Results on disk are checked by
 * opening the same directory directly through PrefsStore.
 */
#include "engine/storage/PlayerPrefs.h"

#include <cstdlib>
#include <filesystem>

#include <unistd.h>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "engine/storage/PrefsStore.h"
#include "tests/engine/storage/StorageTestDir.h"

namespace sky {
namespace {

namespace fs = std::filesystem;

// Sets (or unsets, for nullopt) an environment variable for one scope.
class ScopedEnv {
public:
    // Copies the old value into a string before changing anything, because setenv may invalidate
    // the pointer that getenv returned. Only the pointer to the name is kept, so the name must
    // outlive the object; the callers pass literals.
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

class PlayerPrefsTest : public ::testing::Test {
protected:
    // Runs before the fixture's members are destroyed, so the store is closed while tmp_ still
    // exists.
    void TearDown() override { PlayerPrefs::Close(); }

    test::StorageTestDir tmp_;
};

TEST(PlayerPrefsDefaultDirectory, FollowsXdgThenHome) {
    struct Case {
        std::optional<std::string> xdg;
        std::optional<std::string> home;
        fs::path want;
    };
    const Case cases[] = {
        {"/xdg/data", "/home/ada", "/xdg/data/skycaster"},
        {"", "/home/ada", "/home/ada/.local/share/skycaster"},
        {std::nullopt, "/home/ada", "/home/ada/.local/share/skycaster"},
        {"relative/data", "/home/ada", "/home/ada/.local/share/skycaster"},  // relative XDG paths are ignored
        {"/xdg/data", std::nullopt, "/xdg/data/skycaster"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xdg.value_or("<unset>"));
        // Both variables are restored at the end of each iteration, so no case sees the settings
        // of the one before it. An empty string sets the variable to empty, which is a different
        // case from nullopt.
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(PlayerPrefs::DefaultDataDirectory(), c.want);
    }
    // Without HOME the home directory comes from the user database.
    ScopedEnv xdg("XDG_DATA_HOME", std::nullopt);
    ScopedEnv home("HOME", std::nullopt);
    const fs::path dir = PlayerPrefs::DefaultDataDirectory();
    // The result depends on the machine's user entry, so an empty path is accepted as well as the
    // usual suffix.
    EXPECT_TRUE(dir.empty() || dir.string().ends_with(".local/share/skycaster")) << dir;
}

TEST_F(PlayerPrefsTest, FacadeForwardsEveryCall) {
    PlayerPrefs::OpenInMemory();
    ASSERT_TRUE(PlayerPrefs::IsOpen());
    PlayerPrefs::SetInt("i", 7);
    PlayerPrefs::SetFloat("f", 1.5f);
    PlayerPrefs::SetString("s", "x");
    EXPECT_EQ(PlayerPrefs::GetInt("i"), 7);
    EXPECT_EQ(PlayerPrefs::GetFloat("f"), 1.5f);
    EXPECT_EQ(PlayerPrefs::GetString("s"), "x");
    // A value of another type yields the caller's default: "s" holds a string, so GetInt returns
    // -2.
    EXPECT_EQ(PlayerPrefs::GetInt("s", -2), -2);
    EXPECT_EQ(PlayerPrefs::GetFloat("i", -2.f), -2.f);
    EXPECT_EQ(PlayerPrefs::GetString("f", "d"), "d");
    EXPECT_TRUE(PlayerPrefs::HasKey("i"));
    PlayerPrefs::DeleteKey("i");
    EXPECT_FALSE(PlayerPrefs::HasKey("i"));
    PlayerPrefs::Save();
    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(PlayerPrefs::HasKey("f"));
    EXPECT_FALSE(PlayerPrefs::HasKey("s"));
}

TEST_F(PlayerPrefsTest, OpenSwitchesStoresAndPersists) {
    const fs::path a = tmp_.Path() / "a";
    const fs::path b = tmp_.Path() / "b";
    PlayerPrefs::Open(a);
    PlayerPrefs::SetInt("level", 3);
    PlayerPrefs::Open(b);
    EXPECT_FALSE(PlayerPrefs::HasKey("level"));
    PlayerPrefs::SetInt("level", 8);
    PlayerPrefs::Open(a);
    EXPECT_EQ(PlayerPrefs::GetInt("level"), 3);
    PlayerPrefs::Close();
    EXPECT_FALSE(PlayerPrefs::IsOpen());
    // Opens b directly, without the facade, to show that the 8 went to b's own file while a kept
    // its 3.
    EXPECT_EQ(PrefsStore(b).GetInt("level"), 8);
}

TEST_F(PlayerPrefsTest, FirstUseOpensTheDefaultDirectory) {
    ScopedEnv xdg("XDG_DATA_HOME", tmp_.Path().string());
    // Guarantees that no store is open, so the SetString below has to take the first-use path.
    PlayerPrefs::Close();
    LogCapture log;
    PlayerPrefs::SetString("profile", "ada");
    EXPECT_TRUE(PlayerPrefs::IsOpen());
    PlayerPrefs::Close();
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    ASSERT_TRUE(fs::is_regular_file(tmp_.Path() / "skycaster" / "prefs.sqlite"));
    EXPECT_EQ(PrefsStore(tmp_.Path() / "skycaster").GetString("profile"), "ada");
    // A read also opens it.
    EXPECT_EQ(PlayerPrefs::GetString("profile"), "ada");
}

TEST_F(PlayerPrefsTest, InMemoryStoreLeavesNoFile) {
    // If the memory store did write to the default directory, the file would land in tmp_ and fail
    // the is_empty check.
    ScopedEnv xdg("XDG_DATA_HOME", tmp_.Path().string());
    PlayerPrefs::OpenInMemory();
    PlayerPrefs::SetInt("k", 1);
    PlayerPrefs::Close();
    EXPECT_TRUE(fs::is_empty(tmp_.Path()));
    PlayerPrefs::OpenInMemory();
    EXPECT_FALSE(PlayerPrefs::HasKey("k"));
}

}  // namespace
}  // namespace sky

namespace sky {
namespace {

TEST(PlayerPrefsDirectoryTest, ReportsTheOpenStoreDirectoryOnly) {
    // The process id keeps test processes running at the same time apart, and remove_all clears
    // what an earlier run with the same id may have left.
    const auto dir = std::filesystem::temp_directory_path() / ("skycaster-prefs-dir-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    PlayerPrefs::Open(dir);
    EXPECT_EQ(PlayerPrefs::DataDirectory(), dir);
    PlayerPrefs::OpenInMemory();
    EXPECT_TRUE(PlayerPrefs::DataDirectory().empty());
    // This test has no fixture to close the store, so it must do so itself, before the directory
    // is removed.
    PlayerPrefs::Close();
    EXPECT_TRUE(PlayerPrefs::DataDirectory().empty());
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace sky
