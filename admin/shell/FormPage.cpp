/*
 * Turns a table of rows into a dialog page: reply elements are decoded into one field per row,
 * shown in controls, and encoded again for a write. FormTemplate lays out the controls;
 * OnInitDialog fills the lists and disables the rows until a value arrives. A read runs from
 * RequestData through the page's Send to OnReceiveData, where ShowValue sets m_fields; a write
 * pulls the controls back through DoDataExchange, and ValueOf reverses the coding. Lists must be
 * filled before a reply is shown, since a position past a list's count selects nothing.
 * CRangeFormPage adds a from and to pair, taken from the reply, to the same path.
 */
#include "FormPage.h"

#include <string_view>

#include "DataTable.h"
#include "engine/ProtocolMessages.h"
#include "ui/ComboBox.h"
#include "ui/DataExchange.h"

namespace {
// A coding added to the enum counts as a list unless it is excluded here; DoDataExchange and
// FormTemplate have the same default.
bool IsList(FieldCoding coding) { return coding != FieldCoding::Number && coding != FieldCoding::Check; }
// A step of 0 or less counts as 1, so that FillList's loop ends and the divisions by the step stay
// defined.
int StepOf(const FormRow& row) { return row.step > 0 ? row.step : 1; }
bool IsListed(FieldCoding coding) { return coding == FieldCoding::Listed || coding == FieldCoding::ListedOrUnassigned; }
constexpr int kUnassigned = 255;

// The views point into the caller's string and last only as long as it does. "RBT|MOH" gives two
// words, a string without a bar gives one, and a trailing bar adds an empty last word.
std::vector<std::string_view> SplitEntries(std::string_view entries) {
    std::vector<std::string_view> words;
    for (size_t start = 0;;) {
        const size_t bar = entries.find('|', start);
        words.push_back(entries.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start));
        if (bar == std::string_view::npos) return words;
        start = bar + 1;
    }
}
}  // namespace

std::optional<CByteArray> FormBytes(const std::vector<int>& values) {
    CByteArray bytes;
    for (int v : values)
        if (!AppendFitting(bytes, v)) return std::nullopt;
    return bytes;
}

std::optional<CWordArray> FormWords(const std::vector<int>& values) {
    CWordArray words;
    for (int v : values)
        if (!AppendFitting(words, v)) return std::nullopt;
    return words;
}

// The page keeps a span, not a copy, so the row table must outlive it. The other vectors run
// parallel to the rows and share their index.
CFormPage::CFormPage(UINT templateId, std::span<const FormRow> rows)
    : CPropertyBasePage(templateId), m_rows(rows), m_fields(rows.size(), -1), m_tables(rows.size()), m_unshown(rows.size()) {
    // Lists start at -1, which is no selection; number edits and check boxes start at 0.
    for (size_t i = 0; i < rows.size(); ++i)
        if (!IsList(rows[i].coding)) m_fields[i] = 0;
}

// Showing, exchanging and collecting all ask this, so a row below its version takes up no element
// in either direction and the rows after it stay aligned.
bool CFormPage::IsPresent(const FormRow& row) const {
    return !row.since || Logon().IsMpbVersionAtLeast(row.since);
}

BOOL CFormPage::OnInitDialog() {
    CPropertyBasePage::OnInitDialog();
    for (const FormRow& row : m_rows) {
        if (IsList(row.coding)) FillList(row);
        // A field the system has not reported yet, or never will, takes no input.
        if (CWnd* control = GetDlgItem(row.id)) control->EnableWindow(FALSE);
    }
    return TRUE;
}

