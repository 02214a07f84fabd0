/*
 * Builds the menus, the toolbar and a few strings of the shell and registers them under their
 * resource ids. One function makes both menus, so a command added there appears in the main window
 * and in the category windows alike. The main window's menu, toolbar and title share the id
 * IDR_MAINFRAME.
 */
#include "CaldraResources.h"
#include "ResourceIds.h"
#include "ui/MenuTemplate.h"
#include "ui/ResourceStrings.h"

using namespace platform;
using namespace platform::menu;

namespace {
// The menus of the main window and of the category windows differ only in the
// language submenu, which the main window alone carries.
std::vector<MenuItem> CaldraMenu(bool withLanguages) {
    // An ampersand marks the letter that works with Alt. The text after \t is only shown beside
    // the item; the key itself must be bound elsewhere, so the two have to be kept in step.
    std::vector<MenuItem> view = {Item("&Toolbar", ID_VIEW_TOOLBAR),
                                  Item("&Status Bar", ID_VIEW_STATUS_BAR),
                                  Separator(),
                                  Item("&Debug Window\tCtrl+B", ID_DEBUG_WINDOW),
                                  Item("&Item Window", ID_ITEM_WINDOW),
                                  Item("&MPB Version Info...", ID_MPB_VERSION_INFO)};
    // The submenu is added last, so the items above it keep the same places in both menus.
    if (withLanguages)
        view.push_back(Popup("&Launguage", {Item("&English", ID_LANGUAGE_ENGLISH), Item("&Korean", ID_LANGUAGE_KOREAN)}));
    // view is moved in as the last use of the local list, after the optional submenu has been
    // added.
    return {
        Popup("&File", {Item("&Connect\tCtrl+C", ID_CONNECT), Item("&Disconnect\tCtrl+D", ID_DISCONNECT),
                        Item("Set Connection &Type\tCtrl+S", ID_SET_CONNECTION_TYPE), Separator(),
                        Item("E&xit", ID_APP_EXIT)}),
        Popup("&Action", {Item("&Reload\tCtrl+R", ID_RELOAD)}),
        Popup("&View", std::move(view)),
        Popup("&Help", {Item("&About VARO Caldra", ID_APP_ABOUT)}),
    };
}
}  // namespace

void RegisterCaldraMenus() {
    RegisterMenuTemplate({IDR_MAINFRAME, CaldraMenu(true)});
    RegisterMenuTemplate({IDR_CALDRATYPE, CaldraMenu(false)});
    // The texts after the id are the button's caption and a longer description of the command.
    // Buttons use the same command ids as the menu items, so one handler serves both.
    RegisterToolBarTemplate({IDR_MAINFRAME,
                             {Button(ID_CONNECT, "Connect", "Connect to the VARO system"),
                              Button(ID_DISCONNECT, "Disconnect", "Disconnect from the VARO system"),
                              ButtonSeparator(),
                              Button(ID_SET_CONNECTION_TYPE, "Connection Type", "Set the connection type"),
                              Button(ID_DEBUG_WINDOW, "Debug", "Show or hide the debug window"),
                              Button(ID_RELOAD, "Reload", "Read the active page again"),
                              ButtonSeparator(),
                              Button(ID_SEARCH_PLACEHOLDER, "")}});
    RegisterResourceString(AFX_IDS_APP_TITLE, "VARO-Series Caldra Software");
    RegisterResourceString(IDR_MAINFRAME, "VARO-Series Caldra Software");
    RegisterResourceString(IDS_SOCKETS_INIT_FAILED, "Windows sockets initialization failed.");
}
