/*
 * Passes argument lists straight to ParseCommandLine and checks both outcomes: a full set of
 * options arrives in the result's fields, and each malformed list gives an error containing an
 * expected fragment.
 */
#include <gtest/gtest.h>

#include "app/CommandLine.h"

namespace sky {
namespace {

TEST(CommandLineTest, ParsesEveryOption) {
    auto r = ParseCommandLine({"--headless", "--frames", "12", "--seconds", "1.5", "--data-dir", "/tmp/x",
                               "--seed", "42", "--scene", "Sandbox", "--screenshot", "out.png", "--ui-dump", "labels.json", "--input-script", "walk.json",
                               "--random-input", "7", "--state-hash"});
    // Fatal on purpose: the numeric options below are dereferenced with no check of their own, so
    // a refused parse has to stop here.
    ASSERT_EQ(r.error, "");
    EXPECT_TRUE(r.options.headless);
    EXPECT_EQ(*r.options.frames, 12);
    EXPECT_DOUBLE_EQ(*r.options.seconds, 1.5);
    EXPECT_EQ(r.options.dataDir, "/tmp/x");
    EXPECT_EQ(*r.options.seed, 42u);
    EXPECT_EQ(r.options.scene, "Sandbox");
    EXPECT_EQ(r.options.screenshot, "out.png");
    EXPECT_EQ(r.options.uiDump, "labels.json");
    EXPECT_EQ(r.options.inputScript, "walk.json");
    EXPECT_EQ(*r.options.randomInput, 7u);
    EXPECT_TRUE(r.options.stateHash);
}

TEST(CommandLineTest, RejectsBadOptionsWithAClearMessage) {
    struct Case {
        std::vector<std::string> args;
        // Matched as a substring of the error; an empty fragment would match anything, even no
        // error.
        std::string fragment;
    };
    // "--headless" after "--scene" counts as a missing value, whereas "-1" after "--random-input"
    // is read as a value and refused as a number. The seed 99999999999 exceeds the 32-bit maximum,
    // 4294967295.
    const Case cases[] = {
        {{"--bogus"}, "unknown option \"--bogus\""},
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "ten"}, "whole number"},
        {{"--frames", "-3"}, "whole number"},
        {{"--seconds", "nan"}, "number >= 0"},
        {{"--seed", "99999999999"}, "--seed"},
        {{"--scene", "--headless"}, "needs a value"},
        {{"--random-input", "-1"}, "--random-input needs a whole number"},
        {{"--input-script"}, "--input-script needs a value"},
        {{"--ui-dump"}, "--ui-dump needs a value"},
    };
    for (const auto& c : cases) {
        auto r = ParseCommandLine(c.args);
        // Non-fatal, so one run reports each failing case; args[0] needs a non-empty list.
        EXPECT_NE(r.error.find(c.fragment), std::string::npos) << c.args[0] << ": " << r.error;
    }
}

}  // namespace
}  // namespace sky
