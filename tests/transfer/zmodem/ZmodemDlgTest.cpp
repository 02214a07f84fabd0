// The ZMODEM transfer window: it starts the transfer by itself, shows its progress,
// closes when the transfer ends, and the operator's Cancel sends the cancel sequence.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "transfer/ToolFixture.h"
#include "transfer/LinkPair.h"
#include "common/app/TransferProfile.h"
#include "common/session/SessionContext.h"
#include "common/zmodem/FdTransport.h"
#include "common/zmodem/ModemTransport.h"
#include "common/zmodem/Zmodem.h"
#include "common/zmodem/ZmodemDlg.h"
#include "ui/DialogDriver.h"
#include "ui/PercentBar.h"
#include "ui/RenderWidget.h"
#include "ui/Ui.h"
#include "transfer/SimZmodem.h"

namespace {

using platform::DialogDriver;

class ZmodemDlgTest : public ::testing::Test {
protected:
    void SetUp() override {
        MertokTool().registerTemplates();
        ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, m_fds), 0);
    }
    void TearDown() override {
        ::close(m_fds[0]);
        ::close(m_fds[1]);
    }
    // Runs a dialog's modal loop here, as the session thread's call would on the UI thread.
    CSessionContext Context() {
        return CSessionContext(SessionSettings{}, m_stop, [](const std::function<int()>& dialog) { return dialog(); });
    }

    ToolFixture m_tool{MertokTool()};
    zmtest::ScratchDir m_dir;
    std::atomic<bool> m_stop{false};
    int m_fds[2] = {-1, -1};
};

TEST_F(ZmodemDlgTest, ASendShowsItsProgressAndTheWindowClosesAtTheEnd) {
    const auto data = zmtest::RandomBytes(300000, 3);
    const auto source = m_dir.Path() / "db.usr";
    const auto target = m_dir.Path() / "received.usr";
    zmtest::WriteFile(source, data);
    zmtest::WriteFile(target, {});
    CFdTransport ours(m_fds[0]);
    CFdTransport theirs(m_fds[1]);
    CZmodemTransfer peer;
    peer.SetBlock(0, std::int32_t(data.size()));
    peer.StartReceive(&theirs, target.c_str(), TRANSPORT_SERIAL);

    // Looks at the window once more as the transfer's end closes it.
    struct WatchedDlg : CZmodemDlg {
        std::function<void()> beforeClose;
        void OnOK() override {
            if (beforeClose) beforeClose();
            CZmodemDlg::OnOK();
        }
    } dlg;
    dlg.SetLink(&ours, TRANSPORT_SERIAL);
    dlg.SetDirection(ZMODEM_DIRECTION_SEND, source.c_str());
    dlg.SetRegion({0, std::int32_t(data.size())});
    std::vector<int> percents;
    CString caption, protocol, position;
    bool rendered = false;
    QTimer watch;
    auto look = [&] {
        if (!dlg.GetSafeHwnd()) return;
        DialogDriver driver(dlg);
        caption = driver.Caption();
        protocol = driver.Text(1000);
        if (CPercentBar* bar = dlg.Bar()) {
            if (percents.empty() || percents.back() != bar->GetPercent()) percents.push_back(bar->GetPercent());
            // A picture of the window mid-transfer, for a look when asked for.
            const char* png = std::getenv("VARO_ZMODEM_DIALOG_PNG");
            if (png && !rendered && bar->GetPercent() >= 40) rendered = platform::RenderWindowToPng(dlg.GetWidget(), png);
        }
        position = driver.Text(1012);
    };
    dlg.beforeClose = look;
    QObject::connect(&watch, &QTimer::timeout, look);
    watch.start(2);
    EXPECT_EQ(dlg.DoModal(), IDOK) << "the transfer's end closes the window";
    watch.stop();
    ASSERT_TRUE(peer.WaitForEnd(60000));

    EXPECT_EQ(dlg.Transfer().Result(), ZMODEM_SUCCESS);
    EXPECT_EQ(zmtest::ReadFile(target), data);
    EXPECT_EQ(caption.str(), std::string(" Zmodem File Transferring") + MertokTool().captionSuffix);
    EXPECT_EQ(protocol.str(), "DB Uploading through SERIAL Port");
    ASSERT_FALSE(percents.empty());
    EXPECT_EQ(percents.back(), 100);
    EXPECT_EQ(position.str(), std::to_string(data.size()) + " bytes");
    EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end())) << "the bar went backwards on a clean line";
}

