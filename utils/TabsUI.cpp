/*
 * Keeps one tab open and stores its index in the preferences each time a tab is opened. Creation,
 * clicks and SetActivvePage all end in SetActivePair, which indexes the list unchecked, so its
 * callers must pass an existing index.
 */
#include "utils/TabsUI.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/diagnostics/Log.hpp"
#include "engine/storage/Preferences.hpp"

namespace rw {

void TabsUI::OnCreate() {
    IsInteractibe = _interactibleOnCreation;
    _prefsKey = object().Name() + kPrefsKeySuffix;
    // Read once before the loop, because opening a tab writes this key.
    const bool stored = engine::Preferences::HasKey(_prefsKey);
    const int storedPair = engine::Preferences::GetInt(_prefsKey, -1);
    for (int i = 0; i < static_cast<int>(_tabPairs.size()); ++i) {
        const TabPair& pair = _tabPairs[static_cast<std::size_t>(i)];
        pair.SetActive(false);
        TabButtonUI* button = pair.Button.Get();
        if (button)
            KeepUntilDestroyed(button->OnClick().Add([this, i] {
                if (IsInteractibe) ChangeActivePair(i);
            }));
        // With nothing stored the first tab opens. A stored 2 opens only tab 2, while a stored 7
        // among three tabs matches none and leaves the choice to the fallback below.
        if (_activePair == -1 && (!stored || storedPair == i)) SetActivePair(i);
    }
    if (_activePair == -1) {
        if (_tabPairs.empty()) {
            engine::Log::Error("TabsUI '" + object().Name() + "' has no tabs to open");
            return;
        }
        SetActivePair(0);
    }
}

void TabsUI::SetActivvePage(int index) {
    if (!HasPair(index)) {
        engine::Log::Error("TabsUI '" + object().Name() + "' has no tab " + std::to_string(index));
        return;
    }
    ChangeActivePair(index);
}

bool TabsUI::HasPair(int pair) const { return pair >= 0 && pair < static_cast<int>(_tabPairs.size()); }

void TabsUI::ChangeActivePair(int pair) {
    if (pair == _activePair) return;
    // Before the first opening _activePair is −1 and there is nothing to close.
    if (HasPair(_activePair)) _tabPairs[static_cast<std::size_t>(_activePair)].SetActive(false);
    SetActivePair(pair);
}

void TabsUI::SetActivePair(int pair) {
    _activePair = pair;
    _tabPairs[static_cast<std::size_t>(pair)].SetActive(true);
    engine::Preferences::SetInt(_prefsKey, pair);
}

}  // namespace rw
