#pragma once
// Making controls from templates: widgets, wrappers, notifications, keys and layout.
// Layer-internal.
#include <memory>

#include "DialogTemplate.h"
#include "UiWnd.h"

class QFont;
class QString;
class QWidget;

namespace platform::detail {

// Dialog units of the dialog font, as resource scripts measure them.
struct DialogUnits {
    double perX = 1.5;  // pixels per horizontal unit
    double perY = 1.75; // pixels per vertical unit
    int X(int units) const { return int(units * perX + 0.5); }
    int Y(int units) const { return int(units * perY + 0.5); }
};
DialogUnits UnitsFor(const QWidget* w);

// Builds every control of the template into host for owner; sizes host for a placed template.
void BuildTemplate(CUiWnd& owner, QWidget* host, const DialogTemplate& t);

// One control: its widget as a child of parent, its wrapper registered with owner.
CUiWnd* CreateControl(CUiWnd& owner, QWidget* parent, const ControlTemplate& c);

// A control made at run time into a member wrapper (CEdit::Create and the like).
BOOL CreateRuntimeControl(CUiWnd& self, CtlKind kind, const char* text, DWORD style, const RECT& rect, CWnd* parent,
                          UINT id);

// Offers key presses inside w (and its children) to PreTranslateMessage from target upwards.
void InstallKeyHook(QWidget* w, CWnd* target);
UINT VirtualKeyOf(int qtKey);

// Makes window at least wide enough to show caption in its title bar; the windows
// built with automatic layout carry the property kFitsCaption and follow their caption.
inline constexpr const char* kFitsCaption = "varoFitsCaption";
void FitCaptionWidth(QWidget* window, const QString& caption);

// The text a tab bar is given for a tab's caption, which shows an "&" as itself.
QString TabText(const char* caption);

UINT ButtonCheck(const QWidget* w);
void SetButtonCheck(QWidget* w, UINT check);

}  // namespace platform::detail
