// The scene's draw lists: drawing components list themselves in scene order as they are enabled,
// activated, disabled and destroyed, so the renderer never searches the scene.
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/content/TemplateLibrary.hpp"
#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "engine/input/Joystick.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/DrawLists.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/RenderComponents.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/PreloadList.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UiComponents.hpp"
#include "tests/support/EngineHarness.hpp"

namespace rw::test {
namespace {

using namespace engine;

// Copies the listed pointers into a plain vector, so contents and order can be compared with == in
// one step and a failure prints both sides.
template <class T>
std::vector<T*> Listed(const SceneOrderList<T>& list) {
    return {list.Items().begin(), list.Items().end()};
}

// Scene order here follows when components were added, not when their objects were created: the
// sprite on "second" precedes the one on "first". Each change below is checked straight away
// through the lists, with no frame in between, except for destruction.
TEST(DrawListsTest, RenderersAreListedInSceneOrderWhileEnabledAndActive) {
    EngineHarness harness;
    Scene& scene = harness.Scene();
    GameObject* first = scene.CreateObject("first");
    GameObject* second = scene.CreateObject("second");
    auto* a = second->AddComponent<SpriteRenderer>();  // added first, so first in scene order
    auto* b = first->AddComponent<SpriteRenderer>();
    auto* mesh = first->AddComponent<MeshRenderer>();
    // The reference is taken once and read after every change, so the lists must be updated in
    // place rather than rebuilt as a new object.
    const DrawLists& lists = DrawLists::Of(scene);
    EXPECT_EQ(Listed(lists.sprites), (std::vector<SpriteRenderer*>{a, b}));
    EXPECT_EQ(Listed(lists.meshes), (std::vector<MeshRenderer*>{mesh}));

    a->SetEnabled(false);
    EXPECT_EQ(Listed(lists.sprites), (std::vector<SpriteRenderer*>{b}));
    a->SetEnabled(true);
    EXPECT_EQ(Listed(lists.sprites), (std::vector<SpriteRenderer*>{a, b})) << "back in its place, not at the end";

    // Switching off the object must remove every renderer on it, here one from the sprite list and
    // one from the mesh list, though the components themselves stay enabled.
    first->SetActive(false);
    EXPECT_EQ(Listed(lists.sprites), (std::vector<SpriteRenderer*>{a}));
    EXPECT_TRUE(lists.meshes.Items().empty());
    first->SetActive(true);
    EXPECT_EQ(Listed(lists.sprites), (std::vector<SpriteRenderer*>{a, b}));

    // A frame is run before the check, so the test asks only that the sprite is gone by the end of
    // that frame, not at the Destroy call itself.
    scene.Destroy(second);
    harness.Frame(0.02f);
    EXPECT_EQ(Listed(lists.sprites), (std::vector<SpriteRenderer*>{b}));

    // A renderer on an object made inactive is listed once the object becomes active.
    GameObject* later = scene.CreateObject("later");
    // The object is inactive before the component is added, so adding must not list it. Activation
    // then has to do the listing, and c lands after b because it was added later.
    later->SetActive(false);
    auto* c = later->AddComponent<SpriteRenderer>();
    EXPECT_EQ(Listed(lists.sprites), (std::vector<SpriteRenderer*>{b}));
    later->SetActive(true);
    EXPECT_EQ(Listed(lists.sprites), (std::vector<SpriteRenderer*>{b, c}));
}

// Follows the per-object UI node, which gathers an object's rect, canvas and enabled graphics. The
// node is looked up again after each change instead of reusing the first pointer, so the test does
// not rely on nodes staying at one address.
TEST(DrawListsTest, TheUiPassSeesEachObjectsLayoutCanvasAndEnabledGraphics) {
    EngineHarness harness;
    Scene& scene = harness.Scene();
    GameObject* root = scene.CreateObject("canvas");
    auto* canvas = root->AddComponent<ui::Canvas>();
    GameObject* panel = scene.CreateObject("panel", &root->transform());
    auto* rect = panel->AddComponent<ui::RectTransform>();
    auto* label = panel->AddComponent<ui::Label>();
    auto* image = panel->AddComponent<ui::Image>();
    const DrawLists& lists = DrawLists::Of(scene);

    const DrawLists::UiNode* node = lists.FindUi(panel);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->rect, rect);
    // The canvas sits on the parent object. A node holds only what is on its own object, so the
    // panel's canvas stays null.
    EXPECT_EQ(node->canvas, nullptr);
    // Graphics keep the order in which they were added, label then image, and the kind recorded
    // beside each pointer tells which type it is.
    ASSERT_EQ(node->graphics.size(), 2u);
    EXPECT_EQ(node->graphics[0].graphic, label);
    EXPECT_EQ(node->graphics[0].kind, DrawLists::UiNode::Kind::Label);
    EXPECT_EQ(node->graphics[1].kind, DrawLists::UiNode::Kind::Image);

