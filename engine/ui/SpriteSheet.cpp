/*
 * Reads an ordered list of sprite paths from JSON and looks them up by position, so the order of
 * entries in the file is what gives each sprite its index.
 */
#include "engine/ui/SpriteSheet.hpp"

#include "engine/content/Content.hpp"
#include "engine/ui/RichText.hpp"

namespace engine {

void SpriteSheet::Load(const std::string& contentPath) {
    const Json root = Content::ReadJson(contentPath);
    if (!root.is_object() || !root.contains("sprites") || !root["sprites"].is_array())
        throw ContentError(contentPath, "sprites", "expected an array of sprite paths");
    const Json& list = root["sprites"];
    // Indices start at 0, hence the + 1: a highest index of 9 would allow ten entries.
    if (list.size() > static_cast<std::size_t>(ui::RichText::kMaxSpriteIndex) + 1)
        throw ContentError(contentPath, "sprites", "more sprites than a sprite tag can name");
    _sprites.clear();
    for (const Json& entry : list) {
        if (!entry.is_string()) throw ContentError(contentPath, "sprites", "expected sprite paths");
        _sprites.push_back(entry.get<std::string>());
    }
}

const std::string* SpriteSheet::Find(int index) const {
    // An empty path holds its place in the numbering but counts as no sprite. The returned pointer
    // refers into _sprites, so it must not be kept across a Load.
    if (index < 0 || static_cast<std::size_t>(index) >= _sprites.size() ||
        _sprites[static_cast<std::size_t>(index)].empty())
        return nullptr;
    return &_sprites[static_cast<std::size_t>(index)];
}

const std::string* SpriteSheet::Find(int index, const std::vector<std::string>& labelSprites) const {
    // An empty entry in the label's list falls through to the sheet, so a label can override index
    // 2 alone by leaving 0 and 1 empty. The result may point into labelSprites, which must then
    // outlive it.
    if (index >= 0 && static_cast<std::size_t>(index) < labelSprites.size() &&
        !labelSprites[static_cast<std::size_t>(index)].empty())
        return &labelSprites[static_cast<std::size_t>(index)];
    return Find(index);
}

}  // namespace engine
