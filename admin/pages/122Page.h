#pragma once
// PGM 122, Hot/Warm Line Selection: the idle line target of a station range, a
// flexible button, a CO line, a CO group or a station, and its number. A range form
// whose kind is the reply's item rather than an element after the range; the data
// "Setting" asks for the number by kind and model, and Apply checks it against
// 122.dat.
#include "shell/FormPage.h"

// The kind's records of 122.dat hold the kind as their value, in kind order.
inline constexpr FormRow k122Rows[] = {
    {1142, "Idle line assign", nullptr, FieldCoding::TableValue, nullptr, 0, 0, "122"},
    {1129, "Set Data", nullptr, FieldCoding::Number},
};

class C122Page : public CRangeFormPage {
public:
    C122Page();

    int OnReceiveData() override;
    int ApplyData() override;

    enum Kind { kNone = 0, kFlexibleButton = 1, kCoLine = 2, kCoGroup = 3, kStation = 4 };

protected:
    BOOL OnInitDialog() override;
    int SendRange(int operation, int from, int to, const std::vector<int>& values) override;

private:
    void SetData();
    int Kind() const;
};

// Our own refusal: with no kind there is no record of 122.dat to bound the data by.
inline constexpr const char* kSelectIdleLineType = "Select the idle line type.";
