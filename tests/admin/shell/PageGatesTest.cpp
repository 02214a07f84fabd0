// Which pages the connected system lets the sheet load and apply.
#include <gtest/gtest.h>

#include "shell/PageGates.h"

namespace {

constexpr const char* kHotelOnly = " The feature is only for HOTEL Version! \n Check your system category!!";
constexpr const char* kNotOnHotel = "This is not available for HOTEL system !!!";
constexpr const char* kPgm230 = " Check PGM146! \n This feature is not available in this MPB version.";
constexpr const char* kFrom20Ba = "This feature is available from 2.0Ba!!!";
constexpr const char* kFrom20As = "This feature is available from 2.0As!!!";
constexpr const char* kNotFrom22Aa = "This feature is not used from MPB 2.2Aa!!!";
constexpr const char* kApplyHotel = "This menu is only for HOTEL system !!!";
constexpr const char* kApplyNetworking = "This menu is only for NETWORKING system !!!";
constexpr const char* kReadOnly145 = "This feature is available from 2.0Ba and only read operation is supported!!!";

struct GateCase {
    int pgm;
    int category;
    const char* version;
    const char* activation;    // null: loaded
    const char* applyRefusal;  // null: the page's ApplyData runs
    const char* applyNotice;   // shown once the page's ApplyData has run; null: none
};

std::string Text(const char* s) { return s ? s : "(none)"; }

TEST(PageGatesTest, EachPageIsLoadedAndAppliedOnlyWhereTheSystemHasAUseForIt) {
    const GateCase cases[] = {
        // Hotel pages: only on hotel systems (48, 64, 112).
        {300, 16, "2.2Ah", kHotelOnly, kApplyHotel, nullptr},
        {308, 96, "2.2Ah", kHotelOnly, kApplyHotel, nullptr},
        {305, 48, "2.2Ah", nullptr, nullptr, nullptr},
        {300, 112, "2.2Ah", nullptr, nullptr, nullptr},
        // Networking pages: not on hotel systems.
        {320, 64, "2.2Ah", kNotOnHotel, kApplyNetworking, nullptr},
        {324, 48, "2.2Ah", kNotOnHotel, kApplyNetworking, nullptr},
        {322, 32, "2.2Ah", nullptr, nullptr, nullptr},
        // Version gates, at and around their limits. Apply still reaches the page, which
        // refuses with its own words; PGM 230's are all the operator sees.
        {230, 16, "2.2Aa", kPgm230, nullptr, nullptr},
        {230, 16, "2.1Zz", nullptr, nullptr, nullptr},
        {145, 16, "2.0Aa", kFrom20Ba, nullptr, kReadOnly145},
        {145, 16, "2.0Ba", nullptr, nullptr, nullptr},
        {145, 16, "2.2Ah", nullptr, nullptr, nullptr},
        {412, 32, "2.0Aa", kFrom20As, nullptr, kFrom20As},
        {412, 32, "2.0As", nullptr, nullptr, nullptr},
        {323, 16, "2.2Ah", kNotFrom22Aa, nullptr, kNotFrom22Aa},
        {323, 16, "2.1Ba", nullptr, nullptr, nullptr},
        // The first gate wins: a hotel page below 2.0Ba says only that it is a hotel page.
        {301, 16, "2.0Aa", kHotelOnly, kApplyHotel, nullptr},
        // A networking page from 2.2Aa on a hotel system: the hotel gate first, and no
        // notice, since the page never ran.
        {323, 48, "2.2Ah", kNotOnHotel, kApplyNetworking, nullptr},
        // Pages without gates.
        {100, 16, "2.2Ah", nullptr, nullptr, nullptr},
        {451, 112, "1.0Aa", nullptr, nullptr, nullptr},
    };
    for (const GateCase& c : cases) {
        // Caldra's copy of the version text starts with the model code.
        const CString version = CString("3000") + c.version;
        SCOPED_TRACE(testing::Message() << "PGM " << c.pgm << ", category " << c.category << ", " << c.version);
        EXPECT_EQ(Text(PageActivationRefusal(c.pgm, c.category, version)), Text(c.activation));
        EXPECT_EQ(Text(PageApplyRefusal(c.pgm, c.category, version)), Text(c.applyRefusal));
        EXPECT_EQ(Text(PageApplyNotice(c.pgm, c.category, version)), Text(c.applyNotice));
    }
}

}  // namespace