TEST_F(ZmodemDlgTest, CancelSendsTheCancelSequenceAndTheTransferFails) {
    const auto source = m_dir.Path() / "db.usr";
    zmtest::WriteFile(source, zmtest::RandomBytes(4096, 4));
    CFdTransport ours(m_fds[0]);
    // The far end never answers: the sender keeps asking for a ZRINIT. It hears until
    // our side of the line is shut, so it has every byte sent before that.
    std::string heard;
    std::thread ear([&] {
        CFdTransport theirs(m_fds[1]);
        BYTE buffer[512];
        for (int n = 0; n >= 0; n = theirs.Read(buffer, sizeof buffer, 1000))
            heard.append(reinterpret_cast<char*>(buffer), size_t(n));
    });

    CZmodemDlg* shown = nullptr;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (shown && shown->GetSafeHwnd() && shown->Transfer().StateNumber() == 102) {
            poll.stop();
            DialogDriver(*shown).Click(IDCANCEL);
        }
    });
    poll.start(5);
    CZmodemDlg dlg;
    shown = &dlg;
    dlg.SetLink(&ours, TRANSPORT_SERIAL);
    dlg.SetDirection(ZMODEM_DIRECTION_SEND, source.c_str());
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    dlg.Transfer().ShutdownTransfer();
    const ZmodemResult result = dlg.Transfer().GetResult();
    ::shutdown(m_fds[0], SHUT_WR);
    ear.join();
    EXPECT_NE(result.result, ZMODEM_SUCCESS);
    ASSERT_GE(heard.size(), 20u);
    EXPECT_EQ(heard.substr(heard.size() - 20), std::string(20, char(CAN))) << "the cancel sequence ends what was sent";
}

// A system that answers the sender's opening and then never acknowledges its data: each
// wait for a ZACK times out and the sender sends its last sub-packet again under ZDATA.
// Answers come at once and a read finds at once that none came, so the sender's waits
// take no time. At the first resend, in the read wait after it or in the write of its
// ZDATA header, the line keeps the sender until the test has pressed Cancel.
class SilentSystemLine : public CZmodemTransport {
public:
    enum class CancelIn { ReadWait, ResentHeader };
    explicit SilentSystemLine(CancelIn at) : m_at(at) {}

    bool Write(const BYTE* data, int count) override {
        namespace sz = SimZmodem;
        std::unique_lock lock(m_lock);
        m_written.insert(m_written.end(), data, data + count);
        m_reader.Add(data, count);
        for (sz::Token t = m_reader.Next(); t.kind != sz::Token::None; t = m_reader.Next()) {
            if (t.kind != sz::Token::HeaderToken) continue;
            m_reader.SeekHeader();  // the headers are all this system reads
            if (t.header.type == sz::ZRQINIT) Answer(sz::HexHeader({sz::ZRINIT, {0, 0, 0, 0x23}}));
            if (t.header.type == sz::ZSINIT) Answer(sz::HexHeader(sz::Header::At(sz::ZACK, 0)));
            if (t.header.type == sz::ZFILE) Answer(sz::HexHeader(sz::Header::At(sz::ZRPOS, 0)));
            if (t.header.type == sz::ZEOF) m_endSent = true;
            if (t.header.type != sz::ZDATA) continue;
            ++(m_cancelled ? m_headersAfterCancel : m_headers);
            if (m_at == CancelIn::ResentHeader && m_headers == 2) HoldForCancel(lock);
        }
        return true;
    }
    int Read(BYTE* buffer, int count, int) override {
        std::unique_lock lock(m_lock);
        if (m_cancelled) ++m_readsAfterCancel;
        if (m_at == CancelIn::ReadWait && m_headers == 2) HoldForCancel(lock);
        const int n = std::min(count, int(m_answers.size()));
        std::copy_n(m_answers.begin(), n, buffer);
        m_answers.erase(m_answers.begin(), m_answers.begin() + n);
        return n;
    }
    int Pending() override {
        std::lock_guard lock(m_lock);
        return int(m_answers.size());
    }
    void PurgeRx() override {
        std::lock_guard lock(m_lock);
        m_answers.clear();
    }
    void PurgeTx() override {}
    int GatherLimit() override { return 0; }

