// Two headless runs of the hub from the same data, seed and input script end
// in the same game state; another seed, or no script, in another. Each run
// is its own process, so objects sit at other addresses every time.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "tests/app/AppTestSupport.h"
#include "tests/app/GameProcess.h"

namespace sky::test {
namespace {

namespace fs = std::filesystem;

// The sanitizer build plays the HUD many times slower while the hero moves:
// there the runs stop once the script has played out.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kFrames = 1000;
#else
constexpr int kFrames = 3000;
#endif

struct HashRun {
    std::uint32_t seed = 0;
    bool scripted = true;
    fs::path dir;
    std::unique_ptr<GameProcess> process;
    std::string output;
    std::string hash;
};

TEST(DeterminismTest, SameSeedAndScriptGiveTheSameState) {
    const fs::path base = fs::temp_directory_path() / ("sky-determinism-" + std::to_string(::getpid()));
    const std::string script = std::string(SKYCASTER_SOURCE_DIR) + "/tests/app/fixtures/CityWalk.json";
    std::vector<HashRun> runs(4);
    runs[0].seed = runs[1].seed = runs[3].seed = 7;
    runs[2].seed = 8;
    runs[3].scripted = false;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        HashRun& r = runs[i];
        r.dir = base / std::to_string(i);
        PrepareDataDirectoryForTheHub(r.dir);
        std::vector<std::string> args = {"--headless", "--scene", "LoadingScene", "--frames", std::to_string(kFrames),
                                         "--seed", std::to_string(r.seed), "--data-dir", r.dir.string(), "--state-hash"};
        if (r.scripted) args.insert(args.end(), {"--input-script", script});
        r.process = std::make_unique<GameProcess>(args, base / (std::to_string(i) + ".out"));
        ASSERT_TRUE(r.process->started());
    }
    const std::regex hashLine("state hash: ([0-9a-f]{16}) after (\\d+) frames");
    for (std::size_t i = 0; i < runs.size(); ++i) {
        HashRun& r = runs[i];
        const int status = r.process->Wait();
        r.output = FileText(base / (std::to_string(i) + ".out"));
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << r.output;
        std::smatch m;
        ASSERT_TRUE(std::regex_search(r.output, m, hashLine)) << r.output;
        EXPECT_EQ(m[2].str(), std::to_string(kFrames));
        r.hash = m[1].str();
        EXPECT_NE(r.output.find("Hub_Scene_New"), std::string::npos) << r.output;
    }
    EXPECT_EQ(runs[0].hash, runs[1].hash) << "the same seed and script";
    EXPECT_NE(runs[0].hash, runs[2].hash) << "another seed";
    EXPECT_NE(runs[0].hash, runs[3].hash) << "the script moves the hero";
    fs::remove_all(base);
}

}  // namespace
}  // namespace sky::test
