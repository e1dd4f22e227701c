// The consent plug-in stand-in on the platform bridge: creation through the
// class's constructor method with the activity and a callback object of
// the callback interface, answers on the plug-in's own thread as scripted,
// and a clean stop when the object goes away.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "sdk/consent/DrovikCmp.h"
#include "sdk/consent/DrovikCmpPlugin.h"
#include "sdk/platform/DesktopPlatform.h"
#include "sdk/platform/NativeBridge.h"
#include "sdk/platform/NativeBridgeError.h"

namespace sky {
namespace {

// A callback object that records each answer with the thread it came on.
struct Recorder {
    std::mutex mutex;
    std::vector<std::string> answers;
    std::vector<std::thread::id> threads;

    std::shared_ptr<NativeObject> MakeCallback() {
        auto cb = std::make_shared<NativeObject>(std::string(drovik_cmp::kCallbackInterface));
        auto record = [this](std::string text) {
            std::lock_guard lock(mutex);
            answers.push_back(std::move(text));
            threads.push_back(std::this_thread::get_id());
        };
        cb->DefineMethod(std::string(drovik_cmp::kOnConsentInfoUpdateSuccess), [record](std::span<const NativeValue> a) -> NativeValue {
            record(std::string("success ") + (std::get<bool>(a[0]) ? "form" : "no form"));
            return {};
        });
        cb->DefineMethod(std::string(drovik_cmp::kOnConsentInfoUpdateFailure), [record](std::span<const NativeValue> a) -> NativeValue {
            record("failure " + std::get<std::string>(a[0]));
            return {};
        });
        cb->DefineMethod(std::string(drovik_cmp::kOnConsentFormDismissed), [record](std::span<const NativeValue> a) -> NativeValue {
            record("dismissed '" + std::get<std::string>(a[0]) + "'");
            return {};
        });
        return cb;
    }
};

class DrovikCmpTest : public ::testing::Test {
protected:
    void TearDown() override { InstallDrovikCmp(NativeBridge::Instance(), DrovikCmpScript{}); }

    std::shared_ptr<NativeObject> Create(const DrovikCmpScript& script) {
        InstallDrovikCmp(NativeBridge::Instance(), script);
        const NativeValue activity =
            NativeBridge::Instance().GetClass(platform::kPlayerClass).GetStaticField(platform::kCurrentActivityField);
        const std::array<NativeValue, 2> args{activity, recorder.MakeCallback()};
        NativeValue v = NativeBridge::Instance().GetClass(drovik_cmp::kClass).CallStatic(drovik_cmp::kConstructor, args);
        return std::get<std::shared_ptr<NativeObject>>(v);
    }

    Recorder recorder;
};

TEST_F(DrovikCmpTest, AnswersOnItsOwnThreadAsScripted) {
    struct Case {
        const char* what;
        DrovikCmpScript script;
        std::vector<std::string> expected;
    };
    DrovikCmpScript form;
    form.formAvailable = true;
    DrovikCmpScript formError = form;
    formError.dismissMessage = "Form error";
    DrovikCmpScript failure;
    failure.infoOutcome = ConsentInfoOutcome::Failure;
    failure.failureMessage = "Offline";
    const Case cases[] = {
        {"no form", DrovikCmpScript{}, {"success no form", "dismissed ''"}},
        {"form", form, {"success form", "dismissed ''"}},
        {"form dismissed with an error", formError, {"success form", "dismissed 'Form error'"}},
        {"failure", failure, {"failure Offline", "dismissed ''"}},
    };
    for (const Case& c : cases) {
        recorder.answers.clear();
        recorder.threads.clear();
        auto plugin = Create(c.script);
        plugin->Call(drovik_cmp::kRequestConsentInfo);
        plugin->Call(drovik_cmp::kLoadAndShowConsentFormIfRequired);
        auto* stand = dynamic_cast<DrovikCmpPlugin*>(plugin.get());
        ASSERT_NE(stand, nullptr);
        stand->WaitIdle();
        EXPECT_TRUE(stand->hasActivity()) << c.what;
        std::lock_guard lock(recorder.mutex);
        EXPECT_EQ(recorder.answers, c.expected) << c.what;
        for (std::thread::id id : recorder.threads) {
            EXPECT_NE(id, std::this_thread::get_id()) << c.what;
            EXPECT_EQ(id, stand->threadId()) << c.what;
        }
    }
}

TEST_F(DrovikCmpTest, HeldAnswersWaitForTheRelease) {
    DrovikCmpScript held;
    held.holdUntilReleased = true;
    auto plugin = Create(held);
    plugin->Call(drovik_cmp::kRequestConsentInfo);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    {
        std::lock_guard lock(recorder.mutex);
        EXPECT_TRUE(recorder.answers.empty());
    }
    auto* stand = dynamic_cast<DrovikCmpPlugin*>(plugin.get());
    stand->Release();
    stand->WaitIdle();
    std::lock_guard lock(recorder.mutex);
    EXPECT_EQ(recorder.answers, std::vector<std::string>{"success no form"});
}

TEST_F(DrovikCmpTest, CallsAreRecordedAndResetAnswersNothing) {
    auto plugin = Create(DrovikCmpScript{});
    plugin->Call(drovik_cmp::kResetConsentState);
    auto* stand = dynamic_cast<DrovikCmpPlugin*>(plugin.get());
    stand->WaitIdle();
    EXPECT_EQ(stand->calls(), std::vector<std::string>{"resetConsentState"});
    EXPECT_TRUE(recorder.answers.empty());
    EXPECT_THROW(plugin->Call("showPrivacyOptions"), NativeBridgeError);
}

TEST_F(DrovikCmpTest, CreationNeedsACallbackOfTheCallbackInterface) {
    InstallDrovikCmp(NativeBridge::Instance(), DrovikCmpScript{});
    const NativeClass& cls = NativeBridge::Instance().GetClass(drovik_cmp::kClass);
    const std::array<NativeValue, 2> wrong{NativeValue(), std::make_shared<NativeObject>("java.lang.Runnable")};
    EXPECT_THROW(cls.CallStatic(drovik_cmp::kConstructor, wrong), NativeBridgeError);
    const std::array<NativeValue, 1> tooFew{NativeValue()};
    EXPECT_THROW(cls.CallStatic(drovik_cmp::kConstructor, tooFew), NativeBridgeError);
}

TEST_F(DrovikCmpTest, DroppingThePluginStopsADelayedAnswerPromptly) {
    DrovikCmpScript slow;
    slow.infoDelay = std::chrono::milliseconds(5000);
    auto plugin = Create(slow);
    plugin->Call(drovik_cmp::kRequestConsentInfo);
    const auto start = std::chrono::steady_clock::now();
    plugin.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    std::lock_guard lock(recorder.mutex);
    EXPECT_TRUE(recorder.answers.empty());
}

TEST_F(DrovikCmpTest, DesktopStandInIsInstalledOnlyWhenMissing) {
    NativeBridge bridge;
    EnsureDrovikCmpInstalled(bridge);
    ASSERT_NE(bridge.FindClass(drovik_cmp::kClass), nullptr);
    NativeClass& mine = bridge.DefineClass(std::string(drovik_cmp::kClass));
    mine.SetStaticField("marker", 1);
    EnsureDrovikCmpInstalled(bridge);
    EXPECT_TRUE(bridge.GetClass(drovik_cmp::kClass).HasStaticField("marker"));
}

}  // namespace
}  // namespace sky
