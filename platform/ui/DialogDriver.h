#pragma once
// Drives a dialog, page, sheet or frame as a person would: typing into edits, choosing
// combo items, clicking buttons, selecting rows and tabs, pressing keys. Every action
// goes through the controls' own signals, so the window sees the notifications a
// person's action gives. An action on a control that is missing, disabled or hidden
// does nothing and answers false.
#include <QString>

#include "UiTypes.h"
#include "core/CString.h"

class CUiWnd;
class CDialog;
class QWidget;

namespace platform {

class DialogDriver {
public:
    explicit DialogDriver(CUiWnd& wnd) : m_wnd(wnd) {}

    CUiWnd& Window() const { return m_wnd; }
    // The dialog, when the window is one.
    CDialog* Dialog() const;
    UINT TemplateId() const;
    CString Caption() const;

    bool Has(int id) const;
    bool IsEnabled(int id) const;
    bool IsVisible(int id) const;
    CString Text(int id) const;

    bool SetText(int id, const char* text);
    bool ChooseComboItem(int id, const char* text);
    bool ChooseComboIndex(int id, int index);
    bool Click(int id);
    bool SetCheck(int id, bool checked);
    // A date picker's date, as chosen from its calendar: false, nothing chosen, for a date
    // that is no date or lies outside the picker's range.
    bool SetDate(int id, int year, int month, int day);
    bool IsChecked(int id) const;

    // List control (report view) or list box.
    bool SelectListRow(int id, int row);
    bool DoubleClickListCell(int id, int row, int column = 0);
    int ListRowCount(int id) const;
    CString ListCell(int id, int row, int column) const;
    int SelectedListRow(int id) const;
    // The check box of an item of a check list box or a list control with check boxes.
    bool SetListItemCheck(int id, int row, bool checked);

    // The first tree item with the text, depth first.
    bool SelectTreeItem(int id, const char* text);
    bool ClickTreeItem(int id, const char* text);
    bool SelectTab(int id, int index);
    bool SpinStep(int id, int delta);

    // A key press on the control (0: the focused control, else the window).
    bool PressKey(UINT vk, int id = 0);
    bool CloseBox();
    bool Ok() { return Click(IDOK); }
    bool Cancel() { return Click(IDCANCEL); }
    // Answers a file dialog with a path, as if chosen and confirmed.
    bool ChooseFile(const char* path);

    bool SavePng(const QString& path) const;

private:
    QWidget* Usable(int id) const;
    QWidget* Widget(int id) const;
    CUiWnd& m_wnd;
};

}  // namespace platform
