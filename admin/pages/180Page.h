#pragma once
// PGM 180 to 182, System Timers l, ll and lll: each a list of timers with its value and
// range (its value table, always from dataM), one timer set at a time by "Setting" and
// the whole list written by Apply, as 16-bit values (command group 0x27). PGM 181 has
// more timers from each of three MPB versions on.
#include <optional>

#include "shell/AttributeListPage.h"
#include "shell/GatewaySystem.h"

inline constexpr UINT IDD_PGM180 = 181;  // System Timers - l
inline constexpr UINT IDD_PGM181 = 182;  // System Timers - ll
inline constexpr UINT IDD_PGM182 = 183;  // System Timers - lll

inline constexpr StatusRow k180Rows[] = {
    {StatusCoding::Number, nullptr, 22},
};
inline constexpr StatusRow k181Rows[] = {
    {StatusCoding::Number, nullptr, 13},
    {StatusCoding::Number, nullptr, 1, "2.2Ah"},
    {StatusCoding::Number, nullptr, 1, "2.2Ba"},
    {StatusCoding::Number, nullptr, 1, "2.2Fb"},
};
inline constexpr StatusRow k182Rows[] = {
    {StatusCoding::Number, nullptr, 12},
};

class C180Page : public CAttributeListPage {
public:
    C180Page() : CAttributeListPage(IDD_PGM180, "180", k180Rows) {}

protected:
    int Send(int op, int, int, const CListCtrl* list) override {
        std::optional<CWordArray> values = list ? StatusWords(*list) : CWordArray();
        if (!values) return -1;
        return Services().SystemGateway().RequestSYSTTimer1(op, *values);
    }
};

class C181Page : public CAttributeListPage {
public:
    C181Page() : CAttributeListPage(IDD_PGM181, "181", k181Rows) {}

protected:
    int Send(int op, int, int, const CListCtrl* list) override {
        std::optional<CWordArray> values = list ? StatusWords(*list) : CWordArray();
        if (!values) return -1;
        return Services().SystemGateway().RequestSYSTTimer2(op, *values);
    }
};

class C182Page : public CAttributeListPage {
public:
    C182Page() : CAttributeListPage(IDD_PGM182, "182", k182Rows) {}

protected:
    int Send(int op, int, int, const CListCtrl* list) override {
        std::optional<CWordArray> values = list ? StatusWords(*list) : CWordArray();
        if (!values) return -1;
        return Services().SystemGateway().RequestSYSTTimer3(op, *values);
    }
};
