#pragma once
// Menus and toolbars as data, registered by resource id like dialog templates.
//   RegisterMenuTemplate({128, {Popup("&File", {Item("&Connect\tCtrl+C", 32771), Separator(),
//                                               Item("E&xit", ID_APP_EXIT)})}});
// The text after a tab is the item's accelerator; it works while the frame is active.
#include <string>
#include <vector>

#include "UiTypes.h"

namespace platform {

struct MenuItem {
    std::string text;  // empty with id 0: a separator
    UINT id = 0;
    std::vector<MenuItem> popup;  // not empty: a submenu
};

struct MenuTemplate {
    UINT id = 0;
    std::vector<MenuItem> items;
};

struct ToolBarButton {
    UINT id = 0;  // 0: a separator
    std::string text;
    std::string tip;
};

struct ToolBarTemplate {
    UINT id = 0;
    std::vector<ToolBarButton> buttons;
};

void RegisterMenuTemplate(MenuTemplate t);
const MenuTemplate* FindMenuTemplate(UINT id);
void RegisterToolBarTemplate(ToolBarTemplate t);
const ToolBarTemplate* FindToolBarTemplate(UINT id);

namespace menu {
inline MenuItem Item(std::string text, UINT id) { return {std::move(text), id, {}}; }
inline MenuItem Separator() { return {}; }
inline MenuItem Popup(std::string text, std::vector<MenuItem> items) { return {std::move(text), 0, std::move(items)}; }
inline ToolBarButton Button(UINT id, std::string text, std::string tip = "") {
    return {id, std::move(text), std::move(tip)};
}
inline ToolBarButton ButtonSeparator() { return {}; }
}  // namespace menu

}  // namespace platform
