// The saved record of the game flow: the wallet's balance and the current level.
#pragma once

namespace rw {

struct PlayerProgress {
    int Money = 0;  ///< whole coins
    int Level = 1;  ///< the current level; readers treat anything below 1 as 1
};

}  // namespace rw
