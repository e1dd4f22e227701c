// Portals, the evacuation portal's countdown, the extraction coin counter
// and the shrinking arena, in a stepped physics world with the test hero.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Text.h"
#include "flow/LootObject.h"
#include "framework/EventSO.h"
#include "tests/world/WorldTestSupport.h"
#include "ui/ExtractionModeView.h"
#include "world/BattleRoyaleArena.h"
#include "world/ExtractionController.h"
#include "world/ExtractionPortalController.h"
#include "world/PortalController.h"

namespace sky::test {
namespace {

// Places trigger volumes in a stepped physics world, moves the test hero in and out of them, and
// reads the outcome from the call logs of the test game, hero and UI. SetUp parks the hero far
// off, so a volume meets him only after Walk, and a step has to follow before the overlap can
// count. Volume builds a component with its trigger box set up. GiveView supplies the HUD labels
// and is called before the components that write to them are made.
class PortalsTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        BootWorld();
        hero = &MakeHero(1.0f, kAway);
        // A body and a wider trigger on the hero's own object, as the hero has.
        hero->gameObject().AddComponent<BoxCollider>().SetSize(Vector3(0.6f, 1.8f, 0.6f));
        // Both colliders sit on one object, so a single visit gives a portal two overlaps. The
        // first test relies on this to tell "one collider left" from "the hero left".
        SphereCollider& wide = hero->gameObject().AddComponent<SphereCollider>();
        wide.SetIsTrigger(true);
        wide.SetRadius(0.9f);
        Step();
    }

    // Far outside the volumes used here: the farthest is centred 20 units from the origin and the
    // widest reaches 10 to a side.
    static constexpr Vector3 kAway = Vector3(100, 0, 0);

    // The object must already carry a BoxCollider when the callback runs, as the pointer is used
    // unchecked.
    template <class T>
    T& Volume(const std::string& name, const Vector3& at, const std::function<void(T&)>& configure = {},
              const Vector3& size = Vector3(2, 2, 2)) {
        return Make<T>(name, at, [&](T& c) {
            // The word `template` is needed because c's type depends on T; without it the `<`
            // would be read as less-than.
            auto* box = c.gameObject().template GetComponent<BoxCollider>();
            box->SetIsTrigger(true);
            box->SetSize(size);
            // Runs last, so a test can still override the box. An empty std::function is skipped,
            // since calling one throws.
            if (configure) configure(c);
        });
    }

    // A jump, not a sweep: nothing on the way is touched, and the new overlap shows at the next
    // physics step.
    void Walk(const Vector3& to) { hero->transform().SetPosition(to); }

    // A HUD view with its two labels, handed out by the test hub.
    ExtractionModeView& GiveView() {
        GameObject& go = GameObject::Create("ExtractionView");
        ExtractionModeView& view = go.AddComponent<ExtractionModeView>();
        view.coinsText = Ref<Text>(&GameObject::Create("Coins", &go.transform()).AddComponent<Text>());
        view.timeEvacuationText = Ref<Text>(&GameObject::Create("Time", &go.transform()).AddComponent<Text>());
        // A test that skips this call gets the path without a view, where the components warn and
        // go on without labels.
        ui->extractionModeView = Ref<ExtractionModeView>(&view);
        return view;
    }

    // Not owned. gtest builds a fresh fixture for each test, so SetUp assigns it anew.
    TestPlayerController* hero = nullptr;
};

// --- Portal -----------------------------------------------------------------------------------

