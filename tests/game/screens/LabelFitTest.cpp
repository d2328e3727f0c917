// Every label of the game scene fits its rectangle in every language, measured with the real font
// the window draws with: the texts of the locale table as the screens show them, and the texts the
// screens write from code at their longest (levels, prices, amounts, depths). A label that wraps only
// has to fit in height. Checked on a narrow phone and on a tablet.
#ifdef ROOTWARD_HAS_WINDOW

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/HeadlessGame.hpp"
#include "app/TemporaryFolder.hpp"
#include "engine/content/Localization.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "engine/diagnostics/Log.hpp"
#include "engine/platform/freetype/FreeTypeFont.hpp"
#include "engine/shell/PlatformSettings.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/screens/DepthProgressUI.hpp"
#include "game/screens/GameOverUI.hpp"
#include "game/screens/MoneyUI.hpp"
#include "game/screens/RootDepthProgressUI.hpp"
#include "game/screens/UpgradePageUI.hpp"

namespace rw::test {
namespace {

using engine::ui::Label;

std::string PathOf(const engine::GameObject& object) {
    std::string path = object.Name();
    for (const engine::Transform* t = object.transform().Parent(); t; t = t->Parent())
        path = t->object().Name() + "/" + path;
    return path;
}

/// The longest texts the screens write from code: two-digit levels, prices and amounts in the
/// hundreds of thousands, three-digit depths.
void WriteLongestTexts(engine::Scene& scene) {
    constexpr int kLevel = 99;
    constexpr int kMoney = 999999;
    constexpr int kDepth = 999;
    std::vector<UpgradePageUI*> pages;
    scene.FindObjectsOfType(pages, true);
    for (UpgradePageUI* page : pages) {
        page->SetLevel(kLevel);
        page->SetPrice(kMoney);
    }
    if (auto* money = scene.FindObjectOfType<MoneyUI>(true)) money->SetMoney(kMoney);
    if (auto* summary = scene.FindObjectOfType<GameOverUI>(true)) {
        summary->SetEarned(kMoney);
        summary->SetBonus(kMoney);
        summary->SetTotal(kMoney);
    }
    if (auto* depth = scene.FindObjectOfType<DepthProgressUI>(true)) depth->SetDepth(kDepth);
    if (auto* gauge = scene.FindObjectOfType<RootDepthProgressUI>(true)) gauge->SetDepth(kDepth);
}

TEST(LabelFit, EveryLabelFitsItsRectangleInEveryLanguage) {
    std::unique_ptr<engine::FreeTypeFont> font;
    try {
        font = engine::FreeTypeFont::Open(engine::RenderSettings::Load().font);
    } catch (const std::exception& e) {
        GTEST_SKIP() << "no font: " << e.what();
    }
    engine::LogCapture log;
    const app::TemporaryFolder temp("rw_fit_");
    const std::filesystem::path& dir = temp.Path();
    {
        app::HeadlessGame::Options options;
        options.dataDir = dir;
        app::HeadlessGame game(options);
        game.RunFor(1.0f);  // past the first launch's reload
        engine::ui::Label::SetFontMetrics(font.get());

        struct Screen {
            const char* name;
            engine::Vec2 pixels;
        };
        const Screen screens[] = {{"a narrow phone", {1080, 2400}}, {"a tablet", {1536, 2048}}};
        int checked = 0;
        for (const Screen& screen : screens) {
            engine::ui::Canvas::SetScreenSize(screen.pixels);
            for (const auto& language : engine::Localization::Languages()) {
                engine::Localization::SetLanguage(language.code);
                WriteLongestTexts(game.Scene());
                std::vector<Label*> labels;
                game.Scene().FindObjectsOfType(labels, true);
                for (Label* label : labels) {
                    // A label on an object never shown yet takes its keyed text when it is first created.
                    if (!label->TextKey().empty()) label->SetTextKey(std::string(label->TextKey()));
                    if (label->Text().empty()) continue;
                    const auto* rect = label->GetComponent<engine::ui::RectTransform>();
                    ASSERT_NE(rect, nullptr) << PathOf(label->object());
                    const engine::ui::Rect box = rect->LayoutRect();
                    const float width = label->PreferredWidth();
                    const float height = label->PreferredHeight();
                    constexpr float kSlack = 0.5f;  // canvas units of rounding
                    const bool fits =
                        (label->Wrap() || width <= box.Size().x + kSlack) && height <= box.Size().y + kSlack;
                    EXPECT_TRUE(fits) << PathOf(label->object()) << " \"" << label->Text() << "\" in " << language.code
                                      << " on " << screen.name << ": needs " << width << " x " << height << ", has "
                                      << box.Size().x << " x " << box.Size().y;
                    ++checked;
                }
            }
        }
        EXPECT_GT(checked, 40) << "the scene's labels were found";
        engine::ui::Label::SetFontMetrics(nullptr);
        engine::ui::Canvas::ResetScreenSize();
    }
}

}  // namespace
}  // namespace rw::test

#endif
