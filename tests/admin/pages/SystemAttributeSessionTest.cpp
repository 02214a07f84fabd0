// The system attribute pages (PGM 160, 161) against the simulated system of each model
// at the MPB versions their fields depend on, as the operator uses them: the page reads
// the system, lists are changed, Apply writes the item as long as the system's version
// makes it, and Reload shows what the system now holds.
#include <string>
#include <vector>

#include "admin/PageSessionFixture.h"
#include "core/SimItemStore.h"
#include "pages/160Page.h"
#include "pages/161Page.h"

namespace {

using platform::DialogDriver;

constexpr const char* kSuccess = "Update VARO System successfully";
// The item codes of the two pages: the first is read and written by PGM 160, the second by PGM
// 161.
constexpr WORD kAttribute1 = 0x2401;
constexpr WORD kAttribute2 = 0x2403;
constexpr int kCategory = 4;

// The two sizes are the item lengths that the simulated system gives at this version. The tests
// derive from them which fields are present, so no test compares versions to find a gate.
struct VersionCase {
    const char* model;
    const char* version;
    size_t bytes160;
    size_t bytes161;
};

class SystemAttributeSession : public PageSessionFixture {
protected:
    using PageSessionFixture::PageSessionFixture;

    // Serves both pages because each has a list with the id 1163. The result is null if that list
    // never shows a text, which the callers check before they use the page.
    template <class Page>
    Page* Open(int pgm) {
        // A list shows a selection once the read has filled it.
        return OpenPage<Page>("System Base Program", kCategory, pgm,
                              [](Page& p) { return DialogDriver(p).Text(1163) != ""; });
    }
    // The data of the last write of code that reached the system.
    std::vector<BYTE> LastWrite(WORD code) const {
        // Later writes overwrite earlier ones in the loop. The result stays empty if no write of
        // this code was sent, so a size check has to come before any indexing.
        std::vector<BYTE> data;
        for (const SimRequest& r : Sent(code))
            if (r.op == kSimWrite) data = r.data;
        return data;
    }
};

class SystemAttributeSessionTest : public SystemAttributeSession, public ::testing::WithParamInterface<VersionCase> {
protected:
    // The parameter is set before the fixture is constructed, so the simulated system can start
    // with the model and version of the case.
    SystemAttributeSessionTest() : SystemAttributeSession(GetParam().model, GetParam().version) {}

