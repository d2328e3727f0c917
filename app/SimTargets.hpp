// The designer's targets for a progression without a wall, checked against simulations: for the
// default bot (buying the cheapest upgrade), for the casual player (the bot with a person's habits)
// and for the scripted new player who holds the joystick down. A target is met when every seed
// meets it.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "app/SimSummary.hpp"

namespace rw::app {

class SimTargets {
public:
    struct Check {
        std::string target;  // "level 1 completed in 2-5 runs"
        std::string seen;    // the figure over the seeds, "run 2..4"
        bool met = false;
    };

    /// The targets of the policy of that name (none for a policy that has none), each checked;
    /// `boosted` leaves out the ones that hold for the payout alone (the pace of the level curve).
    static std::vector<Check> Evaluate(const std::string& policy, std::span<const SimSummary> seeds,
                                       bool boosted = false);
    /// "targets: all met" or the number not met, then one line a target; empty without targets.
    static std::string Text(const std::vector<Check>& checks);
};

}  // namespace rw::app
