#pragma once
// PGM 123 and 124, two station range forms set with the range "Setting": the CTI
// station mode and baud rate from the value tables 123 and 123_1, and the SMDR account
// group, whose list ends with "Not Assigned" (group 0).
#include "pages/116Page.h"
#include "shell/FormPage.h"

inline constexpr int kCtiModeList = 1143;
inline constexpr int kCtiBaudList = 1144;
inline constexpr int kSmdrGroupList = 1144;

// A reply's codes are looked up by value; the write sends the chosen record's value,
// which the tables hold equal to its position.
inline constexpr FormRow k123Rows[] = {
    {kCtiModeList, "CTI Station Mode", nullptr, FieldCoding::TableValue, nullptr, 0, 0, "123"},
    {kCtiBaudList, "CTI Station's Baud Rate", nullptr, FieldCoding::TableValue, nullptr, 0, 0, "123_1"},
};

// "0" to the model's last group; the page appends "Not Assigned".
inline constexpr FormRow k124Rows[] = {
    {kSmdrGroupList, "SMDR Account Group", nullptr, FieldCoding::Index, nullptr, 0, 99},
};
inline constexpr const char* kNotAssigned = "Not Assigned";

class C123Page : public CRangeFormPage {
public:
    C123Page();

protected:
    int SendRange(int operation, int from, int to, const std::vector<int>& values) override;
};

class C124Page : public CRangeFormPage {
public:
    C124Page();

    // A group of 0 shows "Not Assigned".
    int OnReceiveData() override;

protected:
    BOOL OnInitDialog() override;
    int SendRange(int operation, int from, int to, const std::vector<int>& values) override;
    // VARO-S keeps 24 SMDR account groups, every other model 100.
    int ListHigh(const FormRow& row) const override;

private:
    int NotAssignedIndex() const;
};
