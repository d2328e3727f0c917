// Keeps every analytics notification in order, for tests.
#pragma once

#include <string>
#include <vector>

#include "game/analytics/AnalyticsSink.hpp"

namespace rw {

// Stores notifications in memory in the order they arrive, so a test can install it as the sink,
// run the game code and compare the entries with an expected list. Clear starts a fresh list.
class RecordingAnalyticsSink final : public AnalyticsSink {
public:
    struct Entry {
        AnalyticsOperation operation = AnalyticsOperation::LevelStart;
        int level = 0;           // LevelStart, LevelEnd, LevelCompletedAttribution
        bool completed = false;  // LevelEnd
        std::string upgrade;     // Upgrade

        bool operator==(const Entry&) const = default;
    };

    void LevelStart(int level) override;
    void LevelEnd(int level, bool completed) override;
    void Upgrade(const std::string& name) override;
    void LevelCompletedAttribution(int level) override;

    // Refers to the live list, so later notifications and Clear show through it.
    const std::vector<Entry>& Entries() const { return _entries; }
    void Clear() { _entries.clear(); }

private:
    std::vector<Entry> _entries;
};

}  // namespace rw
