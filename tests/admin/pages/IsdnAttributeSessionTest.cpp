// PGM 200, ISDN Attributes 1, against the simulated system of each model on both sides
// of MPB 2.2Ah and 2.2Cb, as the operator uses it: the page reads the record, codes are
// typed, Apply writes the record as long as the system's version makes it, Reload shows
// what the system now holds; codes the page refuses send nothing.
#include <string>
#include <vector>

#include "admin/PageSessionFixture.h"
#include "core/SimIsdnHandler.h"
#include "pages/200Page.h"

namespace {

using platform::DialogDriver;

constexpr const char* kSuccess = "Update VARO System successfully";
constexpr int kCategory = 6;

// Ties a model and version to the length of its record. The 22 bytes of 2.2Ag lose four list bytes
// and gain the DID name to make 19 from 2.2Ah; the two-byte station index makes 21 from 2.2Cb. The
// tests derive field positions from this length.
struct VersionCase {
    const char* model;
    const char* version;
    size_t bytes;
};

class IsdnAttributeSessionTest : public PageSessionFixture, public ::testing::WithParamInterface<VersionCase> {
protected:
    // GoogleTest sets the parameter before it constructs the fixture, so GetParam can already be
    // used here to choose the simulated system.
    IsdnAttributeSessionTest() : PageSessionFixture(GetParam().model, GetParam().version) {}

