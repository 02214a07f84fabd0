// The nation-specific pages (PGM 400 to 412 and 420 to 423) against the simulated system
// of each model, as the operator uses them: each page reads the system, values are
// changed, Apply writes the whole item in its words or bytes, and Reload shows what the
// system now holds; the bounds of the edits, the frequency lists from the model's value
// tables, a value no record stands for written back as read, PGM 412 on both sides of
// MPB 2.0As and 2.2Bc, and Apply after a refused read sending nothing.
#include <string>
#include <vector>

#include "admin/PageSessionFixture.h"
#include "core/SimItemStore.h"
#include "core/SimNsHandler.h"
#include "pages/400Page.h"
#include "pages/412Page.h"
#include "pages/420Page.h"

namespace {

using platform::DialogDriver;

constexpr const char* kSuccess = "Update VARO System successfully";
constexpr const char* kCategoryTitle = "Nation Specific";
constexpr int kCategory = 11;
// These four codes are written out because GainCode does not fit them: for PGM 420 it would give
// 0x2E29, not 0x2E1D.
constexpr WORD kToneFrequency = 0x2E1D;
constexpr WORD kDiffRing = 0x2E1F;
constexpr WORD kDistRing = 0x2E21;
constexpr WORD kCadence = 0x2E23;

// The request of a gain page: 0x2E01 for PGM 400, every second code after it.
WORD GainCode(int pgm) { return WORD(0x2E01 + 2 * (pgm - 400)); }

// Joins pairs with the high byte first, so 0x00 0x3F becomes 63. A single byte left at the end is
// dropped, and writing the bound as i + 1 keeps empty input from underflowing.
std::vector<int> WordsOf(const std::vector<BYTE>& bytes) {
    std::vector<int> words;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) words.push_back(bytes[i] << 8 | bytes[i + 1]);
    return words;
}
// The reverse of WordsOf for values from 0 to 65535: 40 becomes 0x00 0x28. Higher bits are cut
// off.
std::vector<BYTE> BytesOf(const std::vector<int>& words) {
    std::vector<BYTE> bytes;
    for (int w : words) bytes.insert(bytes.end(), {BYTE(w >> 8), BYTE(w)});
    return bytes;
}
CString Number(int n) { return CString(std::to_string(n).c_str()); }

struct ModelVersion {
    const char* model;
    const char* version;
};
// Test names allow no hyphen or dot, so "VARO-L-Hotel" at "2.2Bc" becomes VARO_L_Hotel_2_2Bc. The
// version has to be in it because a list may hold one model at several versions.
std::string CaseName(const ::testing::TestParamInfo<ModelVersion>& info) {
    std::string name = std::string(info.param.model) + "_" + info.param.version;
    for (char& c : name)
        if (c == '-' || c == '.') c = '_';
    return name;
}

// Shared by both suites below. A test compares three views of one item: the text in the page's
// fields, the data of the write request (LastWrite), and what the simulated system holds (Held).
// Store changes that last one behind the page's back, so the page shows it only after its next
// read.
class NationSpecificFixture : public PageSessionFixture, public ::testing::WithParamInterface<ModelVersion> {
protected:
    NationSpecificFixture() : PageSessionFixture(GetParam().model, GetParam().version) {}

