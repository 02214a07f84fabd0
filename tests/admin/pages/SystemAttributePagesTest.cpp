// PGM 160 and 161, the system attribute pages: each reply element shown by its field's
// encoding, the fields of later MPB versions gated, and Apply writing the elements back
// as long as the read.
#include <string>
#include <vector>

#include "admin/CaldraAppFixture.h"
#include "pages/160Page.h"
#include "pages/161Page.h"
#include "ui/ComboBox.h"
#include "ui/DialogDriver.h"
#include "ui/PropertySheet.h"

namespace {

using platform::DialogDriver;

// The page with its write caught before the gateway.
template <class Page>
class CProbe : public Page {
public:
    // Each intercepted write is appended as operation and values, so a test can check how many
    // writes left the page as well as what they carried.
    std::vector<std::pair<int, std::vector<int>>> sent;

protected:
    // The base implementation is not called, so the values stop here and no reply to the write
    // ever follows.
    int Send(int operation, const std::vector<int>& values) override {
        sent.push_back({operation, values});
        return 0;
    }
};

template <class Page>
class CProbeSheet : public CPropertySheet {
public:
    // The member page is already constructed when this body runs, so its address is valid for
    // AddPage. It is destroyed before the base sheet, so both have to live and die as one object.
    CProbeSheet() : CPropertySheet("System Base Program") { AddPage(&page); }
    CProbe<Page> page;
};

// One system reply and everything the page must make of it. shown and enabled need an element for
// each row of the page, while reply and written are only as long as the version's item, 13
// elements for PGM 160 at 2.2Ah for example.
struct Case {
    const char* name;
    const char* mpb;  // model code and version, as the log-on stores it
    std::vector<DWORD> reply;
    std::vector<const char*> shown;  // per row, "" for no selection
    std::vector<bool> enabled;       // per row
    std::vector<int> written;
};

class SystemAttributePagesTest : public CaldraAppFixture {
protected:
    // Feeds one reply to a new page and compares the text and enabled state of each row, then
    // applies without touching a list. What is written is therefore the page's own treatment of
    // the values read, not of a choice.
    template <class Page>
    void Check(std::span<const FormRow> rows, const Case& c) {
        SCOPED_TRACE(c.name);
        // The version has to be in place before the sheet is created, because it decides which
        // rows the page enables.
        app->LogonState().SetMpbVersion(c.mpb);
        CProbeSheet<Page> sheet;
        sheet.page.SetServices(app->PageServices());
        ASSERT_TRUE(sheet.Create());
        PumpEvents();
        CDWordArray reply;
        // The case's elements start at index 2 of the reply buffer. The two before them are 0 here
        // and belong to no row.
        reply.Add(0);
        reply.Add(0);
        for (DWORD e : c.reply) reply.Add(e);
        app->GetReplyBuffer().Assign(reply);
        // The handler is called directly in place of an arriving reply, so the buffer must have
        // been assigned first.
        sheet.page.OnReceiveData();
        DialogDriver d(sheet.page);
        // The position in rows is also the index into shown and enabled, with no bounds check, so
        // a new row on the page needs a new element in every case.
        for (size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(d.Text(rows[i].id), c.shown[i]) << rows[i].label;
            EXPECT_EQ(d.IsEnabled(rows[i].id), c.enabled[i]) << rows[i].label;
        }
        sheet.page.ApplyData();
        // Stops the test here if nothing was written, since sent[0] below would otherwise be read
        // from an empty vector.
        ASSERT_EQ(sheet.page.sent.size(), 1u);
        EXPECT_EQ(sheet.page.sent[0].first, int(kOperationWrite));
        EXPECT_EQ(sheet.page.sent[0].second, c.written);
        sheet.DestroyWindow();
    }
};

// The last three rows are off: two of them come with 2.2Be and the third with 2.2Fb.
const std::vector<bool> k160Enabled13 = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0};

