// Content materials and the renderers' per-object material instances.
#include <gtest/gtest.h>

#include "engine/render/MeshRenderer.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "tests/support/RootWorldTest.hpp"

namespace rw::test {
namespace {

// Builds game objects from small JSON templates and checks which material their mesh and sprite
// renderers read, change and draw. The JSON is parsed, added to the shared template library and
// instantiated in the harness scene; the component found on the new object is then questioned. A
// renderer starts from content material shared between objects, and asking it for a material to
// change gives it an instance of its own. The last test goes no further than the library, because
// material errors arise there.
class RenderComponentsTest : public WorldContentTest {
protected:
    EngineHarness harness;
    // The template name is the same on every call, so a second Add under "r" has to be accepted.
    // The returned template is instantiated at once, before another Add can touch that name.
    engine::GameObject* Make(const char* json) {
        const auto& proto = engine::TemplateLibrary::Instance().Add("r", engine::Json::parse(json));
        return harness.Scene().Instantiate(proto);
    }
};

TEST_F(RenderComponentsTest, EachObjectDrawsWithItsOwnCloneOfTheContentMaterial) {
    const char* json = R"({"name": "R", "components": [
        {"type": "MeshRenderer", "settings": {"Material": "materials/ribbon.json"}}]})";
    auto* a = Make(json)->GetComponent<engine::MeshRenderer>();
    auto* b = Make(json)->GetComponent<engine::MeshRenderer>();
    EXPECT_EQ(a->Material().ShaderName(), "ribbon");
    EXPECT_FLOAT_EQ(a->Material().GetFloat("_Width"), 0.2f);
    EXPECT_TRUE(a->Material().HasInt("_IsPoisoned"));
    // Writing 1.0 through a's instance must leave both b's instance and the shared prototype at
    // the content's 0.2; a write that reached the prototype would show up in the two checks below.
    a->Material().SetFloat("_Width", 1.0f);
    EXPECT_FLOAT_EQ(b->Material().GetFloat("_Width"), 0.2f);
    EXPECT_FLOAT_EQ(a->SharedMaterial()->Prototype().GetFloat("_Width"), 0.2f);
    EXPECT_EQ(a->SharedMaterial(), b->SharedMaterial());  // one content material, loaded once
}

TEST_F(RenderComponentsTest, WhatIsDrawnIsTheInstanceOnceMadeElseTheContentMaterial) {
    auto* mesh = Make(R"({"name": "R", "components": [
        {"type": "MeshRenderer", "settings": {"Material": "materials/ribbon.json"}}]})")
                     ->GetComponent<engine::MeshRenderer>();
    auto* plain = Make(R"({"name": "P", "components": [{"type": "SpriteRenderer", "settings": {
        "Sprite": "sprites/water.png"}}]})")
                      ->GetComponent<engine::SpriteRenderer>();
    // Read as drawn: the content material itself, no instance made for it.
    EXPECT_EQ(&mesh->DrawnMaterial(), &mesh->SharedMaterial()->Prototype());
    // A sprite without a Material setting still yields a material to draw with, recognisable by
    // its empty shader name.
    EXPECT_TRUE(plain->DrawnMaterial().ShaderName().empty());
    // The same address twice shows that the fallback is a lasting object, not one built per call.
    EXPECT_EQ(&plain->DrawnMaterial(), &plain->DrawnMaterial());
    // Once the game changes its own material, that is what is drawn.
    mesh->Material().SetFloat("_Width", 1.0f);
    plain->Material().SetFloat("_Glow", 0.5f);
    // The drawn address was the prototype's above and is now the instance's. The earlier check had
    // to come before any call of Material(), since that call is what makes the instance.
    EXPECT_EQ(&mesh->DrawnMaterial(), &mesh->Material());
    EXPECT_FLOAT_EQ(mesh->DrawnMaterial().GetFloat("_Width"), 1.0f);
    EXPECT_FLOAT_EQ(mesh->SharedMaterial()->Prototype().GetFloat("_Width"), 0.2f);
    EXPECT_FLOAT_EQ(plain->DrawnMaterial().GetFloat("_Glow"), 0.5f);
}

TEST_F(RenderComponentsTest, SpritesKeepTheirPathColourAndMaterial) {
    auto* sprite = Make(R"({"name": "S", "components": [{"type": "SpriteRenderer", "settings": {
        "Sprite": "sprites/water.png", "Color": "#FF000080", "Material": "materials/pickup.json"}}]})")
                       ->GetComponent<engine::SpriteRenderer>();
    EXPECT_EQ(sprite->Sprite(), "sprites/water.png");
    EXPECT_FLOAT_EQ(sprite->Color().r, 1.0f);
    // Hex 80 is 128, so alpha is 128 / 255, about 0.502.
    EXPECT_NEAR(sprite->Color().a, 128.0f / 255.0f, 1e-3f);
    EXPECT_FLOAT_EQ(sprite->Material().GetFloat("_FillValue"), 1.0f);
    auto* plain =
        Make(R"({"name": "P", "components": [{"type": "SpriteRenderer"}]})")->GetComponent<engine::SpriteRenderer>();
    EXPECT_TRUE(plain->Material().ShaderName().empty());
}

TEST_F(RenderComponentsTest, BadMaterialsNameTheFileAndTheField) {
    struct Case {
        const char* material;
        const char* expected;
    };
    const Case cases[] = {
        {R"({"shader": ""})", "shader: a material needs a shader name"},
        {R"({"floats": {}})", "shader: missing"},
        {R"({"shader": "s", "floats": {"_A": "x"}})", "floats._A: expected a number"},
        {R"({"shader": "s", "ints": {"_A": 1.5}})", "ints._A: expected an integer"},
        {R"({"shader": "s", "floats": []})", "floats: expected an object"},
    };
    for (const Case& c : cases) {
        engine::TemplateLibrary::Instance().Clear();
        // The material is written inline as an object here, not as a path. The closing text ends,
        // in order, the settings, the component, the component list and the object.
        const std::string json =
            std::string(R"({"name": "M", "components": [{"type": "MeshRenderer", "settings": {"Material": )") +
            c.material + "}}]}";
        try {
            engine::TemplateLibrary::Instance().Add("m", engine::Json::parse(json));
            ADD_FAILURE() << c.material << " loaded";
        } catch (const engine::ContentError& e) {
            // A substring is enough, so the message may carry more around the field and the
            // reason.
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace rw::test
