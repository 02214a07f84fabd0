/*
 * Shows the flexible button assignments of a station range and changes them one button at a time.
 * A reply describes one button and fills one row; EditButton hands that row to a dialog, encodes
 * the checked result, writes it for the whole range and reads the range again. Two numberings run
 * side by side: a type's position in the type table, used by the combo and the dialog, and its
 * code on the wire. The version decides which request form is used and whether features carry an
 * extra value.
 */
#include "115Page.h"

#include <array>
#include <utility>

#include "core/MessageBox.h"
#include "engine/ProtocolMessages.h"
#include "StationIds.h"
#include "resources/ResourceIds.h"
#include "shell/GatewayStation.h"
#include "shell/ConnectedSystem.h"
#include "shell/Validators.h"
#include "ui/ComboBox.h"
#include "ui/DataExchange.h"
#include "ui/ListCtrl.h"

using namespace flexbutton;

namespace {
constexpr int kButtonColumn = 0;
constexpr int kTypeColumn = 1;
constexpr int kDataColumn = 2;
// From this version a write carries its extra bytes and texts can be set.
constexpr const char* kExtraBytesVersion = "2.0Ba";
// From this version features carry an extra value and the second text type exists.
constexpr const char* kExtraValueVersion = "2.2Ba";

// Names for known feature codes. A code without an entry is not an error: FeatureText then shows
// the number.
constexpr std::array<std::pair<int, const char*>, 38> kFeatureNames{{
    {11, "Different Ring"},        {21, "STA COS Down"},          {22, "STA COS Restore"},
    {23, "Walking COS"},           {31, "Auth. Code Reg."},       {32, "Auth. Code Change"},
    {41, "Wakeup Time Reg."},      {42, "Wake Up Time Cancel"},   {51, "Pre Selected Message"},
    {52, "Set Custom Message"},    {53, "Station CLIR"},          {54, "Two Way Recording"},
    {55, "ATD DND"},               {56, "ATD CampOn"},            {61, "Record User Greeting"},
    {64, "Listen Station Status"}, {66, "Erase User Greeting"},   {71, "LCD Language Change"},
    {73, "Background Music"},      {74, "Station Name Register"}, {75, "Speaker Phone Mode"},
    {76, "Headset Ring Mode"},     {80, "Account Code Activation"}, {81, "Did Call Wait"},
    {83, "[ICM Hold]"},            {84, "[LOOP]"},                {85, "[Capm-On]"},
    {86, "[Intrusion]"},           {87, "[UCD DND]"},             {89, "[Keypad facility]"},
    {91, "[CONF]"},                {92, "[CallBack]"},            {93, "[DND/FWD]"},
    {94, "[FLASH]"},               {95, "[MUTE]"},                {96, "[MON]"},
    {97, "[Redial]"},              {139, "ACD Status"},
}};

bool AtLeast(const CLogonState& logon, const char* version) { return logon.IsMpbVersionAtLeast(version) != 0; }

// The file depends on the system category, so the same stem can give different entries on
// different systems.
std::unique_ptr<CDataTable> LoadTable(const CLogonState& logon, const char* stem) {
    return std::make_unique<CDataTable>(CDataTable::PathFor(logon.GetSystemCategory(), stem).c_str());
}

// The highest page zone a button may name: 21 on VARO-S, 56 on VARO-L, 41 elsewhere.
int HighestPageZone(const CLogonState& logon) {
    switch (logon.GetSystemCategory()) {
    case SystemCategory::VaroSOffice:
    case SystemCategory::VaroSHotel: return 21;
    case SystemCategory::VaroLOffice:
    case SystemCategory::VaroLHotel: return 56;
    default: return 41;
    }
}

// One byte per character, without a terminator or padding.
CByteArray TextBytes(const CString& text) {
    CByteArray bytes;
    for (int i = 0; i < text.GetLength(); ++i) bytes.Add(BYTE(text[i]));
    return bytes;
}

bool IsDigits(const CString& text) {
    // Empty text is refused, so a bare "51" cannot pass as a code with an index.
    if (text.IsEmpty()) return false;
    for (int i = 0; i < text.GetLength(); ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    return true;
}
}  // namespace

namespace flexbutton {
// Returns an empty string for an unknown code, never null, so the result can go straight into a
// CString.
const char* FeatureName(int code) {
    for (const auto& [c, name] : kFeatureNames)
        if (c == code) return name;
    return "";
}

// Builds the data cell of a feature button. Code 12 has no name and shows as "12"; kUcdDnd with
// extra 620 shows its name followed by 620. For other named features the extra value is ignored.
CString FeatureText(int code, bool hasExtra, WORD extra) {
    const CString name = FeatureName(code);
    if (name.IsEmpty()) return FormatInt(code);
    // Below 2.2Ba the reply has no extra value to show beside the name.
    if (!hasExtra) return name;
    if (code == kUcdDnd) return name + " " + FormatInt(extra);
    // One special extra value stands for activation; any other is shown as the message number.
    if (code == kPreselectedMessage)
        return extra == kMessageActivation ? CString("Pre MSG Activation") : CString("Pre MSG ") + FormatInt(extra);
    return name;
}
}  // namespace flexbutton

// ---- the page ----

C115Page::C115Page() : CPropertyBasePage(IDD_PGM115) {
    MapClicked(IDC_FLEX_CHANGE, [this] { ChangeRange(); });
    MapClicked(IDC_FLEX_SETTING, [this] { EditButton(); });
}

CListCtrl* C115Page::List() const { return GetControl<CListCtrl>(IDC_FLEX_LIST); }

BOOL C115Page::OnInitDialog() {
    CPropertyBasePage::OnInitDialog();
    // The dialog loads its own copies of these three tables, so positions agree as long as both
    // use the same stems.
    m_types = LoadTable(Logon(), "115");
    m_pageZones = LoadTable(Logon(), "115_1");
    m_pickups = LoadTable(Logon(), "115_2");
    if (CListCtrl* list = List()) {
        list->SetExtendedStyle(list->GetExtendedStyle() | LVS_EX_FULLROWSELECT);
        // Wide enough for the heading and the longest feature texts ("Pre MSG Activation").
        list->InsertColumn(kButtonColumn, "Flex Button", LVCFMT_LEFT, 75);
        list->InsertColumn(kTypeColumn, "Type", LVCFMT_LEFT, 110);
        list->InsertColumn(kDataColumn, "Data", LVCFMT_LEFT, 150);
        // The rows exist before any reply, because OnReceiveData checks the button number against
        // the row count.
        InsertRows();
    }
    if (CWnd* keyset = GetDlgItem(IDC_KEYSET_ID)) keyset->EnableWindow(FALSE);
    // Editing stays locked until a reply has set the range that a write would go to.
    EnableEditing(false);
    return TRUE;
}

void C115Page::DoDataExchange(CDataExchange* pDX) {
    CPropertyBasePage::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_FLEX_FROM, m_from);
    DDX_Text(pDX, IDC_FLEX_TO, m_to);
    DDX_Text(pDX, IDC_KEYSET_ID, m_keysetId);
}