    // The advice-of-charge list is empty until a record has been shown, so its text serves as the
    // sign that the read has finished. A null result means that never happened, and callers assert
    // on it before using the page.
    C200Page* Open() {
        return OpenPage<C200Page>("ISDN System Base Program", kCategory, 200,
                                  [](C200Page& p) { return DialogDriver(p).Text(kAocList) != ""; });
    }
    // Walks all the requests for this record and keeps the data of the last write. With no write
    // the result is empty, so callers assert the size before they index it.
    std::vector<BYTE> LastWrite() const {
        std::vector<BYTE> data;
        for (const SimRequest& r : Sent(SimIsdnHandler::kAttributes))
            if (r.op == kSimWrite) data = r.data;
        return data;
    }
};

// Runs a series of typed codes through Apply and checks the bytes that reach the simulated system,
// then reads the last record back. The cases share one open page, so each one sets all the code
// fields it depends on.
TEST_P(IsdnAttributeSessionTest, CodesWrittenAsDigitCodesAndReadBack) {
    const VersionCase& v = GetParam();
    // Confirms that the simulator makes the record length this parameter expects, since the
    // offsets below are worked out from it.
    ASSERT_EQ(SimIsdnHandler::AttributeBytes(system), v.bytes);
    auto* page = Open();
    ASSERT_NE(page, nullptr) << "the page never showed the system's data";
    DialogDriver d(*page);
    // The length alone tells the versions apart: 22 has neither field, 19 has the DID name only,
    // 21 has both.
    const bool didName = v.bytes != 22, station = v.bytes == 21;
    // As seeded: "For Italy and Spain", the CO attendant code "12".
    EXPECT_EQ(d.Text(kAocList), "For Italy and Spain");
    EXPECT_EQ(d.Text(kCoAttendantCode), "12");
    EXPECT_EQ(d.Text(kIncomingPrefixList), didName ? "Check PGM 146" : "ON");
    EXPECT_FALSE(d.IsEnabled(kIncomingPrefixList));
    EXPECT_EQ(d.IsEnabled(kDidNameList), didName);
    // There are three outcomes: the station of index 1 where the record holds one, "Not Used" at
    // 19 bytes and an empty field at 22.
    EXPECT_EQ(d.Text(kPcApplicationStation), station ? FormatInt(app->LogonState().Stations().GetEntry(1))
                                                     : CString(didName ? "Not Used" : ""));

    // The CO attendant code takes "*" and "#"; the other codes digits only; an empty code
    // is its width of zeros.
    struct Code {
        const char* atd;
        const char* international;
        const char* message;  // nullptr: written
        std::vector<BYTE> atdBytes;
    };
    // The last case leaves both codes empty, and its zeros are what the read-back after the loop
    // relies on, so a new case belongs before it.
    const Code codes[] = {
        {"12", "", nullptr, {1, 2}},
        {"1", "0", nullptr, {1, 0}},
        {"*#", "9", nullptr, {11, 12}},
        {"D", "", "Enter valid CO ATD code!!", {}},
        {"", "*", "'*' is not valid digit", {}},
        {"", "", nullptr, {0, 0}},
    };
    // With 22 bytes, five single values follow the three bytes of advice of charge and CO
    // attendant code, giving 8; otherwise only CLI print does, giving 4.
    const size_t international = didName ? 4 : 8;  // the code's first byte in the record
    for (const Code& c : codes) {
        SCOPED_TRACE(std::string("CO ATD \"") + c.atd + "\", international \"" + c.international + "\"");
        // Counted before Apply, so a refusal is judged by its own effect and not by the writes of
        // earlier cases.
        const size_t writes = WritesOf(SimIsdnHandler::kAttributes);
        ASSERT_TRUE(d.SetText(kCoAttendantCode, c.atd));
        ASSERT_TRUE(d.SetText(kInternationalCode, c.international));
        ASSERT_TRUE(d.SetText(kAreaCode, ""));
        PressApply(kCategory, !c.message);
        if (c.message) {
            EXPECT_EQ(boxes.LastText(), c.message);
            EXPECT_EQ(WritesOf(SimIsdnHandler::kAttributes), writes) << "a refused code sent a write";
            continue;
        }
        EXPECT_EQ(boxes.LastText(), kSuccess);
        const std::vector<BYTE> written = LastWrite();
        // The size is asserted first because the iterator ranges below would otherwise run past a
        // shorter record.
        ASSERT_EQ(written.size(), v.bytes) << "the record of the system's version";
        EXPECT_EQ(std::vector<BYTE>(written.begin() + 1, written.begin() + 3), c.atdBytes);
        // A typed "0" is stored as 10, since 0 marks an unused place: "0" gives 10, 0, 0, 0, "9"
        // gives 9, 0, 0, 0 and an empty code gives four zeros.
        const BYTE first = c.international[0] ? (c.international[0] == '0' ? 10 : c.international[0] - '0') : 0;
        EXPECT_EQ(std::vector<BYTE>(written.begin() + long(international), written.begin() + long(international) + 4),
                  (std::vector<BYTE>{first, 0, 0, 0}));
        // Steps over the four bytes of the international code and the four of the area prefix
        // code, to 12 or 16.
        const size_t area = international + 8;
        EXPECT_EQ(std::vector<BYTE>(written.begin() + long(area), written.begin() + long(area) + 6), std::vector<BYTE>(6, 0));
    }
    // The last write, read back.
    ASSERT_TRUE(d.SetText(kCoAttendantCode, "9"));
    // The "9" typed just before was never applied, so the field can only become empty by showing
    // the stored record again. Without it the condition would already hold before the reload.
    Reload([&] { return d.Text(kCoAttendantCode) == ""; });
    EXPECT_EQ(d.Text(kInternationalCode), "");
    EXPECT_EQ(d.Text(kAocList), "For Italy and Spain");
    // Building a std::string makes this compare the text; two plain character pointers would be
    // compared by address.
    if (v.model == std::string("VARO-L") || v.model == std::string("VARO-S")) {
        ASSERT_TRUE(d.SavePng(platform::ArtefactsDir() + "/caldra-pgm-200-" + v.model + "-" + v.version + ".png"));
    }
}

// Checks that the operator types a station number while the record carries its index in the table,
// high byte first, and that reading back turns the index into the number again.
TEST_P(IsdnAttributeSessionTest, PcApplicationStationWrittenAsItsIndex) {
    const VersionCase& v = GetParam();
    if (v.bytes != 21) GTEST_SKIP() << "no PC application station before 2.2Cb";
    auto* page = Open();
    ASSERT_NE(page, nullptr);
    DialogDriver d(*page);
    const CStationNumberTable& stations = app->LogonState().Stations();
    // An index of 300 does not fit in one byte: it is written as 1, 44, so a lost or swapped high
    // byte shows. The capacity limits it on a table with fewer ports.
    const int index = std::min(300, stations.GetCapacity());
    const int number = stations.GetEntry(index);
    // Makes sure the chosen index really has a station, as the refusals and the write below are
    // built from its number.
    ASSERT_NE(number, CStationNumberTable::kNoStation);
    // A station the system lacks, and texts that are no number though their leading digits
    // are the station, are refused and nothing is written.
    const size_t writes = WritesOf(SimIsdnHandler::kAttributes);
    for (const std::string& text : {std::string("9999"), std::to_string(number) + "a", std::string("ab")}) {
        ASSERT_TRUE(d.SetText(kPcApplicationStation, text.c_str()));
        PressApply(kCategory, false);
        EXPECT_EQ(boxes.LastText(), "Enter valid station value") << text;
    }
    // Compared once after all three texts, so a write caused by any of them is caught.
    EXPECT_EQ(WritesOf(SimIsdnHandler::kAttributes), writes) << "a refused station was written";
    ASSERT_TRUE(d.SetText(kPcApplicationStation, std::to_string(number).c_str()));
    PressApply(kCategory);
    EXPECT_EQ(boxes.LastText(), kSuccess);
    const std::vector<BYTE> written = LastWrite();
    ASSERT_EQ(written.size(), 21u);
    EXPECT_EQ(written[19], BYTE(index >> 8));
    EXPECT_EQ(written[20], BYTE(index));
    // Emptying the field first means the number can only reappear from the record that was read
    // back.
    ASSERT_TRUE(d.SetText(kPcApplicationStation, ""));
    Reload([&] { return d.Text(kPcApplicationStation) == FormatInt(number); });
}

// The versions lie on both sides of each change of the record: 2.2Ag and 2.2Ah, then 2.2Ca and
// 2.2Cb. A new entry needs the byte count that goes with its version.
INSTANTIATE_TEST_SUITE_P(ModelsAndVersions, IsdnAttributeSessionTest,
                         ::testing::Values(VersionCase{"VARO-S", "2.2Ag", 22}, VersionCase{"VARO-M", "2.2Ag", 22},
                                           VersionCase{"VARO-L", "2.2Ah", 19}, VersionCase{"VARO-S", "2.2Ca", 19},
                                           VersionCase{"VARO-M", "2.2Cb", 21}, VersionCase{"VARO-L", "2.2Cb", 21}),
                         [](const auto& info) {
                             // Test names cannot hold "-" or ".", so VARO-S with 2.2Ag becomes
                             // VARO_S_2_2Ag. Each pair of model and version must stay unique, or
                             // two tests would get the same name.
                             std::string name = std::string(info.param.model) + "_" + info.param.version;
                             for (char& c : name)
                                 if (c == '-' || c == '.') c = '_';
                             return name;
                         });
}  // namespace
