/*
 * Converts between the setting texts kept in the profile, positions in the value lists and the
 * numbers the driver takes. Reading goes from stored text through Find to an index, then through
 * ValueAt to a value; writing goes from an index back to its text. Since only texts are stored,
 * reordering a list keeps saved settings, but renaming an entry orphans them.
 */
#include "ComSettings.h"

#include <cstring>

#include "ui/ComboBox.h"

namespace ComValueTable {
// The default is a position, not a rate: index 6 is "9600", so an entry inserted before it must
// move it.
const ComValueList kBaud{{{"110", 110},
                          {"300", 300},
                          {"600", 600},
                          {"1200", 1200},
                          {"2400", 2400},
                          {"4800", 4800},
                          {"9600", 9600},
                          {"14.4k", 14400},
                          {"19.2k", 19200},
                          {"38.4k", 38400},
                          {"56k", 56000},
                          {"128k", 128000},
                          {"256k", 256000}},
                         6};
const ComValueList kParity{{{"None", 0}, {"Even", 2}, {"Odd", 1}, {"Mark", 3}, {"Space", 4}}, 0};
const ComValueList kPort{{{"COM1", 1},
                          {"COM2", 2},
                          {"COM3", 3},
                          {"COM4", 4},
                          {"COM5", 5},
                          {"COM6", 6},
                          {"COM7", 7},
                          {"COM8", 8}},
                         0};
const ComValueList kStopBits{{{"1", 0}, {"1.5", 1}, {"2", 2}}, 0};
}  // namespace ComValueTable

// The match is exact and case-sensitive, so "com1" is not found; a null text gives -1.
int CComSettings::Find(const ComValueList& list, const char* text) {
    for (size_t i = 0; i < list.entries.size(); ++i)
        if (text && std::strcmp(list.entries[i].text, text) == 0) return int(i);
    return -1;
}

int CComSettings::IndexOf(const ComValueList& list, const char* entry) const {
    const CString stored = GetString(entry, list.entries[size_t(list.defaultIndex)].text);
    const int index = Find(list, stored);
    return index >= 0 ? index : list.defaultIndex;
}

DWORD CComSettings::ValueAt(const ComValueList& list, int index) {
    if (index < 0 || size_t(index) >= list.entries.size()) index = list.defaultIndex;
    return list.entries[size_t(index)].value;
}

// An index outside the list, such as -1, leaves the stored text as it was.
void CComSettings::StoreText(const ComValueList& list, const char* entry, int index) {
    if (index >= 0 && size_t(index) < list.entries.size()) WriteString(entry, list.entries[size_t(index)].text);
}

int CComSettings::GetPortIndex() const {
    const CString stored = GetString(kPortNumber, "COM1");
    // Tested before the lookup, which would turn a path into the default COM1.
    if (IsDevicePath(stored)) return -1;
    const int index = Find(ComValueTable::kPort, stored);
    return index >= 0 ? index : ComValueTable::kPort.defaultIndex;
}

CString CComSettings::GetPort() const {
    const int index = GetPortIndex();
    // Only a device path gets here; a stored "COM9" yields "COM1" below.
    if (index < 0) return GetString(kPortNumber, "COM1");
    return ComValueTable::kPort.entries[size_t(index)].text;
}

bool CComSettings::SetPort(const CString& port) {
    if (!IsDevicePath(port) && Find(ComValueTable::kPort, port) < 0) return false;
    WriteString(kPortNumber, port);
    return true;
}

void CComSettings::FillCombo(CComboBox& combo, const ComValueList& list) {
    for (const auto& e : list.entries) combo.AddString(e.text);
}
