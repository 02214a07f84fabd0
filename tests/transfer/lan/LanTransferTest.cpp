// Both tools move their data over the LAN through the wizard against varo-sim's transfer
// port: Mertok's download and upload of each model's database, Pellan's upgrade after
// one checksum mismatch, and a connection lost in the middle of the data.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "LanWizard.h"
#include "common/files/DbFile.h"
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

class LanTransfer : public LanWizard {
protected:
    void StartWithData(const char* model) {
        Start(model);
        Store().SetDataPhase(SimZmodemDataPhase::Factory());
    }
    Bytes SystemDatabase() { return Store().ReadDatabase(Store().DbBase(), Store().DbSize()); }

    // A database file as a download from this system would make it, holding other bytes.
    void MakeDbFile(const QString& path, int systemType, Bytes& database) {
        CDbFile db(path.toLocal8Bit().constData(), systemType);
        ASSERT_EQ(db.MakeHeader("WQMUD-1.0Ah", m_system->Model().TransferVersionText().c_str(), db.GetDbBase(),
                                db.GetDbSize()),
                  1);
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
    EXPECT_EQ(trace.find("31 32 33 34"), std::string::npos) << "the password in clear";
}

TEST_F(LanTransfer, ADownloadIntoAFileWithAValidHeaderKeepsThatHeader) {
    StartWithData("VARO-S");
    WizardRun run(MertokTool());
    const QString file = run.Path("SITE.USR");
    Bytes old;
    MakeDbFile(file, 2, old);
    const Bytes before = ReadFileBytes(file);
    // The header names another system than the one the data come from.
    Bytes header(before.begin(), before.begin() + DbFileHeader::SIZE);
    header[16 + 6] = 'X';
    Bytes withOtherHeader = header;
    withOtherHeader.insert(withOtherHeader.end(), before.begin() + DbFileHeader::SIZE, before.end());
    WriteFileBytes(file, withOtherHeader);
    WalkMertok(run, 2, 1, file);
    EXPECT_EQ(run.Run(), 0);

    EXPECT_EQ(run.BoxTexts(), std::vector<CString>{kMertokSuccess});
    const Bytes after = ReadFileBytes(file);
    ASSERT_EQ(after.size(), DbFileHeader::SIZE + Store().DbSize());
    Bytes keptHeader(after.begin(), after.begin() + DbFileHeader::SIZE);
    keptHeader[DbFileHeader::FLAG1.offset] = header[DbFileHeader::FLAG1.offset];
    EXPECT_TRUE(keptHeader == header) << "the header stays, but for the range's done bits";
    EXPECT_TRUE(Bytes(after.begin() + DbFileHeader::SIZE, after.end()) == SystemDatabase());
    EXPECT_NE(TraceOf(run, "VIdErir_trace_").find("]Success to make DB header file\n"), std::string::npos);
}

TEST_F(LanTransfer, MertokUploadLeavesTheSystemsDatabaseEqualToTheFile) {
    for (const ModelCase& c : kModels) {
        SCOPED_TRACE(c.model);
        StartWithData(c.model);
        WizardRun run(MertokTool());
        const QString file = run.Path("SITE.USR");
        Bytes database;
        MakeDbFile(file, c.mertokType, database);
        ASSERT_FALSE(database == SystemDatabase());
        WalkMertok(run, c.mertokType, 0, file, true);
        // Mertok paces a VARO-MX upload on the LAN at 60 ms a sub-packet.
        m_clock.SetScale(c.mertokType == 1 ? 100 : 25);
        EXPECT_EQ(run.Run(), 0);
        m_clock.SetScale(25);

        EXPECT_EQ(run.BoxTexts(), std::vector<CString>{kMertokSuccess});
        EXPECT_TRUE(SystemDatabase() == database) << "the system holds the file's database";
        // The end of service is the tool's last frame: the system may still be reading it.
        ASSERT_TRUE(PumpUntil([&] { return Store().ServiceEnds().size() >= 1u; }));
        ASSERT_EQ(Store().ServiceEnds().size(), 1u);
        EXPECT_EQ(Store().ServiceEnds()[0].service, 0x12);
        EXPECT_EQ(Store().ServiceEnds()[0].resetFlag, 1) << "reset after a successful upload, as chosen";
    }
}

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

}  // namespace
}  // namespace lan
