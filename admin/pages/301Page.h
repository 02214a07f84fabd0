#pragma once
// PGM 301 to 303, the per-room items of a station range chosen with "Setting": the room
// attribute (name display, bath alarm ring), the service station (its type and name)
// and the class of room rate. Each reads the range chosen, and again when shown or
// reloaded once a reply has shown one; Apply writes the page's values to the range shown.
#include "shell/FormPage.h"

inline constexpr UINT IDD_PGM301 = 303;  // Hotel Room Attribute
inline constexpr UINT IDD_PGM302 = 304;  // Hotel Service Station
inline constexpr UINT IDD_PGM303 = 106;  // Class of Room Rate

inline constexpr int kHotelRangeSetting = 1122;
// The reply echoes the range as the system reports station numbers; Apply writes it plain.
inline constexpr RangeHeader k301RangeHeader{RangeKind::Station, kHotelRangeSetting, 1257, 1258, true};
inline constexpr RangeHeader k303RangeHeader{RangeKind::Station, kHotelRangeSetting, 1127, 1128, true};

inline constexpr FormRow k301Rows[] = {
    {1394, "Name Display", nullptr, FieldCoding::Flag, "ON|OFF"},
    {1395, "Bath Alarm Ring", nullptr, FieldCoding::Flag, "ON|OFF"},
};
inline constexpr int kServiceStationType = 1396;
inline constexpr FormRow k302Rows[] = {
    {kServiceStationType, "Station's Type", nullptr, FieldCoding::Flag, "SERVICE|NORMAL"},
};
// The name edit takes any length; Apply refuses one past twelve characters.
inline constexpr int kServiceStationName = 1397;
inline constexpr int kServiceStationNameLength = 12;
inline constexpr FormRow k303Rows[] = {
    {1398, "Room Rate", nullptr, FieldCoding::ListedOrUnassigned, "Not Assigned", 0, 19},
};

// A per-room page: its reads are refused on an office system, and Apply before a reply
// has shown a range asks for one.
class CHotelRoomPage : public CRangeFormPage {
public:
    using CRangeFormPage::CRangeFormPage;

    int ApplyData() override;

protected:
    bool MayRead() override;
    // Apply's range check; true when a reply has shown a range.
    bool CheckRangeShown() const;
};

class C301Page : public CHotelRoomPage {
public:
    C301Page() : CHotelRoomPage(IDD_PGM301, k301Rows, k301RangeHeader) {}

protected:
    int SendRange(int operation, int from, int to, const std::vector<int>& values) override;
};

// The type, then for SERVICE the name's characters, for NORMAL twelve zeros: the name is
// editable only while SERVICE is chosen.
class C302Page : public CHotelRoomPage {
public:
    C302Page();

    int OnReceiveData() override;
    int ApplyData() override;

protected:
    BOOL OnInitDialog() override;
    int SendRange(int operation, int from, int to, const std::vector<int>& values) override;

private:
    void EnableName();

    CByteArray m_write;  // what the next write sends after the range
};

class C303Page : public CHotelRoomPage {
public:
    C303Page() : CHotelRoomPage(IDD_PGM303, k303Rows, k303RangeHeader) {}

protected:
    int SendRange(int operation, int from, int to, const std::vector<int>& values) override;
};