    // Model and version are part of the name so that cases do not overwrite each other's picture,
    // as in caldra-pgm-160-VARO-M-2.2Ah.png.
    std::string Png(const char* pgm) const {
        return (platform::ArtefactsDir() + "/caldra-pgm-" + pgm + "-" + GetParam().model + "-" + GetParam().version +
                ".png")
            .toStdString();
    }
};

// Follows one value set through the whole round: read on opening, changed in the lists, written as
// bytes, then read again. Fields behind a gate are only chosen and indexed when the version has
// them.
TEST_P(SystemAttributeSessionTest, Pgm160ReadChangedAppliedAndReloaded) {
    const VersionCase& v = GetParam();
    // 13 bytes give neither field, 15 give the voice path pair alone and 16 give all three, so
    // cptDetect implies voicePath.
    const bool voicePath = v.bytes160 >= 15, cptDetect = v.bytes160 == 16;
    auto* page = Open<C160Page>(160);
    ASSERT_NE(page, nullptr) << "the page never showed the system's data";
    DialogDriver d(*page);
    // The system's data as seeded: "CAMP, MOH/RBT" 0, the retry count 3, "Transfer Tone" 1.
    EXPECT_EQ(d.Text(1164), "MOH");
    EXPECT_EQ(d.Text(1166), "3");
    EXPECT_EQ(d.IsEnabled(1578), voicePath);
    EXPECT_EQ(d.IsEnabled(1177), voicePath);
    EXPECT_EQ(d.IsEnabled(1178), cptDetect);
    EXPECT_EQ(d.Text(1177), voicePath ? "MOH" : "");

    // Each choice differs from the seeded value where that is checked above: "MOH" becomes "RBT"
    // and 3 becomes 7. A write that ignored the lists would fail below.
    ASSERT_TRUE(d.ChooseComboItem(1164, "RBT"));
    ASSERT_TRUE(d.ChooseComboItem(1166, "7"));
    ASSERT_TRUE(d.ChooseComboItem(1172, "EXEC"));
    if (voicePath) { ASSERT_TRUE(d.ChooseComboItem(1177, "RBT")); }
    if (cptDetect) { ASSERT_TRUE(d.ChooseComboItem(1178, "ON")); }
    PressApply(kCategory);
    EXPECT_EQ(boxes.LastText(), kSuccess);
    ASSERT_EQ(WritesOf(kAttribute1), 1u);
    const std::vector<BYTE> written = LastWrite(kAttribute1);
    // This length check also protects the indexing below: element 14 exists only from 15 bytes and
    // element 15 only at 16.
    ASSERT_EQ(written.size(), v.bytes160) << "the write is as long as the read";
    EXPECT_EQ(written[1], 1) << "\"RBT\" of \"CAMP, MOH/RBT\" is 1";
    EXPECT_EQ(written[3], 7);
    EXPECT_EQ(written[7], 0) << "\"EXEC\" is the second entry";
    if (voicePath) { EXPECT_EQ(written[14], 0) << "\"RBT\" of \"Transfer Tone\" is 0"; }
    if (cptDetect) { EXPECT_EQ(written[15], 1); }
    // Pictures below and above the first gate.
    if (v.model == std::string("VARO-M") && (v.version == std::string("2.2Ah") || v.version == std::string("2.2Fb"))) {
        ASSERT_TRUE(d.SavePng(QString::fromStdString(Png("160"))));
    }

    // The lists are moved away from what was written before the reload. Otherwise the wait for "7"
    // would already be met by the text left on the page, and nothing would prove that the system
    // was read.
    ASSERT_TRUE(d.ChooseComboItem(1166, "0"));
    ASSERT_TRUE(d.ChooseComboItem(1164, "MOH"));
    Reload([&] { return d.Text(1166) == "7"; });
    EXPECT_EQ(d.Text(1164), "RBT");
    EXPECT_EQ(d.Text(1172), "EXEC");
    if (voicePath) { EXPECT_EQ(d.Text(1177), "RBT"); }
    if (cptDetect) { EXPECT_EQ(d.Text(1178), "ON"); }
}

// The same round as for PGM 160, but fields that the version lacks must read "Not Available"
// instead of blank.
TEST_P(SystemAttributeSessionTest, Pgm161ReadChangedAppliedAndReloaded) {
    const VersionCase& v = GetParam();
    // 14 bytes give neither, 16 give the smdi fields and 17 give the dss field as well, so dss
    // implies smdi.
    const bool smdi = v.bytes161 >= 16, dss = v.bytes161 == 17;
    auto* page = Open<C161Page>(161);
    ASSERT_NE(page, nullptr) << "the page never showed the system's data";
    DialogDriver d(*page);
    EXPECT_EQ(d.Text(1175), "30");
    EXPECT_EQ(d.Text(1167), "12");
    EXPECT_EQ(d.Text(1177), smdi ? "TYPE_II" : "Not Available");
    EXPECT_EQ(d.Text(1178), smdi ? "ON" : "Not Available");
    EXPECT_EQ(d.Text(1558), dss ? "ENABLE" : "Not Available");
    EXPECT_EQ(d.IsEnabled(1558), dss);

    // 255 and 31 are the last entries of their lists. The first is also the largest value that the
    // single byte written[9] can carry.
    ASSERT_TRUE(d.ChooseComboItem(1175, "255"));
    ASSERT_TRUE(d.ChooseComboItem(1167, "31"));
    ASSERT_TRUE(d.ChooseComboItem(1164, "BURST"));
    if (smdi) { ASSERT_TRUE(d.ChooseComboItem(1178, "OFF")); }
    if (dss) { ASSERT_TRUE(d.ChooseComboItem(1558, "DISABLE")); }
    PressApply(kCategory);
    EXPECT_EQ(boxes.LastText(), kSuccess);
    ASSERT_EQ(WritesOf(kAttribute2), 1u);
    const std::vector<BYTE> written = LastWrite(kAttribute2);
    ASSERT_EQ(written.size(), v.bytes161) << "the write is as long as the read";
    EXPECT_EQ(written[1], 0) << "\"BURST\" is the second entry";
    EXPECT_EQ(written[9], 255);
    EXPECT_EQ(written[11], 31);
    if (smdi) { EXPECT_EQ(written[15], 0); }
    if (dss) { EXPECT_EQ(written[16], 0); }
    // One picture with the last three fields as "Not Available" and one with all seventeen
    // present.
    if (v.model == std::string("VARO-M") && (v.version == std::string("2.0Cd") || v.version == std::string("2.2Ah"))) {
        ASSERT_TRUE(d.SavePng(QString::fromStdString(Png("161"))));
    }

    // Moves the list off 255 so that the wait can only end through a new reply.
    ASSERT_TRUE(d.ChooseComboItem(1175, "1"));
    Reload([&] { return d.Text(1175) == "255"; });
    EXPECT_EQ(d.Text(1167), "31");
    EXPECT_EQ(d.Text(1164), "BURST");
    if (smdi) { EXPECT_EQ(d.Text(1178), "OFF"); }
    if (dss) { EXPECT_EQ(d.Text(1558), "DISABLE"); }
}

// Every model at a version below each gate and at each gate.
INSTANTIATE_TEST_SUITE_P(ModelsAndVersions, SystemAttributeSessionTest,
                         ::testing::ValuesIn([] {
                             // The model is null here and filled in by the loop below. The PGM 160
                             // size steps at 2.2Be and 2.2Fb, the PGM 161 size at 2.0Ce and 2.2Ah,
                             // so five versions cover both sides of all four gates.
                             const VersionCase versions[] = {{nullptr, "2.0Cd", 13, 14}, {nullptr, "2.0Ce", 13, 16},
                                                             {nullptr, "2.2Ah", 13, 17}, {nullptr, "2.2Be", 15, 17},
                                                             {nullptr, "2.2Fb", 16, 17}};
                             std::vector<VersionCase> cases;
                             for (const char* model : {"VARO-S", "VARO-M", "VARO-L"})
                                 for (VersionCase v : versions) {
                                     // v is a copy, so the constant table keeps its null and
                                     // serves the next model. Three models by five versions give
                                     // 15 cases.
                                     v.model = model;
                                     cases.push_back(v);
                                 }
                             return cases;
                         }()),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores in a case
                             // name, so VARO-S at 2.0Cd becomes VARO_S_2_0Cd.
                             std::string name = std::string(info.param.model) + "_" + info.param.version;
                             for (char& c : name)
                                 if (c == '-' || c == '.') c = '_';
                             return name;
                         });

