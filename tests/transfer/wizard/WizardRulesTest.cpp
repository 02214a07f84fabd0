// The decisions of the wizard's dialogs: each tool's numbering of the models, the baud
// list, the layout of each link and the refusals of "&Next".
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "app/MertokTool.h"
#include "app/PellanTool.h"
#include "common/wizard/WizardRules.h"

namespace {

// Each row is checked in both directions: number to model to text, and the model back to its
// number. The text column pins the meaning, because two conversions that share the same wrong
// order would still agree with each other. Number 1 is "VARO-M Exp" for one tool and "VARO-S" for
// the other, so a stored number means nothing without its tool.
TEST(WizardRules, TheToolsNumberTheModelsDifferently) {
    struct Case {
        // Held by reference, so the tool object has to outlive the table that names it.
        const TransferTool& tool;
        int systemType;
        const char* text;
    };
    for (const Case& c : {Case{MertokTool(), 0, "VARO-M"}, Case{MertokTool(), 1, "VARO-M Exp"},
                          Case{MertokTool(), 2, "VARO-S"}, Case{PellanTool(), 0, "VARO-M"},
                          Case{PellanTool(), 1, "VARO-S"}, Case{PellanTool(), 2, "VARO-M Exp"}}) {
        const SystemModel model = ModelOfSystemType(c.tool, c.systemType);
        EXPECT_STREQ(ModelText(model), c.text) << c.tool.name << " SystemType " << c.systemType;
        EXPECT_EQ(SystemTypeOfModel(c.tool, model), c.systemType);
    }
    // -1 and 3 lie just outside the valid range 0 to 2. The text for such a number must be an
    // empty string and not a null pointer, since EXPECT_STREQ tells the two apart.
    for (int outside : {-1, 3, 255}) {
        EXPECT_EQ(ModelOfSystemType(MertokTool(), outside), SystemModel::None);
        EXPECT_STREQ(ModelText(ModelOfSystemType(PellanTool(), outside)), "");
    }
}

TEST(WizardRules, TheBaudListOffers38400OnlyToTheLargerModels) {
    const std::vector<CString> five{"1200", "2400", "4800", "9600", "19200"};
    // The longer list is the shorter one with a rate appended, so a position means the same rate
    // for each model: 19200 is at 4 in both lists.
    std::vector<CString> six = five;
    six.push_back("38400");
    EXPECT_EQ(BaudListFor(SystemModel::VaroS), five);
    EXPECT_EQ(BaudListFor(SystemModel::VaroM), six);
    EXPECT_EQ(BaudListFor(SystemModel::VaroMX), six);
    EXPECT_EQ(BaudListFor(SystemModel::VaroS)[INITIAL_BAUD_POSITION], "19200");
    // The rate table reaches further than the lists: the dialogs offer positions 0 to 5 at most,
    // yet index 6 still has a rate. Outside the table, on either side, the answer is 0, which a
    // caller can tell from a real rate.
    EXPECT_EQ(BaudRateOfIndex(6), 57600);
    EXPECT_EQ(BaudRateOfIndex(7), 0) << "an index beyond the table";
    EXPECT_EQ(BaudRateOfIndex(-1), 0);
}

// The link numbers are the stored connection types: 0 ISDN, 1 TCP, 2 serial, 3 the other dialled
// link. The label depends on the tool as well as on the link, as the two rows for link 2 show,
// with the same three flags but different labels.
TEST(WizardRules, EachLinkLabelsTheAddressAndEnablesItsControls) {
    struct Case {
        const TransferTool& tool;
        int link;
        const char* label;
        bool address, settings, serial;
    };
    for (const Case& c : {Case{MertokTool(), 0, "ISDN Dial No. :", true, true, false},
                          Case{MertokTool(), 1, "IP Address :", true, false, false},
                          Case{MertokTool(), 2, "Destination No. :", false, false, true},
                          Case{PellanTool(), 2, "Serial Port No. :", false, false, true},
                          Case{PellanTool(), 3, "Dial No. :", true, false, false}}) {
        const UserInfoLinkLayout layout = UserInfoLayoutFor(c.tool, c.link);
        EXPECT_STREQ(layout.addressLabel, c.label);
        EXPECT_EQ(layout.addressEnabled, c.address) << c.tool.name << " link " << c.link;
        EXPECT_EQ(layout.settingsEnabled, c.settings) << c.tool.name << " link " << c.link;
        EXPECT_EQ(layout.serialEnabled, c.serial) << c.tool.name << " link " << c.link;
    }
    // The result is compared by address, so links 0 and 3 share one list of numbers and do not
    // merely have equal ones. A caller must be ready for null, the answer for a serial link.
    EXPECT_EQ(HistoryFor(0), &TransferProfile::NumberHistory);
    EXPECT_EQ(HistoryFor(3), &TransferProfile::NumberHistory);
    EXPECT_EQ(HistoryFor(1), &TransferProfile::IpHistory);
    EXPECT_EQ(HistoryFor(2), nullptr) << "a serial link keeps no history";
}

// The entries stand in the order system name, file name, password, link and address. A null
// refusal means that "&Next" lets the entries through. Rows with link -1 match no real link, so no
// address is demanded and the first three entries are tested alone.
TEST(WizardRules, NextRefusesAMissingModelAMissingFileAndAPasswordOtherThanFourOrNone) {
    struct Case {
        const TransferTool& tool;
        UserInfoEntries entries;
        const char* refusal;
    };
    const char* noFile = "First binary file name is not specified !";
    const char* badPassword = "The length of ADMIN PASSWORD must be 4 or 0!";
    // A bare extension counts as no file name, in upper, lower or mixed case, but just for the
    // tool it belongs to: ".usr" is refused by the first tool while ".BIN" passes there. The
    // dialog starts with that extension in the field, so an untouched field is caught this way.
    const Case cases[] = {
        {MertokTool(), {"", "a.usr", "", -1, ""}, "System Name is not specified !"},
        {MertokTool(), {"VARO-M", "", "", -1, ""}, noFile},
        {MertokTool(), {"VARO-M", ".USR", "", -1, ""}, noFile},
        {MertokTool(), {"VARO-M", ".usr", "", -1, ""}, noFile},
        {MertokTool(), {"VARO-M", ".BIN", "", -1, ""}, nullptr},
        {PellanTool(), {"VARO-S", ".Bin", "", -1, ""}, noFile},
        {PellanTool(), {"VARO-S", ".USR", "", -1, ""}, nullptr},
        {MertokTool(), {"VARO-M", "a.usr", "1", -1, ""}, badPassword},
        {MertokTool(), {"VARO-M", "a.usr", "12", -1, ""}, badPassword},
        {MertokTool(), {"VARO-M", "a.usr", "123", -1, ""}, badPassword},
        {MertokTool(), {"VARO-M", "a.usr", "12345", -1, ""}, badPassword},
        {MertokTool(), {"VARO-M", "a.usr", "1234", -1, ""}, nullptr},
        {PellanTool(), {"VARO-S", "a.bin", "", -1, ""}, nullptr},
        // The model is checked before the file, the file before the password.
        {PellanTool(), {"", "", "1", -1, ""}, "System Name is not specified !"},
        {PellanTool(), {"VARO-S", "", "1", -1, ""}, noFile},
        // The TCP link's address, after the password; the other links' numbers are not addresses.
        {MertokTool(), {"VARO-M", "a.usr", "", LINK_TCP, "192.168.0.10"}, nullptr},
        {PellanTool(), {"VARO-S", "a.bin", "", LINK_TCP, ""}, NO_IP_ADDRESS},
        {MertokTool(), {"VARO-M", "a.usr", "", LINK_TCP, "192.168.0"}, BAD_IP_ADDRESS},
        {MertokTool(), {"VARO-M", "a.usr", "", LINK_TCP, "192.168.0.300"}, BAD_IP_ADDRESS},
        {MertokTool(), {"VARO-M", "a.usr", "", LINK_TCP, "192.168.0.10.1"}, BAD_IP_ADDRESS},
        {MertokTool(), {"VARO-M", "a.usr", "", LINK_TCP, " 192.168.0.10"}, BAD_IP_ADDRESS},
        {PellanTool(), {"VARO-S", "a.bin", "", LINK_TCP, "varo-system"}, BAD_IP_ADDRESS},
        {MertokTool(), {"VARO-M", "a.usr", "12", LINK_TCP, ""}, badPassword},
        {MertokTool(), {"VARO-M", "a.usr", "", LINK_ISDN, ""}, nullptr},
        {MertokTool(), {"VARO-M", "a.usr", "", LINK_MODEM, "0212345678"}, nullptr},
        {PellanTool(), {"VARO-S", "a.bin", "", LINK_SERIAL, ""}, nullptr},
    };
    for (const Case& c : cases) {
        const char* refusal = CheckUserInfoEntries(c.tool, c.entries);
        // Both sides turn null into "(passes)", so a failure prints readable text whichever way it
        // goes: a refusal that was not expected, or one that failed to come.
        EXPECT_STREQ(refusal ? refusal : "(passes)", c.refusal ? c.refusal : "(passes)")
            << c.tool.name << " system \"" << c.entries.systemName << "\" file \"" << c.entries.fileName
            << "\" password \"" << c.entries.password << "\" link " << c.entries.connectionType << " address \""
            << c.entries.address << "\"";
    }
}

// Four paths are tried: a real file, a missing one, a folder and an empty name. The folder needs
// its own case because on some platforms opening a directory for reading succeeds, so a successful
// open alone does not prove that there is a file.
TEST(WizardRules, AnUploadNeedsADatabaseFileThatCanBeRead) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/SITE.USR";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(64, 'D'));
    // Closing flushes the buffered bytes, so the check below meets a complete file on disk.
    file.close();
    EXPECT_TRUE(DatabaseFileReadable(path.toLocal8Bit().constData()));
    EXPECT_FALSE(DatabaseFileReadable((dir.path() + "/missing.usr").toLocal8Bit().constData()));
    EXPECT_FALSE(DatabaseFileReadable(dir.path().toLocal8Bit().constData())) << "a folder is no database";
    EXPECT_FALSE(DatabaseFileReadable(""));
}

