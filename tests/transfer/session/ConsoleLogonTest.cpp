// The log-on at the system's console on a serial line: the prompt found in pieces, a
// silent console, the modem's console that speaks first, and a port that takes nothing.
#include <gtest/gtest.h>

#include <fcntl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "transfer/ToolFixture.h"
#include "PausedClock.h"
#include "common/app/TransferProfile.h"
#include "common/control/SessionBuffer.h"
#include "common/serial/SerialPort.h"
#include "common/session/SerialSteps.h"
#include "common/session/SessionLog.h"
#include "modem/SimPtyServer.h"

namespace {

// Records what the tool typed at the console.
class RecordingConsole : public SimLinePeer {
public:
    explicit RecordingConsole(std::string& typed, std::mutex& lock) : m_typed(typed), m_lock(lock) {}
    void Receive(const BYTE* bytes, int count) override {
        std::lock_guard guard(m_lock);
        m_typed.append(reinterpret_cast<const char*>(bytes), size_t(count));
    }

private:
    std::string& m_typed;
    std::mutex& m_lock;
};

struct Case {
    const char* what;
    const char* tool;
    bool modem;
    // What the console prints, piece by piece, one piece in each wait of the tool.
    std::vector<const char*> pieces;
    int result;
    const char* typed;  // what reached the console
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.what; }

// Waits for an event of the line's thread; the limit only guards against a hang.
bool Await(const std::function<bool()>& done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (!done() && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return done();
}

// The program's clock for these tests: a wait of the log-on takes no real time, and in it
// the console does what it does meanwhile: it has taken every key the tool sent before
// the wait, and the next piece of its answer is at the port when the wait ends. The
// pieces so reach the tool as the case says, however busy the machine is.
class ConsoleClock : public platform::Clock {
public:
    explicit ConsoleClock(std::function<void()> meanwhile) : m_meanwhile(std::move(meanwhile)) {}
    std::int64_t NowMs() override { return m_now.load(); }
    void SleepMs(std::int64_t ms) override {
        if (ms > 0) m_now += ms;
        m_meanwhile();
    }

private:
    std::function<void()> m_meanwhile;
    std::atomic<std::int64_t> m_now{1000000};
};

class ConsoleLogonTest : public ::testing::TestWithParam<Case> {
protected:
    void TearDown() override {
        platform::SetClock(nullptr);
        ModemLineUp = 0;
    }
    std::string Typed() {
        std::lock_guard guard(lock);
        return typed;
    }
    // The carriage returns the tool has sent: its session log says so after each.
    size_t EntersLogged() {
        for (const int newest = SessionLog().NewestIndex(); m_logRead != newest;) {
            m_logRead = (m_logRead + 1) % CSessionLog::SLOTS;
            if (SessionLog().Slot(m_logRead) == "..ENTER was send") ++m_enters;
        }
        return m_enters;
    }
    size_t EntersTaken() {
        const std::string t = Typed();
        return size_t(std::count(t.begin(), t.end(), '\r'));
    }

    std::string typed;
    std::mutex lock;
    int m_logRead = 0;
    size_t m_enters = 0;
};

TEST_P(ConsoleLogonTest, LogsOnAsTheConsoleAnswers) {
    const Case& c = GetParam();
    ToolFixture tool(ToolNamed(c.tool));
    ResetSessionBuffers(tool.Tool().id);
    TransferProfile::Write(TransferProfile::ConnectionType, c.modem ? 3 : 2);
    ModemLineUp = c.modem ? 1 : 0;
    SimPtyServer line([this](SimTransport&) { return std::make_unique<RecordingConsole>(typed, lock); });
    ASSERT_TRUE(line.Start());
    CSerialPort port;
    TransferProfile::Write(ProfileText{"COMConfiguration", "COM1 Device", ""}, line.DevicePath().c_str());
    ASSERT_TRUE(port.Open("1", 6));
    m_logRead = SessionLog().NewestIndex();

    // A serial console answers each carriage return; a modem's speaks at once.
    std::deque<const char*> toPrint;
    if (c.modem) toPrint.assign(c.pieces.begin(), c.pieces.end());
    size_t answered = 0;
    ConsoleClock clock([&] {
        const size_t enters = EntersLogged();
        EXPECT_TRUE(Await([&] { return EntersTaken() >= enters; }))
            << "the console never got the carriage return";
        for (; !c.modem && answered < enters; ++answered) toPrint.insert(toPrint.end(), c.pieces.begin(), c.pieces.end());
        if (toPrint.empty()) return;
        const int queued = port.Queued() + int(std::strlen(toPrint.front()));
        line.WriteLine(toPrint.front());
        toPrint.pop_front();
        EXPECT_TRUE(Await([&] { return port.Queued() >= queued; })) << "the console's bytes never reached the port";
    });
    platform::SetClock(&clock);
    EXPECT_EQ(ConsoleLogon(port), c.result);
    platform::SetClock(nullptr);
    // The line hands the last bytes over on its own thread.
    EXPECT_TRUE(Await([&] { return Typed().size() >= std::strlen(c.typed); }));
    EXPECT_EQ(Typed(), c.typed);
}

const Case kCases[] = {
    {"the prompt in pieces with noise between", "Mertok", false, {"\r\nPA", "xxSS", "WO", "..RD", ": "}, 1,
     "\rwemzal\r"},
    {"Pellan the same", "Pellan", false, {"\r\nPA", "xxSS", "WO", "..RD", ": "}, 1, "\rwemzal\r"},
    {"a console that prints a wrong prompt", "Mertok", false, {"\r\nPASSWD: "}, 0, "\r\r\r"},
    {"a silent console", "Pellan", false, {}, 0, "\r\r\r"},
    // On a modem line the console speaks first: no carriage return before its prompt.
    {"a modem's console", "Mertok", true, {"\r\nPASSWORD: "}, 1, "wemzal\r"},
};

INSTANTIATE_TEST_SUITE_P(Consoles, ConsoleLogonTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return "Case" + std::to_string(info.index);
                         });

TEST(ConsoleLogonDeadPort, APortThatTakesNothingIsGivenUp) {
    PausedClock clock;
    ToolFixture tool(MertokTool());
    ResetSessionBuffers(ControlFrame::Tool::Mertok);
    TransferProfile::Write(TransferProfile::ConnectionType, 2);
    SimPtyServer line(nullptr);
    ASSERT_TRUE(line.Start());
    CSerialPort port;
    ASSERT_TRUE(port.Adopt(::open(line.DevicePath().c_str(), O_RDWR | O_NOCTTY)));
    line.DropLine();  // every write of this handle fails from now on
    const std::int64_t start = clock.NowMs();
    EXPECT_EQ(ConsoleLogon(port), 0);
    EXPECT_LE(clock.NowMs() - start, 1000 + CONSOLE_ENTER_TRIES * 500) << "the log-on kept trying";
    EXPECT_EQ(SessionLog().Slot(SessionLog().NewestIndex()), "..sending ENTER fail");
}

}  // namespace