// A later system, where every field of both pages is present.
class SystemAttributeRulesTest : public SystemAttributeSession {
protected:
    SystemAttributeRulesTest() : SystemAttributeSession("VARO-M", "2.2Fb") {}
};

// Seeds both items with values that have no list entry, changes one list on each page and compares
// the whole write. Any byte other than the chosen one that differs from the seed fails the test.
TEST_F(SystemAttributeRulesTest, ValuesNoEntryStandsForAreWrittenBackUnchanged) {
    std::vector<BYTE> attribute1{1, 0, 1, 12, 1, 0, 1, 1, 0, 1, 1, 0, 1, 5, 1, 0};  // retry 12, voice path 5
    std::vector<BYTE> attribute2{1, 0, 1, 1, 0, 1, 1, 0, 1, 0, 0, 40, 1, 0, 1, 1, 1};  // timer 0, gain 40
    // The items must be stored before the pages open, because the pages read the system on
    // opening.
    system.GroupStore<SimItemStore>().Set({kAttribute1, 0, 0}, attribute1);
    system.GroupStore<SimItemStore>().Set({kAttribute2, 0, 0}, attribute2);

    auto* page160 = Open<C160Page>(160);
    ASSERT_NE(page160, nullptr);
    DialogDriver d160(*page160);
    EXPECT_EQ(d160.Text(1166), "") << "no entry stands for 12";
    EXPECT_EQ(d160.Text(1578), "");
    ASSERT_TRUE(d160.ChooseComboItem(1164, "RBT"));
    PressApply(kCategory);
    EXPECT_EQ(boxes.LastText(), kSuccess);
    // The expected write is the seed with only the chosen element replaced, so the 12 and the 5
    // must still be in it.
    attribute1[1] = 1;
    EXPECT_EQ(LastWrite(kAttribute1), attribute1) << "the values the page could not show went back as they were";

    auto* page161 = Open<C161Page>(161);
    ASSERT_NE(page161, nullptr);
    DialogDriver d161(*page161);
    EXPECT_EQ(d161.Text(1175), "");
    EXPECT_EQ(d161.Text(1167), "");
    // Covers the other half of the rule: this list also started without a selection, but a choice
    // replaces the 40 that was read, while the untouched timer keeps its 0.
    ASSERT_TRUE(d161.ChooseComboItem(1167, "7"));  // chosen: the choice is written
    PressApply(kCategory);
    EXPECT_EQ(boxes.LastText(), kSuccess);
    attribute2[11] = 7;
    EXPECT_EQ(LastWrite(kAttribute2), attribute2);
}

