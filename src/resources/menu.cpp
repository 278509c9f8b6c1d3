/*
 * Finds a menu entry by scanning the constant menu table.
 */
#include "resources/menu.h"

namespace tavrel {

const MenuItemSpec* FindMenuItem(std::uint16_t command) {
    // Separators hold command 0 and would otherwise match.
    if (command == 0) return nullptr;
    for (const MenuPopupSpec& popup : kMainMenu)
        for (int i = 0; i < popup.count; ++i)
            if (popup.items[i].command == command) return &popup.items[i];
    return nullptr;
}

}  // namespace tavrel
