#pragma once
// PGM 304, 305, 306 and 308, the billing tables of a hotel system that are edited one bin
// at a time: the room rate of a room class, the call charge rate, the bar product and the
// part-time fee. The pages read nothing when shown; choosing a bin in its list, or its
// select button, reads that bin into the page's fields, Apply writes them to the bin
// chosen and "Delete" writes the bin's cleared record at once.
#include <array>
#include <optional>

#include "shell/PropertyBasePage.h"

inline constexpr UINT IDD_PGM304 = 305;  // Attributes of Room Rate
inline constexpr UINT IDD_PGM305 = 306;  // Attribute of Call Charge Rate
inline constexpr UINT IDD_PGM306 = 307;  // Bar Product Names
inline constexpr UINT IDD_PGM308 = 309;  // Fee for Part Time

// What a bin page's list, buttons and messages are.
struct HotelBins {
    int list;
    int count;  // bins "0" upward
    int select;
    const char* selectText;
    int remove;
    const char* noBinToRead;    // a choice or the select button without a bin
    const char* noBinToDelete;  // "Delete" without a bin
};

// A billing table page: the bin list and its buttons; the page gives its fields.
class CHotelBinPage : public CPropertyBasePage {
public:
    CHotelBinPage(UINT templateId, const HotelBins& bins);

    // Reads nothing: a bin is read when chosen.
    int RequestData() override { return TRUE; }
    // Shows the bin the reply names, then the page's fields.
    int OnReceiveData() override;

    const HotelBins& Bins() const { return m_bins; }

protected:
    BOOL OnInitDialog() override;

    // The bin chosen in the list; -1 for none.
    int SelectedBin() const;
    // The page's gateway method for a bin; its result as the gateway gives it.
    virtual int SendBin(int bin, int operation, const CByteArray& data) = 0;
    // Shows the reply's record, after item and status.
    virtual void ShowBin() = 0;
    // Empties the fields as a deleted bin shows them and gives the record that clears it.
    virtual CByteArray ClearBin() = 0;

private:
    // Reads the bin chosen in the list (the bin's own, never the one shown before).
    void OnReadBin();
    void OnDelete();

    HotelBins m_bins;
};

// ---- PGM 304, room rate per room class ----

inline constexpr HotelBins k304Bins{1399, 20, 1400, "Select Class Number", 1401, "Select the Class of Room!!",
                                    "Select Class Number!"};
inline constexpr int kRoomCost = 1402;
inline constexpr int kRoomName = 1403;
inline constexpr std::array<int, 6> kPartTimeBins = {1404, 1410, 1411, 1412, 1413, 1414};
inline constexpr int kRoomNameLength = 6;
inline constexpr int kLastRoomCost = 10'000'000;

class C304Page : public CHotelBinPage {
public:
    C304Page();

    int ApplyData() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    int SendBin(int bin, int operation, const CByteArray& data) override;
    void ShowBin() override;
    CByteArray ClearBin() override;

private:
    long m_cost = 0;
    CString m_name;
    std::array<CString, kPartTimeBins.size()> m_partTime;
    // Per part-time bin: read as "none" (0xFF), shown empty; left empty it is written so.
    std::array<bool, kPartTimeBins.size()> m_noneRead{};
};

// ---- PGM 305, call charge rate ----

inline constexpr HotelBins k305Bins{1419, 6, 1420, "Select Bin No.", 1421, "Select valid Bin Number!!",
                                    "Select Bin Number!"};
inline constexpr int kCallChargePercent = 1422;
inline constexpr int kCallChargePartTime = 1423;
inline constexpr int kCallChargePartTimeLength = 6;

class C305Page : public CHotelBinPage {
public:
    C305Page();

    int ApplyData() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // data: the percent (two bytes, high first), then the text's codes.
    int SendBin(int bin, int operation, const CByteArray& data) override;
    void ShowBin() override;
    CByteArray ClearBin() override;

private:
    int m_percent = 0;
    CString m_partTime;
};

// ---- PGM 306, bar product ----

inline constexpr HotelBins k306Bins{1424, 100, 1425, "Select Bin No.", 1426, "Select valid Bin Number!!",
                                    "Select Bin Number!"};
inline constexpr int kProductTaxBin = 1418;
inline constexpr int kProductName = 1427;
inline constexpr int kProductTaxBins = 5;
inline constexpr int kProductNameLength = 12;

class C306Page : public CHotelBinPage {
public:
    C306Page();

    int ApplyData() override;

protected:
    BOOL OnInitDialog() override;
    int SendBin(int bin, int operation, const CByteArray& data) override;
    void ShowBin() override;
    CByteArray ClearBin() override;

private:
    std::optional<int> m_taxBinRead;  // a tax bin the list has no entry for, kept to write back
};

// ---- PGM 308, part-time fee ----

inline constexpr HotelBins k308Bins{1407, 32, 1405, "Select Bin No.", 1406, "Select valid Bin Number!!",
                                    "Select Bin Number!"};
inline constexpr int kPartTimeStart = 1408;
inline constexpr int kPartTimeEnd = 1409;
inline constexpr int kPartTimeTaxBin = 1410;
inline constexpr int kLastHour = 24;
inline constexpr int kLastFeeTaxBin = 100;

class C308Page : public CHotelBinPage {
public:
    C308Page();

    int ApplyData() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    int SendBin(int bin, int operation, const CByteArray& data) override;
    void ShowBin() override;
    CByteArray ClearBin() override;

private:
    // The hour a list stands for: its entry's, 255 for "Not Assigned", or the hour read
    // that no entry stands for.
    int HourOf(int list, const std::optional<int>& read) const;

    int m_taxBin = 0;
    std::optional<int> m_startRead, m_endRead;
};
