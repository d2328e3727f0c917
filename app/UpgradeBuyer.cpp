/*
 * Buys upgrades on the start screen by pressing the game's own tab and buy buttons. Buy() reads
 * the current offers, lets Choose() pick one by the rule, presses and lets the game run on, then
 * starts over, since a purchase changes levels and may change what is affordable. Choose() works
 * on the offers alone and touches no game state.
 */
#include "app/UpgradeBuyer.hpp"

#include <array>
#include <string>

#include "app/SimRunner.hpp"
#include "game/flow/GameConfig.hpp"
#include "game/root/RootManager.hpp"

namespace rw::app {
namespace {
// The pages' tabs and buy buttons are named after the parameters, in the root manager's block order.
constexpr std::array<const char*, RootManager::PARAMETERS_COUNT> kPages = {"Speed", "Water", "Number", "Length",
                                                                           "Bonus"};
constexpr std::size_t kSpeed = 0;  // the two pages whose upgrades a clamp can make useless
constexpr std::size_t kWater = 1;
constexpr float kAfterPurchase = 0.6f;  // s for the page to settle after a press
constexpr int kMostPurchases = 200;     // per start screen; far above what any balance buys
}  // namespace

std::optional<UpgradeBuyer::Rule> UpgradeBuyer::ParseRule(std::string_view name) {
    if (name == "cheapest") return Rule::Cheapest;
    if (name == "helpful") return Rule::Helpful;
    if (name == "priority") return Rule::Priority;
    if (name == "none") return Rule::None;
    return std::nullopt;
}

const char* UpgradeBuyer::RuleName(Rule rule) {
    switch (rule) {
        case Rule::Cheapest: return "cheapest";
        case Rule::Helpful: return "helpful";
        case Rule::Priority: return "priority";
        case Rule::None: return "none";
    }
    return "none";
}

// Returns the index of the chosen offer, or -1 for none. Priority takes the first affordable one.
// With affordable prices of 30, 20 and 20, Cheapest picks index 1, as the strict comparison leaves
// a tie with the earlier page.
int UpgradeBuyer::Choose(Rule rule, std::span<const Offer> offers) {
    if (rule == Rule::None) return -1;
    int chosen = -1;
    for (int i = 0; i < static_cast<int>(offers.size()); ++i) {
        const Offer& offer = offers[static_cast<std::size_t>(i)];
        if (!offer.affordable) continue;
        if (rule == Rule::Priority) return i;
        if (rule == Rule::Helpful && !offer.helps) continue;
        if (chosen < 0 || offer.price < offers[static_cast<std::size_t>(chosen)].price) chosen = i;
    }
    return chosen;
}

void UpgradeBuyer::Buy(SimRunner& runner) const {
    if (_rule == Rule::None) return;
    for (int purchase = 0; purchase < kMostPurchases; ++purchase) {
        RootManager* roots = runner.Game().Roots();
        if (!roots) return;
        std::array<Offer, RootManager::PARAMETERS_COUNT> offers{};
        for (std::size_t i = 0; i < offers.size(); ++i) {
            const ParameterBlock* block = roots->Blocks()[i];
            offers[i].affordable = block->IsUpgradeAvailable();
            // The next level's cost is looked up after the check that an upgrade is available;
            // Choose() skips the other offers before it reads a price.
            if (offers[i].affordable) offers[i].price = block->Config->GetLevel(block->CurrentLevel() + 1).Cost;
        }
        // Speed already at its maximum, or water loss already down to its minimum, gains nothing
        // from another level. The Helpful rule alone looks at this.
        offers[kSpeed].helps = roots->Speed() < roots->GameConfig().RootSpeed->Max;
        offers[kWater].helps = roots->WaterLoss() > roots->GameConfig().MinWaterLoss;
        const int chosen = Choose(_rule, offers);
        if (chosen < 0) return;
        const std::size_t index = static_cast<std::size_t>(chosen);
        const int before = roots->Blocks()[index]->CurrentLevel();
        runner.Click(std::string("Tab") + kPages[index]);
        // The tab press may fail without consequence here, but a buy button that cannot be pressed
        // ends the buying.
        if (!runner.Click(std::string("Buy") + kPages[index])) return;
        runner.Game().RunFor(kAfterPurchase);
        // A press that bought nothing would be pressed again forever.
        roots = runner.Game().Roots();
        if (!roots || roots->Blocks()[index]->CurrentLevel() <= before) return;
    }
}

}  // namespace rw::app
