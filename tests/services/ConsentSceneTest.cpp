// The consent start scene as authored (assets/scenes/Consent.json) with a
// scripted consent plug-in that answers on its own thread: every route to
// "LoadingScene", the privacy screen, the stored answers, the player's
// choice handed to the services, and the queue that runs one handed-over
// action per frame.
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/AssetDatabase.h"
#include "engine/core/SceneManager.h"
#include "engine/log/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "sdk/consent/DrovikCmp.h"
#include "sdk/consent/DrovikCmpPlugin.h"
#include "sdk/consent/UrlLauncher.h"
#include "sdk/platform/NativeBridge.h"
#include "sdk/platform/NativeBridgeError.h"
#include "services/ConsentManager.h"
#include "services/PrivacyPolicyManager.h"
#include "services/PrivacyPolicySettings.h"
#include "tests/services/ServicesTestSupport.h"

namespace sky::test {
namespace {

// Runs the authored consent scene against a scripted plug-in and checks where its answers lead: on
// to LoadingScene or to the privacy screen. Start installs a script, loads the scene, steps one
// frame and then lets the plug-in's thread answer, so a test resumes with answers queued but not
// yet run. Later steps run the queue one action at a time, and the checks read the scene,
// PlayerPrefs, ConsentStatus and the log. Whatever a case needs in PlayerPrefs has to be stored
// before Start, and loops over a table call NextCase before that.
class ConsentSceneTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        // Kept so that TearDown can put it back; the root is static and would otherwise carry over
        // into later tests.
        previousRoot_ = AssetDatabase::root();
        AssetDatabase::SetRoot(std::filesystem::path(SKYCASTER_SOURCE_DIR) / "assets");
        // The handler captures this fixture, so TearDown has to remove it before the fixture is
        // destroyed.
        UrlLauncher::SetHandlerForTesting([this](const std::string& url) { opened.push_back(url); });
    }
    void TearDown() override {
        world.reset();  // the plug-in object goes with the scene
        UrlLauncher::SetHandlerForTesting(nullptr);
        // The bridge is a singleton: without this default script the next test would start with
        // this one's script, or with the throwing constructor that one test defines.
        InstallDrovikCmp(NativeBridge::Instance(), DrovikCmpScript{});
        AssetDatabase::UnloadAll();
        AssetDatabase::SetRoot(previousRoot_);
        ServicesTest::TearDown();
    }

    // Loads the consent scene with the plug-in answering as scripted, runs
    // its first frame (the request), then lets the plug-in's thread answer
    // what is due: the answers land between two frames.
    void Start(DrovikCmpScript script) {
        InstallDrovikCmp(NativeBridge::Instance(), std::move(script));
        // ASSERT_NE returns from the enclosing function without a value, so Start has to stay
        // void. A failure ends Start, not the test that called it.
        ASSERT_NE(world->System<SceneManager>().LoadScene("Consent"), nullptr);
        world->Step();
        plugin_ = DrovikCmpPlugin::LastCreated();
        ASSERT_NE(plugin_, nullptr);
        // The first frame only sends the request; nothing is queued until AdvanceTo lets the
        // plug-in answer.
        EXPECT_EQ(Consent().pendingTasks(), 0u);
        plugin_->AdvanceTo(world->time().realtime);
    }
    // A new world, store and log for the next case of a table.
    void NextCase() {
        // PlayerPrefs, ConsentStatus and the system registry are static and outlive the world, so
        // each is reset by hand. The log is cleared last, which also drops lines written while the
        // old world was torn down.
        world = std::make_unique<World>();
        world->SetFrameDelta(0.25f);
        SystemsManager::ResetRegistry();
        PlayerPrefs::DeleteAll();
        ConsentStatus::ResetForTesting();
        log.Clear();
    }
    // Dereferences the search result, as Screen and Named do, so these are for use while the
    // consent scene is still loaded.
    ConsentManager& Consent() const { return *world->FindObjectOfType<ConsentManager>(true); }
    PrivacyPolicyManager& Screen() const { return *world->FindObjectOfType<PrivacyPolicyManager>(true); }
    GameObject& Named(const std::string& name) const {
        GameObject* found = nullptr;
        world->ForEachGameObject([&](GameObject& go) {
            if (!found && go.name() == name) found = &go;
        }, true);
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }
    bool InLoadingScene() const {
        SceneManager& sm = world->System<SceneManager>();
        // Both halves matter: LoadingScene added beside a consent scene that is still loaded does
        // not count.
        return sm.GetSceneByName("LoadingScene") != nullptr && sm.GetSceneByName("Consent") == nullptr;
    }
    bool ScreenButtonsShown() const {
        // One active object is enough for true, so a false result proves all three hidden, while a
        // true one does not prove all three shown.
        return Named("Header").activeSelf() || Named("AcceptButton").activeSelf() ||
               Named("PrivacyPolicyButton").activeSelf();
    }
    std::vector<std::string> InfoLines() const {
        std::vector<std::string> out;
        for (const LogLine& l : log.Lines())
            if (l.level == LogLevel::Info) out.push_back(l.text);
        return out;
    }
    std::vector<std::string> Warnings() const {
        std::vector<std::string> out;
        for (const LogLine& l : log.Lines())
            if (l.level == LogLevel::Warning) out.push_back(l.text);
        return out;
    }

