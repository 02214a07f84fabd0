// Both tools move their data over the LAN through the wizard against varo-sim's transfer
// port: Mertok's download and upload of each model's database (into a file behind a link,
// from a file of another system), Pellan's upgrade after one checksum mismatch, both tools
// refusing a VARO-M Hotel system for another model, and a connection lost in the middle of
// the data.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

#include <sys/stat.h>

#include "LanWizard.h"
#include "transfer/ProgressWatch.h"
#include "common/files/DbFile.h"
#include "common/files/DownloadWrites.h"
#include "common/session/DbFileChecks.h"
#include "common/session/SessionState.h"
#include "transfer/SimZmodem.h"

namespace lan {
namespace {

using Step = SimTransferStep;

// varo-sim's VARO-L is played as VARO-MX.
struct ModelCase {
    const char* model;
    int mertokType;
    int pellanType;
};
constexpr ModelCase kModels[] = {{"VARO-M", 0, 0}, {"VARO-S", 2, 1}, {"VARO-L", 1, 2}};
void PrintTo(const ModelCase& c, std::ostream* os) { *os << c.model; }

class LanTransfer : public LanWizard {
protected:
    void StartWithData(const char* model) {
        Start(model);
        Store().SetDataPhase(SimZmodemDataPhase::Factory());
    }
    Bytes SystemDatabase() { return Store().ReadDatabase(Store().DbBase(), Store().DbSize()); }

    // A database file as a download from this system would make it, holding other bytes.
    void MakeDbFile(const QString& path, int systemType, Bytes& database) {
        MakeDbFileOf(path, systemType, m_system->Model().TransferVersionText().c_str(), database);
    }
    // The same from a system of a System Type that told the version text version.
    void MakeDbFileOf(const QString& path, int systemType, const char* version, Bytes& database) {
        CDbFile db(path.toLocal8Bit().constData(), systemType);
        ASSERT_EQ(db.MakeHeader("WQMUD-1.0Ah", version, db.GetDbBase(), db.GetDbSize()), 1);
        database.resize(db.GetDbSize());
        for (size_t i = 0; i < database.size(); ++i) database[i] = BYTE((i * 7) ^ (i >> 9) ^ 0x5C);
        Bytes file = ReadFileBytes(path);
        file.insert(file.end(), database.begin(), database.end());
        WriteFileBytes(path, file);
    }

