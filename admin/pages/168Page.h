#pragma once
// PGM 168, External Control Contact: the system's seven contacts, named by 168.dat, each
// read by its own request (the contact as the item) and shown as its contact type (a
// record of 168_1.dat) and, for the station type, its station. "Add Control Contact"
// writes the selected contact from the contact dialog at once, "Remove Control Contact"
// writes it unassigned (type 0, value 0); Apply does nothing.
#include "core/MessageBox.h"
#include "shell/DataTable.h"
#include "shell/EntryTablePage.h"
#include "shell/GatewaySystem.h"
#include "shell/LogonState.h"
#include "shell/PageHelpers.h"
#include "ui/ComboBox.h"
#include "ui/DataExchange.h"
#include "ui/Dialog.h"
#include "ui/ListCtrl.h"

inline constexpr UINT IDD_PGM168 = 169;       // External Control Contact
inline constexpr UINT IDD_EXT_CONTACT = 245;  // its contact dialog

inline constexpr int k168ContactType = 1173, k168Station = 1141;

inline constexpr EntryField k168Fields[] = {
    {.id = k168ContactType, .label = "Contact", .key = nullptr, .coding = EntryCoding::TableValue, .width = 110,
     .prompt = "Control Contact", .table = "168_1"},
    // The station of a contact of the station type; the reply carries it packed decimal.
    {.id = k168Station, .label = "Assigned Value", .key = nullptr, .coding = EntryCoding::Station, .width = 110,
     .prompt = "Station Number"},
};
inline constexpr EntryTable k168Table = {.list = 1118, .heading = "Flex Button", .count = 7, .first = 1,
    .key = EntryKey::Item, .readEach = true, .dialog = IDD_EXT_CONTACT, .set = 1123, .setText = "Add Control Contact",
    .remove = 1124, .removeText = "Remove Control Contact", .cleared = 0, .clearedCount = 3, .names = "168"};

inline constexpr const char* kSelectContactType = "Select Contact Type";
// The type value the request carries the station with, in two bytes; any other type's value
// goes in one byte.
inline constexpr int k168StationKind = 1;

class C168Page : public CEntryTablePage {
public:
    C168Page() : CEntryTablePage(IDD_PGM168, k168Table, k168Fields) {}

protected:
    // The family's bytes are the type's value and the station's two bytes.
    int Send(int op, int entry, const CByteArray& data) override {
        const int kind = data.GetSize() > 0 ? data[0] : 0;
        const int value = data.GetSize() > 2 ? data[1] << 8 | data[2] : 0;
        return Services().SystemGateway().RequestSYSExtCtrlContact(op, entry, kind, value);
    }
    // A contact without a type has nothing to remove.
    int SendCleared(int entry, std::vector<CString>& shown) override {
        CString contact = List() ? List()->GetItemText(entry - k168Table.first, 1) : CString();
        if (contact.Trim().IsEmpty()) return -1;
        return CEntryTablePage::SendCleared(entry, shown);
    }
    // The station number is entered only for the station type.
    void OnEntryDialogChange(CDialog& dialog) override {
        const auto* type = dynamic_cast<CComboBox*>(dialog.GetDlgItem(k168ContactType));
        if (CWnd* station = dialog.GetDlgItem(k168Station)) station->EnableWindow(type && type->GetCurSel() == 0);
    }
    void CheckEntryDialog(CDataExchange* pDX, const std::vector<CString>& texts) override {
        const int type = StationTypes() ? StationTypes()->IndexOfName(texts[0].c_str()) : -1;
        if (type < 0) {
            AfxMessageBox(kSelectContactType);
            pDX->PrepareCtrl(k168ContactType);
            pDX->Fail();
        } else if (const std::optional<int> station = WholeNumber(texts[1]);
                   type == 0 && (!station || !Logon().Stations().ContainsStation(*station))) {
            AfxMessageBox("Enter valid station value");
            pDX->PrepareEditCtrl(k168Station);
            pDX->Fail();
        }
    }
    // The disabled edit of another type still holds what was typed for a station, and goes
    // out as that type's one byte: a text that is no number, or a number past the field the
    // chosen type sends, is refused with nothing written (300 would go as 44).
    bool CheckEntry(int, const std::vector<CString>& texts) override {
        const int type = StationTypes() ? StationTypes()->IndexOfName(texts[0].c_str()) : -1;
        const char* field = k168Fields[1].prompt;
        const std::optional<int> value = WholeNumber(texts[1]);
        if (!value) {
            AfxMessageBox(CString::Formatted("%s: '%s' is not a number", field, texts[1].c_str()));
            return false;
        }
        const bool station = type >= 0 && StationTypes()->ValueAt(type) == k168StationKind;
        return CheckRange(*value, 0, station ? 0xFFFF : 0xFF, field);
    }
    // Only a contact of the station type shows its station.
    void ShowingEntry(std::vector<CString>& texts) override {
        if (!StationTypes() || texts[0].IsEmpty() || StationTypes()->IndexOfName(texts[0].c_str()) != 0) texts[1].Empty();
    }

private:
    // 168_1.dat; its first record is the station type, valued 1.
    const CDataTable* StationTypes() const { return ValueTable(k168Fields[0]); }
};
