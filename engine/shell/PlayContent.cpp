/*
 * Gathers the settings and the optional script, turning the two expected exception types into a
 * false return with a message; other exceptions reach the caller.
 */
#include "engine/shell/PlayContent.hpp"

#include "engine/content/Content.hpp"
#include "engine/storage/DataFolder.hpp"

namespace engine {

bool PlayContent::Load(const PlayOptions& options, PlayContent& out, std::string& error) {
    if (!options.dataDir.empty()) DataFolder::SetOverride(options.dataDir);
    try {
        // Members are assigned one after another, so a later failure leaves the earlier ones
        // already replaced in `out`.
        out.window = WindowSettings::Load();
        out.render = RenderSettings::Load();
        if (!options.script.empty()) out.script = InputScript::Load(options.script);
    } catch (const ContentError& e) {
        error = e.what();
        return false;
    } catch (const InputScriptError& e) {
        error = e.what();
        return false;
    }
    return true;
}

}  // namespace engine
