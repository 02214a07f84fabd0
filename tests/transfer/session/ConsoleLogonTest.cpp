// The log-on at the system's console on a serial line: the prompt found in pieces, a
// silent console, the modem's console that speaks first, and a port that takes nothing.
#include <gtest/gtest.h>

#include <fcntl.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "transfer/ToolFixture.h"
#include "transfer/FastClock.h"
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
    // What the console prints, piece by piece, each after a pause.
    std::vector<const char*> pieces;
    int result;
    const char* typed;  // what reached the console
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.what; }

class ConsoleLogonTest : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override { platform::SetClock(&clock); }
    void TearDown() override {
        platform::SetClock(nullptr);
        ModemLineUp = 0;
    }
    std::string Typed() {
        std::lock_guard guard(lock);
        return typed;
    }

    FastClock clock;
    std::string typed;
    std::mutex lock;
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
    // A serial console answers each carriage return; a modem's speaks at once.
    std::atomic<bool> stop{false};
    std::thread console([&] {
        auto print = [&] {
            for (const char* piece : c.pieces) {
                std::this_thread::sleep_for(std::chrono::milliseconds(30));
                line.WriteLine(piece);
            }
        };
        if (c.modem) print();
        size_t answered = 0;
        while (!stop) {
            const std::string t = Typed();
            if (size_t(std::count(t.begin(), t.end(), '\r')) > answered) {
                ++answered;
                if (!c.modem) print();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    EXPECT_EQ(ConsoleLogon(port), c.result);
    stop = true;
    console.join();
    // The line hands the bytes over on its own thread.
    for (int i = 0; i < 200 && Typed() != c.typed; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::string typed = Typed();
    // A slow machine may need a second carriage return before the prompt is whole.
    if (!c.modem && c.result == 1 && typed.size() > std::strlen(c.typed) && typed.find_first_not_of('\r') <= 3)
        typed.erase(0, typed.size() - std::strlen(c.typed));
    EXPECT_EQ(typed, c.typed);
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
    FastClock clock;
    platform::SetClock(&clock);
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
    platform::SetClock(nullptr);
}

}  // namespace