    template <class Page>
    Page* Open(int pgm) {
        // Waits until the page has its values; a check made earlier could find fields the answer
        // has not reached yet.
        return OpenPage<Page>(kCategoryTitle, kCategory, pgm, [](Page& p) { return p.IsFilled(); });
    }
    // Later writes replace earlier ones and reads are skipped. An empty result means no write with
    // data was sent.
    std::vector<BYTE> LastWrite(WORD code) const {
        std::vector<BYTE> data;
        for (const SimRequest& r : Sent(code))
            if (r.op == kSimWrite) data = r.data;
        return data;
    }
    // Reads the simulated store directly, without a request, so it does not add to what Sent
    // reports.
    std::vector<BYTE> Held(WORD code) { return Stored().Get({code, 0, 0}); }
    void Store(WORD code, std::vector<BYTE> bytes) { Stored().Set({code, 0, 0}, std::move(bytes)); }
    // Model and version are both in the name, as VARO-M is pictured at more than one version.
    std::string Png(const char* pgm) const {
        return (platform::ArtefactsDir() + "/caldra-pgm-" + pgm + "-" + GetParam().model + "-" + GetParam().version +
                ".png")
            .toStdString();
    }
    // An exact match, unlike VaroL below, which takes in VARO-L-Hotel by its beginning.
    bool Pictured() const { return GetParam().model == std::string("VARO-M"); }
    bool VaroL() const { return std::string(GetParam().model).starts_with("VARO-L"); }
    // Looks through the boxes recorded since the last clearing, for a notice that another box may
    // have followed.
    bool Shown(const char* text) const {
        for (const auto& r : boxes.Records())
            if (r.text == text) return true;
        return false;
    }
};

// ---- every model at a version with the whole group ----

using NationSpecificSession = NationSpecificFixture;

TEST_P(NationSpecificSession, EachGainPageShowsWritesAndReloadsItsGainsAsWords) {
    for (const GainPage& gains : kGainPages) {
        SCOPED_TRACE(gains.pgm);
        const WORD code = GainCode(gains.pgm);
        const std::vector<int> held = WordsOf(Held(code));
        const size_t count = gains.labels.size();
        // Guards the indexing below and ties the length of the item to the page's table of labels.
        ASSERT_EQ(held.size(), count) << "the system holds one gain per edit";
        auto* page = Open<CFormPage>(gains.pgm);
        ASSERT_NE(page, nullptr);
        DialogDriver d(*page);
        EXPECT_EQ(d.TemplateId(), gains.templateId);
        // The edits have consecutive ids, so gain i sits at kFirstGainEdit + i.
        for (size_t i = 0; i < count; ++i) EXPECT_EQ(d.Text(kFirstGainEdit + int(i)), Number(held[i])) << i;
        if (gains.pgm == 400 && Pictured()) { ASSERT_TRUE(d.SavePng(QString::fromStdString(Png("400")))); }

        std::vector<int> wanted = held;
        // Only the first and last gain change, to the two ends of the range. The others keep their
        // values, which shows that Apply sends the whole item.
        wanted.front() = 63;
        wanted.back() = 0;
        ASSERT_TRUE(d.SetText(kFirstGainEdit, "63"));
        ASSERT_TRUE(d.SetText(kFirstGainEdit + int(count) - 1, "0"));
        PressApply(kCategory);
        EXPECT_EQ(boxes.LastText(), kSuccess);
        EXPECT_EQ(LastWrite(code), BytesOf(wanted)) << "every gain as two bytes, 63 as 0x00 0x3F";
        // The request and the store are checked apart: the first shows what was sent, the second
        // that the system kept it.
        EXPECT_EQ(Held(code), BytesOf(wanted));

        // Typed but not applied, so the field differs from the system and the wait for 63 can be
        // met only by a fresh read.
        ASSERT_TRUE(d.SetText(kFirstGainEdit, "1"));
        Reload([&] { return d.Text(kFirstGainEdit) == "63"; });
        EXPECT_EQ(d.Text(kFirstGainEdit + int(count) - 1), "0");
    }
}

TEST_P(NationSpecificSession, AGainAboveSixtyThreeIsRefusedByTheFormsBounds) {
    auto* page = Open<CFormPage>(408);
    ASSERT_NE(page, nullptr);
    DialogDriver d(*page);
    // The third gain, which is word 2 of the item and so bytes 4 and 5 of the write checked below.
    ASSERT_TRUE(d.SetText(kFirstGainEdit + 2, "64"));
    PressApply(kCategory, false);
    EXPECT_EQ(boxes.LastText(), "Please enter an integer between 0 and 63.");
    EXPECT_EQ(WritesOf(GainCode(408)), 0u);

    ASSERT_TRUE(d.SetText(kFirstGainEdit + 2, "63"));
    PressApply(kCategory);
    const std::vector<BYTE> written = LastWrite(GainCode(408));
    ASSERT_EQ(written.size(), 10u) << "PGM 408 writes exactly five words";
    EXPECT_EQ(written[4], 0x00);
    EXPECT_EQ(written[5], 0x3F);
}

