/*
 * Keeps two process-wide tables behind one mutex: dialog templates by numeric id, and named
 * functions that each register a set of templates. Loading a set by name runs its function, which
 * fills the template table for later lookups by id. Control text passes through an optional source
 * that can replace the template's own wording.
 */
#include "DialogTemplate.h"

#include <algorithm>
#include <map>
#include <mutex>

namespace platform {
namespace {
struct Registry {
    std::mutex mutex;
    std::map<UINT, DialogTemplate> templates;
    std::map<std::string, void (*)()> sets;
};
Registry& R() {
    // Built on first use, so a TemplateSetEntry in another source file can add its set during
    // static initialisation, whatever order the files start in.
    static Registry r;
    return r;
}
}  // namespace

// Gives the first match, so of several controls sharing an id such as IDC_STATIC only the earliest
// is found. The pointer goes into the controls vector and is stale once that changes.
const ControlTemplate* DialogTemplate::Find(int controlId) const {
    auto it = std::find_if(controls.begin(), controls.end(), [&](const ControlTemplate& c) { return c.id == controlId; });
    return it == controls.end() ? nullptr : &*it;
}

namespace {
TemplateTextSource& TextSource() {
    static TemplateTextSource source;
    return source;
}
}  // namespace

void SetTemplateTextSource(TemplateTextSource source) { TextSource() = std::move(source); }

std::string TemplateText(const ControlTemplate& c) {
    if (c.key.empty() || !TextSource()) return c.text;
    std::string text = TextSource()(c.key);
    return text.empty() ? c.text : text;
}

void RegisterDialogTemplate(DialogTemplate t) {
    std::lock_guard lock(R().mutex);
    UINT id = t.id;
    R().templates[id] = std::move(t);
}

const DialogTemplate* FindDialogTemplate(UINT id) {
    std::lock_guard lock(R().mutex);
    auto it = R().templates.find(id);
    // std::map keeps element addresses stable until that id is registered again.
    return it == R().templates.end() ? nullptr : &it->second;
}

std::vector<UINT> RegisteredDialogTemplates() {
    std::lock_guard lock(R().mutex);
    std::vector<UINT> ids;
    for (auto& [id, t] : R().templates) ids.push_back(id);
    return ids;
}

// Leaves every pointer handed out by FindDialogTemplate dangling, so no caller may still hold one.
void ClearDialogTemplates() {
    std::lock_guard lock(R().mutex);
    R().templates.clear();
}

void AddTemplateSet(const char* name, void (*registerAll)()) {
    std::lock_guard lock(R().mutex);
    R().sets[name ? name : ""] = registerAll;
}

std::vector<std::string> TemplateSetNames() {
    std::lock_guard lock(R().mutex);
    std::vector<std::string> names;
    for (auto& [n, f] : R().sets) names.push_back(n);
    return names;
}

bool LoadTemplateSet(const char* name) {
    void (*fn)() = nullptr;
    {
        std::lock_guard lock(R().mutex);
        auto it = R().sets.find(name ? name : "");
        if (it == R().sets.end()) return false;
        fn = it->second;
    }
    // Called after the lock is released: the function registers templates, which takes the same
    // non-recursive mutex and would deadlock.
    if (fn) fn();
    return true;
}

std::vector<ControlTemplate> Controls(std::initializer_list<std::vector<ControlTemplate>> parts) {
    std::vector<ControlTemplate> all;
    for (auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

}  // namespace platform
