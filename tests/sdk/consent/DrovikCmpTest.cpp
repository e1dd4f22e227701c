// The consent plug-in stand-in on the platform bridge: creation through the
// class's constructor method with the activity and a callback object of
// the callback interface, answers on the plug-in's own thread as scripted,
// and a clean stop when the object goes away.
#include <gtest/gtest.h>

#include <array>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/World.h"
#include "sdk/consent/DrovikCmp.h"
#include "sdk/consent/DrovikCmpPlugin.h"
#include "sdk/platform/DesktopPlatform.h"
#include "sdk/platform/NativeBridge.h"
#include "sdk/platform/NativeBridgeError.h"

namespace sky {
namespace {

// A callback object that records each answer with the thread it came on.
struct Recorder {
    // Guards both lists: the plug-in's thread appends to them while the test thread reads.
    std::mutex mutex;
    std::vector<std::string> answers;
    std::vector<std::thread::id> threads;

    // The object carries the callback interface's name, which the plug-in's constructor checks.
    // Its methods hold a pointer to this recorder, so the recorder must outlive every answer that
    // can still arrive.
    std::shared_ptr<NativeObject> MakeCallback() {
        auto cb = std::make_shared<NativeObject>(std::string(drovik_cmp::kCallbackInterface));
        // Text and thread id are added under one lock, so the entries at the same index belong to
        // the same answer.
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
            // The quotes make an empty message visible: a normal dismissal reads "dismissed ''".
            record("dismissed '" + std::get<std::string>(a[0]) + "'");
            return {};
        });
        return cb;
    }
};

class DrovikCmpTest : public ::testing::Test {
protected:
    void SetUp() override { world.SetFrameDelta(0.25f); }
    // The bridge is shared by the whole process, so a default script replaces the test's own
    // before the next test.
    void TearDown() override { InstallDrovikCmp(NativeBridge::Instance(), DrovikCmpScript{}); }

    // Installs the script before constructing, so that the new plug-in runs with it. The
    // constructor takes the activity and then the callback, in that order, and hands the plug-in
    // back as a bridge object; std::get throws if it returned anything else.
    std::shared_ptr<NativeObject> Create(const DrovikCmpScript& script) {
        InstallDrovikCmp(NativeBridge::Instance(), script);
        const NativeValue activity =
            NativeBridge::Instance().GetClass(platform::kPlayerClass).GetStaticField(platform::kCurrentActivityField);
        const std::array<NativeValue, 2> args{activity, recorder.MakeCallback()};
        NativeValue v = NativeBridge::Instance().GetClass(drovik_cmp::kClass).CallStatic(drovik_cmp::kConstructor, args);
        return std::get<std::shared_ptr<NativeObject>>(v);
    }
    // The choice crosses the bridge as an int, so it has to be cast back to the enum.
    static ConsentChoice Choice(NativeObject& plugin) {
        return static_cast<ConsentChoice>(std::get<int>(plugin.Call(drovik_cmp::kGetConsentChoice)));
    }
    // Returns a copy made under the lock, so callers can compare it while the plug-in's thread
    // goes on.
    std::vector<std::string> Answers() {
        std::lock_guard lock(recorder.mutex);
        return recorder.answers;
    }

    World world;  // the plug-in's thread answers on its clock
    Recorder recorder;
};

TEST_F(DrovikCmpTest, AnswersOnItsOwnThreadAsScriptedAndKeepsTheChoice) {
    struct Case {
        const char* what;
        DrovikCmpScript script;
        std::vector<std::string> expected;
        ConsentChoice choice;
    };
    auto script = [](bool form, ConsentChoice formChoice, ConsentChoice earlier, std::string dismissMessage = "") {
        DrovikCmpScript s;
        s.formAvailable = form;
        s.formChoice = formChoice;
        s.earlierChoice = earlier;
        s.dismissMessage = std::move(dismissMessage);
        return s;
    };
    // The script also names Accepted as the form's choice, but the case expects Declined: after a
    // failed info request the form's choice is not applied.
    DrovikCmpScript failure = script(false, ConsentChoice::Accepted, ConsentChoice::Declined);
    failure.infoOutcome = ConsentInfoOutcome::Failure;
    failure.failureMessage = "Offline";
    // A form that was shown replaces the earlier choice, even with None when it is closed without
    // one. A dismissal with an error message does not: "Form error" leaves Declined in place
    // although the script would accept.
    const Case cases[] = {
        {"no form: the earlier choice stays", script(false, ConsentChoice::Declined, ConsentChoice::Accepted),
         {"success no form", "dismissed ''"}, ConsentChoice::Accepted},
        {"form accepted", script(true, ConsentChoice::Accepted, ConsentChoice::None),
         {"success form", "dismissed ''"}, ConsentChoice::Accepted},
        {"form declined", script(true, ConsentChoice::Declined, ConsentChoice::Accepted),
         {"success form", "dismissed ''"}, ConsentChoice::Declined},
        {"form closed without a choice", script(true, ConsentChoice::None, ConsentChoice::Accepted),
         {"success form", "dismissed ''"}, ConsentChoice::None},
        {"form failed to show", script(true, ConsentChoice::Accepted, ConsentChoice::Declined, "Form error"),
         {"success form", "dismissed 'Form error'"}, ConsentChoice::Declined},
        {"failure: the earlier choice stays", failure, {"failure Offline", "dismissed ''"}, ConsentChoice::Declined},
    };
    for (const Case& c : cases) {
        // All cases share one recorder, so both lists are emptied together to keep their indexes
        // paired.
        recorder.answers.clear();
        recorder.threads.clear();
        auto plugin = Create(c.script);
        plugin->Call(drovik_cmp::kRequestConsentInfo);
        // Called before the first answer has come. Both answers still arrive in order within one
        // step, and a dismissal follows even when the info request failed.
        plugin->Call(drovik_cmp::kLoadAndShowConsentFormIfRequired);
        EXPECT_TRUE(Answers().empty()) << c.what << ": nothing before the next frame";
        world.Step();
        auto* stand = dynamic_cast<DrovikCmpPlugin*>(plugin.get());
        ASSERT_NE(stand, nullptr);
        EXPECT_TRUE(stand->hasActivity()) << c.what;
        EXPECT_EQ(Answers(), c.expected) << c.what;
        EXPECT_EQ(Choice(*plugin), c.choice) << c.what;
        // Taken only after the last call to Answers(), which locks the same mutex: std::mutex is
        // not recursive, so calling it with the lock held would be undefined.
        std::lock_guard lock(recorder.mutex);
        for (std::thread::id id : recorder.threads) {
            // Answers must come from the plug-in's thread, never from the one running the test.
            EXPECT_NE(id, std::this_thread::get_id()) << c.what;
            EXPECT_EQ(id, stand->threadId()) << c.what;
        }
    }
}