// The frequency pages: every list from its table, T1 lists from 420_1.dat and T2 lists
// from 420_2.dat, the model's folder.
struct FrequencyPage {
    int pgm;
    WORD code;
    // Length of the item in two-byte values. PGM 420 has two more than the others, for the dummy
    // dial tone.
    size_t words;
};
constexpr FrequencyPage kFrequencyPages[] = {{420, kToneFrequency, 10}, {421, kDiffRing, 8}, {422, kDistRing, 8}};

TEST_P(NationSpecificSession, FrequencyPagesWriteTheTableValuesAndReadBackTheSameEntries) {
    for (const FrequencyPage& f : kFrequencyPages) {
        SCOPED_TRACE(f.pgm);
        const std::vector<int> held = WordsOf(Held(f.code));
        ASSERT_EQ(held.size(), f.words);
        auto* page = Open<CFormPage>(f.pgm);
        ASSERT_NE(page, nullptr);
        DialogDriver d(*page);
        EXPECT_EQ(d.Has(1173), f.pgm == 420) << "only the tones have a dummy dial tone";
        // Values are positions: 420_1.dat's record 2 is 400 Hz, 420_2.dat's record 4 is 440 Hz.
        Store(f.code, BytesOf([&] {
                  // The first two words are set to known positions and the rest stay as held, so
                  // the page must translate a position into the text of its record.
                  std::vector<int> words = held;
                  words[0] = 2;
                  words[1] = 4;
                  return words;
              }()));
        Reload([&] { return d.Text(1163) == "400 Hz"; });
        EXPECT_EQ(d.Text(1164), "440 Hz");

        ASSERT_TRUE(d.ChooseComboItem(1163, "1000 Hz"));
        // Only VARO-L's tables reach 3400 Hz.
        EXPECT_EQ(d.ChooseComboItem(1172, "3400 Hz"), VaroL());
        if (!VaroL()) { ASSERT_TRUE(d.ChooseComboItem(1172, "2600 Hz")); }
        if (f.pgm == 420 && Pictured()) { ASSERT_TRUE(d.SavePng(QString::fromStdString(Png("420")))); }
        PressApply(kCategory);
        EXPECT_EQ(boxes.LastText(), kSuccess);
        const std::vector<int> written = WordsOf(LastWrite(f.code));
        // Combo ids and word positions do not run in step: 1163, 1164, 1168 and 1172 stand for
        // words 0, 1, 4 and 7.
        ASSERT_EQ(written.size(), f.words);
        EXPECT_EQ(written[0], 13) << "1000 Hz is record 13";
        EXPECT_EQ(written[1], 4);
        // The last record differs by model: 3400 Hz is position 19 in VARO-L's table, 2600 Hz is
        // position 15 in the others.
        EXPECT_EQ(written[7], VaroL() ? 19 : 15);

        // Left unapplied so that the return to 1000 Hz proves that Reload read the system.
        ASSERT_TRUE(d.ChooseComboItem(1163, "350 Hz"));
        Reload([&] { return d.Text(1163) == "1000 Hz"; });
        EXPECT_EQ(d.Text(1164), "440 Hz");
        EXPECT_EQ(d.Text(1172), VaroL() ? "3400 Hz" : "2600 Hz");
    }
}

