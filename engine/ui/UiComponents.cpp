/*
 * Ties UI component classes to the text names they are registered under.
 */
#include "engine/ui/UiComponents.hpp"

#include "engine/core/ComponentRegistry.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CoverScreen.hpp"
#include "engine/ui/DecorativeMotion.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/InputField.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Toggle.hpp"

namespace engine::ui {

// Each name is given separately from its type, so renaming a class leaves its registered name
// unchanged. A further UI component needs its own line here to be included by this call.
void RegisterUiComponents(engine::ComponentRegistry& registry) {
    registry.Register<Canvas>("Canvas");
    registry.Register<RectTransform>("RectTransform");
    registry.Register<Image>("Image");
    registry.Register<Label>("Label");
    registry.Register<Button>("Button");
    registry.Register<Toggle>("Toggle");
    registry.Register<Slider>("Slider");
    registry.Register<InputField>("InputField");
    registry.Register<DecorativeMotion>("DecorativeMotion");
    registry.Register<CoverScreen>("CoverScreen");
}

}  // namespace engine::ui
