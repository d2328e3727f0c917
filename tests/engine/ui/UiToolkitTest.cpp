/*
 * Exercises the UI toolkit end to end: each test builds a small tree of canvases and elements in a
 * harness scene, then checks layout rectangles, pointer hits or component events against
 * hand-computed numbers. Input enters as screen points through the pointer router, which picks an
 * element, and the components there raise events that the tests record. Screen size, router state,
 * font metrics, templates and the content root are static or singleton state, so the fixture
 * resets them before and after each test. Until a test sets a screen size, one canvas unit is one
 * screen pixel, which lets layout coordinates double as pointer positions.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/content/Content.hpp"
#include "engine/content/TemplateLibrary.hpp"
#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Tween.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CoverScreen.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/InputField.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/PointerRouter.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Toggle.hpp"
#include "engine/ui/UiComponents.hpp"
#include "tests/support/EngineHarness.hpp"
#include "utils/SwitchToggleUI.hpp"
#include "utils/WidgetComponents.hpp"

namespace rw::test {
namespace {

using engine::GameObject;
using engine::Vec2;
using namespace engine::ui;

// The tolerance is absolute, in canvas units or pixels. Neighbouring floats between 1024 and 2048
// lie about 0.00012 apart, so 0.001 leaves room for a few rounding steps at these sizes and still
// catches a real shift.
void ExpectVecNear(Vec2 expected, Vec2 actual, float tolerance = 1e-3f) {
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
}

void ExpectRectNear(Rect expected, Rect actual) {
    ExpectVecNear(expected.min, actual.min);
    ExpectVecNear(expected.max, actual.max);
}

// Press and release at one point with no move between them, so both land on the same element
// unless the press itself changes the layout.
void Click(Vec2 screen) {
    PointerRouter::PointerDown(screen);
    PointerRouter::PointerUp(screen);
}

class UiToolkitTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The initialiser of a function-local static runs on the first SetUp only. The registry is
        // a process-wide singleton that outlives the fixtures, so one registration serves all the
        // tests in the run.
        static const bool registered = [] {
            RegisterUiComponents(engine::ComponentRegistry::Instance());
            RegisterWidgetComponents(engine::ComponentRegistry::Instance());
            return true;
        }();
        (void)registered;
        // Resetting here as well as in TearDown keeps a test independent of whatever ran earlier
        // in the process, including tests outside this fixture.
        Reset();
    }
    void TearDown() override { Reset(); }
    // Everything reset here is shared by the whole process. A new static setting that a test
    // changes belongs in this list, or its value leaks into the next test.
    static void Reset() {
        Canvas::ResetScreenSize();
        PointerRouter::Reset();
        Label::SetFontMetrics(nullptr);
        engine::TemplateLibrary::Instance().Clear();
        engine::Content::SetRoot({});
    }
    /// Content read from tests/data instead of the game's content (the layouts below).
    static void UseTestContent() { engine::Content::SetRoot(ROOTWARD_TEST_DATA_DIR); }

    engine::Scene& S() { return h.Scene(); }

    // Canvases are root objects laid out at 1080 x 1920 while no screen size is set. The sort
    // order decides which canvas is asked first when the pointer is routed.
    GameObject* MakeCanvas(int sortOrder = 0) {
        GameObject* o = S().CreateObject("Canvas");
        o->AddComponent<Canvas>()->SetSortOrder(sortOrder);
        o->AddComponent<RectTransform>();
        return o;
    }

    /// An element given by its rectangle inside the parent rectangle (bottom-left anchors and pivot).
    GameObject* Element(GameObject* parent, const char* name, Vec2 min, Vec2 size, bool image = true) {
        GameObject* o = S().CreateObject(name, &parent->transform());
        auto* rt = o->AddComponent<RectTransform>();
        // With both anchors on the parent's bottom-left corner there is no stretching, so the size
        // delta is the size itself and the anchored position is the offset of the element's own
        // bottom-left corner. Min {100, 100} and size {200, 200} cover 100..300 on both axes.
        rt->SetAnchorMin({0, 0});
        rt->SetAnchorMax({0, 0});
        rt->SetPivot({0, 0});
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(min);
        // The image is what makes the element a raycast target. Tests pass false where a label is
        // to be the element's only graphic.
        if (image) o->AddComponent<Image>();
        return o;
    }

    /// A button that counts its clicks.
    Button* CountingButton(GameObject* o, int& clicks) {
        auto* b = o->AddComponent<Button>();
        // The listener holds a reference to the caller's counter, so the counter has to live as
        // long as clicks can still arrive. The button keeps the subscription, which spares the
        // caller from holding it.
        b->KeepUntilDestroyed(b->OnClick.Add([&clicks] { ++clicks; }));
        return b;
    }

    // Built before SetUp and destroyed after TearDown, so the scene and its objects still exist
    // while the shared state is being reset.
    EngineHarness h;
};

// --- canvas and anchors ------------------------------------------------------------------------

TEST_F(UiToolkitTest, CanvasScalesTheReferenceResolutionToTheScreen) {
    struct Case {
        Vec2 screen;  // {0, 0}: no window
        float match;
        float scale;
        Vec2 size;
    };
    // Matching width gives scale = screen width / 1080, matching height gives screen height /
    // 1920, and the canvas size is the screen divided by the scale. For 1080 x 2400 matched by
    // height that is 2400 / 1920 = 1.25 and 1080 / 1.25 = 864 units across. In the last row both
    // ratios are 2, so the blend of one half has nothing to choose between.
    const Case cases[] = {
        {{0, 0}, 0.0f, 1.0f, {1080, 1920}},        // headless: the reference itself
        {{540, 960}, 0.0f, 0.5f, {1080, 1920}},    // same aspect, half the pixels
        {{1080, 2400}, 0.0f, 1.0f, {1080, 2400}},  // taller phone, match width: more room vertically
        {{1080, 2400}, 1.0f, 1.25f, {864, 1920}},  // match height: narrower canvas
        {{2160, 3840}, 0.5f, 2.0f, {1080, 1920}},
    };
    Canvas* canvas = MakeCanvas()->GetComponent<Canvas>();
    for (const Case& c : cases) {
        // One canvas serves all the rows, so each row starts from the unset screen and not from
        // the size of the row before.
        Canvas::ResetScreenSize();
        Canvas::SetScreenSize(c.screen);
        canvas->SetMatchWidthOrHeight(c.match);
        EXPECT_NEAR(canvas->Scale(), c.scale, 1e-5f) << c.screen.x << "x" << c.screen.y;
        ExpectVecNear(c.size, canvas->Size());
    }
}

TEST_F(UiToolkitTest, ACanvasThatFitsTheSafeAreaLaysOutClearOfTheInsetsAndCoverScreenGoesOverThem) {
    GameObject* canvas = MakeCanvas();
    Canvas::SetScreenSize({1080, 2400});  // one pixel a unit
    // The insets run left, bottom, right, top: 60 is taken from the bottom and 120 from the top,
    // which leaves 60..2280 of the 2400 units of height.
    Canvas::SetSafeInsets({0, 60, 0, 120});
    auto* c = canvas->GetComponent<Canvas>();
    ExpectRectNear({{0, 0}, {1080, 2400}}, c->CanvasRect());  // a canvas that does not fit: the whole screen
    c->SetFitsSafeArea(true);
    ExpectRectNear({{0, 60}, {1080, 2280}}, c->CanvasRect());
    GameObject* screen = S().CreateObject("Screen", &canvas->transform());
    // Anchors at opposite corners with a zero size delta make the element exactly its parent's
    // rectangle, so it shows where the canvas puts its children.
    auto* screenRt = screen->AddComponent<RectTransform>();
    screenRt->SetAnchorMin({0, 0});
    screenRt->SetAnchorMax({1, 1});
    screenRt->SetSizeDelta({0, 0});
    ExpectRectNear({{0, 60}, {1080, 2280}}, screenRt->CanvasBounds());
    GameObject* dimmer = S().CreateObject("Dimmer", &screen->transform());
    auto* dimmerRt = dimmer->AddComponent<RectTransform>();
    dimmerRt->SetAnchorMin({0, 0});
    dimmerRt->SetAnchorMax({1, 1});
    dimmerRt->SetSizeDelta({0, 0});
    // By its anchors alone the dimmer would stop at 60..2280 like its parent. The component widens
    // it to the full screen although its parent stays inside the insets.
    dimmer->AddComponent<CoverScreen>();
    ExpectRectNear({{0, 0}, {1080, 2400}}, dimmerRt->CanvasBounds());
    // A turned phone: other insets, the dimmer follows in the next frame.
    Canvas::SetSafeInsets({30, 0, 50, 90});
    // The cover is brought up to date by the frame update and not by the inset setter, so a frame
    // has to run before the dimmer is checked. The new safe rectangle is 30..1080 - 50 by 0..2400
    // - 90.
    h.Frame(0.02f);
    ExpectRectNear({{30, 0}, {1030, 2310}}, screenRt->CanvasBounds());
    ExpectRectNear({{0, 0}, {1080, 2400}}, dimmerRt->CanvasBounds());
    Canvas::SetSafeInsets({-5, std::nanf(""), 0, 0});  // nonsense counts as none
    ExpectRectNear({{0, 0}, {1080, 2400}}, c->CanvasRect());
}

TEST_F(UiToolkitTest, AnchorsPivotsAndSizesComposeThroughTheHierarchy) {
    GameObject* canvas = MakeCanvas();
    // Stretched panel, inset by 50 at the sides and 100 at top and bottom.
    GameObject* panel = S().CreateObject("Panel", &canvas->transform());
    auto* panelRt = panel->AddComponent<RectTransform>();
    panelRt->SetAnchorMin({0, 0});
    panelRt->SetAnchorMax({1, 1});
    // On stretched axes the size delta is added to the parent's size: 1080 - 100 = 980 and 1920 -
    // 200 = 1720. Centred, that gives 50..1030 by 100..1820.
    panelRt->SetSizeDelta({-100, -200});
    // Point anchor at the panel's top-right corner, pivot on its own top-right corner.
    GameObject* badge = S().CreateObject("Badge", &panel->transform());
    auto* badgeRt = badge->AddComponent<RectTransform>();
    badgeRt->SetAnchorMin({1, 1});
    badgeRt->SetAnchorMax({1, 1});
    badgeRt->SetPivot({1, 1});
    badgeRt->SetSizeDelta({200, 100});
    // The offset runs from the panel's corner (1030, 1820) to the badge's own top-right corner,
    // which lands on (1020, 1800). The 200 x 100 size then extends left and down to (820, 1700).
    badgeRt->SetAnchoredPosition({-10, -20});
    // Stretched along the badge's bottom edge only.
    GameObject* bar = S().CreateObject("Bar", &badge->transform());
    auto* barRt = bar->AddComponent<RectTransform>();
    barRt->SetAnchorMin({0, 0});
    barRt->SetAnchorMax({1, 0});
    barRt->SetPivot({0.5f, 0});
    // The axes follow different rules here. Across, the anchors are apart and the width is 200 -
    // 20 = 180; upwards they coincide and 30 is the height itself. Centred on x = 920 and raised
    // by 5, the bar covers 830..1010 by 1705..1735.
    barRt->SetSizeDelta({-20, 30});
    barRt->SetAnchoredPosition({0, 5});

    ExpectRectNear({{0, 0}, {1080, 1920}}, canvas->GetComponent<RectTransform>()->LayoutRect());
    ExpectRectNear({{50, 100}, {1030, 1820}}, panelRt->LayoutRect());
    ExpectRectNear({{820, 1700}, {1020, 1800}}, badgeRt->LayoutRect());
    ExpectRectNear({{830, 1705}, {1010, 1735}}, barRt->LayoutRect());

    // On a half-size screen the layout stays, the pixels halve.
    Canvas::SetScreenSize({540, 960});
    ExpectRectNear({{820, 1700}, {1020, 1800}}, badgeRt->LayoutRect());
    ExpectRectNear({{410, 850}, {510, 900}}, badgeRt->ScreenRect());
    // A wider canvas moves the right-anchored badge with the right edge.
    Canvas::SetScreenSize({1440, 1920});
    // Matching height keeps the scale at 1920 / 1920 = 1, so the canvas grows to 1440 units
    // across. Its right edge moves by 360, and the badge moves from 820 to 1180 with its size
    // unchanged.
    canvas->GetComponent<Canvas>()->SetMatchWidthOrHeight(1.0f);
    ExpectRectNear({{1180, 1700}, {1380, 1800}}, badgeRt->LayoutRect());
}

TEST_F(UiToolkitTest, ParentRotationAndScaleCarryTheChildrenAboutThePivot) {
    GameObject* canvas = MakeCanvas();
    GameObject* panel = S().CreateObject("Panel", &canvas->transform());
    auto* panelRt = panel->AddComponent<RectTransform>();
    panelRt->SetSizeDelta({400, 200});  // centred on (540, 960)
    GameObject* child = S().CreateObject("Child", &panel->transform());
    auto* childRt = child->AddComponent<RectTransform>();
    childRt->SetSizeDelta({100, 50});
    childRt->SetAnchoredPosition({100, 0});  // centre at (640, 960)

    // The child's own layout rectangle stays 590..690 by 935..985; only its mapping to the canvas
    // changes. Corner 0 is the bottom left and corner 2 the top right, so (690, 985) goes to (540
    // + 2 * 150, 960 + 2 * 25) = (840, 1010).
    panel->transform().SetLocalScale({2, 2, 1});
    Vec2 corners[4];
    childRt->GetWorldCorners(corners);
    ExpectVecNear({640, 910}, corners[0]);  // (590, 935) doubled away from (540, 960)
    ExpectVecNear({840, 1010}, corners[2]);

    panel->transform().SetLocalScale({1, 1, 1});
    panel->transform().SetLocalRotation(engine::Quat::AroundZ(90));
    // The quarter turn is counter-clockwise: the child's centre lies 100 to the right of the
    // panel's pivot and ends up 100 above it. The inverse mapping below has to undo exactly this.
    ExpectVecNear({540, 1060}, childRt->LayoutToCanvas({640, 960}));
    const auto back = childRt->CanvasToLayout({540, 1060});
    ASSERT_TRUE(back.has_value());
    ExpectVecNear({640, 960}, *back);

    // A zero scale on one axis flattens the panel to a line, and the mapping has no inverse. The
    // function reports that with an empty optional and does not divide by zero.
    panel->transform().SetLocalScale({0, 1, 1});
    EXPECT_FALSE(childRt->CanvasToLayout({540, 960}).has_value());  // collapsed: no point maps back
}

TEST_F(UiToolkitTest, TransformTweensMoveTheAnchoredPosition) {
    GameObject* canvas = MakeCanvas();
    GameObject* menu = Element(canvas, "Menu", {100, 0}, {200, 100});
    auto* rt = menu->GetComponent<RectTransform>();
    engine::Tweens::MoveBy(menu->transform(), {0, 600, 0}, 0.5f);
    // Running 0.6 seconds in steps of 0.05 passes the tween's 0.5 second end, so the final
    // position is checked and overshoot would show. The tween drives the transform, and the
    // anchored position has to reflect it.
    h.RunFor(0.6f, 0.05f);
    ExpectVecNear({100, 600}, rt->AnchoredPosition());
    ExpectRectNear({{100, 600}, {300, 700}}, rt->LayoutRect());
}

// --- pointer routing ---------------------------------------------------------------------------

TEST_F(UiToolkitTest, HitsGoToTheTopmostActiveRaycastTarget) {
    GameObject* canvas = MakeCanvas();
    GameObject* a = Element(canvas, "A", {100, 100}, {200, 200});
    GameObject* a1 = Element(a, "A1", {20, 20}, {60, 60});         // deeper child of A at (120..180)
    GameObject* b = Element(canvas, "B", {200, 100}, {200, 200});  // later sibling overlapping A's right half
    GameObject* top = MakeCanvas(1);
    GameObject* overlay = Element(top, "Overlay", {900, 0}, {180, 1920});

    // The point lies in both A (100..300) and B (200..400 across). Later siblings are drawn over
    // earlier ones, so B takes the hit; in the same way a child takes it before its parent.
    EXPECT_EQ(PointerRouter::Raycast({250, 200}).object, b);
    EXPECT_EQ(PointerRouter::Raycast({150, 150}).object, a1);
    EXPECT_EQ(PointerRouter::Raycast({110, 110}).object, a);
    EXPECT_EQ(PointerRouter::Raycast({950, 200}).object, overlay);  // the higher canvas first
    EXPECT_EQ(PointerRouter::Raycast({950, 200}).canvas, top->GetComponent<Canvas>());
    EXPECT_EQ(PointerRouter::Raycast({50, 50}).object, nullptr);

    // An image that is no raycast target stays in the layout but lets the hit through to what lies
    // beneath, here A. Deactivating the object has the same effect on hits.
    b->GetComponent<Image>()->SetRaycastTarget(false);
    EXPECT_EQ(PointerRouter::Raycast({250, 200}).object, a);
    b->GetComponent<Image>()->SetRaycastTarget(true);
    b->SetActive(false);
    EXPECT_EQ(PointerRouter::Raycast({250, 200}).object, a);
    a->SetActive(false);  // takes its child with it
    EXPECT_EQ(PointerRouter::Raycast({150, 150}).object, nullptr);
    EXPECT_FALSE(PointerRouter::IsOverUi({150, 150}));
}

TEST_F(UiToolkitTest, HitsFollowScaledAndRotatedElements) {
    GameObject* canvas = MakeCanvas();
    GameObject* bar = Element(canvas, "Bar", {500, 900}, {80, 20});
    auto* rt = bar->GetComponent<RectTransform>();
    rt->SetPivot({0.5f, 0.5f});
    // The helper placed the bottom-left corner. With the pivot now in the middle, the position has
    // to name the centre, or the bar would shift by half its size and turn about the wrong point.
    rt->SetAnchoredPosition({540, 910});  // centred on (540, 910): 500..580 × 900..920
    EXPECT_EQ(PointerRouter::Raycast({575, 910}).object, bar);
    EXPECT_EQ(PointerRouter::Raycast({540, 945}).object, nullptr);
    // Both probes swap their result: (575, 910) is 35 from the centre across, inside the half
    // width of 40 but outside the turned half width of 10, and (540, 945) is the reverse.
    bar->transform().SetLocalRotation(engine::Quat::AroundZ(90));  // now 530..550 × 870..950
    EXPECT_EQ(PointerRouter::Raycast({575, 910}).object, nullptr);
    EXPECT_EQ(PointerRouter::Raycast({540, 945}).object, bar);
    bar->transform().SetLocalScale({0, 0, 1});  // a ScaleTo(0) pop-out covers nothing
    EXPECT_EQ(PointerRouter::Raycast({540, 910}).object, nullptr);
}

TEST_F(UiToolkitTest, AClickIsAReleaseOnTheElementThatWasPressed) {
    GameObject* canvas = MakeCanvas();
    int clicksA = 0;
    int clicksB = 0;
    Button* a = CountingButton(Element(canvas, "A", {100, 100}, {200, 200}), clicksA);
    CountingButton(Element(canvas, "B", {400, 100}, {200, 200}), clicksB);
    // The icon covers 150..250 and has an image of its own, so it is the element hit at (200,
    // 200). The click still counts for A because the press passes up to the button above it.
    Element(&a->object(), "Icon", {50, 50}, {100, 100});  // presses on the icon press A

    Click({200, 200});
    EXPECT_EQ(clicksA, 1);

    PointerRouter::PointerDown({200, 200});
    EXPECT_TRUE(a->IsPressed());
    PointerRouter::PointerMove({500, 200});
    PointerRouter::PointerUp({500, 200});  // pressed on A, released on B
    EXPECT_FALSE(a->IsPressed());
    EXPECT_EQ(clicksA, 1);
    EXPECT_EQ(clicksB, 0);

    PointerRouter::PointerDown({500, 200});
    // Leaving the element during the press does not cancel the click. What counts is the element
    // under the release, so coming back to B at (520, 210) is enough.
    PointerRouter::PointerMove({900, 900});  // wanders off and comes back
    PointerRouter::PointerUp({520, 210});
    EXPECT_EQ(clicksB, 1);

    PointerRouter::PointerDown({150, 150});
    PointerRouter::PointerUp({50, 50});  // released on nothing
    EXPECT_EQ(clicksA, 1);
}

TEST_F(UiToolkitTest, ANonInteractableButtonSwallowsThePressButDoesNotClick) {
    GameObject* canvas = MakeCanvas();
    int clicks = 0;
    GameObject* o = Element(canvas, "A", {100, 100}, {200, 200});
    Button* button = CountingButton(o, clicks);
    button->SetInteractable(false);
    EXPECT_EQ(o->GetComponent<Image>()->Tint().a, 0.5f);  // the default disabled tint

    PointerRouter::PointerDown({200, 200});
    // A disabled button still takes the hit, so the press counts as starting on the UI although
    // the button is never marked as pressed. The flag lasts until the release and is false again
    // after it.
    EXPECT_TRUE(PointerRouter::PressStartedOnUi());  // the joystick must still ignore it
    EXPECT_FALSE(button->IsPressed());
    PointerRouter::PointerUp({200, 200});
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(PointerRouter::PressStartedOnUi());

    button->SetInteractable(true);
    Click({200, 200});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(o->GetComponent<Image>()->Tint(), engine::Color::White());

    PointerRouter::PointerDown({700, 700});  // empty screen: the joystick's press
    EXPECT_TRUE(PointerRouter::IsPressed());
    EXPECT_FALSE(PointerRouter::PressStartedOnUi());
    PointerRouter::PointerUp({700, 700});
}

TEST_F(UiToolkitTest, ListenersCanBeRemovedAndAHiddenButtonIsNotClicked) {
    GameObject* canvas = MakeCanvas();
    GameObject* o = Element(canvas, "A", {100, 100}, {200, 200});
    auto* button = o->AddComponent<Button>();
    int clicks = 0;
    engine::Subscription counting = button->OnClick.Add([&] { ++clicks; });
    Click({200, 200});
    // Resetting the subscription removes the listener, so the second click goes uncounted and the
    // total stays 1.
    counting.Reset();
    Click({200, 200});
    EXPECT_EQ(clicks, 1);

    counting = button->OnClick.Add([&] { ++clicks; });
    PointerRouter::PointerDown({200, 200});
    // The press began on an active button, but the release no longer finds it, so the listener
    // added again above is not called.
    o->SetActive(false);  // hidden while held
    PointerRouter::PointerUp({200, 200});
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiToolkitTest, SlidersFollowTheDragAlongTheirRectangle) {
    GameObject* canvas = MakeCanvas();
    GameObject* o = Element(canvas, "Slider", {100, 100}, {400, 40});
    GameObject* fill = Element(o, "Fill", {0, 0}, {0, 0});
    auto* fillRt = fill->GetComponent<RectTransform>();
    // The fill's anchors span the slider from corner to corner. The slider then moves only the
    // maximum anchor along its axis, which is how the fill grows with the value.
    fillRt->SetAnchorMax({1, 1});
    auto* slider = o->AddComponent<Slider>();
    slider->SetFillRect(fillRt);
    std::vector<float> values;
    const engine::Subscription heard = slider->OnValueChanged.Add([&](float v) { values.push_back(v); });

    // The slider covers 100..500 across, so the value is (x - 100) / 400: 200 gives 0.25 and 400
    // gives 0.75. Position 900 would give 2 and is clamped to 1.
    PointerRouter::PointerDown({200, 120});  // a quarter along
    EXPECT_FLOAT_EQ(slider->Value(), 0.25f);
    EXPECT_FLOAT_EQ(fillRt->AnchorMax().x, 0.25f);
    EXPECT_FLOAT_EQ(fillRt->AnchorMax().y, 1.0f);  // the other axis as authored
    PointerRouter::PointerMove({400, 500});        // off the slider vertically: still dragging
    EXPECT_FLOAT_EQ(slider->Value(), 0.75f);
    PointerRouter::PointerMove({900, 120});  // past the end
    EXPECT_FLOAT_EQ(slider->Value(), 1.0f);
    PointerRouter::PointerMove({950, 120});  // no change, no event
    PointerRouter::PointerUp({950, 120});
    // Compared before the call to SetValue below, so the list holds the drag's events alone. The
    // move from 900 to 950 stays clamped at 1 and adds no entry.
    EXPECT_EQ(values, (std::vector<float>{0.25f, 0.75f, 1.0f}));

    slider->SetValue(-3.0f);
    EXPECT_FLOAT_EQ(slider->Value(), 0.0f);
    EXPECT_FLOAT_EQ(slider->NormalizedValue(), 0.0f);
}

TEST_F(UiToolkitTest, TogglesFlipOnClick) {
    GameObject* canvas = MakeCanvas();
    GameObject* o = Element(canvas, "Toggle", {100, 100}, {100, 100});
    auto* toggle = o->AddComponent<Toggle>();
    std::vector<bool> states;
    const engine::Subscription heard = toggle->OnValueChanged.Add([&](bool on) { states.push_back(on); });
    Click({150, 150});
    Click({150, 150});
    toggle->SetIsOn(false);  // already off: nothing raised
    toggle->SetInteractable(false);
    Click({150, 150});
    // The toggle starts off, so the two clicks give true and then false. Neither setting the state
    // it already has nor clicking while it is not interactable adds an entry.
    EXPECT_EQ(states, (std::vector<bool>{true, false}));
    EXPECT_FALSE(toggle->IsOn());
}

// --- input fields ------------------------------------------------------------------------------

TEST_F(UiToolkitTest, InputFieldsFilterKeystrokesByContentType) {
    struct Case {
        InputContentType type;
        const char* typed;
        const char* expected;
    };
    // A minus sign is kept only as the first character and a decimal point only once, so "-1.2.3-"
    // loses its second point and last minus. Control characters are dropped from standard text
    // while spaces stay. The literal with the broken byte is split in two because a hex escape
    // would otherwise swallow the following b as another digit.
    const Case cases[] = {
        {InputContentType::Integer, "-12-3.5x", "-1235"},
        {InputContentType::Integer, "4-2", "42"},
        {InputContentType::Decimal, "-1.2.3-", "-1.23"},
        {InputContentType::Decimal, ".5", ".5"},
        {InputContentType::Standard, "ab\n\t好 c", "ab好 c"},
        {InputContentType::Standard,
         "a\xFF"
         "b",
         "ab"},  // broken bytes are not text
    };
    GameObject* o = Element(MakeCanvas(), "Field", {0, 0}, {400, 80});
    auto* field = o->AddComponent<InputField>();
    for (const Case& c : cases) {
        // The field is shared by all the rows and typing adds to its text, so each row has to
        // start empty.
        field->SetTextWithoutNotify("");
        field->SetContentType(c.type);
        field->TypeText(c.typed);
        EXPECT_EQ(field->Text(), c.expected) << c.typed;
    }
}

TEST_F(UiToolkitTest, InputFieldsRaiseOnEveryKeystroke) {
    GameObject* o = Element(MakeCanvas(), "Field", {0, 0}, {400, 80});
    GameObject* text = Element(o, "Text", {0, 0}, {400, 80}, false);
    auto* label = text->AddComponent<Label>();
    auto* field = o->AddComponent<InputField>();
    field->SetTextLabel(label);
    std::vector<std::string> seen;
    const engine::Subscription heard = field->OnValueChanged.Add([&](const std::string& t) { seen.push_back(t); });

    field->SetContentType(InputContentType::Decimal);
    field->TypeText("1");
    field->TypeText("x");  // rejected: no keystroke
    // Typed text is handled character by character, so these two characters raise two events, "1."
    // and "1.5". Listeners see each intermediate text and not just the final one.
    field->TypeText(".5");
    field->Backspace();
    EXPECT_EQ(seen, (std::vector<std::string>{"1", "1.", "1.5", "1."}));

    field->SetContentType(InputContentType::Standard);
    field->SetText("好");
    field->Backspace();  // the whole three-byte character goes
    EXPECT_EQ(field->Text(), "");
    field->Backspace();  // nothing left: no keystroke
    // Four events came from the decimal part, then one from SetText and one from the Backspace
    // that removed the character. The Backspace on empty text adds none.
    EXPECT_EQ(seen.size(), 6u);
    EXPECT_EQ(label->Text(), "");
    field->TypeText("ok");
    EXPECT_EQ(label->Text(), "ok");  // the label shown with the field follows it

    field->SetInteractable(false);
    field->TypeText("7");
    EXPECT_EQ(field->Text(), "ok");
}

TEST_F(UiToolkitTest, TextStaysWithinTheLimits) {
    GameObject* o = Element(MakeCanvas(), "Field", {0, 0}, {400, 80});
    auto* field = o->AddComponent<InputField>();
    field->TypeText(std::string(InputField::kMaxTextBytes + 50, 'a'));
    EXPECT_EQ(field->Text().size(), InputField::kMaxTextBytes);
    // The text is two bytes over the limit, and one byte is free where the three-byte character
    // begins. The character is dropped whole, which leaves one byte less than the limit and keeps
    // the text valid UTF-8.
    field->SetText(std::string(InputField::kMaxTextBytes - 1, 'b') + "好");  // would split the character
    EXPECT_EQ(field->Text().size(), InputField::kMaxTextBytes - 1);
}

TEST_F(UiToolkitTest, OneFieldHasKeyboardFocusUntilThePointerPressesElsewhere) {
    GameObject* canvas = MakeCanvas();
    auto* first = Element(canvas, "First", {0, 0}, {400, 80})->AddComponent<InputField>();
    auto* second = Element(canvas, "Second", {0, 100}, {400, 80})->AddComponent<InputField>();
    int clicks = 0;
    CountingButton(Element(canvas, "Ok", {500, 0}, {100, 100}), clicks);

    EXPECT_EQ(InputField::Focused(), nullptr);
    Click({100, 40});
    EXPECT_EQ(InputField::Focused(), first);
    Click({100, 140});
    EXPECT_EQ(InputField::Focused(), second);
    EXPECT_FALSE(first->IsFocused());
    // Pressing any other element takes the focus away, even one that is no field, and the same
    // press still counts as a click on the button.
    Click({550, 50});
    EXPECT_EQ(InputField::Focused(), nullptr);
    EXPECT_EQ(clicks, 1);

    Click({100, 40});
    // A hidden field must not go on receiving keystrokes, so deactivating its object gives up the
    // focus.
    first->object().SetActive(false);
    EXPECT_EQ(InputField::Focused(), nullptr);
}

// --- labels ------------------------------------------------------------------------------------

TEST_F(UiToolkitTest, LabelsLayOutRichTextAndShowMalformedTagsAsText) {
    GameObject* o = Element(MakeCanvas(), "Label", {0, 0}, {1000, 100}, false);
    auto* label = o->AddComponent<Label>();
    EXPECT_FALSE(label->RaycastTarget());
    label->SetFontSize(40);
    label->SetHorizontalAlign(HorizontalAlignment::Left);
    // The tags take up no quads: the two characters and the sprite make three. The closing tag
    // ends the red, so the digit returns to the label's own colour.
    label->SetText("<color #FF0000>红</color>1<sprite index=0>");
    const auto& quads = label->Quads();
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_EQ(quads[0].codePoint, U'红');
    EXPECT_EQ(quads[0].color, (engine::Color{1, 0, 0, 1}));
    EXPECT_EQ(quads[1].codePoint, U'1');
    EXPECT_EQ(quads[1].color, engine::Color::White());
    EXPECT_TRUE(quads[2].IsSprite());
    // Without font metrics from outside, a wide character advances by the full font size of 40, a
    // narrow one by half of it, and the sprite by the line height of 1.2 * 40 = 48.
    EXPECT_FLOAT_EQ(label->PreferredWidth(), 40 + 20 + 48);  // wide, narrow, a line-high sprite

    // G is no hex digit, so the opening tag is no tag and its characters are shown, and so are
    // those of the closing tag that matches nothing. Of the 24 characters only the space has no
    // quad, which leaves 23.
    const std::string malformed = "<color #GG0000>x</color>";
    label->SetText(malformed);
    EXPECT_EQ(label->Quads().size(), malformed.size() - 1);  // every character shows but the space

    // The revision tells a reader of the quads whether they have changed. It must stay put on a
    // no-op and rise when the look changes, even if the text is the same.
    const auto revision = label->Revision();
    label->SetText(malformed);  // same text: nothing happens
    EXPECT_EQ(label->Revision(), revision);
    label->SetColor({0, 1, 0, 1});
    EXPECT_GT(label->Revision(), revision);
    EXPECT_EQ(label->Quads().front().color, (engine::Color{0, 1, 0, 1}));
}

TEST_F(UiToolkitTest, LabelsMeasureWithTheMetricsTheWindowSets) {
    class WideMetrics final : public FontMetrics {
    public:
        float Advance(char32_t, float size) const override { return size; }
        float LineHeight(float size) const override { return size * 1.5f; }
        float Ascent(float size) const override { return size; }
    };
    GameObject* o = Element(MakeCanvas(), "Label", {0, 0}, {1000, 100}, false);
    auto* label = o->AddComponent<Label>();
    label->SetFontSize(10);
    label->SetText("abcd");
    EXPECT_FLOAT_EQ(label->PreferredWidth(), 20);
    // The label class is given only the address, so these metrics have to stay alive while they
    // are set. They are unset before the test body ends, because TearDown runs after this local is
    // gone.
    const WideMetrics wide;
    Label::SetFontMetrics(&wide);
    // Four characters of size 10 advance by 10 each and no longer by 5. The text was not touched,
    // so changing the metrics alone has to make the label measure again.
    EXPECT_FLOAT_EQ(label->PreferredWidth(), 40);
    Label::SetFontMetrics(nullptr);
    EXPECT_FLOAT_EQ(label->PreferredWidth(), 20);
}

// --- layouts as content ------------------------------------------------------------------------

TEST_F(UiToolkitTest, ALayoutFromContentIsInstancedAndClicked) {
    UseTestContent();
    // Get loads the layout through the content root, so the root has to be switched to the test
    // data first. The prototype stays in the library, and the scene gets its own instance.
    const GameObject& proto = engine::TemplateLibrary::Instance().Get("ui/example_panel.json");
    GameObject* ui = S().Instantiate(proto);
    auto* button = ui->transform().Find("Panel/OkButton")->object().GetComponent<Button>();
    auto* sound = ui->transform().Find("Panel/SoundSwitch")->object().GetComponent<rw::SwitchToggleUI>();
    ASSERT_NE(button, nullptr);
    ASSERT_NE(sound, nullptr);
    int clicks = 0;
    const engine::Subscription heard = button->OnClick.Add([&] { ++clicks; });

    // Panel 108..972 × 576..1344; the button 400 × 140 sits 220 below its centre, on (540, 740).
    Click({540, 740});
    Click({700, 790});  // over the button's label, which takes no hits
    EXPECT_EQ(clicks, 2);
    Click({540, 1000});  // the switch
    EXPECT_TRUE(sound->Value());
    PointerRouter::PointerDown({200, 1300});  // the panel's background is UI too
    EXPECT_TRUE(PointerRouter::PressStartedOnUi());
    PointerRouter::PointerUp({200, 1300});
    EXPECT_EQ(clicks, 2);
}

TEST_F(UiToolkitTest, MovingAButtonIsAContentChange) {
    UseTestContent();
    engine::Json layout = engine::Content::ReadJson("ui/example_panel.json");
    // The change is made in the JSON before it is registered under a new name, so the file on disk
    // stays as it is. The button's centre moves from 220 below the panel's centre to 300 above it:
    // 960 + 300 = 1260.
    for (auto& child : layout["children"][0]["children"])
        if (child["name"] == "OkButton") child["position"] = {0, 300};
    const GameObject& proto = engine::TemplateLibrary::Instance().Add("ui/moved_panel.json", layout);
    GameObject* ui = S().Instantiate(proto);
    int clicks = 0;
    const engine::Subscription heard =
        ui->transform().Find("Panel/OkButton")->object().GetComponent<Button>()->OnClick.Add([&] { ++clicks; });
    Click({540, 740});  // where it was
    EXPECT_EQ(clicks, 0);
    Click({540, 1260});  // where the content put it
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiToolkitTest, BadLayoutNamesTheField) {
    const char* json = R"({"name": "C", "components": [{"type": "Canvas"}], "children": [
        {"name": "L", "components": [{"type": "RectTransform"}, {"type": "Label", "settings": {"horizontalAlignment": "Centre"}}]}]})";
    try {
        // The layout is checked as it is added, before anything is instanced. The message has to
        // carry both the field and the rejected value so that the author of the content can find
        // the mistake.
        engine::TemplateLibrary::Instance().Add("ui/bad.json", engine::Json::parse(json));
        FAIL() << "no error";
    } catch (const engine::ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("horizontalAlignment: unknown value 'Centre'"), std::string::npos)
            << e.what();
    }
}

}  // namespace
}  // namespace rw::test
