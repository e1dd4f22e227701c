// The executable's run as a player or a script sees it: how it ends, what it
// says about a headless run, and how it refuses a start scene it cannot find.
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>
#include <signal.h>

#include "tests/app/AppTestSupport.h"

namespace sky::test {
namespace {

namespace fs = std::filesystem;

class GameAppTest : public AppRunTest {
protected:
    AppOptions Headless(std::int64_t frames) const {
        AppOptions o;
        o.frames = frames;
        o.seed = 3;
        return o;
    }
};

// A stop signal that arrives while the run is under way (held back until the
// run has set up its handlers) ends it like a quit: quit handlers run, the
// stores are closed, and the exit code is 0.
TEST_F(GameAppTest, StopSignalsEndTheRunCleanly) {
    for (const int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        FreshDataDirectory();
        sigset_t only, previous;
        sigemptyset(&only);
        sigaddset(&only, signal);
        ASSERT_EQ(pthread_sigmask(SIG_BLOCK, &only, &previous), 0);
        ASSERT_EQ(::raise(signal), 0);

        AppOptions o = Headless(1'000'000);  // far beyond the stop: a backstop if the signal were ignored
        o.scene = "LoadingScene";
        EXPECT_EQ(RunPrinting(o), 0) << err.str();
        pthread_sigmask(SIG_SETMASK, &previous, nullptr);

        EXPECT_NE(out.str().find(std::string("stopped by ") + (signal == SIGINT ? "SIGINT" : "SIGTERM") + " after 0 frames"),
                  std::string::npos)
            << out.str();
        EXPECT_FALSE(PlayerPrefs::IsOpen());
        EXPECT_FALSE(fs::exists(dir / "prefs.sqlite-wal")) << "the store was not closed";
        PlayerPrefs::Open(dir);
        EXPECT_TRUE(PlayerPrefs::HasKey("lastDateTime")) << "the quit handlers did not run";
        PlayerPrefs::Close();
    }
}

TEST_F(GameAppTest, HeadlessRunSaysWhatItDidAndWhereItsFilesAre) {
    EXPECT_EQ(RunPrinting(Headless(5)), 0);
    const std::string text = out.str();
    EXPECT_NE(text.find("after 5 frames"), std::string::npos) << text;
    EXPECT_NE(text.find("scenes reached: Consent."), std::string::npos) << text;
    EXPECT_NE(text.find("once the privacy policy has been accepted in a window"), std::string::npos) << text;
    EXPECT_NE(text.find("Log: " + (dir / "skycaster.log").string() + "\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Data directory: " + dir.string() + "\n"), std::string::npos) << text;

    // Past the consent scene there is nothing to wait for.
    AppOptions loading = Headless(5);
    loading.scene = "LoadingScene";
    EXPECT_EQ(RunPrinting(loading), 0);
    EXPECT_NE(out.str().find("scenes reached: LoadingScene."), std::string::npos) << out.str();
    EXPECT_EQ(out.str().find("privacy policy"), std::string::npos) << out.str();
}

// A directory in place of the log file stops root as well as anyone.
TEST_F(GameAppTest, UnwritableLogFallsBackToStderrAndSaysSo) {
    fs::create_directories(dir / "skycaster.log");
    LogCapture log;
    EXPECT_EQ(RunPrinting(Headless(2)), 0);
    EXPECT_TRUE(log.Contains("logging to stderr only"));
    EXPECT_NE(out.str().find("Log: stderr only"), std::string::npos) << out.str();
}

TEST_F(GameAppTest, UnknownStartSceneIsReportedOnceWithTheSceneNames) {
    AppOptions o = Headless(1);
    o.scene = "sandbox";
    LogCapture log;
    EXPECT_EQ(RunPrinting(o), static_cast<int>(ExitCode::BadOptions));
    std::ifstream index(std::string(SKYCASTER_SOURCE_DIR) + "/assets/scenes/index.json");
    const nlohmann::json listed = nlohmann::json::parse(index);
    std::string names;
    for (const auto& scene : listed.at("scenes"))
        names += (names.empty() ? "" : ", ") + scene.at("name").get<std::string>();
    ASSERT_NE(names.find("Sandbox"), std::string::npos) << names;
    EXPECT_EQ(err.str(), "skycaster: no scene named \"sandbox\"; the scenes are " + names +
                             " (names are case-sensitive)\n");
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;
}

}  // namespace
}  // namespace sky::test
