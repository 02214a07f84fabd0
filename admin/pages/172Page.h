#pragma once
// PGM 172, PBX Access Code: four access codes of one or two dial digits, one per code
// index ("Flex Btn" 1 to 4), each read by its own request. "Add Access Code" writes the
// selected code at once, "Remove Access Code" writes it empty (0, 0); Apply does nothing.
// A code travels as two DigitCodes, a one-digit code behind a 0.
#include "core/MessageBox.h"
#include "engine/ProtocolMessages.h"
#include "shell/EntryTablePage.h"
#include "shell/GatewaySystem.h"
#include "shell/Validators.h"

inline constexpr UINT IDD_PGM172 = 173;            // PBX Access Code
inline constexpr UINT IDD_PBX_ACCESS_CODE = 393;  // its entry dialog

inline constexpr EntryField k172Fields[] = {
    // Two elements in a reply, any number of characters in the dialog: the page says how many.
    {1174, "Access Code", nullptr, EntryCoding::Digits, nullptr, 2, 0, 110, nullptr, "PBX Access Code"},
};
inline constexpr EntryTable k172Table = {.list = 1172, .heading = "Flex Btn", .count = 4, .first = 1,
    .key = EntryKey::Item, .readEach = true, .dialog = IDD_PBX_ACCESS_CODE, .set = 1123, .setText = "Add Access Code",
    .remove = 1124, .removeText = "Remove Access Code", .cleared = 0, .clearedCount = 2, .headingWidth = 110,
    .emptyDialog = true};  // "Add Access Code" opens on an empty code, not the row's

inline constexpr const char* kAccessCodeLength = "You must enter 1 or 2 digit";
inline constexpr const char* kAccessCodeRemoved = "Successfully remove access code!";

class C172Page : public CEntryTablePage {
public:
    // Every dial character but D, which has no DigitCode here.
    C172Page() : CEntryTablePage(IDD_PGM172, k172Table, k172Fields) { m_refusedDigits.RemoveAll(); }

protected:
    int Send(int op, int entry, const CByteArray& data) override {
        CByteArray bytes = data;
        if (op == kOperationWrite && bytes.GetSize() == 1) bytes.InsertAt(0, BYTE(0));
        return Services().SystemGateway().RequestSYSPBXAccessCode(op, entry, bytes);
    }
    // An empty code writes nothing; D is refused as any other character that is no dial digit.
    bool CheckEntry(int, const std::vector<CString>& texts) override {
        const CString& code = texts.front();
        if (code.IsEmpty()) return false;
        if (code.Find('D') >= 0 || code.Find('d') >= 0) {
            AfxMessageBox("Input value is not valid digit");
            return false;
        }
        if (!CheckDigits(code, m_refusedDigits)) return false;
        if (code.GetLength() > 2) {
            AfxMessageBox(kAccessCodeLength);
            return false;
        }
        return true;
    }
    int SendCleared(int entry, std::vector<CString>& shown) override {
        const int result = CEntryTablePage::SendCleared(entry, shown);
        if (result != -1) AfxMessageBox(kAccessCodeRemoved);
        return result;
    }
};