TEST_P(NationSpecificSession, AFrequencyNoRecordStandsForIsWrittenBackUnchanged) {
    std::vector<int> words = WordsOf(Held(kToneFrequency));
    words[4] = 40;  // Busy Tone T1: beyond every model's 420_1.dat
    // Stored before the page opens, so its first read already brings the value that has no record.
    Store(kToneFrequency, BytesOf(words));
    auto* page = Open<CFormPage>(420);
    ASSERT_NE(page, nullptr);
    DialogDriver d(*page);
    EXPECT_EQ(d.Text(1168), "") << "no record stands for 40";
    // Another list is changed so that the write carries a real change, position 4 for 425 Hz,
    // beside the untouched 40.
    ASSERT_TRUE(d.ChooseComboItem(1163, "425 Hz"));
    PressApply(kCategory);
    const std::vector<int> written = WordsOf(LastWrite(kToneFrequency));
    ASSERT_EQ(written.size(), 10u);
    EXPECT_EQ(written[0], 4);
    EXPECT_EQ(written[4], 40) << "the value read went back as it was, not 0xFFFF";
}

TEST_P(NationSpecificSession, CadencesTakeZeroToTwoHundredFiftyFive) {
    auto* page = Open<CFormPage>(423);
    ASSERT_NE(page, nullptr);
    DialogDriver d(*page);
    EXPECT_EQ(d.Text(1119), "100");
    EXPECT_EQ(d.Text(1126), "255");
    // One above the upper bound; the refusal must come before anything is sent.
    ASSERT_TRUE(d.SetText(1119, "256"));
    PressApply(kCategory, false);
    EXPECT_EQ(boxes.LastText(), "Please enter an integer between 0 and 255.");
    EXPECT_EQ(WritesOf(kCadence), 0u);

    ASSERT_TRUE(d.SetText(1119, "0"));
    ASSERT_TRUE(d.SetText(1122, "255"));
    PressApply(kCategory);
    EXPECT_EQ(boxes.LastText(), kSuccess);
    const std::vector<int> written = WordsOf(LastWrite(kCadence));
    // Each cadence takes a full word even though its bound would fit a byte. Edit 1119 is word 0
    // and 1122 is word 3.
    ASSERT_EQ(written.size(), 8u);
    EXPECT_EQ(written[0], 0);
    EXPECT_EQ(written[3], 255);
    Reload([&] { return d.Text(1119) == "0"; });
    EXPECT_EQ(d.Text(1122), "255");
}

TEST_P(NationSpecificSession, TheTonePagesWithTheirData) {
    // PGM 420 is missing from the loop because its own test already takes the picture.
    if (!Pictured()) GTEST_SKIP() << "pictured on VARO-M";
    for (int pgm : {421, 422, 423}) {
        auto* page = Open<CFormPage>(pgm);
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(DialogDriver(*page).SavePng(QString::fromStdString(Png(std::to_string(pgm).c_str()))));
    }
}

TEST_P(NationSpecificSession, ApplyAfterARefusedReadSendsNothing) {
    SimFaults faults;
    // Refuses one gain page and one frequency page, the two kinds of field that could send empty
    // values after a failed read.
    faults.refuseRead = {GainCode(404), kToneFrequency};
    system.SetFaults(faults);
    for (const auto& [pgm, code] : {std::pair{404, GainCode(404)}, std::pair{420, kToneFrequency}}) {
        SCOPED_TRACE(pgm);
        // Open would wait for a filled page, which a refused read does not give. The window is
        // opened directly, and the test waits until the read was sent and the wait window closed.
        ASSERT_EQ(frame->OpenPgmWindow(kCategoryTitle, kCategory, pgm), 1);
        ASSERT_TRUE(PumpUntil([&] { return !Sent(code).empty() && !app->IsWaitDialogOpen(); }));
        PressApply(kCategory, false);
        EXPECT_EQ(boxes.LastText(), kReadFirstMessage);
        EXPECT_EQ(WritesOf(code), 0u) << "zeros went over the system's values";
    }
}

