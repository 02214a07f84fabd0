#pragma once
// The dialogs of PGM 191 that show and check the attributes of one station group type:
// circular/terminal hunt, UCD, ring, voice-mail and pick-up groups. Each is a table of
// fields in the order of its item; the page reads the item's reply into the fields
// (ReadGroupAttributes), the dialog shows them, checks them on OK and gives back the
// values to write in the same order. The destination rules the dialogs share are
// GroupOverflowKind's (CheckGroupDestination).
#include <functional>
#include <span>
#include <vector>

#include "core/CString.h"
#include "ui/Dialog.h"

class CLogonState;
class ReplyBuffer;

inline constexpr UINT IDD_CIRCULAR_TERMINAL_ATTR = 251;  // "1-1. Set Circular/Terminal Type Attribute"
inline constexpr UINT IDD_UCD_ATTR = 252;                // "1-1. Set UCD Type Attribute"
inline constexpr UINT IDD_RING_ATTR = 253;               // "1-1. Set Ring Type Attribute"
inline constexpr UINT IDD_VM_ATTR = 254;                 // "1-1. Set VM Type Attribute"
inline constexpr UINT IDD_PICKUP_TYPE_ATTR = 255;        // "1-1. Set Pick-Up Type Attribute"

// The dialogs' controls (several dialogs use one id for different fields).
inline constexpr int kDvuTimer1 = 1208, kDvuTimer2 = 1186, kDvuLocation1 = 1187, kDvuLocation2 = 1188,
                     kDvuRepeatTimer = 1189, kDvuRepeat = 1209;
inline constexpr int kOverflowKind = 1129, kUcdOverflowKind = 1325, kOverflowNumber = 1190, kOverflowTimer = 1191,
                     kWrapUpTimer = 1192, kNoAnswerTimer = 1193, kMusicSource = 1195;
inline constexpr int kList1210 = 1210, kList1211 = 1211, kList1212 = 1212, kList1213 = 1213, kList1214 = 1214;
inline constexpr int kAlternateKind = 1130, kAlternateNumber = 1196, kSupervisorTimer = 1197,
                     kSupervisorCallCount = 1198, kUcdSupervisor = 1199, kMaxQueuedCalls = 1200,
                     kRingSupervisor = 1563;
inline constexpr int kUcdPrioritySetting = 3;  // "Setting", group box "UCD hunt Station's Priority"

// GroupOverflowKind: the position in the destination lists.
namespace GroupOverflowKind {
inline constexpr int NotAssigned = 0;
inline constexpr int Station = 1;
inline constexpr int StationGroup = 2;
inline constexpr int Dvu = 3;
inline constexpr int SpeedBin = 4;
// What a destination refused by its kind's check says.
inline constexpr const char* kInvalidStation = "Enter valid station value";
inline constexpr const char* kInvalidStationGroup = "Enter Valid Station Group Number";
inline constexpr const char* kInvalidVmib = "Enter Valid VMIB Number";
inline constexpr const char* kInvalidSpeedBin = "Enter Valid Speed Bin Number";
}  // namespace GroupOverflowKind

// The speed bins a destination may name: the circular/terminal dialog's range differs
// from the others' on VARO-S and VARO-L hotel systems.
struct SpeedBinRange {
    int low;
    int high;
};
SpeedBinRange GroupSpeedBinRange(int systemCategory, bool huntDialog);
// The check of a destination by its kind, with its message; kind 0 makes the number 0.
// A kind no list entry stands for is not checked.
bool CheckGroupDestination(const CLogonState& logon, int kind, int& number, bool huntDialog);

// How a field is shown and written.
enum class GroupAttrCoding : BYTE {
    Number,       // edit, low to high (highOnVaroS there), checked by the framework on OK
    Flag,         // list of two words: a non-zero value the first, 0 the second; written 1 or 0
    Position1,    // list "low" to "high" (highOnVaroS there); the value is the position + 1
    Kind,         // a destination kind list (GroupOverflowKind); the value is the position
    Destination,  // edit: the number of the kind before it, a station in packed decimal; high: a
                  // range the framework checks first
    Station,      // edit: a station in packed decimal, written plain; 0 none
    StationText,  // edit: the value's hexadecimal digits with "a" as 0, written as the text's number
};

struct GroupAttrField {
    int control;
    const char* label;  // its group box
    GroupAttrCoding coding;
    int low = 0;
    int high = 0;
    int highOnVaroS = 0;            // the high on system categories 32 and 64; 0: the same
    const char* words = nullptr;    // Flag and Kind lists, "a|b|c"
    const char* version = nullptr;  // the least MPB version; below it neither read nor written
    const char* below = nullptr;    // what the field shows below its version
};

