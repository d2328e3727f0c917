// The simulation's table, one row per run: the level played, whether it was completed, depth, stars,
// money earned and bonus, balance after the payout, the five upgrade levels it was played with and
// its game seconds (from the start press to the end of the run). As aligned text for the terminal and
// as CSV; numbers are printed the same way on every machine.
#pragma once

#include <span>
#include <string>

#include "app/SimRunner.hpp"

namespace rw::app {

class SimTable {
public:
    /// The column titles of the text table (no newline).
    static std::string Header();
    /// One aligned text row (no newline).
    static std::string Row(const RunRecord& record);
    /// The whole table as CSV: a header line and one line per run, each ending in "\n".
    static std::string Csv(std::span<const RunRecord> records);
};

}  // namespace rw::app