    Bytes MakeImage(const QString& path, size_t size) {
        Bytes image(size);
        for (size_t i = 0; i < size; ++i) image[i] = BYTE(i * 13 + (i >> 8));
        std::copy_n("DOZIDERO", 8, image.begin());
        WriteFileBytes(path, image);
        return image;
    }
};

TEST_F(LanTransfer, MertokDownloadsEachModelsDatabaseByteForByte) {
    for (const ModelCase& c : kModels) {
        SCOPED_TRACE(c.model);
        StartWithData(c.model);
        WizardRun run(MertokTool());
        const QString file = run.Path("SITE.USR");
        WalkMertok(run, c.mertokType, 1, file);
        EXPECT_EQ(run.Run(), 0);

        EXPECT_EQ(run.BoxTexts(), std::vector<CString>{kMertokSuccess});
        EXPECT_EQ(ZmodemWindowCount(run), 1);
        const Bytes bytes = ReadFileBytes(file);
        ASSERT_EQ(bytes.size(), DbFileHeader::SIZE + Store().DbSize());
        EXPECT_TRUE(Bytes(bytes.begin() + DbFileHeader::SIZE, bytes.end()) == SystemDatabase())
            << "the file holds the system's database";
        CDbFile db(file.toLocal8Bit().constData(), c.mertokType);
        EXPECT_EQ(db.CheckMagic(), 1);
        BYTE flag1 = 0;
        EXPECT_EQ(db.ReadFlag1(flag1), 1);
        EXPECT_EQ(flag1 & 0xE0, 0xE0) << "the whole range is marked done";
        // The end of service is the tool's last frame: the system may still be reading it.
        ASSERT_TRUE(PumpUntil([&] { return Store().ServiceEnds().size() >= 1u; }));
        ASSERT_EQ(Store().ServiceEnds().size(), 1u);
        EXPECT_EQ(Store().ServiceEnds()[0].service, 0x13);
        EXPECT_EQ(FilesIn(run.Path("")), QStringList{"SITE.USR"}) << "no working file is left behind";
    }
}

TEST_F(LanTransfer, ADownloadStartsWhenTheSystemsOpeningComesInTheSameReadAsStartAck) {
    StartWithData("VARO-M");
    Store().SetJoinedDataStart(true);
    WizardRun run(MertokTool());
    const QString file = run.Path("SITE.USR");
    WalkMertok(run, 0, 1, file);
    EXPECT_EQ(run.Run(), 0);

    const std::string trace = TraceOf(run, "VIdErir_trace_");
    EXPECT_EQ(run.BoxTexts(), std::vector<CString>{kMertokSuccess}) << trace;
    const Bytes bytes = ReadFileBytes(file);
    ASSERT_EQ(bytes.size(), DbFileHeader::SIZE + Store().DbSize());
    EXPECT_TRUE(Bytes(bytes.begin() + DbFileHeader::SIZE, bytes.end()) == SystemDatabase());
    EXPECT_EQ(trace.find("ZRINIT Timeout"), std::string::npos) << "the system's ZRQINIT was lost";
    // The administration password is shown as Caldra shows it.
    EXPECT_NE(trace.find(" WriteData[9]: 02 10 18 04 ** ** ** ** 03"), std::string::npos) << trace;
    EXPECT_NE(trace.find("RAWWriteData[9/9]: 02 10 18 04 ** ** ** ** 03"), std::string::npos) << trace;
    // The data's own bytes are traced too, and the database holds the password: only the
    // frames that carry it are looked at.
    EXPECT_EQ(trace.find("18 04 31 32 33 34"), std::string::npos) << "the password in clear";
}

// Each placement of the database, as the header holds it.
struct Placement {
    Bytes address;
    Bytes size;
};
const Placement kPlacements[] = {
    {{0x10, 0x00, 0x00, 0x00}, {0x00, 0x17, 0x00, 0x00}},  // VARO-M
    {{0x10, 0x00, 0x00, 0x00}, {0x00, 0x28, 0x00, 0x00}},  // VARO-MX
    {{0x01, 0x00, 0x00, 0x00}, {0x00, 0x09, 0x00, 0x00}},  // VARO-S
};

TEST_F(LanTransfer, ADownloadIntoAFileWithAValidHeaderKeepsItNamingTheSystemTheDataCameFrom) {
    struct Case {
        const char* what;
        const char* model;
        int systemType;
        int fileType;
        const char* fileVersion;
    };
    const Case cases[] = {
        {"a VARO-M into a file of a VARO-S", "VARO-M", 0, 2, "MP9000 OLD 2.2Ah!"},
        {"a VARO-S into a file of a VARO-M", "VARO-S", 2, 0, "MP3000 OLD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartWithData(c.model);
        WizardRun run(MertokTool());
        const QString file = run.Path("SITE.USR");
        Bytes old;
        MakeDbFileOf(file, c.fileType, c.fileVersion, old);
        Bytes before = ReadFileBytes(file);
        // Bits no range uses, Flag2 and the reserved bytes are the file's own.
        before[DbFileHeader::FLAG1.offset] = 0x11;
        before[DbFileHeader::FLAG2.offset] = 0x5A;
        before[100] = 0x77;
        WriteFileBytes(file, before);
        WalkMertok(run, c.systemType, 1, file);
        EXPECT_EQ(run.Run(), 0);

        EXPECT_EQ(run.BoxTexts(), std::vector<CString>{kMertokSuccess});
        const Bytes after = ReadFileBytes(file);
        ASSERT_EQ(after.size(), DbFileHeader::SIZE + Store().DbSize());
        Bytes expected(before.begin(), before.begin() + DbFileHeader::SIZE);
        const std::string version = m_system->Model().TransferVersionText().substr(0, 16);
        std::fill(expected.begin() + 16, expected.begin() + 32, 0);
        std::copy(version.begin(), version.end(), expected.begin() + 16);
        const Placement& placement = kPlacements[c.systemType];
        std::copy(placement.address.begin(), placement.address.end(), expected.begin() + 36);
        std::copy(placement.size.begin(), placement.size.end(), expected.begin() + 40);
        expected[DbFileHeader::FLAG1.offset] = 0xF1;
        EXPECT_TRUE(Bytes(after.begin(), after.begin() + DbFileHeader::SIZE) == expected)
            << "the header does not name the system the data came from, or lost what it kept";
        EXPECT_TRUE(Bytes(after.begin() + DbFileHeader::SIZE, after.end()) == SystemDatabase());
        EXPECT_NE(TraceOf(run, "VIdErir_trace_").find("]Success to make DB header file\n"), std::string::npos);
    }
}

// True when the tool sent a negotiation frame of this command: DATABASE_INF (0x21) tells
// of a database block, START_REQ (0x16) asks the system to take the data.
bool Sent(const std::vector<Bytes>& frames, BYTE command) {
    for (const Bytes& frame : frames)
        if (frame.size() > 2 && frame[1] == 0x10 && frame[2] == command) return true;
    return false;
}
bool DatabaseAnnounced(const std::vector<Bytes>& frames) { return Sent(frames, 0x21); }

TEST_F(LanTransfer, AnUploadOfAnotherSystemsDatabaseIsRefusedBeforeAnyDataGoOut) {
    struct Case {
        const char* what;
        const char* model;
        int systemType;
        int fileType;
        const char* refusal;
        size_t image = 0;  // the bytes after the header, at least; 0: the system's database size
    };
    const Case cases[] = {
        {"a VARO-M file to a VARO-S", "VARO-S", 2, 0,
         "Selected DB file holds the database of a VARO-M system. Select a VARO-S file again"},
        {"a VARO-S file padded to a VARO-M's length", "VARO-M", 0, 2,
         "Selected DB file holds the database of a VARO-S system. Select a VARO-M file again"},
        {"a VARO-M file padded to a VARO-MX's length", "VARO-L", 1, 0,
         "Selected DB file holds the database of a VARO-M system. Select a VARO-M Exp file again"},
        // A download that kept the file's header made these: only the image's first part would go.
        {"a VARO-M image under a VARO-S header", "VARO-S", 2, 2,
         "Selected DB file holds the database of a VARO-M system. Select a VARO-S file again", 0x170000},
        {"a VARO-MX image under a VARO-M header", "VARO-M", 0, 0,
         "Selected DB file holds the database of a VARO-M Exp system. Select a VARO-M file again", 0x280000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartWithData(c.model);
        const Bytes before = SystemDatabase();
        WizardRun run(MertokTool());
        const QString file = run.Path("SITE.USR");
        Bytes database;
        MakeDbFile(file, c.fileType, database);
        Bytes bytes = ReadFileBytes(file);
        const size_t length = DbFileHeader::SIZE + (c.image ? c.image : Store().DbSize());
        if (bytes.size() < length) bytes.resize(length);
        WriteFileBytes(file, bytes);
        WalkMertok(run, c.systemType, 0, file, true);
        EXPECT_EQ(run.Run(), 0);

        EXPECT_EQ(run.BoxTexts(), (std::vector<CString>{c.refusal, kMertokFailure}));
        const std::string trace = TraceOf(run, "VIdErir_trace_");
        EXPECT_NE(trace.find(std::string("]") + c.refusal + "\n"), std::string::npos) << trace;
        EXPECT_NE(trace.find("]Negotiating...Fail\n"), std::string::npos);
        EXPECT_FALSE(DatabaseAnnounced(Store().Frames())) << "a block was announced";
        EXPECT_TRUE(SystemDatabase() == before) << "the system's database was changed";
        EXPECT_TRUE(ReadFileBytes(file) == bytes);
    }
}

// A VARO-M Hotel system is neither a VARO-S nor a VARO-MX: each tool with either chosen
// refuses it before any database block or image goes out.
TEST_F(LanTransfer, AVaroMHotelSystemIsRefusedWhenAnotherModelIsChosen) {
    struct Case {
        const char* what;
        bool pellan;
        int systemType;  // the tool's numbering
    };
    const Case cases[] = {
        {"Mertok's VARO-S upload", false, 2},
        {"Mertok's VARO-MX upload", false, 1},
        {"Pellan's VARO-S image", true, 1},
        {"Pellan's VARO-MX image", true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartWithData("VARO-M-Hotel");
        const Bytes before = SystemDatabase();
        WizardRun run(c.pellan ? PellanTool() : MertokTool());
        if (c.pellan) {
            const QString image = run.Path("MPB.BIN");
            MakeImage(image, 4096);
            WalkPellan(run, c.systemType, image, false);
        } else {
            const QString file = run.Path("SITE.USR");
            Bytes database;
            MakeDbFile(file, c.systemType, database);
            WalkMertok(run, c.systemType, 0, file);
        }
        EXPECT_EQ(run.Run(), 0);

        EXPECT_EQ(run.BoxTexts(), (std::vector<CString>{"This is VARO-M system. Select the proper system again",
                                                         c.pellan ? kPellanFailure : kMertokFailure}));
        const std::string trace = TraceOf(run, c.pellan ? "ZAvaviva_trace_" : "VIdErir_trace_");
        EXPECT_NE(trace.find("]Negotiating...Fail\n"), std::string::npos) << trace;
        EXPECT_FALSE(DatabaseAnnounced(Store().Frames())) << "a block was announced";
        EXPECT_FALSE(Sent(Store().Frames(), 0x16)) << "the system was asked to take data";
        EXPECT_EQ(ZmodemWindowCount(run), 0) << "no data phase";
        EXPECT_TRUE(SystemDatabase() == before) << "the system's database was changed";
        EXPECT_EQ(Store().FlashCount(), 0);
    }
}

TEST_F(LanTransfer, ADownloadThroughALinkFillsTheFileTheLinkNames) {
    namespace fs = std::filesystem;
    // A link to a file in another folder, and one to a file that does not exist yet.
    for (const bool exists : {true, false}) {
        SCOPED_TRACE(exists ? "an existing file" : "a file still to be made");
        StartWithData("VARO-S");
        WizardRun run(MertokTool());
        const std::string folder = run.Path("data").toStdString(), target = folder + "/SITE.USR";
        ASSERT_TRUE(fs::create_directory(folder));
        if (exists) {
            WriteFileBytes(QString::fromStdString(target), Bytes(300, 0x5A));
            ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
        }
        const QString link = run.Path("LINK.USR");
        fs::create_symlink("data/SITE.USR", link.toStdString());
        WalkMertok(run, 2, 1, link);
        EXPECT_EQ(run.Run(), 0);

        EXPECT_EQ(run.BoxTexts(), std::vector<CString>{kMertokSuccess});
        EXPECT_TRUE(fs::is_symlink(fs::symlink_status(link.toStdString()))) << "the link was replaced";
        const Bytes bytes = ReadFileBytes(QString::fromStdString(target));
        ASSERT_EQ(bytes.size(), DbFileHeader::SIZE + Store().DbSize()) << "the named file did not get the download";
        EXPECT_TRUE(Bytes(bytes.begin() + DbFileHeader::SIZE, bytes.end()) == SystemDatabase());
        if (exists) { EXPECT_EQ(fs::status(target).permissions() & fs::perms::all, fs::perms(0640)); }
        EXPECT_EQ(FilesIn(QString::fromStdString(folder)), QStringList{"SITE.USR"}) << "a working file was left";
    }

    // A device, a FIFO or a folder behind the link is refused, by its kind, before any data
    // are asked for.
    for (const char* kind : {"character device", "FIFO", "folder"}) {
        SCOPED_TRACE(kind);
        StartWithData("VARO-S");
        WizardRun run(MertokTool());
        std::string named = "/dev/null";
        if (std::string(kind) == "FIFO") {
            named = run.Path("FIFO").toStdString();
            ASSERT_EQ(::mkfifo(named.c_str(), 0600), 0);
        } else if (std::string(kind) == "folder") {
            named = run.Path("FOLDER").toStdString();
            ASSERT_TRUE(fs::create_directory(named));
        }
        const QString link = run.Path("SITE.USR");
        fs::create_symlink(named, link.toStdString());
        WalkMertok(run, 2, 1, link);
        EXPECT_EQ(run.Run(), 0);

        const CString refusal =
            CString::Formatted("Selected DB file %s is a %s, not a regular file. Select another file",
                               link.toLocal8Bit().constData(), kind);
        EXPECT_EQ(run.BoxTexts(), (std::vector<CString>{refusal, kMertokFailure}));
        EXPECT_NE(TraceOf(run, "VIdErir_trace_").find(std::string("]") + refusal.c_str() + "\n"), std::string::npos);
        EXPECT_FALSE(DatabaseAnnounced(Store().Frames())) << "a block was announced";
        EXPECT_EQ(fs::read_symlink(link.toStdString()), fs::path(named)) << "the link was changed";
        EXPECT_EQ(fs::status(named).type(), std::string(kind) == "character device" ? fs::file_type::character
                                            : std::string(kind) == "FIFO"             ? fs::file_type::fifo
                                                                                      : fs::file_type::directory);
        for (const auto& entry : fs::directory_iterator(run.Path("").toStdString()))
            EXPECT_NE(entry.path().filename().string()[0], '.') << "a working file was made for a refused download";
        if (std::string(kind) == "folder") { EXPECT_TRUE(fs::is_empty(named)); }
    }
}

// The paced uploads are the longest walks: each model's is a group of its own, so that the
// models' uploads may go side by side.
class LanUpload : public LanTransfer, public ::testing::WithParamInterface<ModelCase> {};

TEST_P(LanUpload, MertokUploadLeavesTheSystemsDatabaseEqualToTheFile) {
    const ModelCase& c = GetParam();
    StartWithData(c.model);
    WizardRun run(MertokTool());
    const QString file = run.Path("SITE.USR");
    Bytes database;
    MakeDbFile(file, c.mertokType, database);
    ASSERT_FALSE(database == SystemDatabase());
    WalkMertok(run, c.mertokType, 0, file, true);
    EXPECT_EQ(run.Run(), 0);

    EXPECT_EQ(run.BoxTexts(), std::vector<CString>{kMertokSuccess});
    EXPECT_TRUE(SystemDatabase() == database) << "the system holds the file's database";
    // The end of service is the tool's last frame: the system may still be reading it.
    ASSERT_TRUE(PumpUntil([&] { return Store().ServiceEnds().size() >= 1u; }));
    ASSERT_EQ(Store().ServiceEnds().size(), 1u);
    EXPECT_EQ(Store().ServiceEnds()[0].service, 0x12);
    EXPECT_EQ(Store().ServiceEnds()[0].resetFlag, 1) << "reset after a successful upload, as chosen";
}

std::string ModelName(const ::testing::TestParamInfo<ModelCase>& info) { return std::string(info.param.model).substr(5); }

INSTANTIATE_TEST_SUITE_P(Models, LanUpload, ::testing::ValuesIn(kModels), ModelName);

TEST_F(LanTransfer, PellanSendsTheImageAgainAfterAMismatchAndHasItFlashed) {
    for (const ModelCase& c : kModels) {
        SCOPED_TRACE(c.model);
        StartWithData(c.model);
        SimTransferFaults faults;
        faults.nack[Step::ImageCheck] = 1;
        Store().SetFaults(faults);
        WizardRun run(PellanTool());
        const QString path = run.Path("MPB.BIN");
        const Bytes image = MakeImage(path, 48 * 1024 + 100);
        WalkPellan(run, c.pellanType, path, true);
        EXPECT_EQ(run.Run(), 0);

        EXPECT_TRUE(run.BoxTexts().empty()) << "the upgrade's end is its wait window";
        EXPECT_EQ(ZmodemWindowCount(run), 2) << "the image went twice";
        EXPECT_EQ(Store().FlashCount(), 1);
        EXPECT_TRUE(Store().FlashedImage() == image) << "the flashed image is the file";
        const std::string trace = TraceOf(run, "ZAvaviva_trace_");
        for (const char* line : {"] : Fail to verify\n", "]Retrying to send data.\n", "]Requesting restart...Success\n",
                                 "] : Verify...success\n", "]Requesting flash...Success\n"})
            EXPECT_NE(trace.find(line), std::string::npos) << line;
    }
}

TEST_F(LanTransfer, AConnectionLostInTheDataFailsAndLeavesNoPartialFile) {
    // Mertok's download: the line drops part-way through the database.
    StartWithData("VARO-S");
    SimTransferFaults faults;
    faults.dropAfterData = 200000;
    Store().SetFaults(faults);
    {
        WizardRun run(MertokTool());
        const QString file = run.Path("SITE.USR");
        WalkMertok(run, 2, 1, file);
        EXPECT_EQ(run.Run(), 0);
        EXPECT_EQ(run.BoxTexts(), std::vector<CString>{kMertokFailure});
        EXPECT_FALSE(QFile::exists(file));
        EXPECT_TRUE(FilesIn(run.Path("")).isEmpty()) << "no working file is left behind";
        const std::string trace = TraceOf(run, "VIdErir_trace_");
        EXPECT_NE(trace.find("]Sending data...Fail\n"), std::string::npos) << trace;
        EXPECT_NE(trace.find("]\nSocket Closed...\n"), std::string::npos);
    }

    // Pellan: the connection goes while the image is on its way, and at each later step.
    for (const Step step : {Step::DataPhase, Step::ImageCheck, Step::Restart, Step::FlashUp}) {
        SCOPED_TRACE(int(step));
        StartWithData("VARO-M");
        SimTransferFaults late;
        late.nack[Step::ImageCheck] = step == Step::Restart ? 1 : 0;
        if (step != Step::DataPhase) late.dropAt = {step};
        Store().SetFaults(late);
        m_server->SetResetOnDrop(step == Step::FlashUp);
        std::atomic<bool> done{false};
        std::thread dropper;
        if (step == Step::DataPhase) {
            dropper = std::thread([&] {
                while (!done && Store().ReceivedImage().size() < 20000)
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
                m_server->DropConnections();
            });
        }
        WizardRun run(PellanTool());
        const QString path = run.Path("MPB.BIN");
        MakeImage(path, 64 * 1024);
        WalkPellan(run, 0, path, false);
        EXPECT_EQ(run.Run(), 0);
        done = true;
        if (dropper.joinable()) dropper.join();
        // The image may have arrived whole, but nothing was flashed: the operator is told it failed.
        EXPECT_EQ(run.BoxTexts(), std::vector<CString>{kPellanFailure});
        EXPECT_EQ(Store().FlashCount(), 0);
        const std::string trace = TraceOf(run, "ZAvaviva_trace_");
        EXPECT_NE(trace.find("]\nSocket Closed...\n"), std::string::npos) << trace;
        // Data still on its way to a closed connection may come back as a reset; a reset is always one.
        if (step == Step::FlashUp) { EXPECT_NE(trace.find("]WSAECONNRESET\n"), std::string::npos); }
    }
}

// A disk that runs out of room while the database comes in, or has none left for the
// received file to take the operator's name: the box and the trace say so, naming the file
// and the reason, and the file stays as it was, with no working file beside it.
TEST_F(LanTransfer, ADownloadTheDiskHasNoRoomForIsToldAndLeavesTheFileAlone) {
    struct RealDisk {
        ~RealDisk() { DownloadWrites::SetRoomForTesting(-1); }
    } realDiskAfter;
    for (const bool atRename : {false, true}) {
        SCOPED_TRACE(atRename ? "no room for the rename" : "no room for the data");
        StartWithData("VARO-S");
        WizardRun run(MertokTool());
        const QString file = run.Path("SITE.USR");
        const Bytes original(300, 0x5A);
        WriteFileBytes(file, original);
        // The header, then all of the database or half of it.
        DownloadWrites::SetRoomForTesting(DbFileHeader::SIZE + (atRename ? Store().DbSize() : Store().DbSize() / 2));
        WalkMertok(run, 2, 1, file);
        EXPECT_EQ(run.Run(), 0);
        DownloadWrites::SetRoomForTesting(-1);

        const std::string refusal = "Cannot write the downloaded database into " + file.toStdString() +
                                    ": No space left on device. The file stays as it was";
        EXPECT_EQ(run.BoxTexts(), (std::vector<CString>{refusal.c_str(), kMertokFailure}));
        EXPECT_NE(TraceOf(run, "VIdErir_trace_").find("]" + refusal + "\n"), std::string::npos);
        EXPECT_TRUE(ReadFileBytes(file) == original) << "the operator's file was changed";
        EXPECT_EQ(FilesIn(run.Path("")), QStringList{"SITE.USR"}) << "a working file was left";
    }
}

// The trace line of a data sub-packet at a file position: its first ten bytes.
std::string CurrLine(std::size_t at, const Bytes& file) {
    std::string line = CString::Formatted("> Curr[0x%08X] ", unsigned(at)).c_str();
    for (std::size_t i = at; i < at + 10 && i < file.size(); ++i) line += CString::Formatted(" %02X", file[i]).c_str();
    return line;
}

// Data sub-packets numbered 1 to the last one's number, every one of them traced; Mertok
// also traces each one's first bytes.
void ExpectEverySubPacketTraced(const std::vector<std::string>& lines, const char* head, bool firstBytes) {
    int count = 0, curr = 0, last = 0;
    for (const std::string& line : lines) {
        if (line.rfind(head, 0) == 0) {
            ++count;
            last = std::atoi(line.c_str() + std::strlen(head));
        }
        curr += line.rfind("> Curr[0x", 0) == 0 ? 1 : 0;
    }
    EXPECT_GT(count, 1000);
    EXPECT_EQ(count, last) << "sub-packet lines missing from the trace";
    EXPECT_EQ(curr, firstBytes ? count : 0);
}

// One large transfer watched on the progress step, and what its trace file holds.
struct WatchedTransfer {
    const char* what;
    bool pellan;
    int direction;  // Mertok: 1 download, 0 upload
    long long dropAfterData;  // -1: a whole transfer
    const char* picture;
    // The lines the trace file holds in order, from the file's bytes as the data phase moves them.
    std::vector<std::string> (*traceLines)(const Bytes& file);
};

std::vector<std::string> DownloadTrace(const Bytes& file) {
    const std::string size = std::to_string(file.size() - DbFileHeader::SIZE);
    return {"Sending data.",
            "  Initialize ZMODEM transmission...",
            "  Received ZRQINIT...",
            "  Send ZRINIT...",
            "  Received ZSINIT...",
            "  Send ZACK...",
            "  ZFILE infomation *",
            "  Received ZFILE...",
            "  Send ZRPOS...",
            "  Received ZDATA...[0]",
            CurrLine(DbFileHeader::SIZE, file),
            "  Sub Packet #1 received (*",
            "  Received ZEOF with (" + size + ")",
            "  lRxFileOffset = " + size + ", m_dwDBSize = " + size,
            "  Send final ZRINIT",
            "  Received ZFIN...",
            "  Send ZFIN...",
            "  End of Receive ZMODEM Session...",
            "Sending data...Success"};
}

std::vector<std::string> UploadTrace(const Bytes& file) {
    const std::size_t last = (file.size() - DbFileHeader::SIZE) / 256;
    return {"Sending data.",
            "  Initialize ZMODEM transmission...",
            "  Sending ZRQINIT...",
            "  Sending ZSINIT...",
            "  Receved ZACK...",
            "  Send ZFILE...",
            CurrLine(DbFileHeader::SIZE, file),
            "  Send Sub Packet #1 (ZCRCG) : 0...",
            "SendDataSubPacket(NEXT) is called.",
            CurrLine(DbFileHeader::SIZE + 256, file),
            "  Send Sub Packet #2 (ZCRCG) : 256...",
            // Every 100th sub-packet on the LAN waits for its ZACK, which speeds the VARO-M up.
            "  Send Sub Packet #101 (ZCRCQ) : 25600...",
            " ZACK Received :",
            "nPacketDelay = 1 msec, nCountOfSendingZCRCQ = 110",
            "  Send Sub Packet #" + std::to_string(last) + " (Last)...",
            "  Send ZEOF...",
            "  Received final ZRINIT...",
            "  Send ZFIN...",
            "  Received ZFIN...",
            "  Send OO(over and out)...",
            "  End of Send ZMODEM Session...",
            "Sending data...Success"};
}

std::vector<std::string> UpgradeTrace(const Bytes& image) {
    const std::size_t tail = image.size() % 256;
    return {"Sending data.",
            "SocketThread_SendData is executed.",
            "START OF ZMODEM SENDING",
            "  Initialize ZMODEM transmission...",
            "  Send ZFILE...",
            "SendDataSubPacket(1st packet) is called.",
            "  Send Sub Packet #1 (ZCRCG) : 0...",
            "SendDataSubPacket(NEXT) is called.",
            "  Send Sub Packet #2 (ZCRCG) : 256...",
            "  Send Sub Packet #101 (ZCRCQ) : 25600...",
            " (CRCQ) ZACK Received - Time : *",
            "nPacketDelay = 1 msec, nCountOfSendingZCRCQ = 110",
            "  Send Sub Packet #" + std::to_string(image.size() / 256 + 1) + " (Last)...",
            "  Send ZEOF...",
            "Last sent " + std::to_string(tail) + " bytes :",
            "  End of Send ZMODEM Session...",
            "WaitCount in readline() is *",
            "Sending data...Success"};
}

class LanProgress : public LanTransfer {};

TEST_F(LanProgress, TheProgressStepShowsTheBytesMovedAndTheTraceHoldsTheZmodemLines) {
    // Over a thousand sub-packets of 256 bytes, each traced; each is also one more paced
    // wait of the clock, and the system holds the transfer half-way whatever its length.
    constexpr int kImageSize = 300 * 1024 + 300;
    const WatchedTransfer cases[] = {
        {"Mertok's download", false, 1, -1, "mertok-progress-downloading.png", &DownloadTrace},
        {"Mertok's upload", false, 0, -1, nullptr, &UploadTrace},
        {"Pellan's upgrade", true, 0, -1, "pellan-progress-sending.png", &UpgradeTrace},
        {"a download cut off half-way", false, 1, 700000, nullptr, nullptr},
    };
    for (const WatchedTransfer& c : cases) {
        SCOPED_TRACE(c.what);
        StartWithData("VARO-M");
        SimTransferFaults faults;
        faults.dropAfterData = c.dropAfterData;
        WizardRun run(c.pellan ? PellanTool() : MertokTool());
        ProgressWatch watch;
        if (c.dropAfterData < 0) watch.HoldHalfWay(faults, c.pellan ? kImageSize : (long long)(Store().DbSize()));
        Store().SetFaults(faults);
        const auto during = [&](platform::DialogDriver& d) { watch.Watch(d, c.picture); };
        const QString path = run.Path(c.pellan ? "MPB.BIN" : "SITE.USR");
        Bytes data;
        if (c.pellan) {
            data = MakeImage(path, kImageSize);
            WalkPellan(run, 0, path, true, during);
        } else {
            if (c.direction == 0) MakeDbFile(path, 0, data);
            WalkMertok(run, 0, c.direction, path, false, during);
        }
        EXPECT_EQ(run.Run(), 0);
        const std::string trace = TraceOf(run, c.pellan ? "ZAvaviva_trace_" : "VIdErir_trace_");
        const long long total = c.pellan ? (long long)(data.size()) : (long long)(Store().DbSize());
        if (c.dropAfterData >= 0) {
            EXPECT_EQ(run.BoxTexts(), std::vector<CString>{kMertokFailure});
            ASSERT_TRUE(watch.Ended());
            EXPECT_GT(watch.AtEnd().current, 0) << watch.Describe();
            EXPECT_LT(watch.AtEnd().current, total) << watch.Describe();
            EXPECT_EQ(watch.AtEnd().current, watch.Ticks().back().current) << "Current stays where the data stopped";
            continue;
        }
        EXPECT_EQ(run.BoxTexts(), c.pellan ? std::vector<CString>{} : std::vector<CString>{kMertokSuccess}) << trace;
        ExpectWholeTransferShown(watch, total, c.pellan ? total : 0);

        const Bytes file = ReadFileBytes(path);
        const std::vector<std::string> lines = TraceTexts(trace);
        EXPECT_EQ(FirstMissingInOrder(lines, c.traceLines(file)), "") << trace.substr(0, 8000);
        const bool download = !c.pellan && c.direction == 1;
        ExpectEverySubPacketTraced(lines, download ? "  Sub Packet #" : "  Send Sub Packet #", !c.pellan);
    }
}

}  // namespace
}  // namespace lan
