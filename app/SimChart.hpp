// The simulation drawn as an SVG chart: depth reached, level played and balance over the runs, in
// three stacked panels sharing the run axis, each with its axes, ticks and labels, and below them
// the runs spent on each level as bars split by how the runs ended. Completed runs are marked on the
// depth panel.
#pragma once

#include <span>
#include <string>

#include "app/SimRunner.hpp"

namespace rw::app {

class SimChart {
public:
    /// The whole SVG document (an empty chart with its axes when there are no records).
    static std::string Draw(std::span<const RunRecord> records);
};

}  // namespace rw::app