    LogCapture log;
    std::vector<std::string> opened;
    std::shared_ptr<DrovikCmpPlugin> plugin_;

private:
    std::filesystem::path previousRoot_;
};

DrovikCmpScript NoForm() { return DrovikCmpScript{}; }

DrovikCmpScript WithForm(std::string dismissMessage = "", ConsentChoice choice = ConsentChoice::Accepted) {
    DrovikCmpScript s;
    s.formAvailable = true;
    // A non-empty message stands for a form that failed to show, and the tests expect it back as a
    // warning; the empty default is a normal dismissal.
    s.dismissMessage = std::move(dismissMessage);
    s.formChoice = choice;
    return s;
}

DrovikCmpScript Failing() {
    DrovikCmpScript s;
    s.infoOutcome = ConsentInfoOutcome::Failure;
    s.failureMessage = "Timed out";
    return s;
}

TEST_F(ConsentSceneTest, NoFormAndNoConsentShowsThePrivacyScreenUntilAccepted) {
    Start(NoForm());
    // Only the request's own answer waits here; without a form there is no dismissal to follow it.
    EXPECT_EQ(Consent().pendingTasks(), 1u);
    EXPECT_FALSE(PlayerPrefs::HasKey("EuropeanUser"));  // stored by the main thread, not the plug-in's
    world->Step();
    EXPECT_EQ(PlayerPrefs::GetInt("EuropeanUser", -1), 0);
    EXPECT_TRUE(Named("PrivacyPanel").activeSelf());
    EXPECT_TRUE(ScreenButtonsShown());
    EXPECT_FALSE(Named("Loading").activeSelf());
    EXPECT_EQ(Named("Message").GetComponent<Text>()->text(), PrivacyPolicyManager::Message);
    // Ten idle frames show that the screen waits for the player and does not move on by itself.
    world->StepFrames(10);
    EXPECT_FALSE(InLoadingScene());

    Named("PrivacyPolicyButton").GetComponent<Button>()->Press();
    EXPECT_EQ(opened, std::vector<std::string>{"https://www.example.com/skycaster/privacy-policy"});

    Named("AcceptButton").GetComponent<Button>()->Press();
    EXPECT_EQ(PlayerPrefs::GetInt("PlayerConsent", 0), 1);
    EXPECT_FALSE(Named("PrivacyPanel").activeSelf());
    EXPECT_TRUE(Named("Loading").activeSelf());
    // The press switches from the panel to the loading view at once, but the consent scene stays
    // loaded until this frame makes the change.
    world->Step();
    EXPECT_TRUE(InLoadingScene());
    EXPECT_EQ(PlayerPrefs::GetInt("first_session", -1), 0);  // the services scene's analytics started
}

TEST_F(ConsentSceneTest, EarlierAcceptanceGoesStraightOnWithoutTheButtons) {
    // Stands for an acceptance in an earlier run. The first frame after Start then shows the
    // loading view and the second changes the scene.
    PlayerPrefs::SetInt("PlayerConsent", 1);
    Start(NoForm());
    world->Step();
    EXPECT_TRUE(Named("Loading").activeSelf());
    EXPECT_FALSE(Named("PrivacyPanel").activeSelf());
    EXPECT_FALSE(ScreenButtonsShown());
    world->Step();
    EXPECT_TRUE(InLoadingScene());
}

