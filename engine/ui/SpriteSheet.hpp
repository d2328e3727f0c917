// The sprites a rich-text label shows for "<sprite index=N>": content/ui/sprite_sheet.json,
// {"sprites": ["sprites/coin.png", ...]}, index 0 being the coin icon. A label's own sprite list
// takes precedence for the indices it names.
#pragma once

#include <string>
#include <vector>

namespace engine {

class SpriteSheet {
public:
    /// ContentError when the file is missing or malformed.
    void Load(const std::string& contentPath);
    /// The content path of sprite `index`, or null when the sheet has none.
    const std::string* Find(int index) const;
    /// `labelSprites[index]` when it names one, else the sheet's.
    const std::string* Find(int index, const std::vector<std::string>& labelSprites) const;
    std::size_t Size() const { return _sprites.size(); }

private:
    std::vector<std::string> _sprites;
};

}  // namespace engine