// A refused read leaves the lists disabled and Apply blocked with a message. The second part shows
// that this state is not final: one good read makes the page usable again.
TEST_F(SystemAttributeRulesTest, ApplyAfterARefusedReadSendsNothing) {
    SimFaults faults;
    faults.refuseRead = {kAttribute1, kAttribute2};
    system.SetFaults(faults);
    struct {
        int pgm;
        WORD code;
    } pages[] = {{160, kAttribute1}, {161, kAttribute2}};
    for (const auto& p : pages) {
        SCOPED_TRACE(p.pgm);
        // Opened through the frame and not through Open, which waits for a list to show a text.
        // That never happens when the read is refused.
        ASSERT_EQ(frame->OpenPgmWindow("System Base Program", kCategory, p.pgm), 1);
        // Both conditions are needed: the request must have left, and the wait dialog must have
        // closed again, before the page is in its state after the refusal.
        ASSERT_TRUE(PumpUntil([&] { return !Sent(p.code).empty() && !app->IsWaitDialogOpen(); }));
        // The cast goes to the common base of the form pages, because the loop handles two
        // different page classes.
        auto* page = dynamic_cast<CFormPage*>(Sheet(kCategory)->FindPgmPage(p.pgm));
        ASSERT_NE(page, nullptr);
        EXPECT_FALSE(DialogDriver(*page).IsEnabled(1163));
        // The false is passed wherever an Apply must not lead to a write. The message and the
        // write count are checked separately below.
        PressApply(kCategory, false);
        EXPECT_EQ(boxes.LastText(), kReadFirstMessage);
        EXPECT_EQ(WritesOf(p.code), 0u) << "made-up values went over the system's";
    }
    // Once the system answers, the page reads and writes again.
    system.SetFaults(SimFaults{});
    // The loop opened PGM 161 last, so this is the page that the reload is checked on.
    auto* page = dynamic_cast<C161Page*>(Sheet(kCategory)->FindPgmPage(161));
    ASSERT_NE(page, nullptr);
    // The page's own filled state is the sign that a reply has arrived; the lists were disabled
    // until now.
    Reload([&] { return page->IsFilled(); });
    PressApply(kCategory);
    EXPECT_EQ(boxes.LastText(), kSuccess);
    EXPECT_EQ(LastWrite(kAttribute2).size(), 17u);
}

}  // namespace