TEST_F(PortalsTest, APortalWaitsForItsGuardsAndTheEndOfCombatThenWinsOncePerVisit) {
    TestBot& guard = Bot("Guard", Vector3(50, 0, 50));
    TestBot& fighter = Bot("Fighter", Vector3(60, 0, 50));
    Volume<PortalController>("Exit", Vector3(0, 0, 0), [&](PortalController& p) {
        p.loadNextLevel = true;
        p.guardBots.emplace_back(&guard);
    });
    Walk(Vector3(0, 0, 0));
    StepSeconds(0.5f);
    EXPECT_EQ(game->log.Count("Win"), 0) << "a living guard keeps the portal shut";
    guard.Die();
    // Set before the next step. Were a step taken between the guard's death and this line, the
    // portal would have no reason left to refuse and would win too early.
    hero->SetBotCombatState(&fighter, true);
    StepSeconds(0.5f);
    EXPECT_EQ(game->log.Count("Win"), 0) << "a hero in combat is refused";
    hero->SetBotCombatState(&fighter, false);
    // The hero has not moved since he was refused, so the portal must keep checking while he
    // stands inside, not just on entry. A full second, about 50 steps, would also expose a win
    // repeated per frame.
    StepSeconds(1.0f);
    EXPECT_EQ(game->log.Count("Win"), 1) << "the hero standing inside is taken once";

    Walk(kAway);
    // This step lets the exit register. Without it the two jumps would cancel out and the physics
    // would see a hero who never left.
    StepSeconds(0.1f);
    Walk(Vector3(0, 0, 0));
    StepSeconds(0.1f);
    EXPECT_EQ(game->log.Count("Win"), 2) << "a new visit wins again";

    // The hero is inside while any of his colliders is; switched off, they
    // count as leaving, so no exit is missed.
    BoxCollider* body = hero->gameObject().GetComponent<BoxCollider>();
    SphereCollider* wide = hero->gameObject().GetComponent<SphereCollider>();
    // Overlaps go from 2 to 1 and back to 2, never reaching 0, so this is still the same visit.
    body->SetEnabled(false);
    StepSeconds(0.1f);
    body->SetEnabled(true);
    StepSeconds(0.1f);
    EXPECT_EQ(game->log.Count("Win"), 2) << "the wide trigger never left";
    // Now they go from 2 to 0, which ends the visit, and the return to 2 starts a new one: the
    // third win.
    body->SetEnabled(false);
    wide->SetEnabled(false);
    StepSeconds(0.1f);
    body->SetEnabled(true);
    wide->SetEnabled(true);
    StepSeconds(0.1f);
    EXPECT_EQ(game->log.Count("Win"), 3);

    // So does the hero's object switched off and on (a respawn or a cut scene).
    hero->gameObject().SetActive(false);
    StepSeconds(0.1f);
    hero->gameObject().SetActive(true);
    StepSeconds(0.1f);
    EXPECT_EQ(game->log.Count("Win"), 4);
}

TEST_F(PortalsTest, APortalTeleportsLoadsOrRespawnsAndWorksAgainAfterATeleport) {
    GameObject& point = GameObject::Create("Point");
    point.transform().SetPosition(Vector3(30, 0, 0));
    // The three portals differ in the field that is set: targetPoint teleports, targetScene loads
    // a level, and neither of them respawns the hero. They stand 10 apart with boxes 2 wide, so
    // the hero touches one at a time.
    Volume<PortalController>("Teleport", Vector3(0, 0, 0),
                             [&](PortalController& p) { p.targetPoint = Ref<Transform>(&point.transform()); });
    Volume<PortalController>("Door", Vector3(0, 0, 10), [](PortalController& p) { p.targetScene = "Extraction_Scene_1"; });
    Volume<PortalController>("Back", Vector3(0, 0, 20));

    Walk(Vector3(0, 0, 0));
    StepSeconds(0.2f);
    EXPECT_NEAR(hero->transform().position().x, 30.0f, 1e-3f);
    // The portal itself moved him away, and he returns with no walk out in between. A portal that
    // still held him as inside would leave him at x = 0.
    Walk(Vector3(0, 0, 0));
    StepSeconds(0.2f);
    EXPECT_NEAR(hero->transform().position().x, 30.0f, 1e-3f) << "a teleport counts as leaving: the portal works again";

    Walk(Vector3(0, 0, 10));
    StepSeconds(0.2f);
    // Comparing the whole list also proves a single call, although the hero stays inside for ten
    // steps.
    EXPECT_EQ(game->log.Named("LoadLevel"), (std::vector<std::string>{"LoadLevel(Extraction_Scene_1, false)"}));
    Walk(Vector3(0, 0, 20));
    StepSeconds(0.2f);
    EXPECT_EQ(hero->log.Named("Respawn"), (std::vector<std::string>{"Respawn(false)"}));
}

