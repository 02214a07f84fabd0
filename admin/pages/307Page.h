#pragma once
// PGM 307, TAX Rate: the five tax rates of a hotel system, each a whole part and its
// hundredths (7.50 percent is 7 and 50), read together when the page is shown and
// written together by Apply.
#include "HotelPage.h"
#include "shell/FormPage.h"
#include "shell/GatewayHotel.h"

inline constexpr UINT IDD_PGM307 = 308;  // TAX Rate

inline constexpr int kTaxRateBins = 5;
// Bin n: its whole part in edit 1411 + 2n, its hundredths in 1412 + 2n.
inline constexpr int kFirstTaxRate = 1411;

inline constexpr FormRow k307Rows[] = {
    {1411, "Tax Rate for Bin Number : 0", nullptr, FieldCoding::Number, nullptr, 0, 99},
    {1412, ".", nullptr, FieldCoding::Number, nullptr, 0, 99},
    {1413, "Tax Rate for Bin Number : 1", nullptr, FieldCoding::Number, nullptr, 0, 99},
    {1414, ".", nullptr, FieldCoding::Number, nullptr, 0, 99},
    {1415, "Tax Rate for Bin Number : 2", nullptr, FieldCoding::Number, nullptr, 0, 99},
    {1416, ".", nullptr, FieldCoding::Number, nullptr, 0, 99},
    {1417, "Tax Rate for Bin Number : 3", nullptr, FieldCoding::Number, nullptr, 0, 99},
    {1418, ".", nullptr, FieldCoding::Number, nullptr, 0, 99},
    {1419, "Tax Rate for Bin Number : 4", nullptr, FieldCoding::Number, nullptr, 0, 99},
    {1420, ".", nullptr, FieldCoding::Number, nullptr, 0, 99},
};

class C307Page : public CFormPage {
public:
    C307Page() : CFormPage(IDD_PGM307, k307Rows) {}

    // On an office system the read is refused, and nothing is sent.
    int RequestData() override { return CheckHotelSystem(Logon()) ? CFormPage::RequestData() : TRUE; }

protected:
    int Send(int op, const std::vector<int>& values) override {
        std::optional<CByteArray> bytes = FormBytes(values);
        return bytes ? Services().HotelGateway().RequestHtlTaxRate(0, op, *bytes) : -1;
    }
};
