// Platform bridge: class registry, static fields and methods, desktop classes.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/World.h"
#include "sdk/platform/DesktopPlatform.h"
#include "sdk/platform/NativeBridge.h"
#include "sdk/platform/NativeObject.h"

namespace sky {
namespace {

// Exercises the bridge from looking up a class by name down to calling its methods with a span of
// variant values. All but one of the tests fill a bridge of their own, so the classes defined in
// them stay apart from the process-wide instance that the remaining test reads.
TEST(NativeBridge, DesktopReportsVersionZeroAndItsActivityQuitsTheGame) {
    World world;
    NativeBridge bridge;
    InstallDesktopPlatform(bridge);
    EXPECT_EQ(bridge.GetStatic<int>(platform::kBuildVersionClass, platform::kSdkIntField), 0);
    auto activity = bridge.GetStatic<std::shared_ptr<NativeObject>>(platform::kPlayerClass,
                                                                     platform::kCurrentActivityField);
    ASSERT_TRUE(activity);
    const NativeValue args[] = {true};
    // Neither the bridge nor the activity was handed the world, yet the quit request must show up
    // in it.
    activity->Call(platform::kMoveTaskToBack, args);
    EXPECT_TRUE(world.quitRequested());
}

TEST(NativeBridge, ProcessBridgeStartsWithTheDesktopClasses) {
    EXPECT_NE(NativeBridge::Instance().FindClass(platform::kBuildVersionClass), nullptr);
    EXPECT_NE(NativeBridge::Instance().FindClass(platform::kPlayerClass), nullptr);
}

TEST(NativeBridge, UnknownNamesAndWrongKindsRaiseBridgeErrors) {
    NativeBridge bridge;
    EXPECT_THROW(bridge.GetClass("no.such.Class"), NativeBridgeError);
    NativeClass& c = bridge.DefineClass("x.Y");
    c.SetStaticField("N", std::string("text"));
    // Two ways to fail with the same error type: "N" exists but holds a string, while "M" was
    // never set.
    EXPECT_THROW(bridge.GetStatic<int>("x.Y", "N"), NativeBridgeError);
    EXPECT_THROW(bridge.GetStatic<int>("x.Y", "M"), NativeBridgeError);
    EXPECT_THROW(c.CallStatic("f"), NativeBridgeError);
    NativeObject o("x.Y");
    EXPECT_THROW(o.Call("g"), NativeBridgeError);
}

TEST(NativeBridge, StaticMethodsAndObjectMethodsReceiveTheirArguments) {
    NativeBridge bridge;
    NativeClass& math = bridge.DefineClass("x.Math");
    math.DefineStaticMethod("add", [](std::span<const NativeValue> a) -> NativeValue {
        // std::get throws when an argument is not an int, so callers must pass two ints.
        return std::get<int>(a[0]) + std::get<int>(a[1]);
    });
    const NativeValue args[] = {2, 3};
    EXPECT_EQ(std::get<int>(bridge.GetClass("x.Math").CallStatic("add", args)), 5);
    // Redefining a class replaces it.
    bridge.DefineClass("x.Math");
    // The class is still found; it is the call that throws, because the new definition has no
    // "add".
    EXPECT_THROW(bridge.GetClass("x.Math").CallStatic("add", args), NativeBridgeError);
}

}  // namespace
}  // namespace sky