// Rebuilds the list with button numbers alone, so no assignment of an earlier range remains
// visible. Row 0 is button 1.
void C115Page::InsertRows() {
    CListCtrl* list = List();
    if (!list) return;
    list->DeleteAllItems();
    for (int row = 0; row < kButtons; ++row) list->InsertItem(row, FormatInt(row + 1));
}

void C115Page::EnableEditing(bool enable) {
    if (CListCtrl* list = List()) list->EnableWindow(enable);
    if (CWnd* setting = GetDlgItem(IDC_FLEX_SETTING)) setting->EnableWindow(enable);
}

// Sends the read in the form the version understands, with zeros and an empty byte array in the
// fields a write would fill. It does not call BeginRequest; RequestData and ChangeRange do so
// themselves.
int C115Page::Read(int from, int to) {
    if (AtLeast(Logon(), kExtraBytesVersion)) {
        CByteArray none;
        return Services().StationGateway().RequestSTNFlexBtnAssign2(kOperationRead, WORD(from), WORD(to), 0, 0, 0, none);
    }
    return Services().StationGateway().RequestSTNFlexBtnAssign(kOperationRead, WORD(from), WORD(to), 0, 0, 0);
}

int C115Page::RequestData() {
    if (!UpdateData(TRUE)) return TRUE;
    // Only a range a reply has shown is read: without one no reply would close the wait.
    if (m_from == 0 || m_to == 0) return TRUE;
    BeginRequest();
    Read(m_from, m_to);
    return TRUE;
}

// Clears the rows and reads the chosen range. m_from and m_to keep their old values until
// OnReceiveData takes the new ones from a reply.
void C115Page::ChangeRange() {
    int from = 0, to = 0;
    if (!::ChooseRange(this, Logon(), RangeKind::Station, from, to)) return;
    BeginRequest();
    InsertRows();
    Read(from, to);
}