void CFormPage::FillList(const FormRow& row) {
    auto* list = GetControl<CComboBox>(row.id);
    if (!list) return;
    list->ResetContent();
    // Below its version a list shows its fallback alone, or else its entries, never
    // enabled since its element is never read.
    if (!IsPresent(row) && row.fallback) {
        list->SetCurSel(list->AddString(row.fallback));
        return;
    }
    if (row.coding == FieldCoding::TableValue) {
        CDataTable table(CDataTable::PathFor(Logon().GetSystemCategory(), row.table));
        table.FillComboBox(*list);
        // The index comes from the row's address, so the argument must be an element of m_rows
        // itself, never a copy.
        auto& values = m_tables[size_t(&row - m_rows.data())];
        // ValueAt(i) is stored as the value behind list position i; ShowValue and ValueOf both
        // depend on that order.
        for (int i = 0; i < list->GetCount(); ++i) values.push_back(table.ValueAt(i));
    } else if (row.coding == FieldCoding::Listed && row.entries) {
        // Words in place of the numbers low, low + step ... that they stand for.
        for (std::string_view word : SplitEntries(row.entries)) list->AddString(std::string(word).c_str());
    } else if (IsListed(row.coding)) {
        // ListHigh is asked rather than row.high, and ShowValue and ValueOf ask it too, so an
        // override has to answer the same for the life of the page.
        for (int n = row.low; n <= ListHigh(row); n += StepOf(row)) list->AddString(FormatInt(n));
        if (row.coding == FieldCoding::ListedOrUnassigned) list->AddString(row.entries);
    } else if (row.entries) {
        for (std::string_view word : SplitEntries(row.entries)) list->AddString(std::string(word).c_str());
    } else {
        for (int n = row.low; n <= ListHigh(row); ++n) list->AddString(FormatInt(n));
    }
}

void CFormPage::DoDataExchange(CDataExchange* pDX) {
    CPropertyBasePage::DoDataExchange(pDX);
    for (size_t i = 0; i < m_rows.size(); ++i) {
        const FormRow& row = m_rows[i];
        // A row whose control is not in the dialog is passed over and keeps its field, so a number
        // read for it is still written back.
        if (!IsPresent(row) || !GetDlgItem(row.id)) continue;
        switch (row.coding) {
            case FieldCoding::Number:
                DDX_Text(pDX, row.id, m_fields[i]);
                // Equal bounds mean no range. The check has to follow its own DDX call directly,
                // as it applies to the control exchanged last.
                if (row.low != row.high) DDV_MinMaxInt(pDX, m_fields[i], row.low, row.high);
                break;
            case FieldCoding::Check: DDX_Check(pDX, row.id, m_fields[i]); break;
            default: DDX_CBIndex(pDX, row.id, m_fields[i]); break;
        }
    }
}

int CFormPage::RequestData() {
    BeginRequest();
    return Send(kOperationRead, {}) == -1 ? FALSE : TRUE;
}

int CFormPage::OnReceiveData() {
    Reply().SkipReplyHeader();
    ShowRows();
    return TRUE;
}

void CFormPage::ShowRows() {
    // Counted after the header was skipped, and for a range page after From and To as well, so
    // only row elements remain.
    int left = Reply().GetElements().GetSize() - Reply().GetReplyPos();
    for (size_t i = 0; i < m_rows.size() && left > 0; ++i) {
        if (!IsPresent(m_rows[i])) continue;
        ShowValue(i, int(Reply().ReadReplyByte()));
        --left;
        // Called only once a row has taken a value, so a reply with nothing after its header does
        // not mark the page filled.
        MarkFilled();
    }
}