TEST_F(ConsentSceneTest, FormDismissedLoadsTheServicesSceneOneActionPerFrame) {
    Start(WithForm());
    EXPECT_NE(plugin_->threadId(), std::this_thread::get_id());
    EXPECT_EQ(plugin_->calls(), (std::vector<std::string>{"requestConsentInfo", "loadAndShowConsentFormIfRequired"}));
    // Both answers came in on the plug-in's thread; nothing of them ran yet.
    EXPECT_EQ(Consent().pendingTasks(), 2u);
    EXPECT_FALSE(PlayerPrefs::HasKey("EuropeanUser"));

    world->Step();  // the first: "EuropeanUser" = 1
    EXPECT_EQ(Consent().pendingTasks(), 1u);
    EXPECT_EQ(PlayerPrefs::GetInt("EuropeanUser", 0), 1);
    EXPECT_FALSE(Screen().loadRequested());
    world->Step();  // the second: load
    EXPECT_EQ(Consent().pendingTasks(), 0u);
    EXPECT_TRUE(Screen().loadRequested());
    EXPECT_FALSE(ScreenButtonsShown());
    // The second action only requested the load; the change itself takes this third frame.
    world->Step();
    EXPECT_TRUE(InLoadingScene());
    EXPECT_EQ(ConsentStatus::pluginChoice(), ConsentChoice::Accepted);
    EXPECT_EQ(InfoLines(), (std::vector<std::string>{"RequestConsentInfo", "OnConsentInfoUpdateSuccess",
                                                     "IsConsentFormAvailable = True", "OnConsentFormDismissed"}));
    EXPECT_TRUE(Warnings().empty());
}

TEST_F(ConsentSceneTest, TheServicesGetThePlayersChoiceOnTheForm) {
    struct Case {
        const char* what;
        DrovikCmpScript script;
        int earlierPrivacyAcceptance;
        bool consent;
    };
    // Consent needs an Accepted choice and a form without an error: the last row scripts Accepted,
    // yet its message makes the result false. The third row shows that a stored PlayerConsent of 1
    // does not override a refusal on the form.
    const Case cases[] = {
        {"accepted", WithForm("", ConsentChoice::Accepted), 0, true},
        {"declined", WithForm("", ConsentChoice::Declined), 0, false},
        {"declined after an earlier privacy acceptance", WithForm("", ConsentChoice::Declined), 1, false},
        {"closed without a choice", WithForm("", ConsentChoice::None), 0, false},
        {"the form failed to show", WithForm("Form unavailable", ConsentChoice::Accepted), 0, false},
    };
    for (const Case& c : cases) {
        NextCase();
        if (c.earlierPrivacyAcceptance) PlayerPrefs::SetInt("PlayerConsent", 1);
        Start(c.script);
        // Two frames for the two queued answers and one for the scene change.
        world->StepFrames(3);
        EXPECT_TRUE(InLoadingScene()) << c.what << ": a dismissal always goes on";
        EXPECT_EQ(ConsentStatus::HasConsent(), c.consent) << c.what;
        EXPECT_EQ(Warnings(), c.script.dismissMessage.empty() ? std::vector<std::string>{}
                                                              : std::vector<std::string>{c.script.dismissMessage})
            << c.what;
    }
}

TEST_F(ConsentSceneTest, SeveralRoutesLoadTheServicesSceneOnce) {
    struct Case {
        const char* what;
        DrovikCmpScript script;
        int earlierPrivacyAcceptance;
    };
    const Case cases[] = {
        {"accepted before, and the accept button as well", NoForm(), 1},
        {"the accept button, then the form's dismissal", WithForm(), 0},
    };
    for (const Case& c : cases) {
        NextCase();
        if (c.earlierPrivacyAcceptance) PlayerPrefs::SetInt("PlayerConsent", 1);
        int loads = 0;
        // Registered for each case because NextCase replaced the world, and before Start so that
        // no load goes uncounted.
        world->System<SceneManager>().AddSceneLoadedListener([&](Scene& scene, LoadSceneMode) {
            if (scene.name() == "LoadingScene") ++loads;
        });
        Start(c.script);
        world->Step();
        // In the first case the load is already requested by now; in the second only the
        // EuropeanUser action has run, so the click comes ahead of the queued dismissal. The
        // method is called directly because an earlier acceptance leaves the button hidden.
        Screen().AcceptButtonClicked();
        world->StepFrames(4);
        EXPECT_TRUE(InLoadingScene()) << c.what;
        EXPECT_EQ(loads, 1) << c.what;
    }
}