// The reply grows from 13 elements to 15 at 2.2Be and 16 at 2.2Fb. A flag and an index treat an
// odd value differently: the 2 in the first row is shown as "RBT" and written as 1, while a 2 in
// the fifteenth row selects nothing and is written as 2.
TEST_F(SystemAttributePagesTest, Pgm160ShowsEachEncodingAndGatesItsLastFields) {
    const Case cases[] = {
        {"from 2.2Fb every field",
         "30002.2Fb",
         {1, 0, 1, 3, 1, 0, 1, 1, 0, 1, 1, 0, 1, 1, 1, 0},
         {"RBT", "MOH", "LAST", "3", "CONTINUE", "OFF", "ON", "SYS", "OFF", "ON", "ON", "OFF", "ON", "IMM", "MOH", "OFF"},
         std::vector<bool>(16, true),
         {1, 0, 1, 3, 1, 0, 1, 1, 0, 1, 1, 0, 1, 1, 1, 0}},
        // "RBT" is 1 in "CAMP, MOH/RBT" but 0 in "Transfer Tone"; a flag's 2 is its first entry.
        {"flags and indexes apart",
         "60002.2Fb",
         {2, 1, 0, 9, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 1},
         {"RBT", "RBT", "ROUND", "9", "DISCONTINUE", "ON", "OFF", "EXEC", "ON", "OFF", "OFF", "ON", "OFF", "DGT", "RBT",
          "ON"},
         std::vector<bool>(16, true),
         {1, 1, 0, 9, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 1}},
        {"2.2Be: the CPT detection is left out",
         "90002.2Be",
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0},
         {"MOH", "MOH", "ROUND", "0", "DISCONTINUE", "OFF", "OFF", "EXEC", "OFF", "OFF", "OFF", "OFF", "OFF", "IMM",
          "RBT", ""},
         {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0},
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0}},
        // No entry stands for these: nothing is selected and the value read goes back.
        {"values outside the lists",
         "30002.2Fb",
         {1, 1, 1, 12, 1, 1, 1, 1, 1, 1, 1, 1, 1, 5, 2, 9},
         {"RBT", "RBT", "LAST", "", "CONTINUE", "ON", "ON", "SYS", "ON", "ON", "ON", "ON", "ON", "", "", ""},
         std::vector<bool>(16, true),
         {1, 1, 1, 12, 1, 1, 1, 1, 1, 1, 1, 1, 1, 5, 2, 9}},
        {"below 2.2Be thirteen fields",
         "30002.2Ah",
         {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
         {"RBT", "RBT", "LAST", "1", "CONTINUE", "ON", "ON", "SYS", "ON", "ON", "ON", "ON", "ON", "", "", ""},
         k160Enabled13,
         {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
    };
    // Each case gets its own sheet and page, so nothing sent or selected in one case can reach the
    // next.
    for (const Case& c : cases) Check<C160Page>(k160Rows, c);
}

// No reply is delivered here: the lists must have their two words from the moment the page opens,
// even though the version leaves them disabled.
TEST_F(SystemAttributePagesTest, Pgm160KeepsTheWordsOfItsLaterFieldsBelowTheirVersion) {
    app->LogonState().SetMpbVersion("30002.0Aa");
    CProbeSheet<C160Page> sheet;
    sheet.page.SetServices(app->PageServices());
    ASSERT_TRUE(sheet.Create());
    PumpEvents();
    // The last three rows of PGM 160, the ones k160Enabled13 switches off.
    for (int id : {1578, 1177, 1178}) {
        auto* list = sheet.page.GetControl<CComboBox>(id);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->GetCount(), 2) << id;
        EXPECT_FALSE(list->IsWindowEnabled()) << id;
    }
    sheet.DestroyWindow();
}

