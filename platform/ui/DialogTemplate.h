#pragma once
// Dialog templates: the caption, size and controls of one dialog or page, written as
// data and registered under the dialog's numeric id, as a resource script would.
//
// Two ways to lay a template out:
//  - automatic (the dialog's size is 0 x 0): controls are stacked top to bottom in
//    their order; a Label followed by a field makes one form row with the labels
//    aligned; Group(...) ... End() is a titled frame around the controls between;
//    Row() ... End() puts controls side by side; the push buttons at the very end
//    form the button row at the bottom right.
//  - placed (the dialog has a size): every control has its rectangle (At) in dialog
//    units, scaled from the dialog font as resource scripts are; Group and Row need
//    no End there.
#include <functional>
#include <string>
#include <vector>

#include "UiTypes.h"

namespace platform {

enum class CtlKind {
    Static,        // a label or read-only text
    Edit,          // ES_* styles: ES_PASSWORD, ES_READONLY, ES_NUMBER, ES_MULTILINE ...
    PushButton,
    DefPushButton,
    CheckBox,
    RadioButton,   // one group up to a group box or a control with WS_GROUP; WS_GROUP on a radio starts another
    GroupBox,      // automatic layout: a frame around the controls up to End()
    ComboBox,      // drop-down: editable text with a list
    DropList,      // drop-down list: choice only
    ListBox,
    CheckListBox,  // a list box whose items carry check boxes
    ListView,      // list control in report view
    TreeView,
    TabControl,
    Progress,
    Animate,       // looping busy animation
    PercentBar,    // a bar with its percentage centred over it
    Spin,          // up-down buttons for the edit before it (its buddy)
    IPAddress,
    DateTime,
    Row,           // layout only: side by side up to End()
    End,           // layout only: closes a Group or Row
    Stretch,       // layout only: pushes what follows to the far side
};

struct ControlTemplate {
    CtlKind kind = CtlKind::Static;
    int id = IDC_STATIC;
    std::string text{};
    DWORD style = 0;
    // Dialog units. Placed layout: position and size. Automatic layout: a preferred
    // size where not 0.
    int x = 0, y = 0, cx = 0, cy = 0;
    // The program's key of this control's text in its language file; empty when the
    // text is never translated. The template's text stands when the key has no text.
    std::string key{};

    ControlTemplate At(int ax, int ay, int acx, int acy) const {
        ControlTemplate c = *this;
        c.x = ax; c.y = ay; c.cx = acx; c.cy = acy;
        return c;
    }
    ControlTemplate Size(int acx, int acy) const {
        ControlTemplate c = *this;
        c.cx = acx; c.cy = acy;
        return c;
    }
    ControlTemplate Key(std::string k) const {
        ControlTemplate c = *this;
        c.key = std::move(k);
        return c;
    }
    ControlTemplate Style(DWORD s) const {
        ControlTemplate c = *this;
        c.style |= s;
        return c;
    }
};

// Dialog styles beyond the window styles.
inline constexpr DWORD DS_CHILD_PAGE = 0x0001;  // no caption: a page, a form view, a bar's content

struct DialogTemplate {
    UINT id = 0;
    std::string caption;
    int cx = 0, cy = 0;  // dialog units; 0 x 0 is automatic layout
    std::vector<ControlTemplate> controls;
    DWORD style = 0;

