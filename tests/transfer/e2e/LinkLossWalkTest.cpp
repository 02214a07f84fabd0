// Mertok's download and upload and Pellan's upgrade, over the serial line, the modem, the
// LAN and ISDN, with the line lost at each step of the session in turn: every control
// frame, the start, the middle and the end of the data, the last answer, and between the
// data phase and the step after it. Each run ends within the time-outs of its link and
// tells the operator what its files and the system hold: a Mertok transfer whose data all
// arrived before the line went over the serial line, the modem or the LAN succeeds (a
// download's file then holds the whole database); every other run fails, leaves the
// chosen download file as it was, never resets the system after the failed upload nor
// flashes after the failed upgrade. An upload that succeeds without the service end that
// asks for the reset after it says so. No run leaves a thread, process or open device
// behind, and the next transfer in the same program works.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "transfer/FileBytes.h"
#include "PausedClock.h"
#include "transfer/TransferPort.h"
#include "transfer/WizardFixture.h"
#include "capi/RemoteCapiConfig.h"
#include "capi/RemoteCapiServer.h"
#include "capi/SimIsdnPeer.h"
#include "common/app/TransferProfile.h"
#include "common/files/DbFile.h"
#include "common/session/MonitorDlg.h"
#include "common/session/ProgressDlg.h"
#include "common/session/SessionLog.h"
#include "common/session/SessionState.h"
#include "core/SimSystem.h"
#include "core/Sync.h"
#include "link/TapiBinding.h"
#include "modem/SimModem.h"
#include "modem/SimPtyServer.h"
#include "tapi/TapiSettings.h"
#include "tcp/SimTcpServer.h"
#include "transfer/SimTransferStore.h"
#include "transfer/SimTransferStream.h"
#include "transfer/SimZmodem.h"
#include "ui/DialogDriver.h"

