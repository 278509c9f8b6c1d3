/*
 * Looks up menu items by command, scanning the static menu tables.
 */
#include "resources/menu.h"

namespace tavrel {

const MenuItemSpec* FindMenuItem(Command command) {
    // Separators carry command 0, so zero would match one.
    if (command == Command{}) return nullptr;
    for (const MenuPopupSpec& popup : kMainMenu)
        for (int i = 0; i < popup.count; ++i)
            if (popup.items[i].command == command) return &popup.items[i];
    return nullptr;
}

}  // namespace tavrel