TEST_F(DrovikCmpTest, AnswersWaitForTheirDelaysInGameSeconds) {
    DrovikCmpScript s;
    s.formAvailable = true;
    s.formChoice = ConsentChoice::Declined;
    // The info answer is due at 0.5 s, on the second frame. The form's delay counts from its own
    // call at 0.5 s, not from the start, so the dismissal is due at 1.5 s.
    s.infoDelay = 0.5f;
    s.formDelay = 1.0f;
    auto plugin = Create(s);
    plugin->Call(drovik_cmp::kRequestConsentInfo);
    world.Step();  // 0.25 s
    EXPECT_TRUE(Answers().empty());
    world.Step();  // 0.5 s
    EXPECT_EQ(Answers(), std::vector<std::string>{"success form"});
    plugin->Call(drovik_cmp::kLoadAndShowConsentFormIfRequired);
    world.StepFrames(3);  // 1.25 s: the form is still open
    EXPECT_EQ(Answers().size(), 1u);
    // The scripted choice takes effect with the dismissal, so it still reads None while the form
    // is open.
    EXPECT_EQ(Choice(*plugin), ConsentChoice::None);
    world.Step();  // 1.5 s
    EXPECT_EQ(Answers(), (std::vector<std::string>{"success form", "dismissed ''"}));
    EXPECT_EQ(Choice(*plugin), ConsentChoice::Declined);
}

TEST_F(DrovikCmpTest, CallsAreRecordedAndResetForgetsTheChoice) {
    DrovikCmpScript s;
    s.earlierChoice = ConsentChoice::Accepted;
    auto plugin = Create(s);
    EXPECT_EQ(Choice(*plugin), ConsentChoice::Accepted);
    plugin->Call(drovik_cmp::kResetConsentState);
    world.Step();
    auto* stand = dynamic_cast<DrovikCmpPlugin*>(plugin.get());
    // Only the reset is listed, though the choice was queried before it: reading the choice is not
    // recorded.
    EXPECT_EQ(stand->calls(), std::vector<std::string>{"resetConsentState"});
    EXPECT_EQ(Choice(*plugin), ConsentChoice::None);
    EXPECT_TRUE(Answers().empty());
    // A method the plug-in does not define throws instead of being ignored.
    EXPECT_THROW(plugin->Call("showPrivacyOptions"), NativeBridgeError);
}

TEST_F(DrovikCmpTest, CreationNeedsACallbackOfTheCallbackInterface) {
    InstallDrovikCmp(NativeBridge::Instance(), DrovikCmpScript{});
    const NativeClass& cls = NativeBridge::Instance().GetClass(drovik_cmp::kClass);
    // The argument count is right here, but the second object implements another interface; the
    // next array leaves the callback out altogether. Both must be refused at construction.
    const std::array<NativeValue, 2> wrong{NativeValue(), std::make_shared<NativeObject>("java.lang.Runnable")};
    EXPECT_THROW(cls.CallStatic(drovik_cmp::kConstructor, wrong), NativeBridgeError);
    const std::array<NativeValue, 1> tooFew{NativeValue()};
    EXPECT_THROW(cls.CallStatic(drovik_cmp::kConstructor, tooFew), NativeBridgeError);
}

TEST_F(DrovikCmpTest, DroppingThePluginDropsItsPendingAnswers) {
    DrovikCmpScript slow;
    slow.infoDelay = 0.5f;
    auto plugin = Create(slow);
    plugin->Call(drovik_cmp::kRequestConsentInfo);
    // Releases the plug-in while its answer is still 0.5 s away. Four frames make 1 s, so the
    // answer would have come by then if it had survived.
    plugin.reset();
    world.StepFrames(4);
    EXPECT_TRUE(Answers().empty());
}

TEST_F(DrovikCmpTest, DesktopStandInIsInstalledOnlyWhenMissing) {
    // A local bridge starts without the class, whatever earlier tests installed on the shared one.
    NativeBridge bridge;
    EnsureDrovikCmpInstalled(bridge);
    ASSERT_NE(bridge.FindClass(drovik_cmp::kClass), nullptr);
    NativeClass& mine = bridge.DefineClass(std::string(drovik_cmp::kClass));
    // The marker tells this class from a fresh install: finding it after the second call shows
    // that an existing class was left alone.
    mine.SetStaticField("marker", 1);
    EnsureDrovikCmpInstalled(bridge);
    EXPECT_TRUE(bridge.GetClass(drovik_cmp::kClass).HasStaticField("marker"));
}

}  // namespace
}  // namespace sky
