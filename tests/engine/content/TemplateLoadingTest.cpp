/*
 * Writes small JSON templates to a temporary content folder, loads them through the template
 * library and checks the objects, settings and error messages that come out. The content root and
 * the library are shared by the whole process, so the fixture points the root at its own folder
 * and empties the library around each test. A test writes its files first, then asks the library
 * for a prototype, and may instantiate that in a scene. Sample and Layer supply settings of
 * several kinds: numbers, a list of structs, references to objects and components, and a link to
 * another template.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/TemporaryFolder.hpp"
#include "engine/content/Content.hpp"
#include "engine/content/TemplateLibrary.hpp"
#include "engine/core/ComponentRegistry.hpp"
#include "tests/support/EngineHarness.hpp"

namespace rw::test {
namespace {

struct Layer {
    float Depth = 0;
    float Speed = 0;
    // Both fields are required, so a list element that leaves one out is an error, reported with
    // its index.
    static void DescribeFields(engine::Schema<Layer>& s) {
        s.Field("Depth", &Layer::Depth);
        s.Field("Speed", &Layer::Speed);
    }
};

class Sample : public engine::Component {
public:
    float speed = 0;
    int count = 0;
    std::vector<Layer> layers;
    // Written in JSON as a path to a child, such as "Head", and resolved to an object within the
    // same instance.
    engine::Ref<engine::GameObject> head;
    // Takes the same kind of path as the object reference, but resolves to the Sample component on
    // the object found there.
    engine::Ref<Sample> other;
    engine::TemplateRef spawn;
    // Only _speed has to be given. A key that isn't described here is refused, which is how the
    // misspelt "_sped" is caught.
    static void DescribeSettings(engine::Schema<Sample>& s) {
        s.Field("_speed", &Sample::speed);
        s.Optional("_count", &Sample::count);
        s.Optional("_layers", &Sample::layers);
        s.Optional("_head", &Sample::head);
        s.Optional("_other", &Sample::other);
        s.Optional("_spawn", &Sample::spawn);
    }
};

class TemplateFixture : public ::testing::Test {
protected:
    app::TemporaryFolder temp{"rw_templates_"};
    // Initialised from temp, so it has to be declared after it.
    std::filesystem::path dir = temp.Path();
    void SetUp() override {
        // The component registry outlives the fixture, which is built anew for each test, so a
        // static flag keeps the registration to one.
        static bool registered = false;
        if (!registered) engine::ComponentRegistry::Instance().Register<Sample>("Sample");
        registered = true;
        std::filesystem::create_directories(dir / "t");
        engine::Content::SetRoot(dir);
        engine::TemplateLibrary::Instance().Clear();
    }
    void TearDown() override {
        engine::TemplateLibrary::Instance().Clear();
        engine::Content::SetRoot({});
    }
    // The stream is a temporary that closes at the end of the statement, so the text is in the
    // file before a load reads it.
    void Write(const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; }
    // Gives the message of the ContentError, or an empty string when the template loads. The
    // expected texts are not empty, so an unexpected success fails the search for them.
    std::string LoadError(const std::string& name) {
        try {
            engine::TemplateLibrary::Instance().Get(name);
        } catch (const engine::ContentError& e) {
            return e.what();
        }
        return "";
    }
};

TEST_F(TemplateFixture, InstancingCopiesSettingsAndPointsReferencesIntoTheCopy) {
    Write("t/leaf.json", R"({"name": "Leaf", "components": [{"type": "Sample", "settings": {"_speed": 7}}]})");
    Write("t/root.json", R"({
      "name": "Root", "position": [1, 2, 0],
      "components": [{"type": "Sample", "settings": {
          "_speed": 2.5, "_count": 3, "_layers": [{"Depth": 0.5, "Speed": 0.8}],
          "_head": "Head", "_other": "Head", "_spawn": "t/leaf.json"}}],
      "children": [{"name": "Head", "scale": 0.5, "components": [{"type": "Sample", "settings": {"_speed": 1}}]}]
    })");
    const auto& proto = engine::TemplateLibrary::Instance().Get("t/root.json");
    EngineHarness h;
    auto* a = h.Scene().Instantiate(proto);
    // The position passed here replaces the template's own, so b stands at x = 5 while a keeps x =
    // 1 from the file.
    auto* b = h.Scene().Instantiate(proto, nullptr, engine::Vec3{5, 5, 0});
    auto* sa = a->GetComponent<Sample>();
    ASSERT_NE(sa, nullptr);
    EXPECT_FLOAT_EQ(sa->speed, 2.5f);
    EXPECT_EQ(sa->count, 3);
    ASSERT_EQ(sa->layers.size(), 1u);
    EXPECT_FLOAT_EQ(sa->layers[0].Speed, 0.8f);
    // The reference has to lead to this instance's own child. If it still pointed into the
    // prototype, or were shared by both copies, this check or the one for b would fail.
    EXPECT_EQ(sa->head.Get(), &a->transform().Child(0)->object());
    EXPECT_EQ(sa->other.Get(), a->transform().Child(0)->object().GetComponent<Sample>());
    EXPECT_EQ(b->GetComponent<Sample>()->head.Get(), &b->transform().Child(0)->object());
    EXPECT_FLOAT_EQ(b->transform().Position().x, 5.0f);
    EXPECT_FLOAT_EQ(a->transform().Position().x, 1.0f);
    auto* leaf = h.Scene().Instantiate(*sa->spawn.prototype, &a->transform());
    EXPECT_FLOAT_EQ(leaf->GetComponent<Sample>()->speed, 7.0f);
}

TEST_F(TemplateFixture, DebugOnlyNodesAreLeftOutWhenAskedTo) {
    // The debug-only panel holds a component type that isn't registered. That the load succeeds
    // shows such nodes are dropped before their components are looked at.
    Write("t/dev.json", R"({"name": "R", "children": [{"name": "Panel", "debugOnly": true,
        "components": [{"type": "Nope"}]}, {"name": "Game"}]})");
    auto& library = engine::TemplateLibrary::Instance();
    library.SetIncludeDebugOnly(false);
    const auto& root = library.Get("t/dev.json");
    // The switch belongs to the shared library, so it is put back for later tests. The loaded tree
    // is already built and doesn't change with it.
    library.SetIncludeDebugOnly(true);
    EXPECT_EQ(root.transform().ChildCount(), 1);
    EXPECT_EQ(root.transform().Child(0)->object().Name(), "Game");
}

TEST_F(TemplateFixture, BadContentNamesTheFileAndTheField) {
    struct Case {
        const char* json;
        const char* expected;
    };
    // Messages give the file, then the place: "R:Sample._layers[0].Speed" is object R, its Sample
    // component, the first element of _layers and the field Speed in it. Text that doesn't parse
    // has no such place, so only the file is named.
    const Case cases[] = {
        {R"({"name": "R", "components": [{"type": "Nope"}]})",
         "t/bad.json: R.components[0].type: unknown component type 'Nope'"},
        {R"({"name": "R", "components": [{"type": "Sample", "settings": {}}]})",
         "t/bad.json: R:Sample._speed: missing"},
        {R"({"name": "R", "components": [{"type": "Sample", "settings": {"_speed": "fast"}}]})",
         "t/bad.json: R:Sample._speed: expected a number, found a string"},
        {R"({"name": "R", "components": [{"type": "Sample", "settings": {"_speed": 1, "_sped": 2}}]})",
         "t/bad.json: R:Sample._sped: unknown setting"},
        {R"({"name": "R", "components": [{"type": "Sample", "settings": {"_speed": 1, "_head": "Missing"}}]})",
         "t/bad.json: R:Sample._head: no object at path 'Missing'"},
        {R"({"name": "R", "components": [{"type": "Sample", "settings": {"_speed": 1, "_layers": [{"Depth": 1}]}}]})",
         "t/bad.json: R:Sample._layers[0].Speed: missing"},
        {R"({"name": "R", "colour": 1})", "t/bad.json: colour: unknown key"},
        {R"({"name": "R", "components": [)", "t/bad.json: not valid JSON"},
    };
    for (const auto& c : cases) {
        Write("t/bad.json", c.json);
        // Each round reuses one file name, so the library is emptied to have the new text read.
        engine::TemplateLibrary::Instance().Clear();
        EXPECT_NE(LoadError("t/bad.json").find(c.expected), std::string::npos) << LoadError("t/bad.json");
    }
    EXPECT_NE(LoadError("t/absent.json").find("t/absent.json: cannot read the file"), std::string::npos);
}

}  // namespace
}  // namespace rw::test