// Handles the reply for one button. The fixed part is button, a skipped byte, from, to and type;
// what follows depends on the type, so the type must be known before reading on.
int C115Page::OnReceiveData() {
    CListCtrl* list = List();
    const int button = int(Reply().ReadReplyByte());
    Reply().ReadReplyByte();
    const int from = int(Reply().ReadReplyByte());
    const int to = int(Reply().ReadReplyByte());
    const int type = int(Reply().ReadReplyByte());
    // A button number outside the rows would index nothing.
    if (!list || button < 1 || button > list->GetItemCount() || !m_types) return TRUE;
    // Taken after the check above, so a reply for an unknown button does not change the range.
    m_from = from;
    m_to = to;
    const int row = button - 1;

    int data = 0;
    WORD extra = 0;
    bool hasExtra = false;
    CString text;
    switch (type) {
    case kCodeNone:
    case kCodeLoop:
    case kCodeNoData: break;
    // Station numbers come in packed decimal, unlike the plain values of the default case.
    case kCodeStation: data = Reply().ReadReplyBcd(); break;
    case kCodeFeature:
        data = int(Reply().ReadReplyByte());
        // The extra value is read under the same version and for the two features that have one;
        // otherwise hasExtra stays false and the plain name is shown.
        if (AtLeast(Logon(), kExtraValueVersion) && (data == kUcdDnd || data == kPreselectedMessage)) {
            extra = WORD(Reply().ReadReplyByte());
            hasExtra = true;
        }
        break;
    case kCodeText:
    case kCodeSecondText: text = Reply().ReadReplyText(); break;
    default: data = int(Reply().ReadReplyByte()); break;
    }

    list->SetItemText(row, kTypeColumn, m_types->NameOfValue(type));
    // From here the table position decides what the data cell shows, while the type code decided
    // how the reply was read.
    const int k = m_types->IndexOfValue(type);
    // For these two types the data is a code in a table of its own, so its name is shown instead
    // of the number.
    if (k == kPageZone) {
        list->SetItemText(row, kDataColumn, m_pageZones->NameOfValue(data));
    } else if (k == kPickup) {
        list->SetItemText(row, kDataColumn, m_pickups->NameOfValue(data));
    } else if (k == kLastWithoutData || k == kLoop) {
        list->SetItemText(row, kDataColumn, "");
    } else if (k < kFirstWithoutData) {
        // A feature is shown by name and other values as numbers; the three types excluded here
        // have no number to show.
        if (type == kCodeFeature) list->SetItemText(row, kDataColumn, FeatureText(data, hasExtra, extra));
        else if (type != kCodeNone && type != kCodeLoop && type != kCodeHiddenData) list->SetItemText(row, kDataColumn, FormatInt(data));
    } else if (k == kText || k == kSecondText) {
        list->SetItemText(row, kDataColumn, text);
    }
    EnableEditing(true);
    MarkFilled();
    UpdateData(FALSE);
    return TRUE;
}

