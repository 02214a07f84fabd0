// The external control contact, serial port and print port pages (PGM 168, 174, 175)
// against the simulated system of each model, driven as the operator does: what the
// system holds shown, each contact and port written at once from its dialog, the
// dialogs' own checks, the print ports written back whole by Apply.
#include <string>
#include <vector>

#include "admin/PageSessionFixture.h"
#include "core/SimItemStore.h"
#include "pages/168Page.h"
#include "pages/174Page.h"
#include "pages/175Page.h"

namespace {

using platform::DialogDriver;
using platform::ScriptedDialogs;
using Bytes = std::vector<BYTE>;

// Covers the pages for control contacts, serial ports and print ports on three simulated models.
// On the first two, a list row is selected and a button pressed, and the dialog's OK writes that
// one item at once, so Apply must send nothing; the third writes its twelve bytes together on
// Apply. The tests compare list cells, request data and stored bytes, and keep running counts of
// reads and writes, so an added or removed step shifts the numbers expected later. A selected list
// row stays selected for the presses that follow it.
constexpr const char* kSuccess = "Update VARO System successfully";
constexpr const char* kLppRange = "Please enter an integer between 1 and 199.";
constexpr WORD kContact = 0x2413, kPort = 0x241F, kPortSelect = 0x2421;
constexpr int kCategory = 4;
constexpr int kContacts = 1118, kAddContact = 1123, kRemoveContact = 1124;
constexpr int kPorts = 1172, kSetting = 1154;

class ContactPortSession : public PageSessionFixture, public ::testing::WithParamInterface<const char*> {
protected:
    ContactPortSession() : PageSessionFixture(GetParam()) {}

