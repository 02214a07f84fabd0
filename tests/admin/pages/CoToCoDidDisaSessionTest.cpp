// The CO-to-CO COS and DID/DISA destination pages (PGM 166, 167) against the simulated
// system of each model, PGM 167 on both sides of MPB 2.2Fb: the system's data shown,
// changes written and read back, a class or type no entry stands for written back as
// read, a station group checked before the write; and, with the alarm page, Apply after
// a refused read sending nothing.
#include <string>
#include <vector>

#include "admin/PageSessionFixture.h"
#include "core/SimItemStore.h"
#include "pages/163Page.h"
#include "pages/166Page.h"
#include "pages/167Page.h"

namespace {

using platform::DialogDriver;

// Checks, for three models in two versions each, that the pages for CO-to-CO classes and DID/DISA
// destinations show the stored bytes and write them back correctly. A test stores raw bytes, opens
// the page, changes controls by their ids and compares the data of the last write byte by byte.
// Reloading then shows whether the system kept it. Values that no list entry matches are followed
// through a write to see that they survive, and a last test covers pages whose read was refused,
// the alarm page among them.
constexpr const char* kSuccess = "Update VARO System successfully";
constexpr WORD kAlarm = 0x2407;
constexpr WORD kCoToCo = 0x240D;
constexpr WORD kDidDisa = 0x2411;
constexpr int kCategory = 4;

struct ModelVersion {
    const char* model;
    const char* version;
};

class SystemItemsSession : public PageSessionFixture, public ::testing::WithParamInterface<ModelVersion> {
protected:
    SystemItemsSession() : PageSessionFixture(GetParam().model, GetParam().version) {}