    bool Held() {
        std::lock_guard lock(m_lock);
        return m_held;
    }
    // The whole file went without a resend: nothing would end the session but Cancel.
    bool EndSent() {
        std::lock_guard lock(m_lock);
        return m_endSent;
    }
    // Called once Cancel was pressed: the sender goes on.
    void CancelPressed() {
        std::lock_guard lock(m_lock);
        m_cancelled = true;
        m_changed.notify_all();
    }
    int HeadersAfterCancel() {
        std::lock_guard lock(m_lock);
        return m_headersAfterCancel;
    }
    int ReadsAfterCancel() {
        std::lock_guard lock(m_lock);
        return m_readsAfterCancel;
    }
    std::vector<BYTE> Written() {
        std::lock_guard lock(m_lock);
        return m_written;
    }

private:
    void Answer(const std::vector<BYTE>& bytes) { m_answers.insert(m_answers.end(), bytes.begin(), bytes.end()); }
    void HoldForCancel(std::unique_lock<std::mutex>& lock) {
        if (m_cancelled) return;
        m_held = true;
        m_changed.wait(lock, [this] { return m_cancelled; });
    }

    const CancelIn m_at;
    std::mutex m_lock;
    std::condition_variable m_changed;
    SimZmodem::Reader m_reader;
    std::vector<BYTE> m_written;
    std::vector<BYTE> m_answers;
    int m_headers = 0;  // ZDATA headers before Cancel: the first, then the resends
    int m_headersAfterCancel = 0;
    int m_readsAfterCancel = 0;
    bool m_held = false;
    bool m_endSent = false;
    bool m_cancelled = false;
};

// Cancel pressed while the sender goes round sending its data again ends the session
// there: no ZDATA header goes out after it, the sender waits for no answer, and what it
// sent ends with the cancel sequence.
TEST_F(ZmodemDlgTest, CancelDuringTheResendsEndsTheSessionThere) {
    const auto source = m_dir.Path() / "db.usr";
    constexpr std::int32_t kSize = 64 * 1024;
    zmtest::WriteFile(source, zmtest::RandomBytes(kSize, 6));
    // A VARO-M on the LAN: a ZCRCQ after every hundred sub-packets of 256 bytes.
    TransferProfile::Write(TransferProfile::SystemType, 0);
    for (const auto at : {SilentSystemLine::CancelIn::ReadWait, SilentSystemLine::CancelIn::ResentHeader}) {
        SCOPED_TRACE(at == SilentSystemLine::CancelIn::ReadWait ? "in the wait after a resend" : "in a resend");
        SilentSystemLine line(at);
        CZmodemDlg dlg;
        dlg.SetLink(&line, TRANSPORT_LAN);
        dlg.SetDirection(ZMODEM_DIRECTION_SEND, source.c_str());
        dlg.SetRegion({0, kSize});
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (!dlg.GetSafeHwnd() || !(line.Held() || line.EndSent())) return;
            poll.stop();
            DialogDriver(dlg).Click(IDCANCEL);
            line.CancelPressed();
        });
        poll.start(2);
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        dlg.Transfer().ShutdownTransfer();
        EXPECT_TRUE(line.Held()) << "the sender never sent its data again";
        EXPECT_NE(dlg.Transfer().Result(), ZMODEM_SUCCESS);
        EXPECT_EQ(line.HeadersAfterCancel(), 0) << "the data went again after Cancel";
        EXPECT_EQ(line.ReadsAfterCancel(), 0) << "the sender waited for an answer after Cancel";
        const std::vector<BYTE> sent = line.Written();
        ASSERT_GE(sent.size(), 20u);
        EXPECT_EQ(std::vector<BYTE>(sent.end() - 20, sent.end()), std::vector<BYTE>(20, CAN))
            << "the cancel sequence ends what was sent";
    }
}

