// The two-shot web: what a first shot does to a prop, a bot, an ice block, a
// pickup and to nothing; the tie and its pull, rope and cage; the hold's
// breaks; independent ties; cages returned once; bodies that go; the rope
// points and the pull-force table.
#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "bots/PatrollingBot.h"
#include "engine/math/Mathf.h"
#include "engine/render/LineRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "flow/ILootObject.h"
#include "hero/IceCube.h"
#include "hero/SpiderWebControl.h"
#include "hero/SuperheroSpiderBulletSpawn.h"
#include "hero/WebCageVisual.h"
#include "tests/hero/ThrownHeroWeaponsSupport.h"
#include "tests/support/FakeDropManager.h"
#include "tests/support/TestBot.h"
#include "ui/SkillButton.h"
#include "world/BarrelDestructibleProps.h"
#include "world/VehicleProps.h"
#include "world/WoodenBlock.h"

namespace sky::test {
namespace {

// A telekinetic pickup that records where it is launched.
class TestLootBody : public RecordingTelekinetic<MonoBehaviour>, public ILootObject {
public:
    // MonoBehaviour is given as the base; the RecordingTelekinetic mixin that sits in between is
    // not named to the registry.
    static void Describe(TypeBuilder<TestLootBody>& t) { t.Base<MonoBehaviour>(); }
    // Only the call is logged and the body stays where it is, so the same parcel can be grabbed a
    // second time in one test.
    void Launch(const Vector3& to) override { log.Add("Launch", Text(to)); }
};

// Each test calls BootWeb before anything else, since icon and web_ stay null until then. From
// there the tests act through web_->SpawnBullet(): with nothing held a shot grabs or throws, and
// with a body held it finishes that hold.
class SpiderWebTest : public ThrownWeaponsTest {
protected:
    void SetUp() override {
        ThrownWeaponsTest::SetUp();
        // The component classes made for tests are registered after the base set-up and before a
        // test body can add one.
        TypeRegistry::Global().Register<TestLootBody>("Test.TestLootBody");
        TypeRegistry::Global().Register<TestTelekineticBody>("Test.TestTelekineticBody");
        TypeRegistry::Global().Register<TestBot>("Test.TestBot");
    }

    // The hero, the loot catalogue with the web's normal icon, the skill
    // button of the web, and the web spawner.
    void BootWeb() {
        // The catalogue entry carries normalIcon, the sprite the tests expect on the button again
        // once a hold has ended.
        FakeDropManager& drops = GameObject::Create("Drops").AddComponent<FakeDropManager>();
        WorldLootInfo web;
        web.dropType = DropType::SpiderManSpell;
        web.icon = normalIcon;
        drops.catalogue.push_back(web);
        // BootHero sets hero, and MakeSpawner parents its object to it, so this has to come before
        // the spawner is made.
        BootHero();
        GameObject& buttonObject = GameObject::Create("WebButton");
        GameObject& iconObject = GameObject::Create("Icon", &buttonObject.transform());
        icon = &iconObject.AddComponent<Image>();
        SkillButton& button = buttonObject.AddComponent<SkillButton>();
        button.skillIcon = Ref<Image>(icon);
        // The button is filed under the same school as the debuff below, SpiderManWeb.
        ui->skillButtons[MagicSchool::SpiderManWeb] = Ref<SkillButton>(&button);
        DebuffInfo& debuff = MakeDebuff("Web", MagicSchool::SpiderManWeb);
        // MakeSpawner runs this lambda while the spawner's object is still off, so every field set
        // here is in place before the component wakes.
        web_ = &MakeSpawner<SuperheroSpiderBulletSpawn>([&](SuperheroSpiderBulletSpawn& s) {
            GameObject& rope = GameObject::Create("HandRope", &s.transform());
            LineRenderer& line = rope.AddComponent<LineRenderer>();
            // The pull test expects a tie's rope to start at this same 0.03 width, which shows
            // that ties take their look from this line.
            line.startWidth = 0.03f;
            line.endWidth = 0.02f;
            s.webLineRendererParams = Ref<LineRenderer>(&line);
            s.webVisual = Template<WebCageVisual>("prefabs/weapons/WebCage.json");
            s.readyToPullSprite = readyIcon;
            s.spiderWebDebuff = Ref<DebuffInfo>(&debuff);
            s.requiredBullet = BulletSuperheroType::SpidersWeb;
            s.allBullets = {Row(BulletSuperheroType::SpidersWeb, "prefabs/weapons/FreeWeb.json"),
                            Row(BulletSuperheroType::SpidersWebDummy, "prefabs/weapons/FreeWeb.json")};
        });
        // This comes on top of the frame MakeSpawner already steps, so two frames have gone by
        // before a test's first shot.
        Step();
    }

