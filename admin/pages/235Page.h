#pragma once
// PGM 235, Tie Routing Table: 30 tie routing tables, numbered from 1, each up to six CO
// lines that calls of its routing number may take. Nothing is read when shown and Apply
// writes nothing: the operator chooses a table and presses "Select"; the reply opens
// CTieRoutingDlg, whose OK writes the six CO lines at once under the reply's table.
#include <array>

#include "shell/PropertyBasePage.h"
#include "ui/Dialog.h"

inline constexpr UINT IDD_PGM235 = 204;
inline constexpr UINT IDD_TIE_ROUTING = 296;

// The page.
inline constexpr int IDC_TIE_TABLE = 1165;
inline constexpr int IDC_TIE_SELECT = 1308;
inline constexpr int kTieRoutingTables = 30;
// The dialog: one CO line per edit, 0 for none, in the order the record carries them.
inline constexpr std::array<int, 6> kTieRoutingEdits{1323, 1324, 1325, 1326, 1327, 1328};
inline constexpr int IDC_TIE_REMOVE = 3;

inline constexpr const char* kTieRemoveHint =
    "If you want to remove any TIE Line Routing Code, simply input 0 in input box which you want to remove";

class C235Page : public CPropertyBasePage {
public:
    C235Page();

    int RequestData() override { return TRUE; }
    int OnReceiveData() override;

protected:
    BOOL OnInitDialog() override;
    void OnReplyDialog(int dialog) override;

private:
    void OnSelect();

    // The table of the last reply and its CO lines, written back under it.
    int m_table = 0;
    std::array<int, kTieRoutingEdits.size()> m_lines{};
};

// The six CO lines of one table, in and out; OK refuses a line past the model's last
// (highestCoLine), keeping the dialog open. "Remove" only tells how to remove a line.
class CTieRoutingDlg : public CDialog {
public:
    explicit CTieRoutingDlg(int highestCoLine, CWnd* parent = nullptr);

    std::array<int, kTieRoutingEdits.size()> m_lines{};

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

private:
    int m_highestCoLine;
};