// Edits the selected button in the dialog, writes it to every station in the range and reads the
// buttons back. The row's texts are turned back into codes to give the dialog its starting values.
void C115Page::EditButton() {
    CListCtrl* list = List();
    const int row = list ? GetSelectedListItem(*list) : -1;
    if (row < 0 || !m_types) return;
    CSetFlexButtonDlg dlg(Logon(), this);
    const CString dataText = list->GetItemText(row, kDataColumn);
    dlg.m_typeIndex = m_types->IndexOfName(list->GetItemText(row, kTypeColumn));
    // The reverse of the lookup in OnReceiveData: the shown name leads back to its code.
    if (dlg.m_typeIndex == kPageZone) dlg.m_choiceCode = m_pageZones->ValueOfName(dataText);
    else if (dlg.m_typeIndex == kPickup) dlg.m_choiceCode = m_pickups->ValueOfName(dataText);
    else if (dlg.m_typeIndex == kText || dlg.m_typeIndex == kSecondText) dlg.m_text = dataText;
    else dlg.m_data = ToInt(dataText);
    if (dlg.DoModal() != IDOK) {
        // Puts the range held in the members back into the edits, dropping anything typed there.
        UpdateData(FALSE);
        return;
    }

    // Read again from the dialog, which may hand back another position than the combo showed: an
    // ACD status choice returns as a feature.
    const int k = dlg.m_typeIndex;
    // The position becomes the wire code here; the tests below use k for the form of the data and
    // type for what is sent.
    const int type = m_types->ValueAt(k);
    const bool extraValues = AtLeast(Logon(), kExtraValueVersion);
    int data = 0;
    CByteArray bytes;
    if (k == kPageZone || k == kPickup) {
        data = dlg.m_choiceCode;
    } else if (k == kZeroData) {
        data = 0;
    } else if (k == kText) {
        // A text travels in the extra bytes, and the data word stays 0.
        bytes = TextBytes(dlg.m_text);
    } else if (k == kSecondText) {
        if (extraValues) bytes = TextBytes(dlg.m_text);
    } else if (extraValues && k == kFeature) {
        // The extra value follows as two bytes, high byte first: 620 is 0x026C and goes out as
        // 0x02, 0x6C.
        data = dlg.m_featureCode;
        bytes.Add(HIBYTE(dlg.m_extra));
        bytes.Add(LOBYTE(dlg.m_extra));
    } else {
        // Types with plain data are checked against the table's limits once more, and a refusal
        // leaves the button unwritten.
        if (!m_types->IsInRange(k, dlg.m_data)) {
            AfxMessageBox("Limit Exceed");
            return;
        }
        data = type == kCodeLoop ? 0 : dlg.m_data;
    }
    // A type without data still sends its disabled field as it stands: never wrapped to 16 bits.
    if (!CheckFits(data, WireField::Word)) return;

    // A write numbers the buttons from 0, so button 1 is sent as row 0, although replies count
    // from 1. The older request form has no place for the extra bytes.
    const int result = AtLeast(Logon(), kExtraBytesVersion)
                           ? Services().StationGateway().RequestSTNFlexBtnAssign2(kOperationWrite, WORD(m_from), WORD(m_to), row, WORD(type),
                                                          WORD(data), bytes)
                           : Services().StationGateway().RequestSTNFlexBtnAssign(kOperationWrite, WORD(m_from), WORD(m_to), row, WORD(type),
                                                         WORD(data));
    // After a failed request the row keeps its old texts.
    if (result != -1) {
        list->SetItemText(row, kTypeColumn, m_types->NameOfValue(type));
        // A provisional text until the read below brings the button's real content; names replace
        // the number where the type has a table, and types without visible data get an empty cell.
        CString shown = FormatInt(dlg.m_data);
        if (k == kPageZone) shown = m_pageZones->NameOfValue(dlg.m_choiceCode);
        else if (k == kPickup) shown = m_pickups->NameOfValue(dlg.m_choiceCode);
        else if (k == kZeroData || type == kCodeLoop || type == kCodeHiddenData) shown = "";
        list->SetItemText(row, kDataColumn, shown);
    }
    // All 48 again, the one written among them, once the write's wait has ended.
    Read(m_from, m_to);
    UpdateData(FALSE);
}

// ---- the button dialog ----

CSetFlexButtonDlg::CSetFlexButtonDlg(const CLogonState& logon, CWnd* parent)
    : CDialog(IDD_SET_FLEX_BUTTON, parent), m_logon(logon) {
    MapNotification(IDC_FLEX_TYPE, CBN_SELCHANGE, [this] { OnTypeChosen(); });
}

// Sets up the combo and opens the fields that fit the type the page passed in. The tables are
// loaded first because the type combo and FillChoices draw on them.
BOOL CSetFlexButtonDlg::OnInitDialog() {
    m_types = LoadTable(Logon(), "115");
    m_pageZones = LoadTable(Logon(), "115_1");
    m_pickups = LoadTable(Logon(), "115_2");
    CDialog::OnInitDialog();
    if (auto* types = dynamic_cast<CComboBox*>(GetDlgItem(IDC_FLEX_TYPE))) {
        m_types->FillComboBox(*types);
        // The combo is filled from the table, and its selection is used as a table position
        // throughout, so the entries must keep the table's order.
        types->SetCurSel(m_typeIndex);
    }
    if (CWnd* text = GetDlgItem(IDC_FLEX_TEXT)) text->EnableWindow(FALSE);
    switch (m_typeIndex) {
    case kNone:
    case kLoop:
    case kSecondText:
    case kZeroData: EnableData(false, false); break;
    case kPageZone:
    case kPickup:
        EnableData(false, true);
        FillChoices(m_typeIndex);
        break;
    case kText:
        EnableData(false, false);
        if (CWnd* text = GetDlgItem(IDC_FLEX_TEXT)) text->EnableWindow(TRUE);
        break;
    default: EnableData(true, false); break;
    }
    return TRUE;
}

void CSetFlexButtonDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_FLEX_DATA, m_data);
    DDX_Text(pDX, IDC_FLEX_TEXT, m_text);
}

// Switches the number edit and the choice combo independently. The text edit is not touched, so
// callers enable it themselves.
void CSetFlexButtonDlg::EnableData(bool number, bool choice) {
    if (CWnd* edit = GetDlgItem(IDC_FLEX_DATA)) edit->EnableWindow(number);
    if (CWnd* combo = GetDlgItem(IDC_FLEX_CHOICE)) combo->EnableWindow(choice);
}

// Expects one of the two types with a choice list; any type other than the page zone gets the
// pickup list. The old entries are removed first, so switching types does not mix the lists.
void CSetFlexButtonDlg::FillChoices(int typeIndex) {
    auto* choices = dynamic_cast<CComboBox*>(GetDlgItem(IDC_FLEX_CHOICE));
    if (!choices) return;
    choices->ResetContent();
    const CDataTable* table = typeIndex == kPageZone ? m_pageZones.get() : m_pickups.get();
    table->FillComboBox(*choices);
}

// Opens the input fields for a newly chosen type. Nothing is checked here; OnOK reads the fields
// and judges them.
void CSetFlexButtonDlg::OnTypeChosen() {
    auto* types = dynamic_cast<CComboBox*>(GetDlgItem(IDC_FLEX_TYPE));
    const int k = types ? types->GetCurSel() : -1;
    if (k < 0) return;
    switch (k) {
    case kNone:
    case kLoop:
    // Positions in the type table; OnOK clears the data for the same three.
    case 13:
    case 14:
    case 15:
    case kZeroData: EnableData(false, false); break;
    case kPageZone:
    case kPickup:
        EnableData(false, true);
        FillChoices(k);
        break;
    case kText:
    case kSecondText:
        // The two text types became available in different versions. On an older system the fields
        // simply stay as they were.
        if (AtLeast(Logon(), k == kText ? kExtraBytesVersion : kExtraValueVersion)) {
            EnableData(false, false);
            if (CWnd* text = GetDlgItem(IDC_FLEX_TEXT)) text->EnableWindow(TRUE);
        }
        break;
    case kAcdStatus:
        EnableData(false, false);
        // Leaves a number in the disabled edit, so that UpdateData in OnOK can read it; OnOK then
        // replaces it with the feature code.
        SetDlgItemText(IDC_FLEX_DATA, "0");
        break;
    default: EnableData(true, false); break;
    }
}

// Turns the combo selection into a code by its position, so the table must be the one the combo
// was filled from. With a highest zone of 21, code 21 is taken and 22 refused; no selection
// becomes -1 and is refused as well.
bool CSetFlexButtonDlg::TakeChoice(const CDataTable* table, int highest, const char* refusal) {
    auto* choices = dynamic_cast<CComboBox*>(GetDlgItem(IDC_FLEX_CHOICE));
    const int chosen = choices ? choices->GetCurSel() : -1;
    const int code = chosen < 0 ? -1 : table->ValueAt(chosen);
    if (code < 0 || code > highest) {
        AfxMessageBox(refusal);
        return false;
    }
    m_choiceCode = code;
    return true;
}