namespace {

using platform::DialogDriver;
using Bytes = std::vector<BYTE>;
using Step = SimTransferStep;

constexpr UINT kSystem = 161, kLink = 155, kUser = 129, kModemDialog = 136, kProgress = 133, kZmodem = 156,
               kUpgradeWait = 162, kAgain = 137;
constexpr int kStart = 1012, kQuit = 1020;
constexpr const char* kPassword = "1234";
constexpr const char* kMertokFailure = "Fail to up/download DB !\nSee Monitor dialog or trace file";
constexpr const char* kMertokSuccess = "Success to up/download DB !";
constexpr const char* kResetNotSent = "Reset request was not sent to VARO !!! Please reset VARO system manually.";
constexpr const char* kPellanFailure = "Fail to upgrade MP S/W !\nSee Monitor dialog or trace file";
constexpr const char* kCallLost = "ERROR : Connection setup was not successful !\n              Please try again in a few seconds";
constexpr const char* kLostNegotiating =
    "ERROR : Abnormal disconnection during negotiation !\n              Please try again in a few seconds";
constexpr const char* kLostChecksum =
    "ERROR : Abnormal disconnection during checksum verification !\n              Please try again in a few seconds";
constexpr const char* kLostRestart =
    "ERROR : Abnormal disconnection during restart procedure !\n              Please try again in a few seconds";
constexpr const char* kLostInData =
    "ERROR : Abnormal disconnection during data transmission !\n              Please try again in a few seconds";

enum class Job { MertokDownload, MertokUpload, PellanUpgrade };
enum class Link { Serial, Modem, Lan, Isdn };

// The longest the link's waits let one unanswered exchange hold a session, with its
// retries, in the program's time:
// - serial and modem: Pellan's image check, three tries of two frame reads, each of up
//   to ten empty reads and ten waits of 500 ms (60 s); a ZMODEM wait, eleven of 3.5 s, is
//   shorter;
// - LAN: three reads of a frame, each up to six failed receive polls and twenty waits,
//   a poll failing after 21 x 50 ms and each wait 500 ms (about 121 s);
// - ISDN: the image check's waiting time, three times 20 s (60 s).
std::int64_t OneExchangeMs(Link link) {
    switch (link) {
    case Link::Lan: return 121'000;
    default: return 60'000;
    }
}

// Where the line is lost.
enum class Cut { Nothing, AtStep, DataStart, DataMiddle, DataEnd, FinalAnswer, AfterData };

struct CutCase {
    const char* name;
    Cut cut;
    Step step = Step::NegoStart;  // Cut::AtStep
    bool mertok = true;
    bool pellan = true;
    bool overIsdn = true;
    // Pellan: the first image check is refused, so that a restart comes.
    bool refuseFirstImageCheck = false;
};

// In the order the session meets them; the first row cuts nothing, and every other run
// of a link and a job is held against it.
const CutCase kCuts[] = {
    {"nothing cut", Cut::Nothing},
    {"NEGO_START", Cut::AtStep, Step::NegoStart},
    {"PASSWORD_REQ", Cut::AtStep, Step::Password},
    {"SERVICE_REQ", Cut::AtStep, Step::Service},
    {"VERSION_REQ", Cut::AtStep, Step::Version},
    {"DATABASE_INF", Cut::AtStep, Step::DatabaseInfo, true, false},
    {"START_REQ", Cut::AtStep, Step::Start},
    // ISDN has no boot ROM check.
    {"the boot ROM's CHECKSUM_INF", Cut::AtStep, Step::BootRomCheck, false, true, false},
    {"the start of the data", Cut::DataStart},
    {"the middle of the data", Cut::DataMiddle},
    {"the end of the data", Cut::DataEnd},
    {"the image's CHECKSUM_INF", Cut::AtStep, Step::ImageCheck, false, true},
    {"RESTART_REQ", Cut::AtStep, Step::Restart, false, true, true, true},
    // Mertok's last answer closes the data phase (SimTransferFaults::dropAtClose); Pellan's
    // is FLASH_UP_ACK.
    {"the final answer", Cut::FinalAnswer},
    // The data phase has ended well on both sides; the line goes before the next step.
    {"the end of the data phase, before the next step", Cut::AfterData},
};

// Whether the transfer succeeds although the line was lost. Mertok's data are all where
// they go once its data phase has ended: a download's file is saved and an upload's
// database is in the system, and the serial, modem and LAN sessions say so. Over ISDN the
// service end meets the lost line and the session ends with its result; Pellan's upgrade
// is done only once the system has flashed the image.
bool Succeeds(const CutCase& c, Job job, Link link) {
    if (c.cut == Cut::Nothing) return true;
    return c.cut == Cut::AfterData && job != Job::PellanUpgrade && link != Link::Isdn;
}

// The result text an ISDN session shows after its end box, as "a|b" when the line may be
// seen to go either side of a boundary; null: none.
const char* IsdnResultTexts(Job job, const CutCase& c) {
    static const std::string negotiatingOrData = std::string(kLostNegotiating) + "|" + kLostInData;
    static const std::string callOrNegotiating = std::string(kCallLost) + "|" + kLostNegotiating;
    switch (c.cut) {
    case Cut::Nothing: return nullptr;
    case Cut::DataStart: return negotiatingOrData.c_str();
    case Cut::DataMiddle:
    case Cut::DataEnd: return kLostInData;
    case Cut::FinalAnswer:
        // An upload's last packet is in the system but its DATA_ACK never comes; after a
        // download's last packet the line is found gone at the service end, and so is it
        // after Pellan's FLASH_UP_REQ.
        return job == Job::MertokUpload ? kLostInData : kLostNegotiating;
    case Cut::AfterData: return kLostNegotiating;
    case Cut::AtStep: break;
    }
    switch (c.step) {
    case Step::NegoStart: return callOrNegotiating.c_str();
    case Step::ImageCheck: return kLostChecksum;
    case Step::Restart: return kLostRestart;
    default: return kLostNegotiating;
    }
}

bool Applies(const CutCase& c, Job job, Link link) {
    const bool pellan = job == Job::PellanUpgrade;
    // Over ISDN the system learns that an image has ended only from the image check, which
    // the image check's row cuts at.
    if (c.cut == Cut::AfterData && pellan && link == Link::Isdn) return false;
    return (pellan ? c.pellan : c.mertok) && (link != Link::Isdn || c.overIsdn);
}

// The walks are the longest groups: each is split at the data into two of its own, each
// half held against a clean run of its own.
enum class Cuts { All, BeforeTheData, FromTheDataOn };

struct Walk {
    Job job;
    Link link;
    Cuts cuts = Cuts::All;
};

bool InWalk(const CutCase& c, Cuts cuts) {
    if (c.cut == Cut::Nothing || cuts == Cuts::All) return true;
    const CutCase* data =
        std::find_if(std::begin(kCuts), std::end(kCuts), [](const CutCase& row) { return row.cut == Cut::DataStart; });
    return (&c >= data) == (cuts == Cuts::FromTheDataOn);
}

std::string WalkName(const ::testing::TestParamInfo<Walk>& info) {
    static const char* const jobs[] = {"MertokDownload", "MertokUpload", "PellanUpgrade"};
    static const char* const links[] = {"Serial", "Modem", "Lan", "Isdn"};
    static const char* const cuts[] = {"", "_BeforeTheData", "_FromTheDataOn"};
    return std::string(jobs[int(info.param.job)]) + "_" + links[int(info.param.link)] + cuts[int(info.param.cuts)];
}

// What this process holds: its threads, its open files, the processes it started.
struct Holdings {
    int threads = 0;
    int files = 0;
    int children = 0;
    bool AtMost(const Holdings& o) const {
        return threads <= o.threads && files <= o.files && children <= o.children;
    }
    Holdings Least(const Holdings& o) const {
        return {std::min(threads, o.threads), std::min(files, o.files), std::min(children, o.children)};
    }
};

Holdings HoldingsNow() {
    // Qt's pools keep idle workers of the windows' painting for a while: they are not the
    // transfer's, and are not counted.
    Holdings h;
    const QStringList tasks = QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& task : tasks) {
        QFile name("/proc/self/task/" + task + "/comm");
        if (name.open(QIODevice::ReadOnly) && name.readAll().trimmed() != "Thread (pooled)") ++h.threads;
    }
    // Files, devices, sockets and pipes; the event counters of threads' loops go with the
    // threads, the listing's own handle is gone when its link is read, and the paused
    // clock's looks at the threads come and go under /proc.
    for (const QString& fd : QDir("/proc/self/fd").entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        const QString target = QFile::symLinkTarget("/proc/self/fd/" + fd);
        if (!target.isEmpty() && !target.contains("[eventfd]") && !target.startsWith("/proc/")) ++h.files;
    }
    for (const QString& task : tasks) {
        QFile children("/proc/self/task/" + task + "/children");
        if (children.open(QIODevice::ReadOnly))
            h.children += int(QString::fromLatin1(children.readAll()).split(' ', Qt::SkipEmptyParts).size());
    }
    return h;
}

