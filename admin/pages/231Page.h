#pragma once
// PGM 231, Flexible DID Table: 1000 entries, each a DID name and four destinations (day,
// night, weekend, reroute), every destination a DestinationKind and its value. Nothing
// is read when shown: "Get Data" reads the entry chosen into the page's fields, Apply
// writes it, and "Init Data" and "Delete Data" initialise or empty the whole table after
// a question. From MPB 2.0Ba an entry travels as two halves (item 1: the day, night and
// weekend destinations; item 2: the reroute destination and the name), a destination as
// its kind and 8 bytes, and a Net Number may be a destination; below it an entry is one
// record of nine 16-bit values and the name.
#include <array>
#include <optional>
#include <vector>

#include "DestinationKind.h"
#include "shell/PropertyBasePage.h"

inline constexpr UINT IDD_PGM231 = 200;  // Flexible DID Table

inline constexpr int IDC_FLEX_DID_INDEX = 1187;
inline constexpr int IDC_FLEX_DID_GET_DATA = 1324;
inline constexpr int IDC_FLEX_DID_INIT_DATA = 1325;
inline constexpr int IDC_FLEX_DID_DELETE_DATA = 1326;
inline constexpr int IDC_FLEX_DID_NAME = 1311;

inline constexpr int kFlexDidEntries = 1000;
inline constexpr int kFlexDidNameLength = 11;
inline constexpr int kFlexDidValueLength = 16;
inline constexpr const char* kFlexDidLayoutVersion = "2.0Ba";

inline constexpr const char* kSelectDidIndexFirst = "You must select DID Table Index first";
inline constexpr const char* kSelectDidIndex = "You must select DID Table Index";
inline constexpr const char* kInvalidNetDigits = "Enter the valid digits!!";
inline constexpr const char* kFlexDidWarningCaption = "Warning!! VARO Caldra";
inline constexpr const char* kInitFlexDidQuestion = "Do you want to initialize the whole Flexible DID Table Data?";
inline constexpr const char* kDeleteFlexDidQuestion = "Do you want to delete the whole Flexible DID Table Data?";

// The four destinations of an entry in their order on the wire: the kind list, the value
// edit, the word the messages name it by, and whether it is the reroute destination,
// whose list offers no page kinds.
struct FlexDidDestination {
    int kindList;
    int value;
    const char* group;
    const char* name;
    bool reroute;
};
inline constexpr std::array<FlexDidDestination, 4> kFlexDidDestinations{{
    {1312, 1315, "Day Destination", "Day", false},
    {1313, 1316, "Night Destination", "Night", false},
    {1314, 1317, "Weekend Destination", "Week", false},
    {1318, 1319, "Reroute", "Reroute", true},
}};

// The entries of a kind list in their order: the DestinationKind each stands for, its
// text, whether the reroute list offers it, the least MPB version, and the range of a
// kind checked by range (the voice-mail kinds start at 0 here).
struct FlexDidKind {
    int kind;
    const char* text;
    bool reroute;
    const char* since = nullptr;
    int low = 0, high = 0;
};
inline constexpr FlexDidKind kFlexDidKinds[] = {
    {1, "STATION", true},
    {2, "HUNT", true},
    {3, "VMIB", true, nullptr, 0, 70},
    {4, "VMIB#", true, nullptr, 0, 70},
    {5, "SPD", true},
    {6, "INT PAGE", false},
    {7, "EXT PAGE", false, nullptr, 1, 3},
    {8, "ALL PAGE", false, nullptr, 1, 3},
    {kNetNumberKind, "Net Number", true, kFlexDidLayoutVersion},
    {0, "Not Assigned", true},
};

class C231Page : public CPropertyBasePage {
public:
    C231Page();

    // Reads nothing: an entry is read on "Get Data".
    int RequestData() override { return TRUE; }
    int OnReceiveData() override;
    int ApplyData() override;

    // The 8 bytes of a Net Number, high nibble first: a 0 code ends it, codes 13 to 15 are skipped.
    static CString DecodeNetNumber(const std::array<BYTE, 8>& bytes);

protected:
    BOOL OnInitDialog() override;

private:
    // A destination as it travels: its kind and 8 value bytes (below 2.0Ba the first two
    // hold the 16-bit value).
    struct Destination {
        int kind = 0;
        std::array<BYTE, 8> value{};
    };

    bool HasNewLayout() const;
    // The kinds a destination's list offers, in list order.
    std::vector<int> OfferedKinds(const FlexDidDestination& destination) const;
    void OnGetData();
    void OnDestinationChange(size_t destination);
    void OnTableWide(bool initialise);
    // Sends the read of one entry in the layout in force.
    int SendRead(int index);

    // Shows one destination of a reply; kind 0 or a kind the list lacks leaves no value to
    // edit. zeroStationEmpty: a station 0 shows no number.
    void ShowDestination(size_t destination, const Destination& read, bool zeroStationEmpty);
    // The destination as Apply writes it, after the check of its kind; none when refused.
    std::optional<Destination> CollectDestination(size_t destination);
    void ShowNotAssigned(size_t destination);

    // A kind the list does not offer, as read, so that Apply writes it back unless a kind
    // is chosen since.
    std::array<std::optional<Destination>, 4> m_unlisted;
};
