/*
 * Keeps menu and toolbar templates in two maps keyed by resource id, with one mutex guarding both.
 * A find answers null for an id that was not registered.
 */
#include "MenuTemplate.h"

#include <map>
#include <mutex>

namespace platform {
namespace {
std::mutex g_mutex;
std::map<UINT, MenuTemplate>& Menus() {
    static std::map<UINT, MenuTemplate> m;
    return m;
}
std::map<UINT, ToolBarTemplate>& Bars() {
    static std::map<UINT, ToolBarTemplate> m;
    return m;
}
}  // namespace

void RegisterMenuTemplate(MenuTemplate t) {
    std::lock_guard lock(g_mutex);
    UINT id = t.id;
    // Registering an id again assigns over its entry, so a pointer FindMenuTemplate gave out
    // earlier then shows the new menu.
    Menus()[id] = std::move(t);
}

const MenuTemplate* FindMenuTemplate(UINT id) {
    std::lock_guard lock(g_mutex);
    auto it = Menus().find(id);
    return it == Menus().end() ? nullptr : &it->second;
}

void RegisterToolBarTemplate(ToolBarTemplate t) {
    std::lock_guard lock(g_mutex);
    UINT id = t.id;
    Bars()[id] = std::move(t);
}

const ToolBarTemplate* FindToolBarTemplate(UINT id) {
    std::lock_guard lock(g_mutex);
    auto it = Bars().find(id);
    return it == Bars().end() ? nullptr : &it->second;
}
}  // namespace platform