std::string Describe(const Holdings& h) {
    return std::to_string(h.threads) + " threads, " + std::to_string(h.files) + " open files, " +
           std::to_string(h.children) + " child processes";
}

// True when the text is one of the alternatives "a|b".
bool OneOf(const CString& text, const char* alternatives) {
    for (const QString& a : QString(alternatives).split('|'))
        if (CString(a) == text) return true;
    return false;
}

class LinkLossWalk : public ::testing::TestWithParam<Walk> {
protected:
    void SetUp() override {
        m_system = std::make_unique<SimSystem>(*FindSimModel("VARO-S"), kPassword);
        Store().SetDataPhase(SimZmodemDataPhase::Factory());
        switch (GetParam().link) {
        case Link::Serial:
            m_pty = std::make_unique<SimPtyServer>(SimSessionPeers(*m_system));
            ASSERT_TRUE(m_pty->Start());
            break;
        case Link::Modem:
            ResetTapiBindingForTesting(kTapiLibraryName);
            m_modem = std::make_unique<SimModem>(SimSessionPeers(*m_system));
            ASSERT_TRUE(m_modem->Start());
            break;
        case Link::Lan:
            m_tcp = std::make_unique<SimTcpServer>(*m_system, SimTransferStream::Factory());
            ASSERT_TRUE(m_tcp->Start(0));
            m_port = std::make_unique<TransferPortForTest>(m_tcp->Port());
            break;
        case Link::Isdn:
            ASSERT_TRUE(m_capi.Start());
            m_capiConfig = std::make_unique<CRemoteCapiConfig>(m_capi.Port());
            ASSERT_TRUE(m_capiConfig->IsValid());
            m_capi.SetPeerFactory([this](const RemoteCapiCall&) { return std::make_unique<SimIsdnPeer>(*m_system); });
            break;
        }
        // The sessions' time moves only while both sides wait: their waits take no real
        // time, and the simulated system answers before any of them ends.
        m_clock = std::make_unique<PausedClock>();
    }
    void TearDown() override {
        m_clock.reset();
        m_port.reset();
        m_tcp.reset();
        m_pty.reset();
        m_modem.reset();
        m_capi.Stop();
        m_capiConfig.reset();
    }

