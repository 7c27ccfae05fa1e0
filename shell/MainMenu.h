#pragma once

#include <vector>

namespace shell {

// One entry of the main window's menu bar, in menu order. Entries without a parent are top-level menus.
// What a guarded item does while disabled is a trait of the window it opens.
struct MenuEntry {
    const char* name; // control name: rights and windows find the item by it
    const char* caption;
    const char* parent; // top-level menu it belongs to; nullptr for a top-level menu
    bool hidden = false;
    const char* window = nullptr; // business window it opens, if any
    bool separator() const;
};

const std::vector<MenuEntry>& MainMenuTable();

} // namespace shell
