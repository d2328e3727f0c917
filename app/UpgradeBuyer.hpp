// How the simulated player spends money on the start screen, by a named rule: "cheapest" buys the
// cheapest affordable upgrade again and again; "helpful" does the same but passes over an upgrade
// that no longer changes the root (water saving at its floor, speed at its top), as a player stops
// paying for what makes no difference and saves for what does; "priority" buys the first affordable
// one in the order speed, water, number, length, bonus again and again; "none" never buys. It buys
// the way a player does: opens the parameter's page and presses its buy button.
#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace rw::app {

class SimRunner;

class UpgradeBuyer {
public:
    enum class Rule { Cheapest, Helpful, Priority, None };

    /// What a parameter's page shows: whether its buy button can be pressed, and at what price.
    struct Offer {
        bool affordable = false;
        int price = 0;
        bool helps = true;  ///< the next level would change how the root grows
    };

    explicit UpgradeBuyer(Rule rule) : _rule(rule) {}

    /// The rule named "cheapest", "helpful", "priority" or "none"; nothing for any other name.
    static std::optional<Rule> ParseRule(std::string_view name);
    static const char* RuleName(Rule rule);
    /// The parameter (index in the root manager's block order) to buy next under `rule`, or −1.
    static int Choose(Rule rule, std::span<const Offer> offers);

    /// Buys while the rule finds something; stops early when a page or button cannot be pressed.
    void Buy(SimRunner& runner) const;
    Rule GetRule() const { return _rule; }

private:
    Rule _rule;
};

}  // namespace rw::app