    // A telekinetic body of class T with a 1 m box and a body, on the camera's line when x = 0.
    template <class T = TestTelekineticBody>
    T& MakeBody(const std::string& name, const Vector3& at) {
        GameObject& go = GameObject::Create(name);
        // The object stays off until the collider, the rigidbody and T are all on it, so T wakes
        // with its neighbours present.
        go.SetActive(false);
        go.transform().SetPosition(at);
        go.AddComponent<BoxCollider>();
        // A kinematic body does not fall, so it is still on the aiming line after several seconds
        // of stepping. The pulls are judged from the log, not from movement.
        go.AddComponent<Rigidbody>().SetIsKinematic(true);
        T& body = go.AddComponent<T>();
        go.SetActive(true);
        return body;
    }

    // The camera turned to look at the point (the hero keeps facing +Z).
    void AimAt(const Vector3& point) const { camera->transform().LookAt(point); }

    // Only active cages are listed, so the tests read an empty list as every cage having gone
    // back.
    std::vector<WebCageVisual*> Cages() const { return Active<WebCageVisual>(); }
    const Sprite* Icon() const { return icon->sprite().get(); }

    // Both sprites are made from null and differ only by address, which is all that Icon() is
    // compared on.
    std::shared_ptr<Sprite> normalIcon = Sprite::Create(nullptr);
    std::shared_ptr<Sprite> readyIcon = Sprite::Create(nullptr);
    Image* icon = nullptr;
    SuperheroSpiderBulletSpawn* web_ = nullptr;
};

// Four shots are fired along one line at a prop, a bot, an ice block and nothing. The targets
// share one spot, so each is destroyed before the next takes its place, and each hold is left to
// run out because a shot during a hold would be a second shot.
TEST_F(SpiderWebTest, AFirstShotCagesAPropWebsABotCagesIceWithoutHoldingItAndThrowsAFreeWebAtNothing) {
    BootWeb();
    TestTelekineticBody& prop = MakeBody("Crate", Vector3(0, 1.6f, 6));
    web_->SpawnBullet();
    EXPECT_EQ(web_->HeldBody(), &prop);
    EXPECT_FLOAT_EQ(web_->HoldTimeLeft(), 5.0f);
    EXPECT_EQ(Icon(), readyIcon.get());
    ASSERT_EQ(Cages().size(), 1u);
    // The cage hangs under the prop, so it moves and is switched off together with it.
    EXPECT_EQ(Cages()[0]->transform().parent(), &prop.transform());
    EXPECT_FLOAT_EQ(Cages()[0]->TargetScale(), WebCageVisual::SmallScale);
    EXPECT_FLOAT_EQ(Cages()[0]->ReturnTimer(), 5.0f);
    EXPECT_EQ(HeroTold(), 1);
    // At 0.02 s a frame this is 255 frames, just past the 250 of a five second hold.
    StepSeconds(5.1f);  // the hold runs out; the cage goes with its timer
    EXPECT_EQ(web_->HeldBody(), nullptr);
    EXPECT_EQ(Icon(), normalIcon.get());
    EXPECT_TRUE(Cages().empty());
    Destroy(&prop.gameObject());

    TestBot& bot = MakeBody<TestBot>("Bot", Vector3(0, 1.6f, 6));
    // A frame passes after the crate is destroyed, so that the shot at the same spot meets the
    // bot.
    Step();
    web_->SpawnBullet();
    // "Web" is the name given to the debuff in BootWeb, so the log shows that this very debuff
    // arrived.
    EXPECT_EQ(bot.log.Named("OnSpiderWebAttach"), std::vector<std::string>{"OnSpiderWebAttach(Web)"});
    EXPECT_TRUE(Cages().empty()) << "a bot gets the debuff, not a cage";
    EXPECT_EQ(web_->HeldBody(), &bot);
    StepSeconds(5.1f);
    Destroy(&bot.gameObject());

    GameObject& iceObject = GameObject::Create("Ice");
    iceObject.SetActive(false);
    iceObject.transform().SetPosition(Vector3(0, 1.6f, 6));
    iceObject.AddComponent<BoxCollider>();
    iceObject.AddComponent<Rigidbody>().SetIsKinematic(true);
    IceCube& ice = iceObject.AddComponent<IceCube>();
    // The main part is assigned while the ice is still off, so it is there when the component
    // wakes.
    ice.mainPart = Ref<GameObject>(&GameObject::Create("Main", &iceObject.transform()));
    iceObject.SetActive(true);
    Step();
    web_->SpawnBullet();
    EXPECT_EQ(Cages().size(), 1u) << "ice is caged";
    EXPECT_EQ(web_->HeldBody(), nullptr) << "and never held";
    // The ready icon goes with a hold. Ice is never held, so the button does not change.
    EXPECT_EQ(Icon(), normalIcon.get());
    Destroy(&iceObject);
    Step();

    web_->SpawnBullet();  // nothing within 25 m: a free web
    std::vector<SpiderWebControl*> webs = Active<SpiderWebControl>();
    ASSERT_EQ(webs.size(), 1u);
    // A free web is in flight but has no target, and it leaves the spawner without a held body.
    EXPECT_TRUE(webs[0]->IsLaunched());
    EXPECT_FALSE(webs[0]->IsTargetSelected());
    EXPECT_EQ(web_->HeldBody(), nullptr);
    // One call for each shot: prop, bot, ice and free web.
    EXPECT_EQ(HeroTold(), 4);
}

// A pickup has two ways to end its hold, and both launch it. The first half uses a second shot,
// the second half just waits.
TEST_F(SpiderWebTest, AGrabbedPickupFliesToTheHeroOnTheSecondShotOrWhenTheHoldRunsOut) {
    BootWeb();
    TestLootBody& parcel = MakeBody<TestLootBody>("Parcel", Vector3(0, 1.6f, 8));
    web_->SpawnBullet();
    ASSERT_EQ(web_->HeldBody(), &parcel);
    // Nothing stands on this steep line, so the second shot does not need to hit anything to send
    // a pickup off.
    AimAt(Vector3(0, 30, 8));  // the second shot anywhere
    web_->SpawnBullet();
    // The logged point is the hero's own position, the origin.
    EXPECT_EQ(parcel.log.Named("Launch"), std::vector<std::string>{"Launch((0.00, 0.00, 0.00))"});
    EXPECT_EQ(web_->HeldBody(), nullptr);
    EXPECT_TRUE(web_->TiedBodies().empty()) << "never tied";
    EXPECT_EQ(Icon(), normalIcon.get());

    AimAt(Vector3(0, 1.6f, 8));
    web_->SpawnBullet();
    StepSeconds(5.1f);
    // The count covers the whole test: one launch from the second shot above and one from the hold
    // that has just run out.
    EXPECT_EQ(parcel.log.Count("Launch"), 2);
}

// The wall's centre is at x = 10.5 and it is 1 m thick, so its near face is at x = 10. The camera
// at (0, 1.6, 0) looks at (10, 1.6, 1), and that point is both where the ray lands and where the
// body is pulled to.
TEST_F(SpiderWebTest, ATiedPropIsPulledToTheWallPointEveryFrameForFiveSecondsOnASaggingRope) {
    BootWeb();
    TestTelekineticBody& prop = MakeBody("Crate", Vector3(0, 1.6f, 6));
    MakeWall("Wall", Vector3(10.5f, 1.6f, 0), Vector3(1, 10, 10));
    web_->SpawnBullet();
    AimAt(Vector3(10, 1.6f, 1));
    web_->SpawnBullet();  // the tie at the wall's face, x = 10
    EXPECT_EQ(web_->HeldBody(), nullptr);
    EXPECT_EQ(Icon(), normalIcon.get());
    ASSERT_EQ(web_->TiedBodies().size(), 1u);
    // This reference, like rope below, points into the live tie. Neither may be read once the tie
    // has left the list, so the checks after the last wait use only the prop's log and the
    // spawner.
    const TiedObject& tie = *web_->TiedBodies()[0].second;
    EXPECT_NEAR(tie.Position().x, 10.0f, 1e-3f);
    // No frame has been stepped since the shot, so this first pull, with force 1, comes from the
    // tie being made. The pulls of 1500 come from the frames that follow.
    EXPECT_EQ(prop.log.Named("Pull").front(), "Pull(1, (10.00, 1.60, 1.00), false)");
    ASSERT_NE(tie.Cage(), nullptr);
    EXPECT_FLOAT_EQ(tie.Cage()->TargetScale(), WebCageVisual::MaxScale);
    EXPECT_EQ(tie.RopeHolder()->name(), "WebVisual");
    EXPECT_EQ(tie.RopeHolder()->transform().parent(), &web_->transform());
    EXPECT_FLOAT_EQ(tie.Rope()->startWidth, 0.03f);

    Step();
    const LineRenderer& rope = *tie.Rope();
    // Five points put the middle one at index 2. The ends are (0, 1.6, 6) and (10, 1.6, 1), so the
    // straight middle is (5, 1.6, 3.5) and the rope should hang at y = 1.4 there.
    ASSERT_EQ(rope.positionCount(), 5);
    const Vector3 middle = Vector3::Lerp(Vector3(0, 1.6f, 6), Vector3(10, 1.6f, 1), 0.5f);
    EXPECT_NEAR(rope.GetPosition(2).y, middle.y - 0.2f, 1e-4f);
    EXPECT_NEAR(rope.GetPosition(2).x, middle.x, 1e-4f);
    StepSeconds(1.2f);
    EXPECT_NEAR(tie.Cage()->transform().localScale().x, 2.7f, 1e-3f) << "full size after 1.2 s";

    // With the frame and the 1.2 s above, this makes 5.22 s since the tie, so its five seconds are
    // over.
    StepSeconds(4.0f);
    int pulls = 0;
    // The whole text is compared, which leaves out the first pull of force 1. Five seconds at 0.02
    // s give 250 pulls, and one either way is allowed for rounding of the summed time.
    for (const std::string& p : prop.log.Named("Pull")) pulls += p == "Pull(1500, (10.00, 1.60, 1.00), false)" ? 1 : 0;
    EXPECT_GE(pulls, 249);
    EXPECT_LE(pulls, 251);
    EXPECT_TRUE(web_->TiedBodies().empty());
    EXPECT_EQ(prop.log.Count("EndPulling"), 0) << "a prop gets no end-of-pull call";
    Step();
    EXPECT_TRUE(Cages().empty()) << "the tie cage and the wrapped cage are back";
}

// A bot takes the debuff on the first shot and again when it is tied. The end of the tie then
// takes the web off and ends the pull, once each.
TEST_F(SpiderWebTest, ATiedBotIsReWebbedAndGetsItsWebRemovedAndItsPullEndedWhenUntied) {
    BootWeb();
    TestBot& bot = MakeBody<TestBot>("Bot", Vector3(0, 1.6f, 6));
    // The hips are set 0.6 m below the bot's own position, so the rope's first point shows which
    // of the two it starts from.
    bot.hips = Vector3(0, 1.0f, 6);
    MakeWall("Wall", Vector3(10.5f, 1.6f, 0), Vector3(1, 10, 10));
    web_->SpawnBullet();
    AimAt(Vector3(10, 1.6f, 1));
    web_->SpawnBullet();
    EXPECT_EQ(bot.log.Count("OnSpiderWebAttach"), 2);
    Step();
    EXPECT_NEAR(web_->TiedBodies()[0].second->Rope()->GetPosition(0).y, 1.0f, 1e-4f) << "from the ragdoll hips";
    EXPECT_EQ(bot.log.Named("Pull").back(), "Pull(1500, (10.00, 1.60, 1.00), false)") << "a derived bot pulls as any body";
    StepSeconds(5.1f);
    EXPECT_EQ(bot.log.Count("OnSpiderWebRemove"), 1);
    EXPECT_EQ(bot.log.Count("EndPulling"), 1);
}

// The moves sit on both sides of each limit: 2.9 m holds and 3.1 m does not, a turn of 80 degrees
// holds and one of 180 does not. One frame after the move is enough for the break to show.
TEST_F(SpiderWebTest, TheHoldBreaksPastThreeMetresOrWhenTheHeroTurnsAway) {
    BootWeb();
    TestTelekineticBody& prop = MakeBody("Crate", Vector3(0, 1.6f, 6));
    struct Move {
        const char* what;
        Vector3 position;
        float yaw;
        bool holds;
    };
    const Move moves[] = {{"2.9 m back", Vector3(0, 0, -2.9f), 0, true},
                          {"3.1 m back", Vector3(0, 0, -3.1f), 0, false},
                          {"turned 80 degrees", Vector3::zero(), 80, true},
                          {"turned away", Vector3::zero(), 180, false}};
    for (const Move& m : moves) {
        SCOPED_TRACE(m.what);
        hero->transform().SetPosition(Vector3::zero());
        hero->transform().SetEulerAngles(Vector3::zero());
        // The previous row left the camera detached. Hanging it back under the hero with a plain
        // local pose aims it along +Z at the crate again.
        camera->transform().SetParent(&hero->transform(), false);
        camera->transform().SetLocalPosition(Vector3(0, 1.6f, 0));
        camera->transform().SetLocalRotation(Quaternion::identity());
        web_->SpawnBullet();
        ASSERT_EQ(web_->HeldBody(), &prop);
        // The camera is let go with its world pose kept, so only the hero moves or turns and the
        // view stays on the crate.
        camera->transform().SetParent(nullptr, true);
        hero->transform().SetPosition(m.position);
        hero->transform().SetEulerAngles(Vector3(0, m.yaw, 0));
        Step();
        EXPECT_EQ(web_->HeldBody() != nullptr, m.holds);
        EXPECT_EQ(Icon(), m.holds ? readyIcon.get() : normalIcon.get());
        // A hold that survived must run out before the next row, because a shot with a body still
        // held would be the second shot and grab nothing.
        if (m.holds) StepSeconds(5.1f);
        StepSeconds(5.1f);  // the cage's time
    }
}

// A is tied at 0 s and B at 2 s. At 5.12 s A's time is up while B has had 3.12 s, and at 7.12 s
// B's is up too, so neither tie shortens or extends the other.
TEST_F(SpiderWebTest, TwoTiedBodiesArePulledApartEachToItsOwnPointForItsOwnFiveSeconds) {
    BootWeb();
    TestTelekineticBody& a = MakeBody("A", Vector3(0, 1.6f, 6));
    TestTelekineticBody& b = MakeBody("B", Vector3(0, 1.6f, 12));
    MakeWall("East", Vector3(10.5f, 1.6f, 0), Vector3(1, 10, 10));
    MakeWall("West", Vector3(-10.5f, 1.6f, 0), Vector3(1, 10, 10));
    web_->SpawnBullet();
    AimAt(Vector3(10, 1.6f, 1));
    web_->SpawnBullet();
    StepSeconds(2.0f);
    a.GetComponent<BoxCollider>()->SetEnabled(false);  // out of the ray's way
    AimAt(Vector3(0, 1.6f, 12));
    web_->SpawnBullet();
    ASSERT_EQ(web_->HeldBody(), &b);
    AimAt(Vector3(-10, 1.6f, 1));
    web_->SpawnBullet();
    ASSERT_EQ(web_->TiedBodies().size(), 2u);
    Step();
    EXPECT_EQ(a.log.Named("Pull").back(), "Pull(1500, (10.00, 1.60, 1.00), false)");
    EXPECT_EQ(b.log.Named("Pull").back(), "Pull(1500, (-10.00, 1.60, 1.00), false)");
    StepSeconds(3.1f);
    ASSERT_EQ(web_->TiedBodies().size(), 1u) << "the first let go at its own time";
    // With A gone, B has moved to the front of the list.
    EXPECT_EQ(web_->TiedBodies()[0].first, &b);
    StepSeconds(2.0f);
    EXPECT_TRUE(web_->TiedBodies().empty());
}

// A cage can go back in two ways, by its timer or by its prop being switched off. This test checks
// that the second way cancels the first, so that the pool never holds one cage twice.
TEST_F(SpiderWebTest, ACageWhosePropIsSwitchedOffGoesBackToThePoolOnceAndIsHandedOutOnce) {
    BootWeb();
    TestTelekineticBody& prop = MakeBody("Crate", Vector3(0, 1.6f, 6));
    web_->SpawnBullet();
    ASSERT_EQ(Cages().size(), 1u);
    WebCageVisual* cage = Cages()[0];
    prop.dead = true;
    prop.gameObject().SetActive(false);  // a pooled prop that broke
    // No frame has been stepped yet, so the return happens within the switching off itself.
    EXPECT_TRUE(PoolSystem::Instance()->IsParked(*cage));
    EXPECT_EQ(PoolSystem::Instance()->ParkedCount("WebCage"), 1u);
    // A timer at zero means that no later return is pending for a cage that is already parked.
    EXPECT_FLOAT_EQ(cage->ReturnTimer(), 0.0f);
    Step();
    EXPECT_EQ(web_->HeldBody(), nullptr) << "a dead body ends the hold";

    // Its next use: the one parked cage, handed out once, wraps the next body.
    TestTelekineticBody& next = MakeBody("Next", Vector3(0, 1.6f, 9));
    web_->SpawnBullet();
    const std::vector<WebCageVisual*> cages = Cages();
    ASSERT_EQ(cages.size(), 1u);
    EXPECT_EQ(cages[0], cage);
    EXPECT_EQ(cages[0]->transform().parent(), &next.transform());
    // Had the cage been parked twice, one entry would still be here and a later shot could take a
    // cage already in use.
    EXPECT_EQ(PoolSystem::Instance()->ParkedCount("WebCage"), 0u);
    StepSeconds(5.1f);
    EXPECT_EQ(PoolSystem::Instance()->ParkedCount("WebCage"), 1u) << "and back once more at its time";
}

// Destroying a body needs no notice to the spawner: a held one ends the hold and brings the icon
// back, and a tied one ends its tie early, long before five seconds.
TEST_F(SpiderWebTest, HeldAndTiedBodiesThatAreDestroyedCountAsDead) {
    BootWeb();
    TestTelekineticBody& held = MakeBody("Held", Vector3(0, 1.6f, 6));
    web_->SpawnBullet();
    Destroy(&held.gameObject());
    Step(2);
    EXPECT_EQ(web_->HeldBody(), nullptr);
    EXPECT_EQ(Icon(), normalIcon.get());

    TestTelekineticBody& tied = MakeBody("Tied", Vector3(0, 1.6f, 6));
    MakeWall("Wall", Vector3(10.5f, 1.6f, 0), Vector3(1, 10, 10));
    AimAt(Vector3(0, 1.6f, 6));
    web_->SpawnBullet();
    AimAt(Vector3(10, 1.6f, 1));
    web_->SpawnBullet();
    ASSERT_EQ(web_->TiedBodies().size(), 1u);
    // The handle is taken while the tie still exists. It turns false once the object is destroyed,
    // so it can be checked after the tie has gone.
    Ref<GameObject> holder(web_->TiedBodies()[0].second->RopeHolder());
    Destroy(&tied.gameObject());
    Step(2);
    EXPECT_TRUE(web_->TiedBodies().empty());
    EXPECT_FALSE(holder) << "its rope holder is destroyed";
}

// HandRopePoints is static and works from its arguments alone, so this test boots nothing. Its far
// end travels for 0.2 s and then stays at the target.
TEST_F(SpiderWebTest, TheHandRopeShootsOutOverAFifthOfASecondWithItsSagShrinkingToPointFourMetres) {
    struct Case {
        float length, elapsed;
        std::size_t points;
        float reach;  // fraction of the way the far end has got
        float sag;    // the middle point's drop below the straight line, when there is one
    };
    // The sag is 0.4 m times a factor that falls evenly from 1.9 at 0 s to 1 at 0.2 s, times a
    // sine along the rope. Halfway, at 0.1 s, the factor is 1.45, so the second of four points
    // drops 0.4 * 1.45 * sin(60 degrees), about 0.50 m.
    const Case cases[] = {
        {4.0f, 0.0f, 4, 0.0f, 0.4f * 1.9f * std::sin(Mathf::PI / 3)},
        {4.0f, 0.1f, 4, 0.5f, 0.4f * 1.45f * std::sin(Mathf::PI / 3)},
        {4.0f, 1.0f, 4, 1.0f, 0.4f * std::sin(Mathf::PI / 3)},
        {1.0f, 1.0f, 2, 1.0f, 0.0f},
        {10.0f, 0.2f, 7, 1.0f, 0.4f * std::sin(Mathf::PI / 6)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.length << " m at " << c.elapsed << " s");
        const Vector3 s(1, 2, 3);
        const Vector3 e = s + Vector3(0, 0, c.length);
        const std::vector<Vector3> p = SuperheroSpiderBulletSpawn::HandRopePoints(s, e, c.elapsed);
        ASSERT_EQ(p.size(), c.points);
        EXPECT_EQ(p.front(), s);
        EXPECT_NEAR(p.back().z, s.z + c.length * c.reach, 1e-4f);
        if (p.size() > 2) {
            // The drop is read at the second point, one span of size - 1 along: a third of the way
            // for four points, a sixth for seven. Both ends are at the same height, so s.y serves
            // as the straight line.
            EXPECT_NEAR(s.y - p[1].y, c.sag, 1e-4f);
        }
    }
}

// Three classes of prop and one of bot have a force of their own, and the other two bodies here
// get 1500.
TEST_F(SpiderWebTest, ThePullForceGoesByTheBodysExactClass) {
    auto force = [](auto& component) { return SuperheroSpiderBulletSpawn::GetPullForce(component); };
    GameObject& go = GameObject::Create("Shelf");
    // The object is left off so that none of these components wakes; the table needs only their
    // class.
    go.SetActive(false);
    EXPECT_FLOAT_EQ(force(go.AddComponent<PatrollingBot>()), 3000.0f);
    EXPECT_FLOAT_EQ(force(go.AddComponent<WoodenBlock>()), 500.0f);
    EXPECT_FLOAT_EQ(force(go.AddComponent<BarrelDestructibleProps>()), 15000.0f);
    EXPECT_FLOAT_EQ(force(go.AddComponent<VehicleProps>()), 15000.0f);
    EXPECT_FLOAT_EQ(force(go.AddComponent<TestBot>()), 1500.0f) << "a derived bot";
    EXPECT_FLOAT_EQ(force(go.AddComponent<TestTelekineticBody>()), 1500.0f);
}

}  // namespace
}  // namespace sky::test
