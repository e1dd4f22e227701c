/*
 * Feeds hand-made pointer frames to an EventSystem and compares the order of the events that reach
 * recording components. The fixture's helpers build mouse frames and place widgets on a canvas;
 * the touch test builds its own frames, and the last test lets the world's step pull them from an
 * input source. Hover state carries over between gestures in a test, so a second press over the
 * same target logs no new "enter". Expected logs therefore depend on the gestures before them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestUtil.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/UiTypes.h"

namespace sky::test {
namespace {

// Records the pointer events it gets.
class Recorder : public MonoBehaviour,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IPointerEnterHandler,
                 public IPointerExitHandler,
                 public IInitializePotentialDragHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler {
public:
    std::vector<std::string> log;
    // Makes the handler switch the drag threshold off when a press is announced.
    bool switchThresholdOff = false;
    void OnPointerDown(PointerEventData&) override { log.push_back("down"); }
    void OnPointerUp(PointerEventData&) override { log.push_back("up"); }
    void OnPointerClick(PointerEventData&) override { log.push_back("click"); }
    void OnPointerEnter(PointerEventData&) override { log.push_back("enter"); }
    void OnPointerExit(PointerEventData&) override { log.push_back("exit"); }
    void OnInitializePotentialDrag(PointerEventData& e) override {
        log.push_back("init");
        // The "init" event comes with the press, before a drag is decided, so clearing the flag
        // here affects the gesture that has just begun.
        if (switchThresholdOff) e.useDragThreshold = false;
    }
    void OnBeginDrag(PointerEventData&) override { log.push_back("begin"); }
    void OnDrag(PointerEventData&) override { log.push_back("drag"); }
    void OnEndDrag(PointerEventData&) override { log.push_back("end"); }
};

class Counter : public MonoBehaviour {
public:
    int count = 0;
    void Hit() { ++count; }
    // Binds the name "Hit" to the member function, which lets a persistent call reach it by
    // string.
    static void Describe(TypeBuilder<Counter>& t) {
        t.Base<MonoBehaviour>();
        t.Method("Hit", &Counter::Hit);
    }
};

using Log = std::vector<std::string>;

class EventSystemTest : public UiWorld {
protected:
    void SetUp() override {
        UiWorld::SetUp();
        es = &GameObject::Create("EventSystem").AddComponent<EventSystem>();
    }
    // Mouse frames: move to p (held or not), press, release.
    void Move(Vector2 p, bool held = false) {
        auto f = PointerFrame::MouseAt(p);
        if (held) f.Hold();
        es->ProcessFrame(f);
    }
    // Hovers first, as a real mouse does, then presses.
    void Press(Vector2 p) {
        // Without this frame the target would meet the pointer for the first time already pressed.
        Move(p);
        es->ProcessFrame(PointerFrame::MouseAt(p).Press());
    }
    void Release(Vector2 p) { es->ProcessFrame(PointerFrame::MouseAt(p).Release()); }
    void Click(Vector2 p) {
        Press(p);
        Release(p);
    }
    // Positions count from the canvas centre, which is screen point (400, 300): a box of 100 by 50
    // at (0, 0) covers x 350 to 450 and y 275 to 325.
    Recorder& Target(const std::string& name, Vector2 pos, Vector2 size, Transform* parent = nullptr) {
        return Box(name, pos, size, parent).gameObject().AddComponent<Recorder>();
    }
    EventSystem* es = nullptr;
};

TEST_F(EventSystemTest, ClickInsideGivesOneClickAndOutsideNone) {
    Recorder& r = Target("button", {0, 0}, {100, 50});  // (350, 275) .. (450, 325)
    Click({400, 300});
    EXPECT_EQ(r.log, (Log{"enter", "down", "init", "up", "click"}));
    r.log.clear();
    Click({100, 100});
    // The hover from the first click ends here; the press on empty space reaches no handler.
    EXPECT_EQ(r.log, (Log{"exit"}));
    r.log.clear();
    // Press inside, release outside: up still goes to the pressed object, no click.
    Press({400, 300});
    Release({700, 500});
    // "up" comes before "exit": the release is delivered to the pressed object before the hover is
    // updated to the new position.
    EXPECT_EQ(r.log, (Log{"enter", "down", "init", "up", "exit"}));
}

TEST_F(EventSystemTest, TopmostTargetWinsAndHandlersBubbleToParents) {
    Recorder& back = Target("back", {0, 0}, {300, 300});
    Image& front = Box("front", {0, 0}, {100, 100});  // no handler: the parent chain is searched
    front.rectTransform()->SetParent(back.transform().parent() ? &back.transform() : nullptr, true);
    Recorder& other = Target("other", {0, 0}, {300, 300});  // drawn before front? it is a later sibling of back
    (void)other;
    // other is drawn last (topmost), so it takes the click.
    Click({400, 300});
    EXPECT_TRUE(back.log.empty());
    EXPECT_EQ(other.log, (Log{"enter", "down", "init", "up", "click"}));
    // Without raycast target on other, the front image (child of back) is hit and back handles it.
    other.GetComponent<Image>()->raycastTarget = false;
    other.log.clear();
    Click({400, 300});
    EXPECT_EQ(back.log, (Log{"enter", "down", "init", "up", "click"}));
    // The widget is still there, but once its image is no raycast target the pointer no longer
    // counts as over it.
    EXPECT_EQ(other.log, (Log{"exit"}));
}

TEST_F(EventSystemTest, MaskedWidgetIsHitOnlyInsideTheMask) {
    Image& viewport = Box("viewport", {0, 0}, {100, 100});  // (350, 250) .. (450, 350)
    viewport.gameObject().AddComponent<RectMask2D>();
    viewport.raycastTarget = false;
    Recorder& item = Target("item", {100, 0}, {200, 40}, viewport.rectTransform());  // reaches x 350 .. 550
    // The mask's right edge is at x 450. A click at 420 is inside both mask and item, while one at
    // 500 is over the item alone and merely ends the hover.
    Click({420, 300});
    EXPECT_EQ(item.log, (Log{"enter", "down", "init", "up", "click"}));
    item.log.clear();
    Click({500, 300});  // on the item but outside the mask
    EXPECT_EQ(item.log, (Log{"exit"}));
}

TEST_F(EventSystemTest, CanvasGroupThatDoesNotBlockLetsClicksThrough) {
    Recorder& below = Target("below", {0, 0}, {200, 200});
    Image& overlay = Box("overlay", {0, 0}, {400, 400});
    Recorder& onOverlay = overlay.gameObject().AddComponent<Recorder>();
    CanvasGroup& g = overlay.gameObject().AddComponent<CanvasGroup>();
    Click({400, 300});
    EXPECT_TRUE(below.log.empty());
    EXPECT_FALSE(onOverlay.log.empty());
    // The overlay's image stays a raycast target; the group's flag alone takes it out of the hit
    // test, so the widget beneath gets the same click.
    g.blocksRaycasts = false;
    onOverlay.log.clear();
    Click({400, 300});
    EXPECT_EQ(below.log, (Log{"enter", "down", "init", "up", "click"}));
    EXPECT_EQ(onOverlay.log, (Log{"exit"}));
}

TEST_F(EventSystemTest, NonInteractableGroupKeepsButtonsFromClicking) {
    Image& img = Box("button", {0, 0}, {100, 50});
    Button& b = img.gameObject().AddComponent<Button>();
    int clicks = 0;
    b.onClick.AddListener([&] { ++clicks; });
    // The group sits on the canvas, an ancestor of the button, so its flag has to reach down to
    // children.
    canvasObject->AddComponent<CanvasGroup>().interactable = false;
    Click({400, 300});
    EXPECT_EQ(clicks, 0);
    canvasObject->GetComponent<CanvasGroup>()->interactable = true;
    Click({400, 300});
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, DragStartsAfterThresholdUnlessSwitchedOff) {
    Recorder& r = Target("pad", {0, 0}, {400, 400});
    Press({400, 300});
    Move({405, 300}, true);  // 5 px: below the 10 px threshold
    EXPECT_EQ(r.log, (Log{"enter", "down", "init"}));
    // 12 px from the press point but only 7 px from the previous frame: the distance is measured
    // from where the press began.
    Move({412, 300}, true);
    EXPECT_EQ(r.log, (Log{"enter", "down", "init", "begin", "drag"}));
    Release({412, 300});
    // The same object handles both the press and the drag, so the drag does not cancel the click,
    // and "end" comes last.
    EXPECT_EQ(r.log, (Log{"enter", "down", "init", "begin", "drag", "up", "click", "end"}));

    r.log.clear();
    r.switchThresholdOff = true;
    Press({400, 300});
    Move({401, 300}, true);
    // No "enter", as the mouse never left the pad after the first gesture. With the threshold off,
    // 1 px is enough to start dragging.
    EXPECT_EQ(r.log, (Log{"down", "init", "begin", "drag"}));
    // The mouse's record has id -1. The button has not been released yet, so the drag is still on.
    EXPECT_TRUE(es->GetPointerEventData(-1)->dragging);
}

TEST_F(EventSystemTest, DragOfAParentCancelsTheChildsClick) {
    Recorder& scroll = Target("scroll", {0, 0}, {400, 400});
    Image& button = Box("button", {0, 0}, {100, 100}, &scroll.transform());
    Button& b = button.gameObject().AddComponent<Button>();
    int clicks = 0;
    b.onClick.AddListener([&] { ++clicks; });
    Press({400, 300});
    // The move is 30 px, past the threshold, yet (400, 330) is still on the button, which spans y
    // 250 to 350. The click is therefore lost to the parent's drag and not to leaving the button.
    Move({400, 330}, true);
    Release({400, 330});
    EXPECT_EQ(clicks, 0);
    // Confirms that the parent really began a drag, so that zero clicks has the intended cause.
    EXPECT_NE(std::find(scroll.log.begin(), scroll.log.end(), "begin"), scroll.log.end());
}

TEST_F(EventSystemTest, TouchesAreSeparatePointersReleasedAnywhere) {
    Recorder& left = Target("left", {-200, 0}, {100, 100});
    Recorder& right = Target("right", {200, 0}, {100, 100});
    PointerFrame f;
    f.AddTouch(0, {200, 300}, TouchPhase::Began).AddTouch(1, {600, 300}, TouchPhase::Began);
    es->ProcessFrame(f);
    // Ref notices when its object is gone, which a raw pointer could not show after the finger
    // lifts.
    Ref<PointerEventData> first(es->GetPointerEventData(0));
    ASSERT_TRUE(first);
    PointerFrame g;
    g.AddTouch(0, {240, 320}, TouchPhase::Moved).AddTouch(1, {600, 300}, TouchPhase::Stationary);
    es->ProcessFrame(g);
    EXPECT_EQ(first->position, Vector2(240, 320));
    // The delta covers one frame, from (200, 300) to (240, 320). Its length is about 44.7 px, so
    // this finger starts a drag, while the stationary one does not.
    EXPECT_EQ(first->delta, Vector2(40, 20));
    PointerFrame h;
    h.AddTouch(0, {700, 500}, TouchPhase::Ended).AddTouch(1, {600, 300}, TouchPhase::Ended);
    es->ProcessFrame(h);
    EXPECT_FALSE(first);  // the record is gone with its finger
    // Finger 0 moved 45 px (a drag) and ended elsewhere: up, no click; finger 1 clicked.
    EXPECT_EQ(left.log, (Log{"enter", "down", "init", "begin", "drag", "up", "end", "exit"}));
    // "exit" follows because a lifted finger no longer hovers; a released mouse stays over its
    // target and gets none.
    EXPECT_EQ(right.log, (Log{"enter", "down", "init", "up", "click", "exit"}));
    // A touch reports like the mouse.
    Recorder& mid = Target("mid", {0, 0}, {100, 100});
    PointerFrame t1;
    t1.AddTouch(3, {400, 300}, TouchPhase::Began);
    es->ProcessFrame(t1);
    PointerFrame t2;
    t2.AddTouch(3, {400, 300}, TouchPhase::Ended);
    es->ProcessFrame(t2);
    EXPECT_EQ(mid.log, (Log{"enter", "down", "init", "up", "click", "exit"}));
}

TEST_F(EventSystemTest, RemoveAllListenersKeepsAuthoredOnes) {
    TypeRegistry& reg = TypeRegistry::Global();
    RegisterUiTypes(reg);
    // Counter is registered before the button is clicked, since the persistent call names its
    // method by string.
    reg.Register<Counter>("TestCounter");
    Counter& counter = GameObject::Create("counter").AddComponent<Counter>();
    Image& img = Box("button", {0, 0}, {100, 50});
    Button& b = img.gameObject().AddComponent<Button>();
    PersistentCall call;
    call.target = Ref<Object>(&counter);
    call.method = "Hit";
    b.onClick.AddPersistentListener(call);
    int runtime = 0;
    b.onClick.AddListener([&] { ++runtime; });
    Click({400, 300});
    EXPECT_EQ(counter.count, 1);
    EXPECT_EQ(runtime, 1);
    // Drops the lambda but keeps the persistent call, so the next click raises counter.count to 2
    // and leaves runtime at 1.
    b.onClick.RemoveAllListeners();
    Click({400, 300});
    EXPECT_EQ(counter.count, 2);
    EXPECT_EQ(runtime, 1);
    // A listener whose target died is skipped and dropped.
    Counter& gone = GameObject::Create("gone").AddComponent<Counter>();
    b.onClick.AddListener(&gone, &Counter::Hit);
    EXPECT_EQ(b.onClick.runtimeListenerCount(), 1u);
    // Destroying the object does not shorten the list by itself in this test's terms: the count is
    // read again only after the button has been pressed.
    DestroyImmediate(&gone.gameObject());
    // Raises onClick without a pointer event. The dead target's entry is gone afterwards, and the
    // persistent call still runs, bringing the count to 3.
    b.Press();
    EXPECT_EQ(b.onClick.runtimeListenerCount(), 0u);
    EXPECT_EQ(counter.count, 3);
}

TEST_F(EventSystemTest, InputPhaseReadsTheSourceEachFrame) {
    Recorder& r = Target("button", {0, 0}, {100, 50});
    std::vector<PointerFrame> frames = {PointerFrame::MouseAt({400, 300}), PointerFrame::MouseAt({400, 300}).Press(),
                                        PointerFrame::MouseAt({400, 300}).Release()};
    std::size_t next = 0;
    // Hands out the three prepared frames in turn, then keeps the mouse resting on the button. The
    // lambda holds references to frames and next, so both must outlive the stepping.
    es->SetInputSource([&] { return next < frames.size() ? frames[next++] : PointerFrame::MouseAt({400, 300}); });
    // The fourth step uses the resting frame: it adds nothing to the log and leaves the pointer
    // over the button.
    world.StepFrames(4);
    EXPECT_EQ(r.log, (Log{"enter", "down", "init", "up", "click"}));
    EXPECT_TRUE(es->IsPointerOverGameObject());
}

}  // namespace
}  // namespace sky::test