    // Disabling a graphic drops its entry and the image moves up to index 0, while a rect or
    // canvas stays in its node when disabled.
    label->SetEnabled(false);
    ASSERT_EQ(lists.FindUi(panel)->graphics.size(), 1u);
    EXPECT_EQ(lists.FindUi(panel)->graphics[0].graphic, image);
    rect->SetEnabled(false);
    EXPECT_EQ(lists.FindUi(panel)->rect, rect) << "a disabled rect transform still lays its object out";

    EXPECT_EQ(Listed(lists.canvases), (std::vector<ui::Canvas*>{canvas}));
    canvas->SetEnabled(false);
    EXPECT_TRUE(lists.canvases.Items().empty()) << "a disabled canvas is no root of the pass...";
    EXPECT_EQ(lists.FindUi(root)->canvas, canvas) << "...but still stops the tree above from drawing it";

    // With its last component gone the panel has no node at all, so FindUi returns null and
    // callers must be ready for that.
    scene.Destroy(panel);
    harness.Frame(0.02f);
    EXPECT_EQ(lists.FindUi(panel), nullptr);
}

// Unlike renderers, cameras and joysticks stay listed while disabled or on an inactive object.
// MainCamera does the filtering when asked: it goes through scene order and returns the first
// camera whose object is active, or null when there is none.
TEST(DrawListsTest, CamerasAndJoysticksAreListedFromCreationAndTheMainCameraIsTheFirstActive) {
    EngineHarness harness;
    Scene& scene = harness.Scene();
    GameObject* a = scene.CreateObject("a");
    GameObject* b = scene.CreateObject("b");
    auto* second = b->AddComponent<Camera>();
    auto* first = a->AddComponent<Camera>();
    auto* stick = a->AddComponent<Joystick>();
    const DrawLists& lists = DrawLists::Of(scene);
    EXPECT_EQ(lists.MainCamera(), second);
    EXPECT_EQ(Camera::Main(), second);
    // The camera on b was added first and so was the main one. With b inactive the choice falls to
    // the camera on a, the next in order.
    b->SetActive(false);
    EXPECT_EQ(lists.MainCamera(), first);
    first->SetEnabled(false);
    EXPECT_EQ(lists.MainCamera(), first) << "the main camera is found whether enabled or not";
    a->SetActive(false);
    EXPECT_EQ(lists.MainCamera(), nullptr);
    EXPECT_EQ(Listed(lists.joysticks), (std::vector<Joystick*>{stick})) << "users check activity themselves";
    // Destroying the object is what ends these listings. The camera on b is still listed
    // afterwards, although b has been inactive since earlier in the test.
    scene.Destroy(a);
    harness.Frame(0.02f);
    EXPECT_TRUE(lists.joysticks.Items().empty());
    EXPECT_EQ(Listed(lists.cameras), (std::vector<Camera*>{second}));
}

// Builds a scene from a JSON template and checks what the preload list gathers from it: images for
// world sprites, images for the UI and pixel sizes for labels. Entries come in the order of the
// tree.
TEST(PreloadListTest, HiddenObjectsCountAndLabelsRestAtTheirCanvasScale) {
    // The template names its components by type, so the types are registered before it is added
    // and instantiated.
    auto& registry = ComponentRegistry::Instance();
    RegisterRenderComponents(registry);
    ui::RegisterUiComponents(registry);
    // Half the 1080 by 1920 reference resolution set on the canvas below, which gives round
    // numbers for the label sizes.
    ui::Canvas::SetScreenSize({540, 960});
    const auto& scene = TemplateLibrary::Instance().Add("preload.json", Json::parse(R"({"name": "Preload", "children": [
        { "name": "Pickup", "components": [ { "type": "SpriteRenderer", "settings": {
            "Sprite": "sprites/water.png", "Material": { "shader": "pickup" } } } ] },
        { "name": "Leaf", "active": false, "components": [ { "type": "SpriteRenderer", "settings": {
            "Sprite": "sprites/leaf.png" } } ] },
        { "name": "Nothing", "components": [ { "type": "SpriteRenderer" } ] },
        { "name": "Loose", "components": [ { "type": "Label", "settings": { "fontSize": 30 } } ] },
        { "name": "Canvas", "components": [
            { "type": "Canvas", "settings": { "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0 } },
            { "type": "RectTransform" } ],
          "children": [
            { "name": "Title", "components": [ { "type": "RectTransform" },
                { "type": "Label", "settings": { "fontSize": 96 } } ] },
            { "name": "Summary", "active": false, "components": [ { "type": "RectTransform" } ], "children": [
                { "name": "Bar", "components": [ { "type": "RectTransform" },
                    { "type": "Image", "settings": { "sprite": "sprites/bar.png", "material": "bar" } } ] },
                { "name": "Depth", "components": [ { "type": "RectTransform" },
                    { "type": "Label", "settings": { "fontSize": 40 } } ] } ] },
            { "name": "Coin", "components": [ { "type": "RectTransform" },
                { "type": "Image", "settings": { "sprite": "sprites/coin.png" } } ] },
            { "name": "Shape", "components": [ { "type": "RectTransform" }, { "type": "Image" } ] } ] } ] })"));
    EngineHarness harness([&](Scene& s) { s.Instantiate(scene); });
    const PreloadList list = PreloadList::Of(harness.Scene());
    // The screen size and the template library are process-wide, so both are put back before the
    // assertions: a failing ASSERT returns from the test at once and would leave them changed for
    // later tests. The list is held by value and stays usable.
    ui::Canvas::ResetScreenSize();
    TemplateLibrary::Instance().Clear();

    ASSERT_EQ(list.worldSprites.size(), 2u) << "sprites without an image are left out";
    EXPECT_EQ(list.worldSprites[0].image, "sprites/water.png");
    ASSERT_NE(list.worldSprites[0].material, nullptr);
    EXPECT_EQ(list.worldSprites[0].material->ShaderName(), "pickup");
    EXPECT_EQ(list.worldSprites[1].image, "sprites/leaf.png") << "inactive objects count";
    EXPECT_EQ(list.worldSprites[1].material, nullptr);
    // "Bar" counts although its parent "Summary" is inactive, and "Shape" is left out because it
    // names no sprite.
    ASSERT_EQ(list.uiImages.size(), 2u) << "shapes have no image to load";
    EXPECT_EQ(list.uiImages[0].image, "sprites/bar.png");
    // Only "Bar" names a material in its settings, which is what sets the flag.
    EXPECT_TRUE(list.uiImages[0].ownMaterial);
    EXPECT_EQ(list.uiImages[1].image, "sprites/coin.png");
    EXPECT_FALSE(list.uiImages[1].ownMaterial);
    // With matchWidthOrHeight at 0 the width alone sets the scale: 540 / 1080 = 0.5, so 96 becomes
    // 48 and 40 becomes 20. The "Loose" label of size 30 has no canvas above it and adds no entry.
    EXPECT_EQ(list.labelPixelsPerEm, (std::vector<float>{48.0f, 20.0f})) << "half size on half the reference screen";
}

// The listing handles on their own: anything with a scene order can be listed.
struct Ordered {
    // Lower numbers are listed first.
    std::uint64_t order;
    std::uint64_t SceneOrder() const { return order; }
};

// The handle returned by Add owns the listing, so it must be kept: letting it go takes the item
// off again. Items are added as c, a, b to show that position comes from SceneOrder().
TEST(DrawListsTest, AListingLastsAsLongAsItsHandle) {
    Ordered a{1}, b{2}, c{3};
    SceneOrderList<Ordered> list;
    Subscription keepC = list.Add(&c);
    Subscription keepA = list.Add(&a);
    {
        Subscription keepB = list.Add(&b);
        EXPECT_EQ(Listed(list), (std::vector<Ordered*>{&a, &b, &c})) << "in scene order, not in the order added";
    }
    EXPECT_EQ(Listed(list), (std::vector<Ordered*>{&a, &c})) << "a handle let go takes its item off";

    // The listing passes to the new handle. From here keepA is empty, so resetting it must not
    // remove a.
    Subscription moved = std::move(keepA);
    EXPECT_EQ(Listed(list), (std::vector<Ordered*>{&a, &c})) << "moving the handle keeps the listing";
    keepA.Reset();
    EXPECT_EQ(Listed(list), (std::vector<Ordered*>{&a, &c})) << "the moved-from handle holds nothing";
    moved.Reset();
    EXPECT_EQ(Listed(list), (std::vector<Ordered*>{&c}));
    moved.Reset();
    EXPECT_EQ(Listed(list), (std::vector<Ordered*>{&c})) << "resetting twice is harmless";
}

// The handles are declared outside the inner block, so they are still alive when the scene and its
// lists are destroyed.
TEST(DrawListsTest, HandlesThatOutliveTheirListsDoNothing) {
    Subscription sprite, rect;
    {
        Scene scene;
        GameObject* object = scene.CreateObject("o");
        DrawLists& lists = DrawLists::Of(scene);
        EXPECT_EQ(&DrawLists::Of(scene), &lists) << "one set of lists a scene";
        // The component has already listed itself on being added, so this is an extra listing
        // whose lifetime depends on this handle alone.
        sprite = lists.sprites.Add(object->AddComponent<SpriteRenderer>());  // a second listing, kept here
        // Even a null rect creates a node for the object. Nothing else on it belongs to the UI, so
        // this handle is all that keeps the node alive.
        rect = lists.SetRect(object, nullptr);
        EXPECT_TRUE(sprite);
        EXPECT_NE(lists.FindUi(object), nullptr);
        rect.Reset();
        EXPECT_EQ(lists.FindUi(object), nullptr) << "letting the layout go prunes the object's node";
        // Taken again so that a live layout handle, too, is left over when the scene goes.
        rect = lists.SetRect(object, nullptr);
    }
    // A handle reads as false once its lists are gone, even though nobody has reset it.
    EXPECT_FALSE(sprite);
    sprite.Reset();  // the lists are gone: nothing to reach (the sanitizers would catch it)
    rect.Reset();
}

}  // namespace
}  // namespace rw::test