TEST_P(NationSpecificSession, ThePtrpGainsTravelThroughTheGatewayAlone) {
    // PGM 418 and 419 have no page: their gateway methods write and read them.
    CCaldraApp& gateway = *app;
    // Written out because GainCode(418) would give 0x2E25.
    for (const WORD code : {WORD(0x2E19), WORD(0x2E1B)}) {
        SCOPED_TRACE(code);
        // Puts both gateway methods behind one call, so reading and writing are tested alike for
        // either code.
        auto request = [&](int op, CWordArray& words) {
            return code == 0x2E19 ? gateway.RequestNSPTRPRxGain(op, words) : gateway.RequestNSPTRPTxGain(op, words);
        };
        CWordArray gains{5, 63, 0};
        boxes.Clear();
        // The write waits in this dialog for its answer. The read further down opens none, so its
        // answer is awaited through the pending count.
        dialogs.Expect(IDD_COMMUNICATING, nullptr);
        EXPECT_EQ(request(kSimWrite, gains), 0);
        EXPECT_EQ(boxes.LastText(), kSuccess);
        // Three gains make six bytes, and the 63 must land in the fourth.
        EXPECT_EQ(Held(code), (std::vector<BYTE>{0, 5, 0, 63, 0, 0}));

        CWordArray none;
        EXPECT_EQ(request(kSimRead, none), 0);
        ASSERT_TRUE(PumpUntil([&] { return gateway.GetPendingReplies() == 0; }));
        const std::vector<SimRequest> sent = Sent(code);
        // The write and the read share one code; the operation tells them apart, and the read
        // carries no data.
        ASSERT_EQ(sent.size(), 2u);
        EXPECT_EQ(sent.back().op, kSimRead);
        EXPECT_TRUE(sent.back().data.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Models, NationSpecificSession,
                         ::testing::Values(ModelVersion{"VARO-S", "2.2Bc"}, ModelVersion{"VARO-M", "2.2Bc"},
                                           ModelVersion{"VARO-L", "2.2Bc"}, ModelVersion{"VARO-L-Hotel", "2.2Bc"}),
                         CaseName);

// ---- PGM 412 on both sides of the versions that shape it ----

using OtherGainSession = NationSpecificFixture;

TEST_P(OtherGainSession, ReadsAndWritesTheBytesTheVersionHas) {
    // A text comparison: "2.0Ar" sorts below "2.0As" at the last letter and is skipped here; the
    // next test takes it.
    if (std::string(GetParam().version) < "2.0As") GTEST_SKIP() << "the system has no such item";
    const WORD code = SimNsHandler::kOtherGain;
    const bool withPgm417 = std::string(GetParam().version) >= "2.2Bc";
    const size_t bytes = withPgm417 ? 14 : 12;
    // Makes sure the simulated system draws the version line at the same place as this test before
    // its bytes are relied on.
    ASSERT_EQ(SimNsHandler::OtherGainBytes(system), bytes);
    // Fourteen different values whatever the version, so a field bound to the wrong byte shows,
    // and so would the last two bytes on a system that has only twelve.
    Store(code, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14});
    // Cleared before opening, because the PGM 417 notice appears while the page opens.
    boxes.Clear();
    auto* page = Open<C412Page>(412);
    ASSERT_NE(page, nullptr);
    DialogDriver d(*page);
    EXPECT_EQ(Shown("PGM417 is available from MPB version 2.2Bc!"), !withPgm417);
    for (size_t i = 0; i < 12; ++i) EXPECT_EQ(d.Text(k412Rows[i].id), Number(int(i) + 1)) << i;
    // Edits 1576 and 1577 belong to bytes 13 and 14; without those bytes they stay at 0, and 1576
    // is disabled.
    EXPECT_EQ(d.Text(1576), withPgm417 ? "13" : "0");
    EXPECT_EQ(d.Text(1577), withPgm417 ? "14" : "0");
    EXPECT_EQ(d.IsEnabled(1576), withPgm417);
    if (Pictured()) { ASSERT_TRUE(d.SavePng(QString::fromStdString(Png("412")))); }

    // Cut to one byte, 300 (0x12C) would become 44, a value within the bounds, so the refusal has
    // to come first.
    ASSERT_TRUE(d.SetText(1464, "300"));
    PressApply(kCategory, false);
    EXPECT_EQ(boxes.LastText(), "Please enter an integer between 0 and 255.");
    EXPECT_EQ(WritesOf(code), 0u) << "300 must not go out as its low byte";

    ASSERT_TRUE(d.SetText(1464, "255"));
    // Edited only on a version that has the byte.
    if (withPgm417) { ASSERT_TRUE(d.SetText(1577, "0")); }
    PressApply(kCategory);
    EXPECT_EQ(Shown("PGM417 data will not be programmed with current MPB version.\n PGM417 is available from MPB "
                    "version 2.2Bc."),
              !withPgm417);
    // On a twelve-byte system the notice does not stop the write; success is still the last box.
    EXPECT_EQ(boxes.LastText(), kSuccess);
    // The shorter versions must send twelve bytes and leave out the 13 and 14 stored above; 2.2Bc
    // adds 13 and the edited 0.
    std::vector<BYTE> wanted{255, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    if (withPgm417) wanted.insert(wanted.end(), {13, 0});
    EXPECT_EQ(LastWrite(code), wanted);

    ASSERT_TRUE(d.SetText(1464, "7"));
    // The notice from Apply and opening is cleared away so that the check after Reload sees the
    // one Reload itself brings.
    boxes.Clear();
    Reload([&] { return d.Text(1464) == "255"; });
    EXPECT_EQ(d.Text(1577), "0");
    EXPECT_EQ(Shown("PGM417 is available from MPB version 2.2Bc!"), !withPgm417);
}

TEST_P(OtherGainSession, BelowTwoZeroAsTheSheetAndThePageRefuseIt) {
    if (std::string(GetParam().version) >= "2.0As") GTEST_SKIP() << "the system has the item";
    boxes.Clear();
    // The window opens even though the feature is refused, so a result of 1 is expected together
    // with the message.
    ASSERT_EQ(frame->OpenPgmWindow(kCategoryTitle, kCategory, 412), 1);
    PumpEvents();
    EXPECT_EQ(boxes.LastText(), "This feature is available from 2.0As!!!");
    // Fetched from the sheet, since Open would wait for values that this version does not deliver.
    auto* page = dynamic_cast<C412Page*>(Sheet(kCategory)->FindPgmPage(412));
    ASSERT_NE(page, nullptr);
    boxes.Clear();
    frame->Command(ID_RELOAD);
    PumpEvents();
    EXPECT_EQ(boxes.LastText(), "This feature is avaiable from 2.0As!!");
    PressApply(kCategory, false);
    // The text from Reload is not in this list, so PressApply starts with cleared boxes. The full
    // list is compared because the order of the two refusals matters.
    EXPECT_EQ(BoxTexts(), (std::vector<CString>{"This feature is available from 2.0As!!",
                                                "This feature is available from 2.0As!!!"}))
        << "the page's own refusal first, the sheet's after it";
    // Covers reads as well as writes: opening, Reload and Apply must all stop before a request is
    // made.
    EXPECT_TRUE(Sent(SimNsHandler::kOtherGain).empty());
    EXPECT_FALSE(app->IsWaitDialogOpen());
}

// VARO-M runs at 2.0Ar, 2.2Bb and 2.2Bc, one version for each form of the item: absent, twelve
// bytes and fourteen. The other two models add one run each on either side of 2.2Bc.
INSTANTIATE_TEST_SUITE_P(ModelsAndVersions, OtherGainSession,
                         ::testing::Values(ModelVersion{"VARO-M", "2.0Ar"}, ModelVersion{"VARO-S", "2.2Bb"},
                                           ModelVersion{"VARO-M", "2.2Bb"}, ModelVersion{"VARO-M", "2.2Bc"},
                                           ModelVersion{"VARO-L", "2.2Bc"}),
                         CaseName);

}  // namespace