// The reply has 14 elements below 2.0Ce, 16 from there and 17 from 2.2Ah. Rows past its end read
// "Not Available", where PGM 160 leaves them blank. As there, a flag is normalized: the 3 in the
// sixteenth element shows "ON" and goes back as 1, but the 40 in the twelfth, past the last entry
// 31, shows nothing and goes back as 40.
TEST_F(SystemAttributePagesTest, Pgm161ShowsEachEncodingAndNotAvailableBelowItsVersions) {
    const Case cases[] = {
        {"from 2.2Ah every field",
         "30002.2Ah",
         {1, 0, 1, 1, 0, 1, 1, 0, 1, 255, 0, 31, 1, 1, 1, 0, 1},
         {"ON", "BURST", "ON", "ON", "OFF", "ON", "YES", "OFF", "ON", "255", "OFF", "31", "ON", "HOUR", "TYPE_II", "OFF",
          "ENABLE"},
         std::vector<bool>(17, true),
         {1, 0, 1, 1, 0, 1, 1, 0, 1, 255, 0, 31, 1, 1, 1, 0, 1}},
        {"timer 1 and the first entries",
         "60002.2Fb",
         {0, 1, 0, 0, 1, 0, 0, 1, 0, 1, 1, 0, 0, 0, 0, 3, 0},
         {"OFF", "MUTE", "OFF", "OFF", "ON", "OFF", "NO", "ON", "OFF", "1", "ON", "0", "OFF", "SEC", "TYPE_I", "ON",
          "DISABLE"},
         std::vector<bool>(17, true),
         {0, 1, 0, 0, 1, 0, 0, 1, 0, 1, 1, 0, 0, 0, 0, 1, 0}},
        {"values outside the lists",
         "30002.2Ah",
         {1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 40, 1, 3, 2, 1, 7},
         {"ON", "MUTE", "ON", "ON", "ON", "ON", "YES", "ON", "ON", "", "ON", "", "ON", "", "", "ON", ""},
         std::vector<bool>(17, true),
         {1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 40, 1, 3, 2, 1, 7}},
        {"2.0Ce below 2.2Ah",
         "90002.0Ce",
         {1, 1, 1, 1, 1, 1, 1, 1, 1, 30, 1, 12, 1, 0, 1, 1},
         {"ON", "MUTE", "ON", "ON", "ON", "ON", "YES", "ON", "ON", "30", "ON", "12", "ON", "SEC", "TYPE_II", "ON",
          "Not Available"},
         {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0},
         {1, 1, 1, 1, 1, 1, 1, 1, 1, 30, 1, 12, 1, 0, 1, 1}},
        {"below 2.0Ce fourteen fields",
         "30002.0Cd",
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 100, 0, 5, 0, 1},
         {"OFF", "BURST", "OFF", "OFF", "OFF", "OFF", "NO", "OFF", "OFF", "100", "OFF", "5", "OFF", "HOUR",
          "Not Available", "Not Available", "Not Available"},
         {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0},
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 100, 0, 5, 0, 1}},
    };
    for (const Case& c : cases) Check<C161Page>(k161Rows, c);
}

TEST_F(SystemAttributePagesTest, Pgm161FillsItsNumberListsWhenItOpens) {
    app->LogonState().SetMpbVersion("30002.2Ah");
    CProbeSheet<C161Page> sheet;
    sheet.page.SetServices(app->PageServices());
    ASSERT_TRUE(sheet.Create());
    PumpEvents();
    // The first list starts at 1, so value n is entry n - 1 and 255 values make 255 entries. The
    // second starts at 0, so its values are its indexes and 0 to 31 make 32 entries.
    const struct {
        int id;
        int count;
        const char* first;
        const char* last;
    } lists[] = {{1175, 255, "1", "255"}, {1167, 32, "0", "31"}};
    for (const auto& l : lists) {
        auto* list = sheet.page.GetControl<CComboBox>(l.id);
        ASSERT_NE(list, nullptr);
        // Must hold before the last entry is fetched by l.count - 1, which would otherwise be an
        // index outside the list.
        ASSERT_EQ(list->GetCount(), l.count);
        CString text;
        list->GetLBText(0, text);
        EXPECT_EQ(text, l.first);
        list->GetLBText(l.count - 1, text);
        EXPECT_EQ(text, l.last);
    }
    sheet.DestroyWindow();
}

// Without a reply the page has no values of the system to give back, so Apply must end in a
// message and not in a write of defaults.
TEST_F(SystemAttributePagesTest, ApplyBeforeAnyReplySendsNothing) {
    app->LogonState().SetMpbVersion("30002.2Fb");
    CProbeSheet<C160Page> sheet;
    sheet.page.SetServices(app->PageServices());
    ASSERT_TRUE(sheet.Create());
    PumpEvents();
    sheet.page.ApplyData();
    EXPECT_TRUE(sheet.page.sent.empty()) << "every flag 0 and every index 0 would go over the system's data";
    EXPECT_EQ(boxes.LastText(), kReadFirstMessage);
    sheet.DestroyWindow();
}

}  // namespace