    bool IsPlaced() const { return cx > 0 && cy > 0; }
    const ControlTemplate* Find(int controlId) const;
};

// Where a program's texts of template keys come from (ControlTemplate::key): it gives
// the text in the program's language, or an empty text to keep the template's own.
using TemplateTextSource = std::function<std::string(const std::string& key)>;
void SetTemplateTextSource(TemplateTextSource source);
// The text a control is built with: its key's text when there is one, else its own.
std::string TemplateText(const ControlTemplate& c);

// Registers a template (replacing one of the same id) and finds one by id.
void RegisterDialogTemplate(DialogTemplate t);
const DialogTemplate* FindDialogTemplate(UINT id);
std::vector<UINT> RegisteredDialogTemplates();
void ClearDialogTemplates();

// A named set of templates (one program's), registered by a function. The render tool
// lists and loads sets by name; a program simply calls its function.
void AddTemplateSet(const char* name, void (*registerAll)());
std::vector<std::string> TemplateSetNames();
bool LoadTemplateSet(const char* name);

struct TemplateSetEntry {
    TemplateSetEntry(const char* name, void (*registerAll)()) { AddTemplateSet(name, registerAll); }
};

// Short builders, so a template reads like a resource script.
namespace dlg {
inline ControlTemplate Label(std::string text, int id = IDC_STATIC, DWORD style = 0) {
    return {CtlKind::Static, id, std::move(text), style};
}
// A read-only value shown in a sunken box.
inline ControlTemplate Value(int id, std::string text = "") {
    return {CtlKind::Static, id, std::move(text), SS_SUNKEN};
}
inline ControlTemplate Edit(int id, DWORD style = 0) { return {CtlKind::Edit, id, "", style}; }
inline ControlTemplate Button(int id, std::string text, DWORD style = 0) {
    return {CtlKind::PushButton, id, std::move(text), style};
}
inline ControlTemplate DefButton(int id, std::string text, DWORD style = 0) {
    return {CtlKind::DefPushButton, id, std::move(text), style};
}
inline ControlTemplate Check(int id, std::string text, DWORD style = 0) {
    return {CtlKind::CheckBox, id, std::move(text), style};
}
inline ControlTemplate Radio(int id, std::string text, DWORD style = 0) {
    return {CtlKind::RadioButton, id, std::move(text), style};
}
inline ControlTemplate Group(std::string text, int id = IDC_STATIC) {
    return {CtlKind::GroupBox, id, std::move(text)};
}
inline ControlTemplate Combo(int id, DWORD style = 0) { return {CtlKind::ComboBox, id, "", style}; }
inline ControlTemplate DropList(int id, DWORD style = 0) { return {CtlKind::DropList, id, "", style}; }
inline ControlTemplate ListBox(int id, DWORD style = 0) { return {CtlKind::ListBox, id, "", style}; }
inline ControlTemplate CheckList(int id, DWORD style = 0) { return {CtlKind::CheckListBox, id, "", style}; }
inline ControlTemplate List(int id, DWORD style = 0) { return {CtlKind::ListView, id, "", style}; }
inline ControlTemplate Tree(int id, DWORD style = 0) { return {CtlKind::TreeView, id, "", style}; }
inline ControlTemplate Tab(int id, DWORD style = 0) { return {CtlKind::TabControl, id, "", style}; }
inline ControlTemplate Progress(int id, DWORD style = 0) { return {CtlKind::Progress, id, "", style}; }
inline ControlTemplate Animate(int id, DWORD style = 0) { return {CtlKind::Animate, id, "", style}; }
inline ControlTemplate PercentBar(int id, DWORD style = 0) { return {CtlKind::PercentBar, id, "", style}; }
inline ControlTemplate Spin(int id, DWORD style = UDS_AUTOBUDDY | UDS_SETBUDDYINT) {
    return {CtlKind::Spin, id, "", style};
}
inline ControlTemplate IPAddress(int id) { return {CtlKind::IPAddress, id, ""}; }
inline ControlTemplate DateTime(int id, DWORD style = 0) { return {CtlKind::DateTime, id, "", style}; }
inline ControlTemplate Row() { return {CtlKind::Row}; }
inline ControlTemplate End() { return {CtlKind::End}; }
inline ControlTemplate Stretch() { return {CtlKind::Stretch}; }
// The usual closing pair.
inline std::vector<ControlTemplate> OkCancel(std::string ok = "OK", std::string cancel = "Cancel") {
    return {DefButton(IDOK, std::move(ok)), Button(IDCANCEL, std::move(cancel))};
}
}  // namespace dlg

// Joins lists of controls, e.g. Controls({...}, dlg::OkCancel()).
std::vector<ControlTemplate> Controls(std::initializer_list<std::vector<ControlTemplate>> parts);

}  // namespace platform

#define VARO_TEMPLATE_SET_CAT2(a, b) a##b
#define VARO_TEMPLATE_SET_CAT(a, b) VARO_TEMPLATE_SET_CAT2(a, b)
// Lets the render tool find a program's templates by name:
//   VARO_TEMPLATE_SET("caldra", RegisterCaldraTemplates);
#define VARO_TEMPLATE_SET(name, fn) \
    static const ::platform::TemplateSetEntry VARO_TEMPLATE_SET_CAT(varoTemplateSet_, __LINE__)(name, fn)
