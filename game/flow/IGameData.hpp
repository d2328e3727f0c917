// What the root manager sees of the game flow manager.
#pragma once

namespace rw {

class IFinances;
struct GameConfig;

class IGameData {
public:
    virtual ~IGameData() = default;
    /// The current level, at least 1.
    virtual int DifficultyLevel() const = 0;
    virtual IFinances& Finances() = 0;
    virtual const rw::GameConfig& GameConfig() const = 0;
};

}  // namespace rw