    // Compares as text, since the right side is a std::string. 2.2Fa and 2.2Fb differ in the last
    // letter, so the first gives false and the second true.
    bool FourDestinations() const { return GetParam().version >= std::string("2.2Fb"); }
    template <class Page>
    Page* Open(int pgm) {
        return OpenPage<Page>("System Base Program", kCategory, pgm, [](Page& p) { return p.IsFilled(); });
    }
    // Keeps overwriting the result, so the newest write wins; it stays empty when nothing was
    // written.
    std::vector<BYTE> LastWrite(WORD code) const {
        std::vector<BYTE> data;
        for (const SimRequest& r : Sent(code))
            if (r.op == kSimWrite) data = r.data;
        return data;
    }
    // Takes effect on the page only with its next read, so call it before Open or before a Reload.
    void Store(WORD code, std::vector<BYTE> bytes) { system.GroupStore<SimItemStore>().Set({code, 0, 0}, std::move(bytes)); }
    std::string Png(const char* pgm) const {
        return (platform::ArtefactsDir() + "/caldra-pgm-" + pgm + "-" + GetParam().model + "-" + GetParam().version +
                ".png")
            .toStdString();
    }
    bool Pictured() const { return GetParam().model == std::string("VARO-M"); }
};

TEST_P(SystemItemsSession, Pgm166WritesBothClassesAndAClassNoEntryStandsForGoesBackAsRead) {
    Store(kCoToCo, {3, 7});
    auto* page = Open<C166Page>(166);
    ASSERT_NE(page, nullptr);
    DialogDriver d(*page);
    EXPECT_EQ(d.Text(1130), "3");
    EXPECT_EQ(d.Text(1131), "7");
    ASSERT_TRUE(d.ChooseComboItem(1130, "1"));
    if (Pictured() && !FourDestinations()) { ASSERT_TRUE(d.SavePng(QString::fromStdString(Png("166")))); }
    PressApply(kCategory);
    EXPECT_EQ(boxes.LastText(), kSuccess);
    // The two bytes are the two combos in order: 1130 was changed from 3 to 1 and 1131 still
    // carries its 7.
    EXPECT_EQ(LastWrite(kCoToCo), (std::vector<BYTE>{1, 7}));
    Reload([&] { return d.Text(1130) == "1"; });
    EXPECT_EQ(d.Text(1131), "7");

    Store(kCoToCo, {9, 2});
    // Waits on 1131 because 1130 will be empty for class 9; the change from 7 to 2 shows that the
    // new data has arrived.
    Reload([&] { return d.Text(1131) == "2"; });
    EXPECT_EQ(d.Text(1130), "") << "no entry stands for class 9";
    ASSERT_TRUE(d.ChooseComboItem(1131, "5"));
    PressApply(kCategory);
    EXPECT_EQ(LastWrite(kCoToCo), (std::vector<BYTE>{9, 5})) << "the class read went back as it was";
}

TEST_P(SystemItemsSession, Pgm167ShowsTheDestinationsAndPrompts) {
    // Busy: station group 500; error: tone; no answer: attendant; forwarded busy: tone.
    std::vector<BYTE> stored{3, 0x01, 0xF4, 1, 0, 0, 2, 0, 0};
    if (FourDestinations()) stored.insert(stored.end(), {1, 0, 0});
    stored.insert(stored.end(), {1, 0, 1, 1, 0});
    // A destination takes three bytes, its type and a group with the high byte first: 3, 0x01,
    // 0xF4 is station group 500. Five prompt flags follow, making 14 bytes with three destinations
    // and 17 with four.
    Store(kDidDisa, stored);
    auto* page = Open<C167Page>(167);
    ASSERT_NE(page, nullptr);
    DialogDriver d(*page);
    EXPECT_EQ(d.Text(1171), "Station Group");
    EXPECT_EQ(d.Text(1331), "500");
    EXPECT_EQ(d.Text(1170), "TONE");
    EXPECT_EQ(d.Text(1172), "Attendant");
    // A group edit is enabled only while its destination's type is Station Group, which here holds
    // for busy alone.
    EXPECT_TRUE(d.IsEnabled(1331));
    EXPECT_FALSE(d.IsEnabled(1332));
    EXPECT_FALSE(d.IsEnabled(1333));
    EXPECT_FALSE(d.IsEnabled(1334));
    // The fourth destination's combo exists in both versions, but is disabled and empty before
    // 2.2Fb.
    EXPECT_EQ(d.IsEnabled(1173), FourDestinations());
    EXPECT_EQ(d.Text(1173), FourDestinations() ? "TONE" : "");
    // Busy on, error off, DND on, no answer on, attendant transfer off.
    const bool on[] = {true, false, true, true, false};
    for (size_t i = 0; i < std::size(k167Prompts); ++i) {
        SCOPED_TRACE(k167Prompts[i].label);
        EXPECT_EQ(d.IsChecked(k167Prompts[i].on), on[i]);
        EXPECT_EQ(d.IsChecked(k167Prompts[i].off), !on[i]);
    }
    if (Pictured()) { ASSERT_TRUE(d.SavePng(QString::fromStdString(Png("167")))); }
}

TEST_P(SystemItemsSession, Pgm167WritesEachTypeWithItsGroupAndReadsItBack) {
    // Group numbers are taken relative to the model's own first group, so the test holds for each
    // model.
    const int first = app->LogonState().GetFirstStationGroup();
    auto* page = Open<C167Page>(167);
    ASSERT_NE(page, nullptr);
    DialogDriver d(*page);
    // Busy becomes a station group, error the attendant although its edit showed a group,
    // and the busy prompt goes off.
    ASSERT_TRUE(d.ChooseComboItem(1171, "Station Group"));
    ASSERT_TRUE(d.SetText(1331, std::to_string(first + 1).c_str()));
    ASSERT_TRUE(d.ChooseComboItem(1170, "Station Group"));
    // Typed while the edit is enabled, then left behind by the change to Attendant. The 777 must
    // not reach the system.
    ASSERT_TRUE(d.SetText(1332, "777"));
    ASSERT_TRUE(d.ChooseComboItem(1170, "Attendant"));
    EXPECT_FALSE(d.IsEnabled(1332));
    ASSERT_TRUE(d.Click(1350));
    if (FourDestinations()) { ASSERT_TRUE(d.ChooseComboItem(1173, "Attendant")); }
    PressApply(kCategory);
    EXPECT_EQ(boxes.LastText(), kSuccess);
    const std::vector<BYTE> written = LastWrite(kDidDisa);
    // Four destinations of three bytes and five prompts make 17, three make 14. A group counts as
    // one value but two bytes, hence the 13 and 11 values.
    ASSERT_EQ(written.size(), FourDestinations() ? 17u : 14u) << "11 or 13 values as their bytes";
    EXPECT_EQ(written[0], 3);
    EXPECT_EQ(written[1] << 8 | written[2], first + 1);
    EXPECT_EQ(written[3], 2);
    EXPECT_EQ(written[4] << 8 | written[5], 0) << "another type writes 0 as its group";
    // The prompts start right after the destinations, at 4 * 3 = 12 or 3 * 3 = 9.
    const size_t prompts = FourDestinations() ? 12 : 9;
    if (FourDestinations()) { EXPECT_EQ(written[9], 2); }
    EXPECT_EQ(written[prompts], 0) << "busy prompt off";

    // An unsent change makes the reload's condition false first, so only the data read back can
    // make it true.
    ASSERT_TRUE(d.ChooseComboItem(1171, "TONE"));
    Reload([&] { return d.Text(1171) == "Station Group"; });
    EXPECT_EQ(d.Text(1331), CString(std::to_string(first + 1).c_str()));
    EXPECT_EQ(d.Text(1170), "Attendant");
    EXPECT_EQ(d.Text(1332), "0");
    EXPECT_TRUE(d.IsChecked(1350));
    if (FourDestinations()) { EXPECT_EQ(d.Text(1173), "Attendant"); }
}

TEST_P(SystemItemsSession, Pgm167RefusesAGroupOutsideTheStationGroupsAndATypeReadGoesBack) {
    const int first = app->LogonState().GetFirstStationGroup();
    // An error type the lists have no entry for, with a group of its own.
    std::vector<BYTE> stored{1, 0, 0, 7, 0x01, 0x02, 2, 0, 0};
    if (FourDestinations()) stored.insert(stored.end(), {1, 0, 0});
    stored.insert(stored.end(), {1, 1, 1, 1, 1});
    Store(kDidDisa, stored);
    auto* page = Open<C167Page>(167);
    ASSERT_NE(page, nullptr);
    DialogDriver d(*page);
    EXPECT_EQ(d.Text(1170), "") << "no entry stands for type 7";
    ASSERT_TRUE(d.ChooseComboItem(1171, "Station Group"));
    // One below the first group is the nearest number that has to be refused; the first group
    // itself is accepted further down.
    ASSERT_TRUE(d.SetText(1331, std::to_string(first - 1).c_str()));
    PressApply(kCategory, false);
    EXPECT_EQ(boxes.LastText(), kInvalidStationGroup);
    EXPECT_EQ(WritesOf(kDidDisa), 0u);
    EXPECT_EQ(d.Text(1331), CString(std::to_string(first - 1).c_str())) << "the page keeps its controls";

    ASSERT_TRUE(d.SetText(1331, std::to_string(first).c_str()));
    PressApply(kCategory);
    EXPECT_EQ(boxes.LastText(), kSuccess);
    const std::vector<BYTE> written = LastWrite(kDidDisa);
    // Stops the test before it indexes up to byte 5 of a write that may be missing or short.
    ASSERT_GE(written.size(), 6u);
    EXPECT_EQ(written[3], 7) << "the type read went back as it was";
    // Unlike Attendant, which writes 0 as its group, a type left as read keeps the group stored
    // with it.
    EXPECT_EQ(written[4] << 8 | written[5], 0x0102) << "with its group";
}

TEST_P(SystemItemsSession, ApplyAfterARefusedReadSendsNothing) {
    SimFaults faults;
    faults.refuseRead = {kAlarm, kCoToCo, kDidDisa};
    system.SetFaults(faults);
    struct {
        int pgm;
        WORD code;
    } pages[] = {{163, kAlarm}, {166, kCoToCo}, {167, kDidDisa}};
    for (const auto& p : pages) {
        SCOPED_TRACE(p.pgm);
        // Opened through the frame because Open would wait for a filled page, and the read is
        // refused here.
        ASSERT_EQ(frame->OpenPgmWindow("System Base Program", kCategory, p.pgm), 1);
        // The wait dialog is also closed before the read starts, so the request has to be seen as
        // well.
        ASSERT_TRUE(PumpUntil([&] { return !Sent(p.code).empty() && !app->IsWaitDialogOpen(); }));
        PressApply(kCategory, false);
        EXPECT_EQ(boxes.LastText(), kReadFirstMessage);
        EXPECT_EQ(WritesOf(p.code), 0u) << "made-up values went over the system's";
    }
}

INSTANTIATE_TEST_SUITE_P(ModelsAndVersions, SystemItemsSession,
                         ::testing::ValuesIn([] {
                             std::vector<ModelVersion> cases;
                             for (const char* model : {"VARO-S", "VARO-M", "VARO-L"})
                                 for (const char* version : {"2.2Fa", "2.2Fb"}) cases.push_back({model, version});
                             return cases;
                         }()),
                         [](const auto& info) {
                             // Test names allow letters, digits and underscores only, so VARO-S
                             // with 2.2Fa becomes VARO_S_2_2Fa.
                             std::string name = std::string(info.param.model) + "_" + info.param.version;
                             for (char& c : name)
                                 if (c == '-' || c == '.') c = '_';
                             return name;
                         });

}  // namespace
