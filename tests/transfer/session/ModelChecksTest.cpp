// The checks after the system's version text: model refusals per tool and link, the
// Version Type a VARO-S system tells, and Mertok's upload refusals.
#include <gtest/gtest.h>

#include "transfer/ToolFixture.h"
#include "common/app/TransferProfile.h"
#include "common/session/ModelChecks.h"

namespace {

using ModelChecks::Link;
using ModelChecks::Tool;

// The refusal texts are compared letter for letter below, so a change of wording in the checked
// code has to be made here too.
constexpr const char* S = "This is VARO-S system. Select the proper system again";
constexpr const char* M = "This is VARO-M system. Select the proper system again";
constexpr const char* L = "This is VARO-L system. Select the proper system again";
constexpr const char* X = "This is VARO-M Exp system. Select the proper system again";

struct ModelCase {
    Tool tool;
    // The same number stands for different models in the two tools: 1 is VARO-MX for Mertok but
    // VARO-S for Pellan. A row has to be read with its tool.
    int systemType;
    const char* version;
    const char* serial;  // null: passes
    const char* lan;
    const char* isdn;
};

TEST(ModelChecks, EachToolRefusesTheOtherModelsWithItsLinksText) {
    // The digit after "MP" names the model: 3 is VARO-M, 8 VARO-M Hotel, 6 VARO-MX and 9 VARO-S.
    // The link changes the wording, not the decision: a row is refused on all three links or on
    // none. For an MP6 system under type 0, Mertok says L on serial and LAN and X on ISDN, while
    // Pellan says X on serial and L on the other two.
    const ModelCase cases[] = {
        // Mertok: VARO-M 0, VARO-MX 1, VARO-S 2.
        {Tool::Mertok, 0, "MP30002.2Ah", nullptr, nullptr, nullptr},
        {Tool::Mertok, 0, "MP90002.2Ah", S, S, S},
        {Tool::Mertok, 0, "MP60002.2Ah", L, L, X},
        {Tool::Mertok, 1, "MP60002.2Ah", nullptr, nullptr, nullptr},
        {Tool::Mertok, 1, "MP91002.2Ah", S, S, S},
        {Tool::Mertok, 1, "MP30002.2Ah", M, M, M},
        {Tool::Mertok, 2, "MP90002.2Ah", nullptr, nullptr, nullptr},
        {Tool::Mertok, 2, "MP30002.2Ah", M, M, M},
        {Tool::Mertok, 2, "MP60002.2Ah", L, X, X},
        // A VARO-M Hotel system is refused wherever a VARO-M is.
        {Tool::Mertok, 0, "MP80002.2Ah", nullptr, nullptr, nullptr},
        {Tool::Mertok, 1, "MP80002.2Ah", M, M, M},
        {Tool::Mertok, 2, "MP80002.2Ah", M, M, M},
        // Pellan: VARO-M 0, VARO-S 1, VARO-MX 2.
        {Tool::Pellan, 0, "MP90002.2Ah", S, S, S},
        {Tool::Pellan, 0, "MP60002.2Ah", X, L, L},
        {Tool::Pellan, 1, "MP30002.2Ah", M, M, M},
        {Tool::Pellan, 1, "MP60002.2Ah", X, X, X},
        {Tool::Pellan, 1, "MP90002.2Ah", nullptr, nullptr, nullptr},
        {Tool::Pellan, 2, "MP90002.2Ah", S, S, S},
        {Tool::Pellan, 2, "MP30002.2Ah", M, M, M},
        {Tool::Pellan, 2, "MP60002.2Ah", nullptr, nullptr, nullptr},
        {Tool::Pellan, 0, "MP80002.2Ah", nullptr, nullptr, nullptr},
        {Tool::Pellan, 1, "MP80002.2Ah", M, M, M},
        {Tool::Pellan, 2, "MP80002.2Ah", M, M, M},
        // Outside the numbering, and texts too short to name a model.
        {Tool::Mertok, 3, "MP90002.2Ah", nullptr, nullptr, nullptr},
        {Tool::Pellan, -1, "MP30002.2Ah", nullptr, nullptr, nullptr},
        {Tool::Mertok, 0, "MP", nullptr, nullptr, nullptr},
        {Tool::Mertok, 0, "", nullptr, nullptr, nullptr},
        {Tool::Mertok, 0, nullptr, nullptr, nullptr, nullptr},
    };
    for (const ModelCase& c : cases) {
        // The null version is replaced before it is appended, because adding a null char pointer
        // to a std::string is undefined.
        SCOPED_TRACE(std::string(c.tool == Tool::Mertok ? "Mertok " : "Pellan ") + std::to_string(c.systemType) +
                     " " + (c.version ? c.version : "(null)"));
        // EXPECT_STREQ takes two null pointers as equal and a null against a text as different, so
        // a null in the table demands that no refusal comes back.
        EXPECT_STREQ(ModelChecks::ModelRefusal(c.tool, Link::Serial, c.systemType, c.version), c.serial);
        EXPECT_STREQ(ModelChecks::ModelRefusal(c.tool, Link::Lan, c.systemType, c.version), c.lan);
        EXPECT_STREQ(ModelChecks::ModelRefusal(c.tool, Link::Isdn, c.systemType, c.version), c.isdn);
    }
}

TEST(ModelChecks, AVaroSSystemTellsItsVersionType) {
    ToolFixture tool(MertokTool());
    struct Case {
        const char* version;
        int before, after;
    };
    // The fourth character decides, and just for VARO-S: MP91 turns 0 into 1 and MP90 turns 1 into
    // 0. The rows with equal values start where a wrong write would show: MP92 and the short MP9
    // start at 1 and must not fall to 0, and MP31 starts at 0 because its 1 belongs to a VARO-M.
    const Case cases[] = {
        {"MP91002.2Ah", 0, 1}, {"MP90002.2Ah", 1, 0}, {"MP92002.2Ah", 1, 1},
        {"MP31002.2Ah", 0, 0}, {"MP9", 1, 1},         {nullptr, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version ? c.version : "(null)");
        // The stored value outlives a pass of the loop, so it is set anew here. Otherwise a row
        // would start from whatever the row before it left.
        TransferProfile::Write(TransferProfile::VersionType, c.before);
        ModelChecks::StoreVersionType(c.version);
        EXPECT_EQ(TransferProfile::Get(TransferProfile::VersionType), c.after);
    }
}

TEST(ModelChecks, AnUploadIsRefusedWhenTheFileDoesNotSuitTheSystem) {
    const char* km = "You're not allowed to upload KM40T file to KM41T system";
    const char* mHotel = "This is VARO-M Hotel system. Select the Hotel file again";
    const char* mOffice = "This is VARO-M Office system. Select the Office file again";
    const char* hotel = "This is Hotel system. Select the Hotel file again";
    const char* office = "This is Office system. Select the Office file again";
    struct Case {
        // The type follows Mertok's numbering: 0 is VARO-M, 1 VARO-MX and 2 VARO-S.
        int systemType;
        const char* file;
        const char* system;
        const char* refusal;
    };
    // The fourth character is looked at first: 0 in the file and 1 in the system gives the KM40T
    // text. After that, type 0 compares the model digit, 3 against 8, while types 1 and 2 compare
    // the fourth character, where 2 means hotel. So MP60 to MP62 is refused under type 1 but
    // passes under type 0, and MP30 to MP80 the other way round. Type 5 lies outside the numbering
    // and passes even the first rule's pair.
    const Case cases[] = {
        {2, "MP90002.2Ah", "MP90002.2Ah", nullptr},
        {2, "MP90002.2Ah", "MP91002.2Ah", km},
        {0, "MP30002.2Ah", "MP31002.2Ah", km},  // the first rule holds for every type
        {0, "MP30002.2Ah", "MP80002.2Ah", mHotel},
        {0, "MP80002.2Ah", "MP30002.2Ah", mOffice},
        {0, "MP30002.2Ah", "MP30002.2Ah", nullptr},
        {1, "MP60002.2Ah", "MP62002.2Ah", hotel},
        {2, "MP92002.2Ah", "MP90002.2Ah", office},
        {1, "MP30002.2Ah", "MP80002.2Ah", nullptr},  // the VARO-M rules are VARO-M's alone
        {0, "MP60002.2Ah", "MP62002.2Ah", nullptr},  // and the hotel digit is the others'
        {2, "", "MP91002.2Ah", nullptr},              // a file without a version text
        {2, "MP90002.2Ah", "MP9", nullptr},
        {5, "MP90002.2Ah", "MP91002.2Ah", nullptr},
    };
    for (const Case& c : cases) {
        // The file and system texts go straight into the string, so a new row may use an empty
        // text but not a null one.
        SCOPED_TRACE(std::to_string(c.systemType) + " " + c.file + " to " + c.system);
        EXPECT_STREQ(ModelChecks::UploadRefusal(c.systemType, c.file, c.system), c.refusal);
    }
}

}  // namespace
