#include "200Page.h"

#include <string>

#include "core/MessageBox.h"
#include "engine/ProtocolMessages.h"
#include "shell/GatewayIsdn.h"
#include "ui/ComboBox.h"
#include "ui/Edit.h"

namespace {
// From 2.2Ah the record holds the DID-name setting in place of the four lists of PGM 146;
// from 2.2Cb it ends with the PC application station.
constexpr const char* kDidNameVersion = "2.2Ah";
constexpr const char* kStationVersion = "2.2Cb";
constexpr int kPgm146Lists[] = {kIncomingPrefixList, kOutgoingPrefixList, kLineTypeList, kSubAddressList};
constexpr int kCheckPgm146 = 2;  // the lists' entry "Check PGM 146"
constexpr int kDidNameNotAvailable = 2;
constexpr int kCodeEdits[] = {kCoAttendantCode, kInternationalCode, kAreaPrefixCode, kAreaCode};
constexpr int kCodeWidths[] = {2, 4, 4, 6};

// The DigitCode of a character a code field takes: 1 to 9, "0" 10, "*" 11, "#" 12; 0 for
// any other.
int CodeOf(char c, bool starHash) {
    if (c >= '1' && c <= '9') return c - '0';
    if (c == '0') return 10;
    if (starHash && c == '*') return 11;
    if (starHash && c == '#') return 12;
    return 0;
}
}  // namespace

BOOL C200Page::OnInitDialog() {
    CFormPage::OnInitDialog();
    for (size_t i = 0; i < std::size(kCodeEdits); ++i) {
        if (auto* edit = GetControl<CEdit>(kCodeEdits[i])) edit->LimitText(kCodeWidths[i]);
        // As the lists: no input until the system has reported the field.
        if (CWnd* control = GetDlgItem(kCodeEdits[i])) control->EnableWindow(FALSE);
    }
    if (CWnd* station = GetDlgItem(kPcApplicationStation)) station->EnableWindow(FALSE);
    return TRUE;
}

std::span<const IsdnAttributeField> C200Page::Record() const {
    if (Logon().IsMpbVersionAtLeast(kDidNameVersion)) {
        std::span<const IsdnAttributeField> record = kRecordFrom2_2Ah;
        return HasStation() ? record : record.first(record.size() - 1);
    }
    return kRecordBelow2_2Ah;
}

bool C200Page::HasStation() const { return Logon().IsMpbVersionAtLeast(kStationVersion); }

size_t C200Page::RowOf(int id) const {
    for (size_t i = 0; i < Rows().size(); ++i)
        if (Rows()[i].id == id) return i;
    return 0;
}

CString C200Page::StationAt(int index) const {
    const CStationNumberTable& stations = Logon().Stations();
    if (index < 1 || index > stations.GetCapacity()) return {};
    const int number = stations.GetEntry(index);
    return number == CStationNumberTable::kNoStation ? CString() : FormatInt(number);
}

int C200Page::OnReceiveData() {
    ReplyBuffer& reply = Reply();
    reply.SkipReplyHeader();
    const auto left = [&reply] { return reply.GetElements().GetSize() - reply.GetReplyPos(); };
    for (const IsdnAttributeField& field : Record()) {
        if (left() < field.width) break;
        switch (field.kind) {
            case IsdnAttribute::Row: ShowValue(RowOf(field.id), int(reply.ReadReplyByte())); break;
            case IsdnAttribute::Digits: SetDlgItemText(field.id, reply.ReadReplyDigitsN(field.width)); break;
            case IsdnAttribute::Station: {
                const int high = int(reply.ReadReplyByte());
                SetDlgItemText(field.id, StationAt(high << 8 | int(reply.ReadReplyByte())));
                break;
            }
        }
        if (CWnd* control = GetDlgItem(field.id)) control->EnableWindow(TRUE);
        MarkFilled();
    }
    const bool didName = Logon().IsMpbVersionAtLeast(kDidNameVersion);
    for (int id : kPgm146Lists) {
        if (auto* list = GetControl<CComboBox>(id); list && didName) list->SetCurSel(kCheckPgm146);
        // Shown only: the operator sets them in PGM 146, or leaves them as the system has them.
        if (CWnd* control = GetDlgItem(id)) control->EnableWindow(FALSE);
    }
    if (didName && !HasStation()) SetDlgItemText(kPcApplicationStation, "Not Used");
    return TRUE;
}

bool C200Page::AppendCode(const IsdnAttributeField& field, const CStringArray& refused, std::vector<int>& record) {
    const CString text = GetDlgItemText(field.id);
    if (!CheckDigits(text, refused)) return false;
    // The edit holds no more than the field; a longer text would spill into the next one.
    if (text.GetLength() > field.width) {
        AfxMessageBox(field.message);
        return false;
    }
    for (char c : std::string(text.c_str())) {
        const int code = CodeOf(c, field.starHash);
        if (!code) {
            AfxMessageBox(field.message);
            return false;
        }
        record.push_back(code);
    }
    for (int i = text.GetLength(); i < field.width; ++i) record.push_back(0);
    return true;
}

int C200Page::ApplyData() {
    // The whole-item rule and the lists' rule are the form's.
    const std::vector<int> values = CollectValues();
    if (values.empty()) return FALSE;
    std::vector<int> rowValues(Rows().size());
    for (size_t i = 0, next = 0; i < Rows().size(); ++i)
        if (IsPresent(Rows()[i])) rowValues[i] = values[next++];

    CStringArray refused;
    std::vector<int> record;
    for (const IsdnAttributeField& field : Record()) {
        switch (field.kind) {
            case IsdnAttribute::Row: {
                const int value = rowValues[RowOf(field.id)];
                if (field.id == kDidNameList && value == kDidNameNotAvailable) {
                    AfxMessageBox(kDidNameRefusal);
                    return FALSE;
                }
                record.push_back(value);
                break;
            }
            case IsdnAttribute::Digits:
                if (!AppendCode(field, refused, record)) return FALSE;
                // Only the CO attendant code takes "*" and "#".
                if (field.starHash) refused.Append(CStringArray{"*", "#"});
                break;
            case IsdnAttribute::Station: {
                const CStationNumberTable& stations = Logon().Stations();
                // A text that is no number ("101a") is refused as a station the system lacks is.
                const std::optional<int> number = WholeNumber(GetDlgItemText(field.id));
                if (!number || !stations.ContainsStation(*number)) {
                    AfxMessageBox("Enter valid station value");
                    return FALSE;
                }
                const int index = stations.IndexOf(*number);
                record.push_back(index >> 8 & 0xFF);
                record.push_back(index & 0xFF);
                break;
            }
        }
    }
    return Send(kOperationWrite, record) == -1 ? FALSE : TRUE;
}

int C200Page::Send(int op, const std::vector<int>& values) {
    std::optional<CByteArray> bytes = FormBytes(values);
    return bytes ? Services().IsdnGateway().RequestISDNAttribute1(op, *bytes) : -1;
}
