/*
 * Gives three toll code pages one shared way to read, write and erase entries. The entry-table
 * base works through Send, SendEntry and SendCleared; each adds m_shownTable and passes the
 * request to SendToll, which the concrete page maps to its own gateway method. On a page with a
 * table list, m_shownTable stays 0 until "Get Selected Table" sets it.
 */
#include "224Page.h"

#include "core/MessageBox.h"
#include "engine/ProtocolMessages.h"
#include "shell/GatewayTables.h"
#include "ui/ComboBox.h"

// m_tables is a span and copies nothing, so the array of names passed in must outlive the page.
CTollTablePage::CTollTablePage(UINT templateId, const EntryTable& table, std::span<const char* const> tables)
    : CEntryTablePage(templateId, table, kEnterDigitFields), m_tables(tables) {
    // The digits, "*", "#" and "D" pass.
    m_refusedDigits.RemoveAll();
    for (const char* refused : {"P", "p", "E", "e"}) m_refusedDigits.Add(refused);
    if (!m_tables.empty()) MapClicked(IDC_GET_SELECTED_TABLE, [this] { OnGetSelectedTable(); });
}

BOOL CTollTablePage::OnInitDialog() {
    CEntryTablePage::OnInitDialog();
    if (auto* list = GetControl<CComboBox>(IDC_TOLL_TABLE))
        for (const char* name : m_tables) list->AddString(name);
    return TRUE;
}

int CTollTablePage::RequestData() { return m_tables.empty() ? CEntryTablePage::RequestData() : TRUE; }

void CTollTablePage::OnGetSelectedTable() {
    UpdateData(TRUE);
    const auto* list = GetControl<CComboBox>(IDC_TOLL_TABLE);
    const int position = list ? list->GetCurSel() : -1;
    if (position < 0) {
        AfxMessageBox(kSelectTollTable);
        return;
    }
    // The writes go to this table until another is read, whatever the list shows meanwhile.
    m_shownTable = position + 1;
    // The base method is called by name because this class's own RequestData returns at once when
    // there is a table list. m_shownTable has to be set first, since Send puts it in the request:
    // "DENY A" at position 1 reads table 2.
    CEntryTablePage::RequestData();
}

int CTollTablePage::Send(int op, int entry, const CByteArray&) { return SendToll(op, m_shownTable, entry, {}, false); }

// A text that CheckFields refuses returns -1 and nothing is sent.
int CTollTablePage::SendEntry(int entry, const std::vector<CString>& texts) {
    if (!CheckFields(texts)) return -1;
    return SendToll(kOperationWrite, m_shownTable, entry, texts.front(), false);
}

// The erase flag marks the deletion, and the text stays empty.
int CTollTablePage::SendCleared(int entry, std::vector<CString>&) {
    return SendToll(kOperationWrite, m_shownTable, entry, {}, true);
}

int C224Page::SendToll(int op, int table, int entry, const CString& text, bool erase) {
    return Services().TablesGateway().RequestTTExceptTbl(op, table, entry, text, erase);
}

int C225Page::SendToll(int op, int table, int entry, const CString& text, bool erase) {
    return Services().TablesGateway().RequestTTCanedTbl(op, table, entry, text, erase);
}

// This page has a single table, so the table number is dropped.
int C226Page::SendToll(int op, int, int entry, const CString& text, bool erase) {
    return Services().TablesGateway().RequestTTEmergencyCdTbl(op, entry, text, erase);
}