    // Returns the whole request, because the contact or port number is in its item and not in its
    // data. With no write, a default request comes back.
    SimRequest LastWrite(WORD code) const {
        SimRequest last;
        for (const SimRequest& r : Sent(code))
            if (r.op == kSimWrite) last = r;
        return last;
    }
    // Adds each comparison as 0 or 1, so writes don't count.
    size_t ReadsOf(WORD code) const {
        size_t reads = 0;
        for (const SimRequest& r : Sent(code)) reads += r.op == kSimRead;
        return reads;
    }
    void Store(WORD code, BYTE item, Bytes bytes) { Stored().Set({code, item, 0}, std::move(bytes)); }
    // Clicks a button of the page; dialog, when given, is the dialog it opens, answered by fill.
    void Press(CPropertyPage& page, int button, UINT dialog, ScriptedDialogs::Filler fill, bool writes) {
        // Message texts from before the click are dropped, so checks inside or after the dialog
        // see those of this press alone.
        boxes.Clear();
        // Dialogs are queued in the order they appear: the button's own first, then the
        // communicating one if a write should follow. A dialog id of 0 stands for a button that
        // opens none.
        if (dialog) dialogs.Expect(dialog, std::move(fill));
        if (writes) dialogs.Expect(IDD_COMMUNICATING, nullptr);
        ASSERT_TRUE(DialogDriver(page).Click(button));
        PumpEvents();
        // Anything still queued means that a dialog, perhaps the communicating one of an expected
        // write, never came up.
        EXPECT_TRUE(dialogs.Pending().empty()) << "button " << button << " opened no dialog " << dialog;
    }
    std::vector<CString> Row(DialogDriver& d, int list, int row, int columns) {
        std::vector<CString> cells;
        for (int column = 0; column < columns; ++column) cells.push_back(d.ListCell(list, row, column));
        return cells;
    }
    bool Pictured() const { return GetParam() == std::string("VARO-M"); }
    std::string Png(const char* what) const {
        return platform::ArtefactsDir().toStdString() + "/caldra-pgm-" + what + ".png";
    }
};

TEST_P(ContactPortSession, Pgm168ListsTheContactsAndWritesEachFromItsDialog) {
    // The seventh row is the last to be filled, so its type text shows that the replies for all
    // contacts have been taken in.
    auto* page = OpenPage<C168Page>("System Base Program", kCategory, 168, [](C168Page& p) {
        return DialogDriver(p).ListCell(kContacts, 6, 1) == "Not Assigned";
    });
    ASSERT_NE(page, nullptr);
    DialogDriver d(*page);
    ASSERT_EQ(Sent(kContact).size(), 7u) << "one read per contact";
    // Contacts are numbered from 1 and requests from 0, so contact 7 is request 6. A read carries
    // three zero bytes, as many as a write has.
    for (BYTE contact = 1; contact <= 7; ++contact) {
        EXPECT_EQ(Sent(kContact)[contact - 1].item, contact);
        EXPECT_EQ(Sent(kContact)[contact - 1].data, (Bytes{0, 0, 0}));
    }
    EXPECT_EQ(Rows(d, kContacts), (std::vector<CString>{"Contact 1", "Contact 2", "Contact 3", "Contact 4",
                                                         "Contact 5", "Contact 6", "Contact 7"}));
    EXPECT_EQ(Row(d, kContacts, 0, 3), (std::vector<CString>{"Contact 1", "Station", "201"}));
    EXPECT_EQ(Row(d, kContacts, 1, 3), (std::vector<CString>{"Contact 2", "Door Open", ""}));
    EXPECT_EQ(Row(d, kContacts, 2, 3), (std::vector<CString>{"Contact 3", "Not Assigned", ""}));

    // A row of the station type opens the dialog with its station, the edit enabled.
    ASSERT_TRUE(d.SelectListRow(kContacts, 0));
    Press(*page, kAddContact, IDD_EXT_CONTACT, [this](DialogDriver& dlg) {
        EXPECT_EQ(dlg.Caption(), "External Control Contact");
        EXPECT_EQ(dlg.Text(k168ContactType), "Station");
        EXPECT_EQ(dlg.Text(k168Station), "201");
        EXPECT_TRUE(dlg.IsEnabled(k168Station));
        if (Pictured()) { EXPECT_TRUE(dlg.SavePng(QString::fromStdString(Png("168-contact-dialog")))); }
        dlg.Cancel();
    }, false);

    // Contact 3 becomes a station contact of 205: the edit only once the station type is chosen.
    ASSERT_TRUE(d.SelectListRow(kContacts, 2));
    Press(*page, kAddContact, IDD_EXT_CONTACT, [](DialogDriver& dlg) {
        EXPECT_EQ(dlg.Text(k168ContactType), "Not Assigned");
        EXPECT_FALSE(dlg.IsEnabled(k168Station));
        dlg.ChooseComboItem(k168ContactType, "Station");
        EXPECT_TRUE(dlg.IsEnabled(k168Station));
        dlg.SetText(k168Station, "205");
        dlg.Ok();
    }, true);
    EXPECT_EQ(boxes.LastText(), kSuccess);
    EXPECT_EQ(LastWrite(kContact).item, 3) << "the contact is the item";
    // 205 is 0xCD, so the station goes out as 0x00, 0xCD after the kind byte.
    EXPECT_EQ(LastWrite(kContact).data, (Bytes{1, 0x00, 0xCD})) << "kind 1, the station in binary";
    EXPECT_EQ(Row(d, kContacts, 2, 3), (std::vector<CString>{"Contact 3", "Station", "205"}));

    // A station the numbering plan lacks keeps the dialog open, and so does a text that is
    // no number, though its leading digits are a station.
    ASSERT_TRUE(d.SelectListRow(kContacts, 3));
    Press(*page, kAddContact, IDD_EXT_CONTACT, [this](DialogDriver& dlg) {
        dlg.ChooseComboItem(k168ContactType, "Station");
        for (const char* station : {"8000", "205a", "ab", "-"}) {
            boxes.Clear();
            dlg.SetText(k168Station, station);
            dlg.Ok();
            EXPECT_EQ(boxes.LastText(), "Enter valid station value") << station;
            // A modal result of -1 means the dialog is still running, so the loop can try the next
            // text in it.
            EXPECT_EQ(dlg.Dialog()->GetModalResult(), -1) << station << ": the dialog closed";
            EXPECT_EQ(dlg.Text(k168Station), station) << "the text as typed";
        }
        dlg.Cancel();
    }, false);
    // The one write is contact 3's from above; four refused texts and a Cancel must not add to it.
    EXPECT_EQ(WritesOf(kContact), 1u) << "a refused dialog wrote";
    // Another type closes the dialog unchecked, its value the station number as preset.
    Press(*page, kAddContact, IDD_EXT_CONTACT, [](DialogDriver& dlg) {
        dlg.ChooseComboItem(k168ContactType, "Loud Bell");
        dlg.Ok();
    }, true);
    // No row was selected anew, so this press still works on row 3, which is contact 4.
    EXPECT_EQ(LastWrite(kContact).item, 4);
    EXPECT_EQ(LastWrite(kContact).data, (Bytes{3, 0, 0}));
    EXPECT_EQ(Row(d, kContacts, 3, 3), (std::vector<CString>{"Contact 4", "Loud Bell", ""}));
    // The edit, disabled for another type, still holds what was typed while the station
    // type was chosen, and goes out as that type's one byte: a text that is no number, or
    // a number past that byte, is refused and nothing is written, never its leading digits
    // or its low byte (300 as 44, 256 as 0).
    const auto typedThenLoudBell = [&](const char* typed, bool writes) {
        Press(*page, kAddContact, IDD_EXT_CONTACT, [typed](DialogDriver& dlg) {
            // The station type comes first to enable the edit for typing. Changing to Loud Bell
            // disables it but keeps its text, which OK then has to check.
            dlg.ChooseComboItem(k168ContactType, "Station");
            dlg.SetText(k168Station, typed);
            dlg.ChooseComboItem(k168ContactType, "Loud Bell");
            EXPECT_FALSE(dlg.IsEnabled(k168Station));
            dlg.Ok();
        }, writes);
    };
    const CString kByteRange = "Station Number: Exceed Limitation! (Range : 0 ~ 255)";
    struct Refused {
        const char* typed;
        CString message;
    };
    // Covers the edges of a byte: 256 and -1 lie just outside, and 99999 doesn't fit 16 bits
    // either. "3 " is refused for its trailing space alone.
    const Refused refused[] = {
        {"205a", "Station Number: '205a' is not a number"}, {"ab", "Station Number: 'ab' is not a number"},
        {"3 ", "Station Number: '3 ' is not a number"},     {"300", kByteRange},
        {"256", kByteRange},                                {"99999", kByteRange},
        {"-1", kByteRange},
    };
    // The system keeps another type's value in its last byte.
    const Bytes held = Stored().Get({kContact, 4, 0});
    ASSERT_EQ(held, (Bytes{3, 0, 0}));
    for (const Refused& r : refused) {
        typedThenLoudBell(r.typed, false);
        // Comparing the whole list of texts also rules out a second message beside the expected
        // one.
        EXPECT_EQ(BoxTexts(), (std::vector<CString>{r.message})) << r.typed;
        // Two writes stand at this point, contact 3 as a station and contact 4 as Loud Bell.
        EXPECT_EQ(WritesOf(kContact), 2u) << r.typed << " was written";
        EXPECT_EQ(Stored().Get({kContact, 4, 0}), held) << r.typed << " reached the system";
        EXPECT_EQ(Row(d, kContacts, 3, 3), (std::vector<CString>{"Contact 4", "Loud Bell", ""}));
    }
    // What fits the byte is written as it stands.
    struct Fits {
        const char* typed;
        BYTE value;
    };
    // 255 and 0 are the ends of the accepted range. 44 is what 300 would leave in its low byte,
    // and it is valid when typed as such.
    for (const Fits& f : {Fits{"255", 255}, Fits{"44", 44}, Fits{"0", 0}}) {
        typedThenLoudBell(f.typed, true);
        EXPECT_EQ(boxes.LastText(), kSuccess) << f.typed;
        EXPECT_EQ(LastWrite(kContact).data, (Bytes{3, f.value, 0})) << f.typed;
        // The value changes place on its way: a write carries it in the second byte, while the
        // store keeps it in the third. 255 is sent as 3, 255, 0 and held as 3, 0, 255.
        EXPECT_EQ(Stored().Get({kContact, 4, 0}), (Bytes{3, 0, f.value})) << f.typed;
    }

    // Remove writes the contact unassigned; a row without a type has nothing to remove.
    ASSERT_TRUE(d.SelectListRow(kContacts, 1));
    Press(*page, kRemoveContact, 0, nullptr, true);
    EXPECT_EQ(LastWrite(kContact).item, 2);
    EXPECT_EQ(LastWrite(kContact).data, (Bytes{0, 0, 0}));
    // After a removal the type cell is blank; "Not Assigned" appears only once the contact is read
    // again, as the reload at the end shows.
    EXPECT_EQ(Row(d, kContacts, 1, 3), (std::vector<CString>{"Contact 2", "", ""}));
    Press(*page, kRemoveContact, 0, nullptr, false);
    // The six are contact 3, contact 4 as Loud Bell, the three values that fit and the one
    // removal. The second press on the now blank row adds none.
    EXPECT_EQ(WritesOf(kContact), 6u) << "a blank row was removed again";
    // Without a type the dialog stays open.
    Press(*page, kAddContact, IDD_EXT_CONTACT, [this](DialogDriver& dlg) {
        EXPECT_EQ(dlg.Text(k168ContactType), "");
        EXPECT_FALSE(dlg.IsEnabled(k168Station));
        dlg.Ok();
        EXPECT_EQ(boxes.LastText(), kSelectContactType);
        dlg.Cancel();
    }, false);

    PressApply(kCategory, false);
    EXPECT_EQ(WritesOf(kContact), 6u) << "Apply writes nothing";
    if (Pictured()) { ASSERT_TRUE(d.SavePng(QString::fromStdString(Png("168")))); }

    // Seven reads were made on opening and seven more belong to the reload. Counting reads alone
    // keeps the six writes out of the sum.
    Reload([&] { return ReadsOf(kContact) == 14u; });
    EXPECT_EQ(Row(d, kContacts, 2, 3), (std::vector<CString>{"Contact 3", "Station", "205"}));
    EXPECT_EQ(Row(d, kContacts, 1, 3), (std::vector<CString>{"Contact 2", "Not Assigned", ""}));
    EXPECT_EQ(Row(d, kContacts, 3, 3), (std::vector<CString>{"Contact 4", "Loud Bell", ""}));
}

TEST_P(ContactPortSession, Pgm168ShowsAReplyOfAnyTypeAndIgnoresAContactItLacks) {
    // Stored before the page opens, so the odd type arrives with the ordinary first read.
    Store(kContact, 5, {7, 0x12, 0x34});  // a type 168_1.dat lacks, a value not shown
    auto* page = OpenPage<C168Page>("System Base Program", kCategory, 168, [](C168Page& p) {
        return DialogDriver(p).ListCell(kContacts, 6, 1) == "Not Assigned";
    });
    ASSERT_NE(page, nullptr);
    DialogDriver d(*page);
    EXPECT_EQ(Row(d, kContacts, 4, 3), (std::vector<CString>{"Contact 5", "", ""}));
    // A reply for contact 8 names no row.
    app->GetReplyBuffer().Assign(CDWordArray(std::vector<DWORD>{8, 0, 1, 0x0205}));
    // The reply buffer is filled by hand and the page told directly, with no request or server
    // involved.
    page->OnReceiveData();
    EXPECT_EQ(d.ListRowCount(kContacts), 7);
    // The same reply for contact 7 does fill its row, which shows that the one for contact 8 was
    // dropped for its number and not for its form. The station comes as one hex digit per decimal
    // digit: 0x0205 shows as 205, where plain binary would be 517.
    app->GetReplyBuffer().Assign(CDWordArray(std::vector<DWORD>{7, 0, 1, 0x0205}));
    page->OnReceiveData();
    EXPECT_EQ(Row(d, kContacts, 6, 3), (std::vector<CString>{"Contact 7", "Station", "205"}));
}

TEST_P(ContactPortSession, Pgm174ShowsThePortsAndWritesOneFromItsDialogWithinItsLimits) {
    Store(kPort, 3, {5, 1, 0, 66});
    // The last cell of the last port is filled only when the fifth reply has been shown.
    auto* page = OpenPage<C174Page>("System Base Program", kCategory, 174, [](C174Page& p) {
        return DialogDriver(p).ListCell(kPorts, 4, 4) != "";
    });
    ASSERT_NE(page, nullptr);
    DialogDriver d(*page);
    ASSERT_EQ(Sent(kPort).size(), 5u) << "a frame per port";
    for (BYTE port = 1; port <= 5; ++port) EXPECT_EQ(Sent(kPort)[port - 1].data, (Bytes{0, 0, 0, 0}));
    EXPECT_EQ(Rows(d, kPorts), (std::vector<CString>{"COM 1", "COM 2", "COM 3", "COM 4", "COM 5"}));
    // The stored 5, 1, 0, 66 of port 3 read as baud code 5 for 9600, then ON, OFF and 66 lines per
    // page.
    EXPECT_EQ(Row(d, kPorts, 2, 5), (std::vector<CString>{"COM 3", "9600", "ON", "OFF", "66"}));

    struct Limit {
        int row;
        const char* baud;
        const char* message;  // none: written
    };
    // COM 3 is refused one step above its limit and then accepted at it, and COM 1 likewise: 19200
    // for the former, 38400 for the latter. COM 5 shares the limit of COM 1, while COM 2 takes
    // 115200. The refused case comes first, so the row can't already show the baud being refused.
    const Limit limits[] = {
        {2, "38400", kMaxSpeed19200}, {2, "19200", nullptr},  {0, "57600", kMaxSpeed38400},
        {0, "38400", nullptr},        {4, "115200", kMaxSpeed38400}, {1, "115200", nullptr},
    };
    for (const Limit& l : limits) {
        SCOPED_TRACE(std::string(l.baud) + " on row " + std::to_string(l.row));
        // Counted anew in each round, because the accepted cases in between add writes.
        const size_t writes = WritesOf(kPort);
        ASSERT_TRUE(d.SelectListRow(kPorts, l.row));
        Press(*page, kSetting, IDD_COM_PORT_SETTING, [&](DialogDriver& dlg) {
            dlg.ChooseComboItem(k174Baud, l.baud);
            dlg.Ok();
        }, !l.message);
        if (l.message) {
            EXPECT_EQ(boxes.LastText(), l.message);
            EXPECT_EQ(WritesOf(kPort), writes);
            EXPECT_NE(d.ListCell(kPorts, l.row, 1), l.baud) << "the row stays as it was";
        } else {
            EXPECT_EQ(boxes.LastText(), kSuccess);
            EXPECT_EQ(LastWrite(kPort).item, l.row + 1) << "the port is the item";
            EXPECT_EQ(d.ListCell(kPorts, l.row, 1), l.baud);
        }
    }

    // Lines per page 1 to 199, checked while the dialog is open; a text that is no number
    // gets the same message, never its leading digits written.
    ASSERT_TRUE(d.SelectListRow(kPorts, 3));
    const size_t writes = WritesOf(kPort);
    Press(*page, kSetting, IDD_COM_PORT_SETTING, [this](DialogDriver& dlg) {
        // 0 and 200 lie just outside the range; "1a" and "60x" start with numbers that would be
        // valid, and the empty text counts as no number.
        for (const char* lpp : {"0", "200", "1a", "60x", "ab", ""}) {
            boxes.Clear();
            dlg.SetText(k174Lpp, lpp);
            dlg.Ok();
            EXPECT_EQ(boxes.LastText(), kLppRange) << lpp;
            EXPECT_EQ(dlg.Dialog()->GetModalResult(), -1) << lpp << ": the dialog closed";
            EXPECT_EQ(dlg.Text(k174Lpp), lpp) << "the text as typed";
        }
        // The refused texts leave the dialog open, so the filler has to close it itself.
        dlg.Cancel();
    }, false);
    EXPECT_EQ(WritesOf(kPort), writes);

    Press(*page, kSetting, IDD_COM_PORT_SETTING, [this](DialogDriver& dlg) {
        EXPECT_EQ(dlg.Caption(), "COM Port Setting");
        dlg.ChooseComboItem(k174Baud, "4800");
        dlg.ChooseComboItem(k174CtsRts, "ON");
        dlg.ChooseComboItem(k174PBreak, "OFF");
        dlg.SetText(k174Lpp, "60");
        if (Pictured()) { EXPECT_TRUE(dlg.SavePng(QString::fromStdString(Png("174-port-dialog")))); }
        dlg.Ok();
    }, true);
    EXPECT_EQ(LastWrite(kPort).item, 4);
    // The bytes follow the columns of the list: baud code 4 for 4800, CTS/RTS, page break and
    // lines per page.
    EXPECT_EQ(LastWrite(kPort).data, (Bytes{4, 1, 0, 60})) << "ON as 1, OFF as 0";
    EXPECT_EQ(Row(d, kPorts, 3, 5), (std::vector<CString>{"COM 4", "4800", "ON", "OFF", "60"}));
    // The next Setting starts from what was written.
    Press(*page, kSetting, IDD_COM_PORT_SETTING, [](DialogDriver& dlg) {
        EXPECT_EQ(dlg.Text(k174Baud), "4800");
        EXPECT_EQ(dlg.Text(k174CtsRts), "ON");
        EXPECT_EQ(dlg.Text(k174PBreak), "OFF");
        EXPECT_EQ(dlg.Text(k174Lpp), "60");
        dlg.Cancel();
    }, false);

    // Taken here so that the same count serves both the Apply check and the request total awaited
    // after the reload.
    const size_t written = WritesOf(kPort);
    PressApply(kCategory, false);
    EXPECT_EQ(WritesOf(kPort), written) << "Apply writes nothing";
    if (Pictured()) { ASSERT_TRUE(d.SavePng(QString::fromStdString(Png("174")))); }

    // The total includes reads and writes: five reads on opening, the writes so far and five reads
    // from the reload.
    Reload([&] { return Sent(kPort).size() == 5u + 5u + written; });
    EXPECT_EQ(Row(d, kPorts, 3, 5), (std::vector<CString>{"COM 4", "4800", "ON", "OFF", "60"}));
    // Changing the baud of COM 3 to 19200 left its other three values as they were stored.
    EXPECT_EQ(Row(d, kPorts, 2, 5), (std::vector<CString>{"COM 3", "19200", "ON", "OFF", "66"}));
}

// A baud 174_1.dat lacks shows an empty cell; the port dialog left without a baud writes
// back the value read, never 0xFF, and a baud chosen is checked against the port's limit.
TEST_P(ContactPortSession, Pgm174ABaudTheTableLacksIsWrittenBackAsRead) {
    Store(kPort, 1, {12, 1, 0, 61});
    Store(kPort, 2, {10, 0, 1, 62});
    Store(kPort, 3, {20, 1, 1, 63});
    auto* page = OpenPage<C174Page>("System Base Program", kCategory, 174, [](C174Page& p) {
        return DialogDriver(p).ListCell(kPorts, 4, 4) != "";
    });
    ASSERT_NE(page, nullptr);
    DialogDriver d(*page);
    // A row with empty written data is a refusal; the same emptiness tells Press to expect no
    // communicating dialog.
    struct Case {
        int row;
        const char* baud;  // chosen in the dialog; nullptr: none
        const char* ctsRts;
        Bytes written;  // empty: refused with message
        const char* message;
    };
    // The cases build on each other. COM 3 is refused 38400 after its own write of 20, 0, 1, 63,
    // so the reload must still find those bytes; COM 1 first keeps its 12 and is then given 5 by
    // choosing 9600.
    const Case cases[] = {
        {0, nullptr, "OFF", {12, 0, 0, 61}, kSuccess},  // port 1's limit is for a baud chosen
        {1, nullptr, "ON", {10, 1, 1, 62}, kSuccess},
        {2, nullptr, "OFF", {20, 0, 1, 63}, kSuccess},
        {2, "38400", "OFF", {}, kMaxSpeed19200},
        {0, "9600", "ON", {5, 1, 0, 61}, kSuccess},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("row " + std::to_string(c.row) + " " + (c.baud ? c.baud : "no baud"));
        const size_t writes = WritesOf(kPort);
        ASSERT_TRUE(d.SelectListRow(kPorts, c.row));
        Press(*page, kSetting, IDD_COM_PORT_SETTING, [&](DialogDriver& dlg) {
            if (c.baud) {
                dlg.ChooseComboItem(k174Baud, c.baud);
            } else {
                EXPECT_EQ(dlg.Text(k174Baud), "") << "no record of 174_1.dat holds the baud read";
            }
            // Changing CTS/RTS gives the write something new to carry while the baud is left
            // alone.
            dlg.ChooseComboItem(k174CtsRts, c.ctsRts);
            dlg.Ok();
        }, !c.written.empty());
        EXPECT_EQ(boxes.LastText(), c.message);
        // For a refusal there is no new request to compare, so the checks on data and cells are
        // skipped.
        if (c.written.empty()) {
            EXPECT_EQ(WritesOf(kPort), writes);
            continue;
        }
        EXPECT_EQ(LastWrite(kPort).item, c.row + 1);
        EXPECT_EQ(LastWrite(kPort).data, c.written);
        EXPECT_EQ(d.ListCell(kPorts, c.row, 1), c.baud ? c.baud : "");
        EXPECT_EQ(d.ListCell(kPorts, c.row, 2), c.ctsRts);
    }
    for (const SimRequest& r : Sent(kPort)) {
        // Looks at the writes of the whole test, not just the last of each case. at() throws on a
        // write without data instead of reading past its end.
        if (r.op == kSimWrite) { EXPECT_NE(r.data.at(0), 0xFF) << "port " << int(r.item) << " without its baud"; }
    }
    // The system keeps the bauds it had where none was chosen.
    Reload([&] { return Sent(kPort).size() == 5u + 5u + WritesOf(kPort); });
    // The baud cell is empty again after the reload because code 10 was kept, while CTS/RTS shows
    // the ON written with it.
    EXPECT_EQ(Row(d, kPorts, 1, 5), (std::vector<CString>{"COM 2", "", "ON", "ON", "62"}));
    EXPECT_EQ(Row(d, kPorts, 2, 5), (std::vector<CString>{"COM 3", "", "OFF", "ON", "63"}));
    EXPECT_EQ(Row(d, kPorts, 0, 5), (std::vector<CString>{"COM 1", "9600", "ON", "OFF", "61"}));
}

TEST_P(ContactPortSession, Pgm175WritesTheTwelvePortsBackWhole) {
    // TRAFFIC on a port 175.dat lacks, Caldra on COM 3.
    Store(kPortSelect, 0, {1, 2, 9, 255, 1, 3, 4, 5, 3, 255, 2, 255});
    auto* page = OpenPage<C175Page>("System Base Program", kCategory, 175, [](C175Page& p) { return p.IsFilled(); });
    ASSERT_NE(page, nullptr);
    DialogDriver d(*page);
    // The first four combos show the first four stored bytes: 1 is COM 1, 2 is COM 2, 9 has no
    // entry and 255 is Not Assigned.
    EXPECT_EQ(d.Text(1163), "COM 1");
    EXPECT_EQ(d.Text(1164), "COM 2");
    EXPECT_EQ(d.Text(1165), "") << "a port its table lacks selects nothing";
    EXPECT_EQ(d.Text(1166), "Not Assigned");
    EXPECT_EQ(d.Text(k175Caldra), "COM 3");
    EXPECT_FALSE(d.IsEnabled(k175Caldra)) << "Caldra's port is shown only";
    EXPECT_TRUE(d.IsEnabled(1176));

    ASSERT_TRUE(d.ChooseComboItem(1163, "COM 5"));
    ASSERT_TRUE(d.ChooseComboItem(1174, "COM 4"));
    ASSERT_TRUE(d.ChooseComboItem(1176, "COM 1"));
    PressApply(kCategory);
    EXPECT_EQ(boxes.LastText(), kSuccess);
    // Three bytes differ from what was stored: the first goes from 1 to 5, the tenth from 255 to 4
    // and the twelfth from 255 to 1. The 9 that no entry stands for stays in third place.
    EXPECT_EQ(LastWrite(kPortSelect).data, (Bytes{5, 2, 9, 255, 1, 3, 4, 5, 3, 4, 2, 1}))
        << "the port the table lacks and Caldra's written back as read";
    if (Pictured()) { ASSERT_TRUE(d.SavePng(QString::fromStdString(Png("175")))); }

    // Left unapplied on purpose: the combo now differs from the stored COM 5, so the reload's
    // condition can be met only by the data read back.
    ASSERT_TRUE(d.ChooseComboItem(1163, "COM 2"));
    Reload([&] { return d.Text(1163) == "COM 5"; });
    EXPECT_EQ(d.Text(1174), "COM 4");
    EXPECT_EQ(d.Text(1176), "COM 1");
    EXPECT_EQ(d.Text(k175Caldra), "COM 3");
    // Filling the page a second time must not enable the combo that is for display only.
    EXPECT_FALSE(d.IsEnabled(k175Caldra));
}

TEST_P(ContactPortSession, Pgm175AfterARefusedReadAppliesNothing) {
    SimFaults faults;
    faults.refuseRead = {kPortSelect};
    system.SetFaults(faults);
    // Opened through the frame, as OpenPage's condition in the test above asks for a filled page
    // and this read is refused.
    ASSERT_EQ(frame->OpenPgmWindow("System Base Program", kCategory, 175), 1);
    // Both parts are needed: before the request goes out the wait dialog is closed too, and Apply
    // would then be pressed too early.
    ASSERT_TRUE(PumpUntil([&] { return !Sent(kPortSelect).empty() && !app->IsWaitDialogOpen(); }));
    PressApply(kCategory, false);
    EXPECT_EQ(boxes.LastText(), kReadFirstMessage);
    EXPECT_EQ(WritesOf(kPortSelect), 0u);
}

// Each test runs on three models, named by what follows the five characters of "VARO-", so VARO-M
// gives the suffix M.
INSTANTIATE_TEST_SUITE_P(Models, ContactPortSession, ::testing::Values("VARO-S", "VARO-M", "VARO-L"),
                         [](const auto& info) { return std::string(info.param).substr(5); });

}  // namespace