TEST_F(ZmodemDlgTest, CancelOnADroppedModemLineLeavesTheClosingToTheWorker) {
    const auto source = m_dir.Path() / "db.usr";
    zmtest::WriteFile(source, zmtest::RandomBytes(4096, 4));
    CFdTransport line(m_fds[0]);
    std::atomic<bool> lineUp{true};
    CModemTransport modem(line, [&] { return lineUp.load(); });
    CZmodemDlg dlg;
    dlg.SetLink(&modem, TRANSPORT_MODEM);
    dlg.SetDirection(ZMODEM_DIRECTION_SEND, source.c_str());
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (dlg.GetSafeHwnd() && dlg.Transfer().StateNumber() == 102) {
            poll.stop();
            lineUp = false;
            DialogDriver(dlg).Click(IDCANCEL);
        }
    });
    poll.start(5);
    EXPECT_EQ(dlg.DoModal(), IDOK) << "the operator's Cancel closed the window while the line was down";
    EXPECT_EQ(dlg.Transfer().Result(), ZMODEM_LINK_LOST);
}

TEST_F(ZmodemDlgTest, RunZmodemReceiveFillsTheResultFromTheTransfer) {
    const auto data = zmtest::RandomBytes(5000, 9);
    const auto source = m_dir.Path() / "from.usr";
    const auto target = m_dir.Path() / "to.usr";
    zmtest::WriteFile(source, data);
    zmtest::WriteFile(target, {});
    CFdTransport ours(m_fds[0]);
    CFdTransport theirs(m_fds[1]);
    CZmodemTransfer peer;
    peer.SetTuning(LookUpZmodemTuning(ZmodemTuning::Sender::Mertok, 0, TRANSPORT_SERIAL, 6));
    peer.SetBlock(0, std::int32_t(data.size()));
    peer.StartSend(&theirs, source.c_str(), TRANSPORT_SERIAL);

    ZmodemResult result;
    result.result = 99;
    EXPECT_EQ(RunZmodemReceive(Context(), &ours, target.c_str(), TRANSPORT_SERIAL, result,
                               {0, std::int32_t(data.size())}),
              0);
    ASSERT_TRUE(peer.WaitForEnd(60000));
    EXPECT_EQ(result.result, 0);
    EXPECT_EQ(result.bytesTransferred, std::int32_t(data.size()));
    EXPECT_EQ(result.fileName.str(), target.string());
    EXPECT_EQ(zmtest::ReadFile(target), data);
}

TEST_F(ZmodemDlgTest, ElapsedTimeStartsAtZeroAndCountsSeconds) {
    CZmodemDlg dlg;  // no link: the start fails and nothing runs
    dlg.SetDirection(ZMODEM_DIRECTION_RECEIVE, "/nonexistent/x");
    ASSERT_TRUE(dlg.Create(IDD_ZMODEM));
    DialogDriver driver(dlg);
    const char* expected[] = {"00:00.00", "00:00.01", "00:00.02"};
    for (const char* text : expected) {
        dlg.OnTimer(CZmodemDlg::kElapsedTimer);
        EXPECT_EQ(driver.Text(1009).str(), text);
    }
    dlg.DestroyWindow();
}

TEST_F(ZmodemDlgTest, PercentBarShowsItsShareAndSurvivesAnEmptyRange) {
    CZmodemDlg dlg;
    dlg.SetDirection(ZMODEM_DIRECTION_RECEIVE, "/nonexistent/x");
    ASSERT_TRUE(dlg.Create(IDD_ZMODEM));
    CPercentBar* bar = dlg.Bar();
    ASSERT_NE(bar, nullptr);
    struct Case {
        int range, pos, percent;
    };
    for (const Case c : {Case{200, 50, 25}, Case{100, 250, 100}, Case{0, 10, 0}, Case{0, 0, 0}, Case{7, 7, 100}}) {
        bar->SetRange(c.range);
        bar->SetPos(c.pos);
        EXPECT_EQ(bar->GetPercent(), c.percent) << c.pos << " of " << c.range;
        EXPECT_LE(bar->GetPos(), std::max(c.range, 0)) << "the position stays within the range";
    }
    dlg.ShowWindow(SW_SHOW);
    bar->SetRange(100);
    bar->SetPos(30);
    const int paints = bar->PaintCount();
    bar->SetPos(30);
    EXPECT_EQ(bar->PaintCount(), paints) << "the same value again does not repaint";
    bar->SetRange(0);
    bar->SetPos(5);  // paints with an empty range: must not divide by zero
    EXPECT_EQ(bar->GetPercent(), 0);
    dlg.DestroyWindow();
}

}  // namespace