    SimTransferStore& Store() { return m_system->GroupStore<SimTransferStore>(); }
    Bytes SystemDatabase() { return Store().ReadDatabase(Store().DbBase(), Store().DbSize()); }
    const TransferTool& Tool() const {
        return GetParam().job == Job::PellanUpgrade ? PellanTool() : MertokTool();
    }
    long long DataSize() const {
        return GetParam().job == Job::PellanUpgrade ? (long long)m_image.size()
                                                   : (long long)m_system->GroupStore<SimTransferStore>().DbSize();
    }

    SimTransferFaults FaultsOf(const CutCase& c) const {
        SimTransferFaults faults;
        switch (c.cut) {
        case Cut::Nothing: break;
        case Cut::AtStep: faults.dropAt.insert(c.step); break;
        case Cut::DataStart: faults.dropAt.insert(Step::DataPhase); break;
        case Cut::DataMiddle: faults.dropAfterData = DataSize() / 2; break;
        case Cut::DataEnd: faults.dropAfterData = DataSize() - 1; break;
        case Cut::FinalAnswer:
            if (GetParam().job == Job::PellanUpgrade) faults.dropAt.insert(Step::FlashUp);
            else faults.dropAtClose = true;
            break;
        case Cut::AfterData: faults.dropAfterPhase = true; break;
        }
        if (c.refuseFirstImageCheck) faults.nack[Step::ImageCheck] = 1;
        return faults;
    }

    // One pass of the wizard to the end of a transfer; at the Again step, again() runs and
    // says whether another transfer follows.
    void ExpectPass(WizardRun& run, const QString& file, bool succeeds, std::function<bool()> again) {
        const Walk walk = GetParam();
        const TransferTool& tool = Tool();
        const bool mertok = walk.job != Job::PellanUpgrade;
        run.Expect(kSystem, [this, walk](DialogDriver& d) {
            if (walk.link == Link::Serial)
                TransferProfile::Write(ProfileText{"COMConfiguration", "COM1 Device", ""}, m_pty->DevicePath().c_str());
            if (walk.link == Link::Modem) {
                ASSERT_TRUE(platform::SaveTapiModems({{"Sim modem", m_modem->DevicePath().c_str(), "ATZ", 57600, 600}}));
                TransferProfile::Write(TransferProfile::Modem, 0);
            }
            d.Click(1027);  // VARO-S in both tools
            d.Ok();
        });
        run.Expect(kLink, [walk, mertok](DialogDriver& d) {
            static const int radios[] = {1045, 1029, 1027, 1026};
            d.Click(radios[int(walk.link)]);
            if (mertok) d.Click(walk.job == Job::MertokDownload ? 1063 : 1062);
            d.Ok();
        });
        run.Expect(kUser, [walk, file, &tool](DialogDriver& d) {
            d.SetText(1002, file.toLocal8Bit().constData());
            d.SetText(1003, kPassword);
            switch (walk.link) {
            case Link::Serial: d.ChooseComboItem(1062, "COM1"); break;
            case Link::Modem: d.SetText(tool.addressComboId, "0311234567"); break;
            case Link::Lan: d.SetText(tool.addressComboId, "127.0.0.1"); break;
            case Link::Isdn: d.SetText(tool.addressComboId, "0317"); break;
            }
            // The reset after an upload is asked for: a failed upload must not bring it.
            if (walk.job == Job::MertokUpload) d.SetCheck(1069, true);
            d.Ok();
        });
        if (walk.link == Link::Modem) run.Expect(kModemDialog, [](DialogDriver& d) { d.Ok(); });
        run.Expect(kProgress, [this](DialogDriver& d) {
            m_startedMs = platform::GetClock().NowMs();
            m_progress = static_cast<CProgressDlg*>(d.Dialog());
            d.Click(kStart);
            // A failed dial leaves the step idle, waiting for the operator, who quits.
            if (!TransferRunning) {
                ADD_FAILURE() << "the transfer never started:\n" << SessionLog().MonitorText().c_str();
                d.Click(kQuit);
            }
        });
        if (succeeds && !mertok) run.Expect(kUpgradeWait, [](DialogDriver& d) { d.Ok(); });
        run.Expect(kAgain, [this, again](DialogDriver& d) {
            m_endedMs = platform::GetClock().NowMs();
            if (again()) d.Ok();
            else d.Cancel();
        });
    }