// --- Evacuation portal and coin counter -------------------------------------------------------

TEST_F(PortalsTest, TheEvacuationPortalAcceptsAtThirtySecondsAndShowsASecondLater) {
    ExtractionModeView& view = GiveView();
    GameObject& look = GameObject::Create("PortalLook");
    // Kept off while the component is added, so playOnAwake is already false on activation. An
    // effect that started by itself would make the isPlaying checks below worthless.
    look.SetActive(false);
    ParticleSystem& effect = look.AddComponent<ParticleSystem>();
    effect.playOnAwake = false;
    look.SetActive(true);
    ExtractionPortalController& portal = Volume<ExtractionPortalController>("Evacuation", Vector3(0, 0, 0), [&](auto& p) {
        p.loadNextLevel = true;
        p.particleSystem = Ref<ParticleSystem>(&effect);
    });
    Walk(Vector3(0, 0, 0));
    const auto clock = [&] { return view.timeEvacuationText->text(); };
    Step();
    EXPECT_EQ(clock(), "0:30");
    StepSeconds(1.0f);
    EXPECT_EQ(clock(), "0:29");
    // One step, 1 s and 28 s make just over 29 s counted, hence one second left on the clock.
    StepSeconds(28.0f);
    EXPECT_EQ(clock(), "0:01");
    EXPECT_EQ(game->log.Count("Win"), 0) << "the portal refuses before its time";
    StepSeconds(1.0f);
    EXPECT_EQ(clock(), "0:00");
    EXPECT_EQ(portal.SecondsCounted(), 30.0f);
    // A few steps for the portal to notice the hero, who has been inside since the start. The
    // effect must still be off at this point.
    StepSeconds(0.1f);
    EXPECT_EQ(game->log.Count("Win"), 1) << "accepted from the 30th second";
    EXPECT_FALSE(effect.isPlaying());
    StepSeconds(1.0f);
    EXPECT_TRUE(effect.isPlaying()) << "visible a second later";
    EXPECT_EQ(clock(), "");
    // 75 is 1 x 60 + 15; the 30-second run above never reaches the minutes part.
    EXPECT_EQ(ExtractionPortalController::ClockText(75), "1:15");
}

TEST_F(PortalsTest, TheCoinCounterStopsOneShortOfTheListedCoins) {
    ExtractionModeView& view = GiveView();
    auto channel = std::make_unique<EventSO>();
    ExtractionController& extraction = Make<ExtractionController>("Extraction", Vector3(0, 0, 0), [&](auto& e) {
        e.goldPickupEventSO = Ref<EventSO>(channel.get());
        for (int i = 0; i < 10; ++i)
            e.coinsPickup.emplace_back(&GameObject::Create("Coin").AddComponent<LootObject>());
    }, false);
    EXPECT_EQ(view.coinsText->text(), "0");
    EXPECT_EQ(ui->log.Named("ShowExtractionView"), (std::vector<std::string>{"ShowExtractionView(true)"}));
    // Two more pickups than the ten listed coins. The count stops at 10 - 1 = 9, and that already
    // counts as all loot picked up.
    for (int i = 0; i < 12; ++i) channel->Invoke();
    EXPECT_EQ(view.coinsText->text(), "9");
    EXPECT_TRUE(extraction.IsAllLootPickup());
    extraction.gameObject().SetActive(false);
    // A pickup after switching off must not bring the view back: the last logged call is still the
    // one that hides it.
    channel->Invoke();
    EXPECT_EQ(ui->log.Named("ShowExtractionView").back(), "ShowExtractionView(false)");
}