TEST_F(ConsentSceneTest, FailedRequestFallsBackToTheStoredAnswer) {
    struct Case {
        const char* what;
        int storedEuropean;  // -1: never stored
        ConsentChoice earlierChoice;  // what the plug-in kept
        bool loads;
        bool consent;
    };
    // Only a stored 1 leads on. In the second row the plug-in kept an Accepted choice, but the
    // player still gets the privacy screen and consent stays false.
    const Case cases[] = {
        {"never seen: the privacy screen", -1, ConsentChoice::None, false, false},
        {"stored as not European: the privacy screen", 0, ConsentChoice::Accepted, false, false},
        {"stored as European: straight on, with the earlier choice", 1, ConsentChoice::Accepted, true, true},
        {"stored as European, declined before", 1, ConsentChoice::Declined, true, false},
    };
    for (const Case& c : cases) {
        NextCase();
        if (c.storedEuropean >= 0) PlayerPrefs::SetInt("EuropeanUser", c.storedEuropean);
        DrovikCmpScript script = Failing();
        script.earlierChoice = c.earlierChoice;
        Start(script);
        // One frame for the queued failure and one for the scene change, if there is any.
        world->StepFrames(2);
        EXPECT_EQ(InLoadingScene(), c.loads) << c.what;
        EXPECT_EQ(ConsentStatus::HasConsent(), c.consent) << c.what;
        if (!c.loads) {
            EXPECT_TRUE(ScreenButtonsShown()) << c.what;
        }
        EXPECT_EQ(Warnings(), std::vector<std::string>{"Timed out"}) << c.what;
        const auto info = InfoLines();
        EXPECT_NE(std::find(info.begin(), info.end(), "OnConsentInfoUpdateFailure"), info.end()) << c.what;
        // Since -1 is both the table's mark for a missing key and the default here, the same
        // comparison shows that a missing key was not filled in.
        EXPECT_EQ(PlayerPrefs::GetInt("EuropeanUser", -1), c.storedEuropean) << c.what << ": not rewritten";
    }
}

TEST_F(ConsentSceneTest, PluginThatCannotBeCreatedCountsAsAFailedRequest) {
    // Start does not fit here: it would install a working script and insist on a created plug-in.
    NativeBridge::Instance()
        .DefineClass(std::string(drovik_cmp::kClass))
        .DefineStaticMethod(std::string(drovik_cmp::kConstructor), [](std::span<const NativeValue>) -> NativeValue {
            throw NativeBridgeError("no consent library");
        });
    ASSERT_NE(world->System<SceneManager>().LoadScene("Consent"), nullptr);
    world->StepFrames(2);
    EXPECT_TRUE(ScreenButtonsShown());
    EXPECT_GE(log.Count(LogLevel::Error), 1u);
}

TEST_F(ConsentSceneTest, LeavingTheSceneStopsLateAnswers) {
    DrovikCmpScript slow;
    slow.infoDelay = 0.5f;
    // Set up without Start, whose plugin_ member would be a further owner and keep the plug-in
    // alive after the scene is gone.
    InstallDrovikCmp(NativeBridge::Instance(), slow);
    ASSERT_NE(world->System<SceneManager>().LoadScene("Consent"), nullptr);
    world->Step();
    // Weak for the same reason: it can only expire once the scene's side has let go of the
    // plug-in.
    std::weak_ptr<DrovikCmpPlugin> plugin = DrovikCmpPlugin::LastCreated();
    ASSERT_FALSE(plugin.expired());
    world->UnloadSceneNow(*world->System<SceneManager>().GetSceneByName("Consent"));
    EXPECT_TRUE(plugin.expired());  // its thread ended with it
    world->StepFrames(4);  // past the answer's time
    const auto info = InfoLines();
    EXPECT_EQ(std::find(info.begin(), info.end(), "OnConsentInfoUpdateSuccess"), info.end());
}

TEST_F(ConsentSceneTest, NonHttpsPolicyAddressIsNotOpened) {
    Start(NoForm());
    world->Step();
    PrivacyPolicySettings settings;
    settings.policyLink = "http://www.example.com/privacy";
    // The screen now refers to a local of this test, while the world lives on until TearDown, so
    // the reference is replaced before the test returns.
    Screen().settings = Ref<PrivacyPolicySettings>(&settings);
    Screen().ShowPrivatePolicyClicked();
    settings.policyLink = "javascript:alert(1)";
    Screen().ShowPrivatePolicyClicked();
    EXPECT_TRUE(opened.empty());
    // One warning for each refused click, and none from start-up.
    EXPECT_EQ(Warnings().size(), 2u);
    Screen().settings = Ref<PrivacyPolicySettings>();
}

}  // namespace
}  // namespace sky::test