    QString MakeImage(const WizardRun& run) {
        m_image.assign(6000, 0);
        for (size_t i = 0; i < m_image.size(); ++i) m_image[i] = BYTE(i * 29 + 11);
        std::copy_n("DOZIDERO", 8, m_image.begin());
        const QString path = run.Path("MPB.BIN");
        WriteAll(path, m_image);
        return path;
    }

    // A database file as a download from this system makes it, with other data.
    QString MakeDbFile(const WizardRun& run, Bytes& database) {
        const QString path = run.Path("SITE.USR");
        CDbFile db(path.toLocal8Bit().constData(), 2);
        EXPECT_EQ(db.MakeHeader(DbFileHeader::CREATOR_NETWORK, m_system->Model().TransferVersionText().c_str(),
                                db.GetDbBase(), db.GetDbSize()),
                  1);
        database.assign(db.GetDbSize(), 0);
        const BYTE seed = BYTE(++m_uploads);
        for (size_t i = 0; i < database.size(); ++i) database[i] = BYTE(i * 7 + seed);
        Bytes file = ReadAll(path);
        file.insert(file.end(), database.begin(), database.end());
        WriteAll(path, file);
        return path;
    }

    // Every line of the walk's link is down again and its devices closed.
    bool LinkAtRest() {
        switch (GetParam().link) {
        case Link::Modem: return !m_modem->InDataMode();
        case Link::Lan: return m_tcp->ConnectionCount() == 0;
        case Link::Isdn: return m_capi.ActiveCalls() == 0;
        case Link::Serial: return true;
        }
        return true;
    }

    // The download's file holds the system's whole database under its header, and no
    // working file is left beside it.
    void ExpectWholeDownload(const WizardRun& run, const QString& file) {
        const Bytes got = ReadAll(file);
        ASSERT_EQ(got.size(), DbFileHeader::SIZE + Store().DbSize()) << "the file does not hold the whole download";
        EXPECT_TRUE(Bytes(got.begin() + DbFileHeader::SIZE, got.end()) == SystemDatabase())
            << "the downloaded database differs from the system's";
        EXPECT_EQ(QDir(run.Path("")).entryList({"*.USR*"}, QDir::Files | QDir::Hidden), QStringList{"DOWN.USR"})
            << "a working file was left";
    }

    void RunCase(const CutCase& c, int index);

    std::unique_ptr<SimSystem> m_system;
    std::unique_ptr<SimPtyServer> m_pty;
    std::unique_ptr<SimModem> m_modem;
    std::unique_ptr<SimTcpServer> m_tcp;
    std::unique_ptr<TransferPortForTest> m_port;
    CRemoteCapiServer m_capi;
    std::unique_ptr<CRemoteCapiConfig> m_capiConfig;
    std::unique_ptr<PausedClock> m_clock;
    Bytes m_image;
    int m_uploads = 0;
    std::int64_t m_startedMs = 0;
    std::int64_t m_endedMs = 0;
    // The progress step of the pass under way.
    CProgressDlg* m_progress = nullptr;
    // What the run that cut nothing took and held.
    std::optional<std::int64_t> m_cleanMs;
    std::optional<Holdings> m_atRest;
};