TEST_F(PortalsTest, WithoutAnExtractionViewTheModeLogsOnceAndRunsWithoutTexts) {
    auto channel = std::make_unique<EventSO>();
    // Created before the components, so warnings they log while starting are caught as well.
    LogCapture log;
    ExtractionController& extraction = Make<ExtractionController>("Extraction", Vector3(0, 0, 0), [&](auto& e) {
        e.goldPickupEventSO = Ref<EventSO>(channel.get());
        // Three empty entries are enough, because the limit comes from the list's size: 3 - 1 = 2.
        e.coinsPickup.resize(3);
    }, false);
    ExtractionPortalController& portal = Volume<ExtractionPortalController>("Evacuation", Vector3(0, 0, 0), [](auto& p) {
        p.timeToEvacuation = 2;
        p.loadNextLevel = true;
    });
    for (int i = 0; i < 3; ++i) channel->Invoke();
    Walk(Vector3(0, 0, 0));
    // Covers acceptance at 2 s and the reveal at 3 s. Three pickups and several clock ticks must
    // still leave just two warnings in all.
    StepSeconds(3.5f);
    EXPECT_EQ(extraction.CountPickupCoins(), 2);
    EXPECT_EQ(game->log.Count("Win"), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning), 2u) << "one line from each part";
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    EXPECT_EQ(portal.SecondsCounted(), 3.0f);
}

// --- Shrinking arena --------------------------------------------------------------------------

TEST_F(PortalsTest, TheArenaShrinksHurtsTheHeroOutsideAndRestartsOnRevival) {
    auto revived = std::make_unique<EventSO>();
    GameObject& target = GameObject::Create("ArenaTarget");
    target.transform().SetPosition(Vector3(10, 0, 0));
    BattleRoyaleArena& arena = Volume<BattleRoyaleArena>("Arena", Vector3(0, 0, 0), [&](BattleRoyaleArena& a) {
        a.timeToDisappearance = 10;
        a.targetTransform = Ref<Transform>(&target.transform());
        a.revivePlayerEvent = Ref<EventSO>(revived.get());
    }, Vector3(1, 1, 1));
    // The box is 1 x 1 x 1, so the scale is also the arena's size in world units.
    arena.transform().SetLocalScale(Vector3(20, 4, 20));
    Walk(Vector3(0, 0, 0));
    // The arena now spans roughly x = 0 to 10, so the hero at 0 stands right on its edge and still
    // counts as inside.
    StepSeconds(5.0f);
    EXPECT_NEAR(arena.transform().localScale().x, 10.05f, 0.05f) << "half way after half the time";
    EXPECT_NEAR(arena.transform().position().x, 5.0f, 0.05f);
    EXPECT_EQ(hero->damageTaken, 0.0f);

    Walk(Vector3(40, 0, 0));
    Step();
    EXPECT_EQ(hero->damageTaken, 10.0f) << "twice at once on leaving";
    // Hits of 5 fall 2 s and 4 s after leaving, taking 10 to 20.
    StepSeconds(4.1f);
    EXPECT_EQ(hero->damageTaken, 20.0f) << "then every 2 s";
    arena.scaleAndPositionUpdate = false;  // held still, so the hero stays inside
    Walk(arena.transform().position());
    // Long enough for two more hits, which would show as 30 had the damage gone on.
    StepSeconds(4.1f);
    EXPECT_EQ(hero->damageTaken, 20.0f) << "entering stops it";
    EXPECT_EQ(hero->log.Named("GetDamage").front(), "GetDamage(5, None, false)");

    arena.scaleAndPositionUpdate = true;
    revived->Invoke();
    // One step of 0.02 s out of 10 s shrinks the scale by about 0.04 and moves the arena 0.02,
    // both within the tolerance of 0.05.
    Step();
    EXPECT_NEAR(arena.transform().localScale().x, 20.0f, 0.05f) << "the revival restarts the shrink";
    EXPECT_NEAR(arena.transform().position().x, 0.0f, 0.05f);
}

}  // namespace
}  // namespace sky::test