void CFormPage::ShowValue(size_t index, int value) {
    const FormRow& row = m_rows[index];
    int& field = m_fields[index];
    auto* list = GetControl<CComboBox>(row.id);
    const int count = list ? list->GetCount() : 0;
    switch (row.coding) {
        // Any nonzero value selects the first word and is written back as 1, so a 5 that was read
        // returns as 1.
        case FieldCoding::Flag: field = value == 0 ? 1 : 0; break;
        case FieldCoding::Index: field = value; break;
        case FieldCoding::IndexPlus1: field = value - 1; break;
        case FieldCoding::TableValue: {
            const auto& values = m_tables[index];
            field = -1;
            // The first record with the value wins when a table holds it twice.
            for (size_t i = 0; i < values.size(); ++i)
                if (values[i] == value) { field = int(i); break; }
            break;
        }
        case FieldCoding::Listed:
            // With low 5 and step 5, a 15 gives position 2, while 12 falls between two entries and
            // gives -1. Values beyond the last entry are caught by the count check below.
            field = value >= row.low && (value - row.low) % StepOf(row) == 0 ? (value - row.low) / StepOf(row) : -1;
            break;
        case FieldCoding::ListedOrUnassigned: {
            // The count of numbers is also the position of the extra word. Low 0, high 10 and step
            // 4 list 0, 4 and 8, so numbers is 3 and 255 selects position 3.
            const int numbers = (ListHigh(row) - row.low) / StepOf(row) + 1;
            field = value == kUnassigned ? numbers
                    : value >= row.low && value <= ListHigh(row) && (value - row.low) % StepOf(row) == 0
                        ? (value - row.low) / StepOf(row)
                        : -1;
            break;
        }
        case FieldCoding::Number: field = value; break;
        case FieldCoding::Check: field = value ? 1 : 0; break;
    }
    // A value no entry stands for shows no selection rather than a neighbour's.
    if (IsList(row.coding) && (field < 0 || field >= count)) field = -1;
    // Kept so that ValueOf can send the value back unchanged; a later value that does have an
    // entry clears it.
    m_unshown[index] = IsList(row.coding) && field < 0 ? std::optional<int>(value) : std::nullopt;
    if (CWnd* control = GetDlgItem(row.id)) control->EnableWindow(TRUE);
    if (list) list->SetCurSel(field);
    else if (row.coding == FieldCoding::Number) SetDlgItemInt(row.id, UINT(field));
    else if (row.coding == FieldCoding::Check) CheckDlgButton(row.id, UINT(field));
}

// The inverse of ShowValue, working on m_fields, so UpdateData must have run first for the
// operator's edits to count.
int CFormPage::ValueOf(size_t index) const {
    const FormRow& row = m_rows[index];
    const int field = m_fields[index];
    // Nothing chosen over a value no entry stands for: the system keeps its own.
    if (IsList(row.coding) && field < 0 && m_unshown[index]) return *m_unshown[index];
    switch (row.coding) {
        case FieldCoding::Flag: return field == 0 ? 1 : 0;
        case FieldCoding::Index: return field < 0 ? 0 : field;
        case FieldCoding::IndexPlus1: return field < 0 ? 0 : field + 1;
        case FieldCoding::Listed: return field < 0 ? 0 : row.low + field * StepOf(row);
        case FieldCoding::ListedOrUnassigned: {
            const int numbers = (ListHigh(row) - row.low) / StepOf(row) + 1;
            // With low 1, high 3 and step 1, position 1 gives 2 and position 3, the extra word,
            // gives 255.
            return field < 0 ? 0 : field >= numbers ? kUnassigned : row.low + field * StepOf(row);
        }
        case FieldCoding::TableValue: {
            const auto& values = m_tables[index];
            return field >= 0 && size_t(field) < values.size() ? values[size_t(field)] : 0;
        }
        case FieldCoding::Number:
        case FieldCoding::Check: return field;
    }
    return 0;
}

std::vector<int> CFormPage::CollectValues() {
    // The filled check comes first, so a page without data is refused before its controls are
    // validated.
    if (!CheckFilled() || !UpdateData(TRUE)) return {};
    std::vector<int> values;
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (IsPresent(m_rows[i])) values.push_back(ValueOf(i));
    return values;
}

int CFormPage::ApplyData() {
    const std::vector<int> values = CollectValues();
    // An empty vector is the sign of a refusal, so nothing is sent.
    if (values.empty()) return FALSE;
    return Send(kOperationWrite, values) == -1 ? FALSE : TRUE;
}