void LinkLossWalk::RunCase(const CutCase& c, int index) {
    const Walk walk = GetParam();
    const bool clean = c.cut == Cut::Nothing;
    const bool succeeds = Succeeds(c, walk.job, walk.link);
    Store().SetFaults({});
    WizardRun run(Tool());
    run.dialogs.SetHandler([](DialogDriver& d) { return d.TemplateId() == kZmodem; });

    // The chosen file: a download goes to a new file or over one that is there (every
    // other cut); an upload sends a database the system does not have yet.
    const Bytes oldBytes(300, BYTE(0x40 + index));
    const bool existing = walk.job == Job::MertokDownload && index % 2 == 1;
    Bytes database;
    QString file;
    switch (walk.job) {
    case Job::MertokDownload:
        file = run.Path("DOWN.USR");
        if (existing) WriteAll(file, oldBytes);
        break;
    case Job::MertokUpload: file = MakeDbFile(run, database); break;
    case Job::PellanUpgrade: file = MakeImage(run); break;
    }
    Store().SetFaults(FaultsOf(c));

    // The failing transfer, judged at its Again step, then the same transfer again.
    size_t boxesOfFirst = 0;
    const size_t endsBefore = Store().ServiceEnds().size();
    const int flashesBefore = Store().FlashCount();
    size_t endsOfFirst = 0;
    ExpectPass(run, file, succeeds, [&] {
        boxesOfFirst = run.BoxTexts().size();
        endsOfFirst = Store().ServiceEnds().size();
        const std::int64_t tookMs = m_endedMs - m_startedMs;
        if (clean) {
            m_cleanMs = tookMs;
        } else if (m_cleanMs) {
            // The session's time is the program's clock's: twice the clean run's time and
            // the exchange's waits for the cut.
            EXPECT_LE(tookMs, 2 * *m_cleanMs + OneExchangeMs(walk.link))
                << "the session outlived the time-outs of its link: " << tookMs << " ms, " << *m_cleanMs
                << " ms without a cut";
        }
        if (!succeeds && walk.job == Job::MertokDownload) {
            if (existing) EXPECT_TRUE(ReadAll(file) == oldBytes) << "the operator's file was changed";
            else EXPECT_FALSE(QFile::exists(file)) << "a partial database file was left";
        }
        if (succeeds && !clean && walk.job == Job::MertokDownload) ExpectWholeDownload(run, file);
        if (succeeds && !clean && walk.job == Job::MertokUpload) {
            EXPECT_TRUE(SystemDatabase() == database) << "the system's database differs from the uploaded file";
        }
        if (!succeeds && walk.job == Job::MertokUpload) {
            const std::vector<SimTransferStore::ServiceEnd> ends = Store().ServiceEnds();
            for (size_t i = endsBefore; i < ends.size(); ++i)
                EXPECT_EQ(ends[i].resetFlag, 0) << "the system was reset after a failed upload";
        }
        if (!succeeds && walk.job == Job::PellanUpgrade) {
            EXPECT_EQ(Store().FlashCount(), flashesBefore) << "the system flashed after a failed upgrade";
        }
        EXPECT_TRUE(PumpUntil([&] { return LinkAtRest(); })) << "the line was left up";
        // The next transfer meets a system that answers everything.
        Store().SetFaults({});
        return !clean;
    });
    if (!clean) ExpectPass(run, file, true, [] { return false; });
    EXPECT_EQ(run.Run(), 0);

    // What the operator was told: the end box, and over ISDN the result's text.
    const std::vector<CString> boxes = run.BoxTexts();
    const std::vector<CString> first(boxes.begin(), boxes.begin() + long(std::min(boxesOfFirst, boxes.size())));
    const std::vector<CString> second(boxes.begin() + long(std::min(boxesOfFirst, boxes.size())), boxes.end());
    const bool mertok = walk.job != Job::PellanUpgrade;
    const std::vector<CString> success = mertok ? std::vector<CString>{kMertokSuccess} : std::vector<CString>{};
    if (clean) {
        EXPECT_EQ(first, success) << "a transfer with nothing cut did not succeed";
    } else if (succeeds) {
        // The upload's reset was to be asked for by the service end, which the lost line never carried.
        const std::vector<CString> told = walk.job == Job::MertokUpload
                                              ? std::vector<CString>{CString(kMertokSuccess) + "\n" + kResetNotSent}
                                              : success;
        EXPECT_EQ(first, told) << "a transfer whose data all arrived was not told a success as it happened";
        EXPECT_EQ(second, success) << "the next transfer did not succeed";
    } else {
        ASSERT_FALSE(first.empty()) << "the operator was not told";
        EXPECT_EQ(first.front(), CString(mertok ? kMertokFailure : kPellanFailure)) << "the failure was not reported";
        const char* result = walk.link == Link::Isdn ? IsdnResultTexts(walk.job, c) : nullptr;
        if (result) {
            ASSERT_EQ(first.size(), 2u) << "no result text";
            EXPECT_TRUE(OneOf(first[1], result)) << first[1].c_str();
        } else {
            EXPECT_EQ(first.size(), 1u) << first.back().c_str();
        }
        EXPECT_EQ(second, success) << "the next transfer did not succeed";
    }

    // The transfer that worked did all it should.
    switch (walk.job) {
    case Job::MertokDownload: ExpectWholeDownload(run, file); break;
    case Job::MertokUpload:
        EXPECT_TRUE(SystemDatabase() == database) << "the system's database differs from the uploaded file";
        // The service end has no answer: the system may take it after the tool has ended.
        if (clean) endsOfFirst = endsBefore;
        EXPECT_TRUE(PumpUntil([&] { return Store().ServiceEnds().size() > endsOfFirst; }))
            << "the service end never reached the system";
        if (Store().ServiceEnds().size() > endsOfFirst) {
            EXPECT_EQ(Store().ServiceEnds().back().resetFlag, 1) << "the working upload did not ask for the reset";
        }
        break;
    case Job::PellanUpgrade:
        EXPECT_EQ(Store().FlashCount(), flashesBefore + 1);
        EXPECT_TRUE(Store().FlashedImage() == m_image) << "the flashed image differs from the file";
        break;
    }

    // Nothing of either transfer is left running or open.
    EXPECT_TRUE(PumpUntil([&] { return LinkAtRest(); })) << "the line was left up";
    // The clean run's end may still see a thread of it ending: the least seen is the rest.
    if (!m_atRest) {
        m_atRest = HoldingsNow();
    } else {
        EXPECT_TRUE(PumpUntil([&] { return HoldingsNow().AtMost(*m_atRest); }))
            << "left behind: " << Describe(HoldingsNow()) << ", at rest " << Describe(*m_atRest);
        m_atRest = m_atRest->Least(HoldingsNow());
    }
}

