/*
 * Runs three numbering plan pages from one class, with the differences held in a FlexPlan record
 * per page. A read sends one request for each item, and each reply fills the row of its item
 * number, as a start and end pair or as a single value. ChangeSetting sends the selected row to
 * ChangeRange or ChangeValue, which check the entry, encode it, write it and then update the row.
 * Items count from 1 and rows from 0, so row + 1 is the item throughout.
 */
#include "106Page.h"

#include <algorithm>

#include "core/MessageBox.h"
#include "PreProgrammedIds.h"
#include "resources/ResourceIds.h"
#include "shell/DataTable.h"
#include "shell/DigitRangeDlg.h"
#include "shell/ValueEntryDlg.h"
#include "ui/ListCtrl.h"

namespace {
// The values are column positions and also index kColumns and the plan's widths, so the three must
// keep the same order.
enum Column { kItem, kStart, kEnd, kValue };
constexpr const char* kColumns[] = {"Item", "Start Range", "End Range", "Value"};
constexpr const char* kPlanRefused[] = {"P", "p", "E", "e"};
constexpr const char* kBadDigits = "Enter a valid digits!!";
constexpr int kCharacterBytes = 4;
constexpr int kClearedRangeBytes = 8;

constexpr int kPlanARanges[] = {1, 2};
constexpr int kPlanBRanges[] = {5, 7};

// The values after the widths are the equal-length rule for ranges, the longest single value, the
// item that sets the first station group, and the request to call. A group item of 0, as in the
// other two plans, matches no row.
const FlexPlan kPlanA{IDD_PGM106, "106", 24, kPlanARanges, PlanCoding::Digits, nullptr, {200, 80, 80, 45},
                      true, 4, 1, &CGatewaySetup::RequestPPIFlexNumberA};
const FlexPlan kPlanB{IDD_PGM107, "107", 22, kPlanBRanges, PlanCoding::Digits, nullptr, {200, 80, 80, 45},
                      false, kMaxPlanEntryBytes, 0, &CGatewaySetup::RequestPPIFlexNumberB};
const FlexPlan kPlanC{IDD_PGM109, "109", 1, {}, PlanCoding::Characters, "2.2Ah", {170, 50, 50, 50},
                      false, kCharacterBytes, 0, &CGatewaySetup::RequestPPIFlexNumberC};
}  // namespace

C106Page::C106Page() : CFlexPlanPage(kPlanA) {}
C107Page::C107Page() : CFlexPlanPage(kPlanB) {}
C109Page::C109Page() : CFlexPlanPage(kPlanC) {}

CFlexPlanPage::CFlexPlanPage(const FlexPlan& plan) : CPropertyBasePage(plan.dialog), m_plan(plan) {
    m_refusedDigits.RemoveAll();
    // The page's own set, handed to CheckDigits with every entry.
    for (const char* c : kPlanRefused) m_refusedDigits.Add(c);
    MapClicked(IDC_CHANGE_SETTING, [this] { ChangeSetting(); });
}

CListCtrl* CFlexPlanPage::List() const { return GetControl<CListCtrl>(IDC_PLAN_LIST); }

// Takes the item number, not the row.
bool CFlexPlanPage::IsRangeItem(int item) const {
    return std::ranges::find(m_plan.rangeItems, item) != m_plan.rangeItems.end();
}

bool CFlexPlanPage::Available() const {
    // A plan without a minimum version is open to every system. Otherwise a system that is too old
    // gets a message here, so callers simply stop.
    if (!m_plan.since || Logon().IsMpbVersionAtLeast(m_plan.since)) return true;
    AfxMessageBox("This feature is available from MPB 2.2Ah!!");
    return false;
}

BOOL CFlexPlanPage::OnInitDialog() {
    CPropertyBasePage::OnInitDialog();
    if (CListCtrl* list = List()) {
        list->SetExtendedStyle(list->GetExtendedStyle() | LVS_EX_FULLROWSELECT);
        for (int c = kItem; c <= kValue; ++c) list->InsertColumn(c, kColumns[c], LVCFMT_CENTER, m_plan.widths[c]);
        CDataTable(CDataTable::PathFor(Logon().GetSystemCategory(), m_plan.valueTable)).FillListCtrl(*list);
    }
    return TRUE;
}

int CFlexPlanPage::RequestData() {
    // An unsupported plan is reported as TRUE: the operator has been told, and nothing was
    // requested that could fail.
    if (!Available()) return TRUE;
    BeginRequest();
    CGatewaySetup& gateway = Services().SetupGateway();
    for (int item = 1; item <= m_plan.items; ++item) {
        CByteArray none;
        // The first request that cannot be sent ends the loop, leaving later items unread.
        if ((gateway.*m_plan.request)(kOperationRead, item, none) == -1) return FALSE;
    }
    return TRUE;
}

