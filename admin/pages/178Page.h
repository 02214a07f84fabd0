#pragma once
// PGM 178, System Date/Time: the system's date and time of day. The date travels as
// month, day and year of the century, a year up to 50 standing for 20xx and from 51
// for 19xx, so the date picker offers 1951 to 2050 only.
#include <array>
#include <optional>

#include "shell/FormPage.h"

inline constexpr UINT IDD_PGM178 = 179;  // System Date/Time
inline constexpr int k178Date = 1204;

// Hour and minute lead the item's data; month, day and year follow.
inline constexpr FormRow k178Rows[] = {
    {1202, "Hour", nullptr, FieldCoding::Number, nullptr, 0, 23},
    {1203, "Minute", nullptr, FieldCoding::Number, nullptr, 0, 59},
};

inline constexpr int kFirstYear = 1951;
inline constexpr int kLastYear = 2050;

class C178Page : public CFormPage {
public:
    C178Page() : CFormPage(IDD_PGM178, k178Rows) {}

    // Hour and minute as rows, then month, day and year of the century into the picker.
    int OnReceiveData() override;
    // The picker's date with the hour and minute; refused before a reply has filled the
    // page and for an hour or minute out of range.
    int ApplyData() override;

    // A date read that the picker cannot show (no date, or outside its range): month,
    // day and year of the century as read, written back unless another date is chosen.
    std::optional<std::array<int, 3>> m_unshownDate;

protected:
    // The values year of the century, month, day, hour and minute; none for a read.
    int Send(int op, const std::vector<int>& values) override;
    BOOL OnInitDialog() override;

private:
    // The picker's date when the date read could not be shown.
    std::array<int, 3> m_pickerAtRead{};
};