TEST_P(LinkLossWalk, TheLineLostAtEachStepFailsCleanlyAndTheNextTransferWorks) {
    int index = 0;
    for (const CutCase& c : kCuts) {
        ++index;
        if (!Applies(c, GetParam().job, GetParam().link) || !InWalk(c, GetParam().cuts)) continue;
        SCOPED_TRACE(std::string("the line lost at ") + c.name);
        RunCase(c, index);
    }
}

std::vector<Walk> AllWalks() {
    std::vector<Walk> walks;
    for (Job job : {Job::MertokDownload, Job::MertokUpload, Job::PellanUpgrade})
        for (Link link : {Link::Serial, Link::Modem, Link::Lan, Link::Isdn})
            for (Cuts cuts : {Cuts::BeforeTheData, Cuts::FromTheDataOn}) walks.push_back({job, link, cuts});
    return walks;
}

INSTANTIATE_TEST_SUITE_P(Walks, LinkLossWalk, ::testing::ValuesIn(AllWalks()), WalkName);

// The trace file of a run, from the folder the tool was started in.
CString TraceOf(const WizardRun& run) {
    QDir dir(run.StartFolder());
    const QStringList files = dir.entryList({"VIdErir_trace_*.txt"}, QDir::Files);
    if (files.size() != 1) return CString();
    QFile file(dir.filePath(files.front()));
    if (!file.open(QIODevice::ReadOnly)) return CString();
    return CString(QString::fromUtf8(file.readAll()));
}

// An upload with the reset after it ticked, over each link. When the service end that asks
// for the reset goes out, the end box says the upload succeeded and no more. When it never
// goes out, the upload still succeeds, and the box, the Monitor and the trace say that the
// system was not asked to reset: the system drops the line as the data phase ends, or over
// ISDN, where that ends the session with its disconnection, the controller refuses the
// service end's block.
class ResetAfterUpload : public LinkLossWalk {};

