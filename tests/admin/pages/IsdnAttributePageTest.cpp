// PGM 200, ISDN Attributes 1: the replies a system may send that the session tests do
// not make: station indexes that name no port, an advice-of-charge code outside its
// list, a short reply, the lists PGM 146 holds; and the writes refused before anything
// is sent.
#include <functional>
#include <string>
#include <vector>

#include "admin/CaldraAppFixture.h"
#include "pages/200Page.h"
#include "ui/DialogDriver.h"
#include "ui/PropertySheet.h"
#include "ui/RenderWidget.h"

namespace {

using platform::DialogDriver;

// Stands in for the sending half of the page. Only write operations are recorded, one element per
// call, so a test can tell "refused" (written is empty) from "sent once". The record is kept as
// the plain values handed to Send, before any transport.
class CProbe200 : public C200Page {
public:
    std::vector<std::vector<int>> written;

protected:
    // Nothing passes on to the base class, so no request leaves the page. Returning 0 for every
    // operation lets ApplyData finish with TRUE in the cases that expect a write.
    int Send(int operation, const std::vector<int>& values) override {
        if (operation == kOperationWrite) written.push_back(values);
        return 0;
    }
};

class CProbeSheet : public CPropertySheet {
public:
    // The sheet is given the address of its own member, which is already constructed when this
    // body runs. The page therefore needs no separate owner, and a sheet must outlive any use of
    // its page.
    CProbeSheet() : CPropertySheet("ISDN System Base Program") { AddPage(&page); }
    CProbe200 page;
};

// The record from 2.2Cb: advice of charge, the CO attendant code (2), CLI print, the
// international access code (4), the area prefix code (4), the area code (6), the DID
// name, the station index (2).
std::vector<DWORD> Record2_2Cb(DWORD aoc, DWORD didName, int station) {
    // The index is split with the high byte first: 600 becomes 2, 88 and 0xFFFF becomes 255, 255.
    // The fixed values give 21 elements: CO attendant code 1, 2, international code from element
    // 4, area prefix code from 8, area code from 12, DID name at 18 and the index at 19 and 20.
    return {aoc, 1, 2, 1, 1, 0, 0, 0, 2, 0, 0, 0, 3, 4, 0, 0, 0, 0, didName, DWORD(station >> 8), DWORD(station & 0xFF)};
}

class IsdnAttributePageTest : public CaldraAppFixture {
protected:
    // The base set-up comes first because it provides app. The version is set before the station
    // table is filled, and the tests then take their port count and station numbers from that
    // table.
    void SetUp() override {
        CaldraAppFixture::SetUp();
        app->LogonState().SetMpbVersion("30002.2Cb");  // VARO-M: 300 ports
        app->LogonState().Stations().SetPlanType(1);
        app->LogonState().Stations().FillDefault();
    }
    // Feeds a record to the page without a system. Two leading elements come before the record in
    // the reply buffer, so record element 0 is reply element 2. OnReceiveData is then called
    // directly, and the fields can be read as soon as this returns.
    void Show(CProbeSheet& sheet, const std::vector<DWORD>& data) {
        CDWordArray reply;
        reply.Add(0);
        reply.Add(0);
        for (DWORD e : data) reply.Add(e);
        app->GetReplyBuffer().Assign(reply);
        sheet.page.OnReceiveData();
    }
};

// Tries both ends of the valid range, 1 and the capacity, and the values just outside it. Index 0,
// capacity + 1, 600 and 0xFFFF must leave the field empty rather than show a number.
TEST_F(IsdnAttributePageTest, AStationIndexThatNamesNoPortShowsNoStation) {
    struct Case {
        int index;
        const char* shown;  // nullptr: the station of that port
    };
    const int ports = app->LogonState().Stations().GetCapacity();
    for (const Case& c : {Case{1, nullptr}, Case{ports, nullptr}, Case{0, ""}, Case{0xFFFF, ""}, Case{ports + 1, ""},
                          Case{600, ""}}) {
        SCOPED_TRACE(c.index);
        // A new sheet for each case keeps a station shown by one index from passing as the result
        // of the next.
        CProbeSheet sheet;
        sheet.page.SetServices(app->PageServices());
        ASSERT_TRUE(sheet.Create());
        Show(sheet, Record2_2Cb(0, 1, c.index));
        // The table is indexed from 1, so the index in the record is used as it stands, with no
        // offset.
        const CString expected = c.shown ? CString(c.shown) : FormatInt(app->LogonState().Stations().GetEntry(c.index));
        EXPECT_EQ(DialogDriver(sheet.page).Text(kPcApplicationStation), expected);
        sheet.DestroyWindow();
    }
}

// Checks that the same page reads three record lengths by version. At 2.2Ag five single values
// stand between the CO attendant code and the international code, which starts at element 8; at
// 2.2Ah only CLI print is left there and the code starts at element 4. Digits are stored as
// themselves, 0 as 10, "*" as 11 and "#" as 12, so 10, 10, 1, 2, 3, 4 reads "001234".
TEST_F(IsdnAttributePageTest, ListsAndCodesAsEachVersionHasThem) {
    struct Case {
        const char* mpb;
        std::vector<DWORD> data;
        std::vector<std::pair<int, const char*>> shown;
    };
    const Case cases[] = {
        // Below 2.2Ah the four lists show what the system holds, and stay disabled.
        {"30002.2Ag",
         {2, 11, 12, 1, 0, 1, 0, 1, 1, 2, 0, 0, 3, 0, 0, 0, 10, 10, 1, 2, 3, 4},
         {{kAocList, "For Finland"}, {kCoAttendantCode, "*#"}, {kIncomingPrefixList, "ON"},
          {kOutgoingPrefixList, "OFF"}, {kLineTypeList, "u-Law"}, {kCliPrintList, "OFF"}, {kSubAddressList, "ON"},
          {kInternationalCode, "12"}, {kAreaPrefixCode, "3"}, {kAreaCode, "001234"}, {kDidNameList, "Not available"},
          {kPcApplicationStation, ""}}},
        // From 2.2Ah they show "Check PGM 146"; the station has no place before 2.2Cb.
        {"30002.2Ah",
         {6, 1, 0, 0, 9, 0, 0, 0, 0, 0, 0, 0, 5, 5, 5, 5, 5, 5, 1},
         {{kAocList, "For Netherlands"}, {kCoAttendantCode, "1"}, {kIncomingPrefixList, "Check PGM 146"},
          {kLineTypeList, "Check PGM 146"}, {kCliPrintList, "OFF"}, {kSubAddressList, "Check PGM 146"},
          {kInternationalCode, "9"}, {kAreaPrefixCode, ""}, {kAreaCode, "555555"}, {kDidNameList, "ON"},
          {kPcApplicationStation, "Not Used"}}},
        // A reply that ends inside the area prefix code leaves it and what follows as they were.
        {"30002.2Ah", {0, 1, 2, 1, 3, 3, 0, 0, 4, 4}, {{kCoAttendantCode, "12"}, {kInternationalCode, "33"},
                                                      {kAreaPrefixCode, ""}, {kDidNameList, ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mpb);
        // The version has to be in place before the reply is shown, since it decides how the
        // elements are divided into fields.
        app->LogonState().SetMpbVersion(c.mpb);
        CProbeSheet sheet;
        sheet.page.SetServices(app->PageServices());
        ASSERT_TRUE(sheet.Create());
        Show(sheet, c.data);
        DialogDriver d(sheet.page);
        for (const auto& [id, text] : c.shown) EXPECT_EQ(d.Text(id), text) << "control " << id;
        for (int id : {kIncomingPrefixList, kOutgoingPrefixList, kLineTypeList, kSubAddressList})
            EXPECT_FALSE(d.IsEnabled(id)) << "control " << id << " is never enabled";
        EXPECT_TRUE(d.IsEnabled(kAocList));
        // Adding 4 skips the leading "3000", so "30002.2Ag" gives a file name ending in
        // "2.2Ag.png".
        ASSERT_TRUE(d.SavePng(platform::ArtefactsDir() + "/caldra-pgm-200-" + (c.mpb + 4) + ".png"));
        sheet.DestroyWindow();
    }
}

// Each case goes through ApplyData, which either returns FALSE with a message and sends nothing,
// or returns TRUE and sends exactly one record. Fields the case leaves alone must come back with
// the values they were read with.
TEST_F(IsdnAttributePageTest, WritesRefusedOrKeptByTheListRules) {
    // Port 7 is used throughout: its number is typed in one case, and index 7 must then appear as
    // the last two elements, 0, 7.
    const int station = app->LogonState().Stations().GetEntry(7);
    struct Case {
        const char* name;
        std::vector<DWORD> data;  // empty: no reply has come
        // An empty function means the page is applied just as the reply left it.
        std::function<void(DialogDriver&)> change;
        // A null message marks a case that must be written; only then is the written member
        // compared.
        const char* message;
        std::vector<int> written;
    };
    const Case cases[] = {
        {"no reply has filled the page", {}, nullptr, kReadFirstMessage, {}},
        {"an advice-of-charge code outside the list is written back as read", Record2_2Cb(9, 1, 7), nullptr, nullptr,
         {9, 1, 2, 1, 1, 0, 0, 0, 2, 0, 0, 0, 3, 4, 0, 0, 0, 0, 1, 0, 7}},
        {"\"Not available\" is no code of the DID name", Record2_2Cb(0, 1, 7),
         [](DialogDriver& d) { d.ChooseComboItem(kDidNameList, "Not available"); }, kDidNameRefusal, {}},
        {"nor is it when the system reports it", Record2_2Cb(0, 2, 7), nullptr, kDidNameRefusal, {}},
        {"a station the table lacks", Record2_2Cb(0, 0, 7),
         [](DialogDriver& d) { d.SetText(kPcApplicationStation, "-1"); }, "Enter valid station value", {}},
        {"a station's index from 1", Record2_2Cb(0, 0, 0),
         [station](DialogDriver& d) { d.SetText(kPcApplicationStation, std::to_string(station).c_str()); }, nullptr,
         {0, 1, 2, 1, 1, 0, 0, 0, 2, 0, 0, 0, 3, 4, 0, 0, 0, 0, 0, 0, 7}},
        {"a letter in the area code", Record2_2Cb(0, 0, 7), [](DialogDriver& d) { d.SetText(kAreaCode, "12P"); },
         "Enter valid Area Code!!", {}},
        {"a hash in the area prefix code", Record2_2Cb(0, 0, 7),
         [](DialogDriver& d) { d.SetText(kAreaPrefixCode, "1#"); }, "'#' is not valid digit", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CProbeSheet sheet;
        sheet.page.SetServices(app->PageServices());
        ASSERT_TRUE(sheet.Create());
        // Skipping Show leaves the page as created, which is the state the read-first message
        // guards.
        if (!c.data.empty()) Show(sheet, c.data);
        DialogDriver d(sheet.page);
        if (c.change) c.change(d);
        // Cleared after the change and just before ApplyData, so the text checked below can only
        // come from ApplyData itself.
        boxes.Clear();
        EXPECT_EQ(sheet.page.ApplyData(), c.message ? FALSE : TRUE);
        if (c.message) {
            EXPECT_EQ(boxes.LastText(), c.message);
            EXPECT_TRUE(sheet.page.written.empty()) << "nothing is sent";
        } else {
            // Asserted rather than expected, because the next line indexes element 0.
            ASSERT_EQ(sheet.page.written.size(), 1u);
            EXPECT_EQ(sheet.page.written[0], c.written);
        }
        sheet.DestroyWindow();
    }
}

}  // namespace