int CFlexPlanPage::OnReceiveData() {
    CListCtrl* list = List();
    const int item = int(Reply().ReadReplyByte());
    Reply().ReadReplyByte();
    // Rows come from the plan's table, so an item beyond it has nowhere to be shown.
    if (!list || item < 1 || item > list->GetItemCount()) return TRUE;
    const int row = item - 1;
    if (IsRangeItem(item)) {
        // The reply does not mark where the start ends; both bounds take half of it. Eight bytes
        // give four for each, and the second read goes on where the first stopped.
        const int half = Reply().GetReplyLength() / 2;
        list->SetItemText(row, kStart, Reply().ReadReplyDigitsN(half));
        list->SetItemText(row, kEnd, Reply().ReadReplyDigitsN(half));
    } else if (m_plan.coding == PlanCoding::Characters) {
        list->SetItemText(row, kValue, Reply().ReadReplyText());
    } else {
        list->SetItemText(row, kValue, Reply().ReadReplyDigits());
    }
    MarkFilled();
    return TRUE;
}

void CFlexPlanPage::ChangeSetting() {
    CListCtrl* list = List();
    const int row = list ? GetSelectedListItem(*list) : -1;
    if (row < 0) return;
    // Checked here as well as on a read, so that no entry dialog opens for a plan the system
    // lacks.
    if (!Available()) return;
    if (IsRangeItem(row + 1)) ChangeRange(row);
    else ChangeValue(row);
}

void CFlexPlanPage::ChangeValue(int row) {
    // Relies on ChangeSetting having found the list and a selected row.
    CListCtrl& list = *List();
    CValueEntryDlg dlg(this);
    dlg.m_label = list.GetItemText(row, kItem);
    dlg.m_caption = "Enter New Number";
    if (dlg.DoModal() != IDOK) return;
    const CString text = dlg.m_value;
    if (!CheckDigits(text, m_refusedDigits)) return;
    // Longer than the item holds: refused rather than cut on the system.
    if (text.GetLength() > m_plan.longestValue) {
        AfxMessageBox(kBadDigits);
        return;
    }
    CByteArray data;
    if (m_plan.coding == PlanCoding::Characters) {
        // Characters travel as their codes, filled with zeros to four bytes: "12" is sent as 0x31,
        // 0x32, 0, 0.
        for (int i = 0; i < text.GetLength(); ++i) data.Add(BYTE(text[i]));
        while (data.GetSize() < kCharacterBytes) data.Add(0);
    } else {
        EncodeDigits(text, data);
    }
    if ((Services().SetupGateway().*m_plan.request)(kOperationWrite, row + 1, data) == -1) return;
    // An empty entry in the character plan is sent as four zero bytes and shown as N/A.
    const bool none = m_plan.coding == PlanCoding::Characters && text.IsEmpty();
    list.SetItemText(row, kValue, none ? CString("N/A") : text);
}

void CFlexPlanPage::ChangeRange(int row) {
    CListCtrl& list = *List();
    CDigitRangeDlg dlg(this);
    if (dlg.DoModal() != IDOK) return;
    if (!CheckDigits(dlg.m_from, m_refusedDigits) || !CheckDigits(dlg.m_to, m_refusedDigits)) return;
    const bool cleared = dlg.m_from.IsEmpty() && dlg.m_to.IsEmpty();
    // Where equal lengths are required, this also refuses a range with just one bound filled in;
    // two empty bounds pass and clear the item.
    if (m_plan.sameLengthRange && dlg.m_from.GetLength() != dlg.m_to.GetLength()) {
        AfxMessageBox("Enter Correct Data");
        return;
    }
    // Both bounds share one entry, so it is their combined length that is limited.
    if (dlg.m_from.GetLength() + dlg.m_to.GetLength() > kMaxPlanEntryBytes) {
        AfxMessageBox(kBadDigits);
        return;
    }
    CByteArray data;
    if (cleared) {
        // A cleared range is written as a fixed run of fill bytes, as there are no digits to
        // encode.
        AppendFillBytes(kClearedRangeBytes, data);
    } else {
        // The start has to come first, in the order a reply is read.
        EncodeDigits(dlg.m_from, data);
        EncodeDigits(dlg.m_to, data);
    }
    if ((Services().SetupGateway().*m_plan.request)(kOperationWrite, row + 1, data) == -1) return;
    list.SetItemText(row, kStart, dlg.m_from);
    list.SetItemText(row, kEnd, dlg.m_to);
    if (row + 1 == m_plan.groupItem) {
        CString from = dlg.m_from;
        // A leading * or # is no part of the number: "*620" sets the first station group to 620.
        if (!from.IsEmpty() && (from[0] == '*' || from[0] == '#')) from = from.Mid(1);
        Logon().SetFirstStationGroup(ToInt(from));
    }
}