TEST_P(ResetAfterUpload, AnUploadWhoseResetNeverWentOutSaysSoBesideItsSuccess) {
    const bool isdn = GetParam().link == Link::Isdn;
    // CAPI's "message not supported in current state".
    constexpr WORD kRefusedBlock = 0x2001;
    struct Row {
        const char* name;
        bool resetGoesOut;
    };
    for (const Row& row : {Row{"the service end goes out", true}, Row{"no service end goes out", false}}) {
        SCOPED_TRACE(row.name);
        Store().SetFaults({});
        WizardRun run(Tool());
        run.dialogs.SetHandler([](DialogDriver& d) { return d.TemplateId() == kZmodem; });
        Bytes database;
        const QString file = MakeDbFile(run, database);
        SimTransferFaults faults;
        CRemoteCapiServer::Options capi;
        if (!row.resetGoesOut && isdn) {
            capi.dataConfInfo = [](const std::vector<BYTE>& block) -> WORD {
                const bool serviceEnd = block.size() >= 3 && block[0] == 0x02 && block[1] == 0xFF && block[2] == 0x10;
                return serviceEnd ? kRefusedBlock : 0;
            };
        }
        if (!row.resetGoesOut && !isdn) faults.dropAfterPhase = true;
        Store().SetFaults(faults);
        if (isdn) m_capi.SetOptions(capi);
        const size_t endsBefore = Store().ServiceEnds().size();

        // What the Monitor shows once it has shown the session's last line, while the end box is up.
        CString monitorAtTheEnd;
        run.boxes.SetAnswerer([&](const platform::MessageBoxRecord& box) {
            if (box.text.Find(kMertokSuccess) != 0 || !m_progress) return IDOK;
            CMonitorDlg& monitor = m_progress->Monitor();
            const QString last = SessionLog().Slot(SessionLog().NewestIndex()).toQString().trimmed();
            EXPECT_TRUE(PumpUntil([&] { return monitor.ShownText().toQString().trimmed().endsWith(last); }))
                << "the Monitor never showed the last line: " << last.toStdString();
            monitorAtTheEnd = monitor.ShownText();
            return IDOK;
        });
        ExpectPass(run, file, true, [] { return false; });
        EXPECT_EQ(run.Run(), 0);
        if (isdn) m_capi.SetOptions({});

        EXPECT_TRUE(SystemDatabase() == database) << "the system's database differs from the uploaded file";
        const CString told = row.resetGoesOut ? CString(kMertokSuccess) : CString(kMertokSuccess) + "\n" + kResetNotSent;
        const char* wrong = row.resetGoesOut ? "says the reset was not asked for, though it went out"
                                             : "does not say the reset was never asked for";
        EXPECT_EQ(run.BoxTexts(), std::vector<CString>{told}) << "the end box " << wrong;
        EXPECT_EQ(monitorAtTheEnd.Find(kResetNotSent) != -1, !row.resetGoesOut)
            << "the Monitor " << wrong << ":\n" << monitorAtTheEnd.c_str();
        const CString trace = TraceOf(run);
        EXPECT_EQ(trace.Find(CString("]") + kResetNotSent + "\n") != -1, !row.resetGoesOut)
            << "the trace " << wrong << ":\n" << trace.c_str();

        // What the system got: the reset it was asked for, or none at all.
        EXPECT_TRUE(PumpUntil([&] { return LinkAtRest(); })) << "the line was left up";
        if (row.resetGoesOut) {
            ASSERT_TRUE(PumpUntil([&] { return Store().ServiceEnds().size() > endsBefore; }))
                << "the service end never reached the system";
            EXPECT_EQ(Store().ServiceEnds().back().resetFlag, 1) << "the upload did not ask for the reset";
        } else {
            const std::vector<SimTransferStore::ServiceEnd> ends = Store().ServiceEnds();
            EXPECT_EQ(ends.size(), endsBefore) << "a service end reached the system";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Links, ResetAfterUpload,
                         ::testing::Values(Walk{Job::MertokUpload, Link::Serial}, Walk{Job::MertokUpload, Link::Modem},
                                           Walk{Job::MertokUpload, Link::Lan}, Walk{Job::MertokUpload, Link::Isdn}),
                         WalkName);

}  // namespace
