#include "202Page.h"

#include <string>

#include "core/MessageBox.h"
#include "engine/ProtocolMessages.h"
#include "shell/GatewayIsdn.h"

namespace {
enum Field { kCoLine, kDidIndex, kSubNumber, kSameMsn, kMsn };
constexpr int kMaxDidIndex = 999;
constexpr int kMaxMsnDigits = 20;
constexpr WORD kNotAssigned = 0xFFFF;
constexpr BYTE kNoChoice = 0xFF;

// The last CO line of the connected model.
int MaxCoLine(int systemCategory) {
    switch (systemCategory) {
        case 32:
        case 64: return 40;
        case 96:
        case 112: return 400;
        default: return 200;
    }
}
}  // namespace

bool C202Page::CheckEntry(int, const std::vector<CString>& texts) {
    const CString& coLine = texts[kCoLine];
    if (!coLine.IsEmpty()) {
        const std::optional<int> number = WholeNumber(coLine);
        if (!number || *number < 1 || *number > MaxCoLine(Logon().GetSystemCategory())) {
            AfxMessageBox("Enter the valid CO number.");
            return false;
        }
    }
    const CString& didIndex = texts[kDidIndex];
    if (!didIndex.IsEmpty()) {
        const std::optional<int> index = WholeNumber(didIndex);
        if (!index || *index < 0 || *index > kMaxDidIndex) {
            AfxMessageBox("Enter the valid DID Table index(0~999).");
            return false;
        }
    }
    const CString& msn = texts[kMsn];
    if (!CheckDigits(msn, m_refusedDigits)) return false;
    if (msn.GetLength() > kMaxMsnDigits) {
        AfxMessageBox("MSN Number can't exceed 20 digit");
        return false;
    }
    for (char c : std::string(msn.c_str()))
        if (c < '0' || c > '9') {
            AfxMessageBox("Enter the valid number!!");
            return false;
        }
    return true;
}

int C202Page::Send(int op, int entry, const CByteArray& data) {
    // The entry's bytes as the family wrote them: CO line and DID index two bytes each,
    // the sub number and the same-MSN flag one byte (0xFF for none chosen), the digits.
    // The system takes the first three as 16-bit values and the rest as bytes.
    CWordArray values;
    if (op == kOperationWrite && data.GetSize() >= 5) {
        values.Add(WORD(data[0] << 8 | data[1]));
        values.Add(WORD(data[2] << 8 | data[3]));
        values.Add(data[4] == kNoChoice ? kNotAssigned : WORD(data[4]));
        const bool sameMsn = IsPresent(k202Fields[kSameMsn]);
        for (int i = 5; i < data.GetSize(); ++i)
            values.Add(i == 5 && sameMsn && data[i] == kNoChoice ? WORD(0) : WORD(data[i]));
    }
    // A read is item 0: the system answers every entry.
    return SendValues(op, op == kOperationWrite ? entry : 0, values);
}

int C202Page::SendCleared(int entry, std::vector<CString>& shown) {
    // Three values not assigned, then twenty zero bytes: from 2.2Ah the first of them is
    // the same-MSN flag, off.
    CWordArray values{kNotAssigned, kNotAssigned, kNotAssigned};
    for (int i = 0; i < kMaxMsnDigits; ++i) values.Add(0);
    const int result = SendValues(kOperationWrite, entry, values);
    if (IsPresent(k202Fields[kSameMsn])) shown[kSameMsn] = "OFF";
    return result;
}

int C202Page::SendValues(int op, int entry, CWordArray& values) {
    return Services().IsdnGateway().RequestISDNMSNTable(op, entry, values);
}