platform::DialogTemplate FormTemplate(UINT id, std::string caption, std::span<const FormRow> rows,
                                      std::vector<platform::ControlTemplate> extra) {
    using namespace platform::dlg;
    // A long form goes in two columns side by side, so that the page keeps to the height
    // of a category window.
    constexpr size_t kRowsInOneColumn = 10;
    const bool twoColumns = rows.size() > kRowsInOneColumn;
    // An odd row goes to the left: 11 rows give 6, so rows 0 to 5 stand left and 6 to 10 right.
    const size_t secondColumn = (rows.size() + 1) / 2;
    std::vector<platform::ControlTemplate> controls;
    if (twoColumns) {
        controls.push_back(Row());
        controls.push_back(Group(""));
    }
    for (size_t i = 0; i < rows.size(); ++i) {
        const FormRow& row = rows[i];
        // Closes the first column's group and opens the second inside the same Row.
        if (twoColumns && i == secondColumn) {
            controls.push_back(End());
            controls.push_back(Group(""));
        }
        // A std::string must not be built from a null pointer, so a row without a key gets an
        // empty one.
        const std::string key = row.key ? row.key : "";
        switch (row.coding) {
            case FieldCoding::Check: controls.push_back(Check(row.id, row.label).Key(key)); break;
            case FieldCoding::Number:
                controls.push_back(Label(row.label).Key(key));
                controls.push_back(Edit(row.id, ES_NUMBER | ES_AUTOHSCROLL));
                break;
            default:
                controls.push_back(Label(row.label).Key(key));
                controls.push_back(DropList(row.id));
                break;
        }
    }
    // The first End closes the second group and the next one the Row, which puts the extra
    // controls below both columns.
    if (twoColumns) {
        controls.push_back(End());
        controls.push_back(End());
    }
    for (auto& c : extra) controls.push_back(std::move(c));
    return {id, std::move(caption), 0, 0, std::move(controls), platform::DS_CHILD_PAGE};
}

// The control ids must be consecutive: firstId 1200 with three labels uses 1200 to 1202. A page
// holds only a span of its rows, so the caller has to keep the returned vector alive.
std::vector<FormRow> GainRows(int firstId, std::span<const GainLabel> labels) {
    std::vector<FormRow> rows;
    for (size_t i = 0; i < labels.size(); ++i)
        rows.push_back({firstId + int(i), labels[i].label, labels[i].key, FieldCoding::Number, nullptr, 0, 63});
    return rows;
}

CRangeFormPage::CRangeFormPage(UINT templateId, std::span<const FormRow> rows, RangeHeader header)
    : CFormPage(templateId, rows), m_header(header) {
    MapClicked(UINT(header.setting), [this] {
        if (!MayRead()) return;
        int from = 0, to = 0;
        // A cancelled choice sends nothing. The chosen range is not stored here; m_from and m_to
        // change when the reply echoes it.
        if (!ChooseRange(this, Logon(), m_header.kind, from, to)) return;
        BeginRequest();
        SendRange(kOperationRead, from, to, {});
    });
}

int CRangeFormPage::RequestData() {
    // Only the range a reply has shown is read again; none is shown at first.
    if (m_from == 0 || m_to == 0) return TRUE;
    if (!MayRead()) return FALSE;
    BeginRequest();
    return SendRange(kOperationRead, m_from, m_to, {}) == -1 ? FALSE : TRUE;
}

int CRangeFormPage::OnReceiveData() {
    Reply().SkipReplyHeader();
    // A reply too short for both ends of the range leaves the range and the rows as they were.
    if (Reply().GetReplyLength() < 2) return TRUE;
    // From, To and the rows are read in this order because each read moves the reply position on,
    // and ShowRows starts where it stands.
    m_from = m_header.packedEcho ? Reply().ReadReplyBcd() : int(Reply().ReadReplyByte());
    m_to = m_header.packedEcho ? Reply().ReadReplyBcd() : int(Reply().ReadReplyByte());
    SetDlgItemInt(m_header.from, UINT(m_from));
    SetDlgItemInt(m_header.to, UINT(m_to));
    ShowRows();
    return TRUE;
}

// Brings ApplyData's write to the range on display, which is the one last echoed, not one that was
// chosen but has not been answered.
int CRangeFormPage::Send(int operation, const std::vector<int>& values) {
    return SendRange(operation, m_from, m_to, values);
}