TEST(WizardRules, TheImageLengthIsReadOnlyFromAFileThatOpens) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/MPB.BIN";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // 70001 does not fit in 16 bits: a length cut to that size would come out as 4465.
    file.write(QByteArray(70001, 'x'));
    file.close();
    // Starts at a value no file can have, so the check for 70001 proves that the call wrote it.
    int length = -1;
    ASSERT_TRUE(ReadImageFileLength(path.toLocal8Bit().constData(), length));
    EXPECT_EQ(length, 70001);
    // Just the return value is checked for the failing calls. What they leave in the length is not
    // laid down here, so a caller should not use it after false.
    EXPECT_FALSE(ReadImageFileLength((dir.path() + "/missing.bin").toLocal8Bit().constData(), length));
    EXPECT_FALSE(ReadImageFileLength(dir.path().toLocal8Bit().constData(), length)) << "a folder is no image";
    EXPECT_FALSE(ReadImageFileLength("", length));
}

TEST(WizardRules, TheProgressStepShowsTheSerialPortInsteadOfAnAddress) {
    SessionSettings s;
    // Port and baud indexes count from zero: port 1 reads COM2 and baud 4 reads 19200. The address
    // is filled in as well, to show that a serial link leaves it out of the text.
    s.connectionType = 2;
    s.portIndex = 1;
    s.baudIndex = 4;
    s.address = "ignored";
    EXPECT_EQ(ProgressAddressText(s), "COM2, 19200 bps");
    // The port and baud indexes keep their values here, so the connection type alone decides which
    // fields make up the text.
    s.connectionType = 1;
    s.address = "192.168.0.10";
    EXPECT_EQ(ProgressAddressText(s), "192.168.0.10");
    // These labels take no tool and differ from those of the entry step: link 0 reads "ISDN Phone
    // No. :" here but "ISDN Dial No. :" there.
    EXPECT_STREQ(ProgressAddressLabel(0), "ISDN Phone No. :");
    EXPECT_STREQ(ProgressAddressLabel(1), "IP Address :");
    EXPECT_STREQ(ProgressAddressLabel(2), "COM Port :");
    EXPECT_STREQ(ProgressAddressLabel(3), "Phone No. :");
}

}  // namespace