// The fields of each item, in the order of its values; the dialogs and their templates
// are laid out from them.
inline constexpr const char* kOnOff = "ON|OFF";
inline constexpr const char* kOverflowDestinationKinds = "Not Assigned|STA|HUNT|DVU|SPEED";
inline constexpr GroupAttrField kCircularTerminalFields[] = {
    {kDvuTimer1, "DVU Announce 1 Timer", GroupAttrCoding::Number, 0, 999},
    {kDvuTimer2, "DVU Announce 2 Timer", GroupAttrCoding::Number, 0, 999},
    {kDvuLocation1, "DVU Announce Location 1", GroupAttrCoding::Number, 0, 70},
    {kDvuLocation2, "DVU Announce Location 2", GroupAttrCoding::Number, 0, 70},
    {kDvuRepeatTimer, "DVU Announce 2 Repeat Timer", GroupAttrCoding::Number, 0, 999},
    {kDvuRepeat, "DVU Announce 2 Repeat E/D", GroupAttrCoding::Flag, 0, 0, 0, kOnOff},
    {kOverflowKind, "Overflow Destination", GroupAttrCoding::Kind, 0, 0, 0, kOverflowDestinationKinds},
    {kOverflowNumber, "Overflow Destination", GroupAttrCoding::Destination},
    {kOverflowTimer, "Overflow Timer", GroupAttrCoding::Number, 0, 600},
    {kWrapUpTimer, "Wrap-Up Timer", GroupAttrCoding::Number, 2, 999},
    {kNoAnswerTimer, "No Answer Timer", GroupAttrCoding::Number, 0, 99},
    {kList1210, "Pilot Hunt", GroupAttrCoding::Flag, 0, 0, 0, kOnOff},
    {kList1211, "ALT If No MBR", GroupAttrCoding::Flag, 0, 0, 0, kOnOff},
    {kMusicSource, "Music Source", GroupAttrCoding::Number, 0, 12, 11},
};
inline constexpr GroupAttrField kUcdFields[] = {
    {kDvuTimer1, "DVU Announce 1 Timer", GroupAttrCoding::Number, 0, 999},
    {kDvuTimer2, "DVU Announce 2 Timer", GroupAttrCoding::Number, 0, 999},
    {kDvuLocation1, "DVU Announce Location 1", GroupAttrCoding::Number, 0, 70},
    {kDvuLocation2, "DVU Announce Location 2", GroupAttrCoding::Number, 0, 70},
    {kDvuRepeatTimer, "DVU Announce 2 Repeat Timer", GroupAttrCoding::Number, 0, 999},
    {kDvuRepeat, "DVU Announce 2 Repeat E/D", GroupAttrCoding::Flag, 0, 0, 0, kOnOff},
    {kUcdOverflowKind, "Overflow Destination", GroupAttrCoding::Kind, 0, 0, 0, kOverflowDestinationKinds},
    {kOverflowNumber, "Overflow Destination", GroupAttrCoding::Destination},
    {kOverflowTimer, "Overflow Timer", GroupAttrCoding::Number, 0, 600},
    {kWrapUpTimer, "Wrap-Up Timer", GroupAttrCoding::Number, 2, 999},
    {kList1211, "ALT If No MBR", GroupAttrCoding::Flag, 0, 0, 0, kOnOff},
    {kMusicSource, "Music Source", GroupAttrCoding::Number, 0, 12, 11},
    {kList1210, "ACD Warning Tone", GroupAttrCoding::Flag, 0, 0, 0, kOnOff},
    {kAlternateKind, "Alternate Destination", GroupAttrCoding::Kind, 0, 0, 0, "Not Assigned|STA|HUNT"},
    {kAlternateNumber, "Alternate Destination", GroupAttrCoding::Destination},
    {kSupervisorTimer, "Supervisor Timer", GroupAttrCoding::Number, 0, 999},
    {kSupervisorCallCount, "Supervisor Call Count", GroupAttrCoding::Number, 0, 99},
    {kList1213, "ACD Queued Call", GroupAttrCoding::Flag, 0, 0, 0, kOnOff},
    {kMaxQueuedCalls, "Max Que Call Count", GroupAttrCoding::Number, 0, 99},
    {kUcdSupervisor, "Supervisor", GroupAttrCoding::Station},
};
inline constexpr GroupAttrField kRingFields[] = {
    {kDvuTimer1, "DVU Announce 1 Timer", GroupAttrCoding::Number, 0, 999},
    {kDvuTimer2, "DVU Announce 2 Timer", GroupAttrCoding::Number, 0, 999},
    {kDvuLocation1, "DVU Announce Location 1", GroupAttrCoding::Number, 0, 70},
    {kDvuLocation2, "DVU Announce Location 2", GroupAttrCoding::Number, 0, 70},
    {kDvuRepeatTimer, "DVU Announce 2 Repeat Timer", GroupAttrCoding::Number, 0, 999},
    {kDvuRepeat, "DVU Announce 2 Repeat E/D", GroupAttrCoding::Flag, 0, 0, 0, kOnOff},
    {kOverflowKind, "Overflow Destination", GroupAttrCoding::Kind, 0, 0, 0, kOverflowDestinationKinds},
    {kOverflowNumber, "Overflow Destination", GroupAttrCoding::Destination, 0, 9999},
    {kOverflowTimer, "Overflow Timer", GroupAttrCoding::Number, 0, 600},
    {kWrapUpTimer, "Wrap-Up Timer", GroupAttrCoding::Number, 2, 999},
    {kMusicSource, "Music Source", GroupAttrCoding::Number, 0, 12},
    {kMaxQueuedCalls, "Max Que Call Count", GroupAttrCoding::Number, 0, 99},
    {kRingSupervisor, "Supervisor", GroupAttrCoding::StationText, 0, 0, 0, nullptr, "2.2Ah", "Not Used"},
};
inline constexpr GroupAttrField kVmFields[] = {
    {kWrapUpTimer, "Wrap-Up Timer", GroupAttrCoding::Number, 2, 999},
    {kList1213, "Put Mail Index", GroupAttrCoding::Position1, 1, 4},
    {kList1210, "Get Mail Index", GroupAttrCoding::Position1, 1, 4},
    {kList1211, "Hunt Type", GroupAttrCoding::Flag, 0, 0, 0, "Circular Hunt Group|Terminal Hunt Group"},
    {kList1212, "SMDI Port", GroupAttrCoding::Position1, 1, 13, 11},
    {kOverflowTimer, "Overflow Timer", GroupAttrCoding::Number, 0, 600},
    {kOverflowKind, "Overflow Destination", GroupAttrCoding::Kind, 0, 0, 0, kOverflowDestinationKinds},
    {kOverflowNumber, "Overflow Destination", GroupAttrCoding::Destination},
};
inline constexpr GroupAttrField kPickupFields[] = {
    {kList1214, "Auto Pickup", GroupAttrCoding::Flag, 0, 0, 0, kOnOff},
    {kList1213, "All Ring", GroupAttrCoding::Flag, 0, 0, 0, kOnOff},
};

