#pragma once
// PGM 200, ISDN Attributes 1: advice of charge, CLI print, the DID-name setting and,
// below MPB 2.2Ah, four settings that PGM 146 holds from that version on, as form rows;
// the dial codes (CO attendant, international access, area prefix, area code) and the
// PC application station are the page's own fields. The record's order depends on the
// MPB version: kRecordFrom2_2Ah and kRecordBelow2_2Ah, walked by one loop each way.
#include <span>
#include <vector>

#include "IsdnIds.h"
#include "shell/FormPage.h"

// The page's controls.
inline constexpr int kAocList = 1216;
inline constexpr int kCoAttendantCode = 1220;
inline constexpr int kIncomingPrefixList = 1186;
inline constexpr int kOutgoingPrefixList = 1187;
inline constexpr int kLineTypeList = 1188;
inline constexpr int kCliPrintList = 1189;
inline constexpr int kInternationalCode = 1218;
inline constexpr int kSubAddressList = 1219;
inline constexpr int kAreaCode = 1003;
inline constexpr int kAreaPrefixCode = 1004;
inline constexpr int kDidNameList = 1221;
inline constexpr int kPcApplicationStation = 1745;

// The lists. The four that PGM 146 holds from 2.2Ah are read and written below it
// only, and never enabled; from it they show "Check PGM 146".
inline constexpr FormRow k200Rows[] = {
    {kAocList, "Advice of Charge", nullptr, FieldCoding::Index,
     "Do not service AOC|For Italy and Spain|For Finland|For Australia|For Belgium|Standard|For Netherlands"},
    {kIncomingPrefixList, "Incoming prefix code Insertion", nullptr, FieldCoding::Flag, "ON|OFF|Check PGM 146"},
    {kOutgoingPrefixList, "Outgoing Prefix Code Insertion", nullptr, FieldCoding::Flag, "ON|OFF|Check PGM 146"},
    {kLineTypeList, "ISDN Line Type", nullptr, FieldCoding::Flag, "u-Law|A-Law|Check PGM 146"},
    {kCliPrintList, "CLI Print", nullptr, FieldCoding::Flag, "ON|OFF"},
    {kSubAddressList, "Calling SubAddress", nullptr, FieldCoding::Flag, "ON|OFF|Check PGM 146"},
    {kDidNameList, "Maintain DID Name", nullptr, FieldCoding::Index, "OFF|ON|Not available", 0, 0, nullptr, "2.2Ah",
     "Not available"},
};

// One field of the record: a list row, a dial code of its width in DigitCode bytes, or
// the PC application station (its 1-based index in the station number table, two bytes).
enum class IsdnAttribute { Row, Digits, Station };
struct IsdnAttributeField {
    IsdnAttribute kind;
    int id;                         // the row's list, or the edit
    int width = 1;                  // bytes on the wire
    const char* message = nullptr;  // Digits: a character the code does not take
    bool starHash = false;          // Digits: "*" and "#" are taken
};

inline constexpr IsdnAttributeField kRecordFrom2_2Ah[] = {
    {IsdnAttribute::Row, kAocList},
    {IsdnAttribute::Digits, kCoAttendantCode, 2, "Enter valid CO ATD code!!", true},
    {IsdnAttribute::Row, kCliPrintList},
    {IsdnAttribute::Digits, kInternationalCode, 4, "Enter valid Int Access Code!!"},
    {IsdnAttribute::Digits, kAreaPrefixCode, 4, "Enter valid STA Pre Code!!"},
    {IsdnAttribute::Digits, kAreaCode, 6, "Enter valid Area Code!!"},
    {IsdnAttribute::Row, kDidNameList},
    {IsdnAttribute::Station, kPcApplicationStation, 2},  // from 2.2Cb
};
inline constexpr IsdnAttributeField kRecordBelow2_2Ah[] = {
    {IsdnAttribute::Row, kAocList},
    {IsdnAttribute::Digits, kCoAttendantCode, 2, "Enter valid CO ATD code!!", true},
    {IsdnAttribute::Row, kIncomingPrefixList},
    {IsdnAttribute::Row, kOutgoingPrefixList},
    {IsdnAttribute::Row, kLineTypeList},
    {IsdnAttribute::Row, kCliPrintList},
    {IsdnAttribute::Row, kSubAddressList},
    {IsdnAttribute::Digits, kInternationalCode, 4, "Enter valid Int Access Code!!"},
    {IsdnAttribute::Digits, kAreaPrefixCode, 4, "Enter valid STA Pre Code!!"},
    {IsdnAttribute::Digits, kAreaCode, 6, "Enter valid Area Code!!"},
};

// Our own words: the list offers "Not available", a code the field does not hold.
inline constexpr const char* kDidNameRefusal = "Select ON or OFF for Maintain DID Name.";

class C200Page : public CFormPage {
public:
    C200Page() : CFormPage(IDD_PGM200, k200Rows) {}

    // The rows by the record of the connected system's version, each field read in
    // turn; a short reply leaves the fields past its end as they were.
    int OnReceiveData() override;
    // The record of the version in force from the lists and the codes, checked field by
    // field in its order; nothing is sent at the first refusal.
    int ApplyData() override;

protected:
    int Send(int op, const std::vector<int>& values) override;
    BOOL OnInitDialog() override;

private:
    std::span<const IsdnAttributeField> Record() const;
    bool HasStation() const;
    size_t RowOf(int id) const;
    // The station at a 1-based index of the station number table; empty for an index
    // that names no port of the connected model (0, 0xFFFF, past the table).
    CString StationAt(int index) const;
    // Appends the code's DigitCode bytes and its padding; false after a refusal.
    bool AppendCode(const IsdnAttributeField& field, const CStringArray& refused, std::vector<int>& record);
};
