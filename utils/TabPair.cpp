/*
 * Switches a tab's page and button together; an empty reference skips its own half without
 * affecting the other.
 */
#include "utils/TabPair.hpp"

namespace rw {

void TabPair::SetActive(bool active) const {
    if (engine::GameObject* page = Page.Get()) page->SetActive(active);
    if (TabButtonUI* button = Button.Get()) button->SetActive(active);
}

}  // namespace rw