// What a reply gave the fields: one value per field as shown (a station destination and a
// station as their decimal number), and the text of a StationText field.
struct GroupAttrValues {
    std::vector<int> values;
    CString text;
};
// Whether a field is on the wire at the connected system's MPB version.
bool IsGroupAttrPresent(const CLogonState& logon, const GroupAttrField& field);
// Reads a field per element, in order, those below their version left out.
GroupAttrValues ReadGroupAttributes(ReplyBuffer& reply, std::span<const GroupAttrField> fields,
                                    const CLogonState& logon);

// The base of the attribute dialogs: the fields from the table, and on OK the
// framework's ranges, the lists' positions, then the dialog's checks.
class CGroupAttrDlg : public CDialog {
public:
    CGroupAttrDlg(UINT templateId, std::span<const GroupAttrField> fields, const CLogonState& logon,
                  bool huntDialog, CWnd* parent);

    // In: as read; out after IDOK: as written, the fields below their version left out.
    GroupAttrValues m_values;
    // What OK gives to write: one value per field on the wire.
    std::vector<int> m_written;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    // The checks after the framework's; false keeps the dialog open. The default checks
    // each destination by its kind, in order.
    virtual bool CheckValues(std::vector<int>& values);

    int FieldAt(int control) const;
    bool CheckDestinationAt(std::vector<int>& values, int kindControl) const;

    std::span<const GroupAttrField> m_fields;
    const CLogonState& m_logon;
    bool m_huntDialog;
    // The most a value's field on the wire holds: 16 bits, a byte in the pick-up item.
    int m_highestWritten = 0xFFFF;
    // The numbers of the edits, and the text of a StationText field, as OK took them.
    std::vector<int> m_edited;
    CString m_editedText;

private:
    int High(const GroupAttrField& field) const;
    std::vector<CString> Entries(const GroupAttrField& field) const;
};

class CCircularTerminalAttrDlg : public CGroupAttrDlg {
public:
    CCircularTerminalAttrDlg(const CLogonState& logon, CWnd* parent = nullptr);
};

// Kept by the page between uses; its "Setting" starts the members' priority setting.
class CUcdAttrDlg : public CGroupAttrDlg {
public:
    CUcdAttrDlg(const CLogonState& logon, CWnd* parent = nullptr);
    // What "Setting" does: the page's priority read of the group being edited.
    std::function<void()> m_onPrioritySetting;

protected:
    bool CheckValues(std::vector<int>& values) override;
};

class CRingAttrDlg : public CGroupAttrDlg {
public:
    CRingAttrDlg(const CLogonState& logon, CWnd* parent = nullptr);

protected:
    bool CheckValues(std::vector<int>& values) override;
};

class CVmAttrDlg : public CGroupAttrDlg {
public:
    CVmAttrDlg(const CLogonState& logon, CWnd* parent = nullptr);
};

class CPickupTypeAttrDlg : public CGroupAttrDlg {
public:
    CPickupTypeAttrDlg(const CLogonState& logon, CWnd* parent = nullptr);
};