// Splits a typed number into feature code and extra value. 87620 gives kUcdDnd with group 620, and
// 513 gives code 51 with message 3, while 51 alone keeps an extra of 0. Other numbers must lie
// within the limits of the type table. On refusal it shows a message and leaves the members as
// they were.
bool CSetFlexButtonDlg::TakeFeature() {
    const auto outOfRange = [this] {
        AfxMessageBox(CString::Formatted("Enter valid data(Range : %d ~ %d)", m_types->LowAt(kFeature),
                                         m_types->HighAt(kFeature)));
        return false;
    };
    // Working on the digits of the parsed number drops leading zeros, so 0513 is treated like 513.
    const CString text = FormatInt(m_data);
    const CString head = text.Left(2);
    const CString rest = text.GetLength() > 2 ? text.Mid(2) : CString();
    int code = m_data;
    int extra = 0;
    // This feature needs a group number, so the bare code is refused before the range test could
    // accept it.
    if (text == "87") {
        AfxMessageBox("Enter the valid UCD group number.\n");
        return false;
    } else if (text == "51" || text == "52") {
        code = ToInt(text);
    } else if (text == "139") {
        code = kAcdStatusFeature;
    } else if (head == "87" && IsDigits(rest)) {
        // The first two digits fix the feature, and whatever follows is the group, which must
        // exist on the system.
        code = kUcdDnd;
        extra = ToInt(rest);
        if (!Logon().IsValidStationGroup(extra)) {
            AfxMessageBox("Enter Valid Station Group Number");
            return false;
        }
    } else if ((head == "51" || head == "52") && IsDigits(rest)) {
        code = ToInt(head);
        extra = ToInt(rest);
        // The index is checked by itself; the combined number, such as 513, never meets the
        // table's limits.
        if (extra < 0 || extra > kHighestMessageIndex) {
            AfxMessageBox("Enter Valid Message Index.\n");
            return false;
        }
    } else if (!m_types->IsInRange(kFeature, m_data)) {
        // Two digits, and the entries of no form (a single digit) alike.
        return outOfRange();
    }
    m_featureCode = WORD(code);
    m_extra = WORD(extra);
    // Reduces the entry to its code, 513 to 51, which EditButton shows until the button has been
    // read again.
    m_data = code;
    return true;
}

// Checks the input by the rules of the chosen type and closes the dialog on success. A refusal
// returns before EndDialog, so the dialog stays open with the entries for correction.
void CSetFlexButtonDlg::OnOK() {
    if (!UpdateData(TRUE)) {
        AfxMessageBox("If you want to set ACD STATUS,use combo box.\n");
        return;
    }
    auto* types = dynamic_cast<CComboBox*>(GetDlgItem(IDC_FLEX_TYPE));
    const int k = types ? types->GetCurSel() : -1;
    // No type chosen is refused as the type that cannot be chosen.
    if (k == kNotSelectable || k < 0) {
        AfxMessageBox("Select the type field!!!");
        return;
    }
    const int highestZone = HighestPageZone(Logon());
    // Stored before the checks; the ACD status case below overwrites it.
    m_typeIndex = k;
    switch (k) {
    case kNone:
    case kLoop: break;
    case kStation:
        if (!Logon().Stations().ContainsStation(m_data)) {
            AfxMessageBox("Enter valid station value");
            return;
        }
        break;
    case kFeature:
        if (AtLeast(Logon(), kExtraValueVersion)) {
            // Below this version TakeFeature is skipped, and EditButton sends m_data itself as the
            // feature.
            if (!TakeFeature()) return;
        } else if (!m_types->IsInRange(kFeature, m_data)) {
            AfxMessageBox(CString::Formatted("Enter valid data(Range : %d ~ %d)", m_types->LowAt(kFeature),
                                             m_types->HighAt(kFeature)));
            return;
        }
        break;
    case kStationGroup:
        if (!Logon().IsValidStationGroup(m_data)) {
            AfxMessageBox("Enter Valid Station Group Number");
            return;
        }
        break;
    case kPageZone:
        // The limit depends on the system category, so a zone listed in the table can still be
        // refused.
        if (!TakeChoice(m_pageZones.get(), highestZone, "Select the page zone!!!")) return;
        break;
    case kPickup:
        if (!TakeChoice(m_pickups.get(), 2, "Select the Pickup type!!!")) return;
        break;
    case kText:
    case kSecondText:
        // A longer text would not fit in the one request that writes it.
        if (!CheckMaxLength(m_text, kMaxText)) return;
        // The number and the choice have no part in a text button and must not carry over from an
        // earlier type.
        m_data = m_choiceCode = 0;
        break;
    case 13:
    case 14:
    case 15:
    case kZeroData:
    case kLastWithoutData: m_data = m_choiceCode = 0; break;
    case kAcdStatus:
        // ACD status is an entry of its own in the combo but a feature on the wire: code and
        // position are replaced so that EditButton treats it as a feature with an extra value of
        // 0.
        m_data = m_featureCode = kAcdStatusFeature;
        m_extra = 0;
        m_typeIndex = kFeature;
        break;
    default:
        // The remaining types take a plain number within the limits of their own table entry.
        if (!m_types->IsInRange(k, m_data)) {
            AfxMessageBox(CString::Formatted("Enter valid data(Range : %d ~ %d)", m_types->LowAt(k), m_types->HighAt(k)));
            return;
        }
        break;
    }
    EndDialog(IDOK);
}
