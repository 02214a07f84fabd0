// The simulated serial line's sessions: each opening of the line by the PC is a session of
// its own, which ends at the PC's close, and what the line writes belongs to
// the session it was written in. A PC slow to read gets every byte; one that has closed the
// line, or a line that hangs up, holds no writer.
#include <gtest/gtest.h>

#include <poll.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "PausedClock.h"
#include "modem/SimPtyLine.h"
#include "serial/SerialPort.h"

namespace {

// Keeps what the line is told, in order: the PC's bytes as text, each close of the PC's
// session as "|".
class RecordingLine : public SimPtyLine {
public:
    ~RecordingLine() override { StopLine(); }

    // On the line's thread: before each read, with all received so far after each read,
    // and as a session ends.
    std::function<void(short revents)> beforeRead;
    std::function<void(const std::string& events)> onReceived;
    std::function<void()> onClosed;

    std::string Events() {
        std::lock_guard lock(m_eventsMutex);
        return m_events;
    }
    // Until the events hold part; the real-time limit only guards against a hang.
    bool WaitForEvent(const std::string& part) {
        std::unique_lock lock(m_eventsMutex);
        return m_changed.wait_for(lock, std::chrono::minutes(2),
                                  [&] { return m_events.find(part) != std::string::npos; });
    }

protected:
    void OnReceive(const BYTE* bytes, int count) override {
        Add(std::string(reinterpret_cast<const char*>(bytes), size_t(count)));
        if (onReceived) onReceived(Events());
    }
    void OnPcClosed() override {
        if (onClosed) onClosed();
        Add("|");
    }
    void BeforeRead(short revents) override {
        if (beforeRead) beforeRead(revents);
    }

private:
    void Add(const std::string& text) {
        {
            std::lock_guard lock(m_eventsMutex);
            m_events += text;
        }
        m_changed.notify_all();
    }

    std::mutex m_eventsMutex;
    std::condition_variable m_changed;
    std::string m_events;
};

// The line opened as the tools set their ports up: every byte is data, XON and XOFF too.
void Open(platform::SerialPort& port, const SimPtyLine& line) {
    ASSERT_TRUE(port.Open(line.DevicePath().c_str())) << port.LastError().c_str();
    platform::SerialState state;
    ASSERT_TRUE(port.GetState(state));
    state.outXonXoff = state.inXonXoff = false;
    ASSERT_TRUE(port.SetState(state)) << port.LastError().c_str();
}

void Type(platform::SerialPort& port, const std::string& text) {
    ASSERT_EQ(port.Write(reinterpret_cast<const BYTE*>(text.data()), int(text.size())), int(text.size()))
        << port.LastError().c_str();
}

// All the line has sent, as long as bytes keep coming within the wait (the programs' time).
std::string ReadAll(platform::SerialPort& port, size_t atMost, DWORD waitMs) {
    std::string got;
    port.SetTimeouts({platform::kSerialNoWait, platform::kSerialNoWait, waitMs, 0, 0});
    while (got.size() < atMost) {
        BYTE b[4096];
        const int n = port.Read(b, int(std::min(sizeof b, atMost - got.size())));
        if (n <= 0) break;
        got.append(reinterpret_cast<const char*>(b), size_t(n));
    }
    return got;
}

std::vector<BYTE> Pattern(size_t size) {
    std::vector<BYTE> bytes(size);
    for (size_t i = 0; i < size; ++i) bytes[i] = BYTE(i * 31 + (i >> 12));
    return bytes;
}

// The PC closes the line and opens it again between the line's look, which saw the close
// with nothing to read, and its read, which finds the new opening's bytes: the old session
// ends before the new one begins.
TEST(SimPtyLine, APcThatClosesAndOpensAgainBetweenALookAndTheReadStartsANewSession) {
    RecordingLine line;
    platform::SerialPort again;
    bool opened = false;
    line.beforeRead = [&](short revents) {
        if (opened || !(revents & POLLHUP) || (revents & POLLIN)) return;
        opened = true;
        Open(again, line);
        Type(again, "second");
    };
    ASSERT_TRUE(line.StartLine());
    {
        platform::SerialPort first;
        Open(first, line);
        Type(first, "first");
        ASSERT_TRUE(line.WaitForEvent("first"));
    }
    ASSERT_TRUE(line.WaitForEvent("second"));
    EXPECT_EQ(line.Events(), "first|second") << "the new opening's bytes were taken as the old session's";
}

// The PC closes the line and opens it again while the line's thread is busy with its
// bytes: no look at the line ever finds it closed, and still the old session ends before
// the new one begins.
TEST(SimPtyLine, APcThatClosesAndOpensAgainWhileTheLineIsBusyStartsANewSession) {
    RecordingLine line;
    platform::SerialPort port;
    line.onReceived = [&](const std::string& events) {
        if (events != "first") return;
        port.Close();
        Open(port, line);
        Type(port, "second");
    };
    ASSERT_TRUE(line.StartLine());
    Open(port, line);
    Type(port, "first");
    ASSERT_TRUE(line.WaitForEvent("second"));
    EXPECT_EQ(line.Events(), "first|second") << "the new opening's bytes were taken as the old session's";
}

// The PC reads nothing for longer than a bound of tries would wait, while the line sends
// more than the pseudo-terminal holds.
TEST(SimPtyLine, APcThatReadsLateGetsEveryByte) {
    PausedClock clock;
    RecordingLine line;
    ASSERT_TRUE(line.StartLine());
    platform::SerialPort port;
    Open(port, line);

    const std::vector<BYTE> sent = Pattern(256 << 10);
    std::thread writer([&] { line.WriteLine(sent.data(), int(sent.size())); });
    clock.SleepMs(5000);
    const std::string got = ReadAll(port, sent.size(), 120000);
    writer.join();
    EXPECT_EQ(got.size(), sent.size()) << "bytes were lost";
    EXPECT_TRUE(got == std::string(sent.begin(), sent.end())) << "the bytes differ";
}

// What the line writes after the PC closed it waits for nobody, and is not kept for the
// PC's next opening.
TEST(SimPtyLine, WhatIsWrittenAfterThePcClosedTheLineNeverReachesItsNextOpening) {
    PausedClock clock;
    RecordingLine line;
    ASSERT_TRUE(line.StartLine());
    platform::SerialPort port;
    Open(port, line);
    port.Close();
    line.WriteLine("old session's answer");

    Open(port, line);
    line.WriteLine("new");
    EXPECT_EQ(ReadAll(port, 100, 1000), "new");
}

// A writer waits for a PC that does not read; the session then ends, and the writer is let
// go at once, without waiting for the PC: the line's end of the session waits for nothing.
TEST(SimPtyLine, ASessionThatEndsLetsAWriterWaitingForThePcGoAtOnce) {
    struct Row {
        const char* name;
        // The PC's close is seen on the line's thread, which joins the writer then, as the
        // end of a data phase that writes from a thread of its own does.
        bool pcCloses;
    };
    for (const Row& row : {Row{"the line hangs up", false}, Row{"the PC closes the line", true}}) {
        SCOPED_TRACE(row.name);
        PausedClock clock;
        RecordingLine line;
        ASSERT_TRUE(line.StartLine());
        platform::SerialPort port;
        Open(port, line);
        Type(port, "hello");
        ASSERT_TRUE(line.WaitForEvent("hello"));

        const std::vector<BYTE> sent = Pattern(64 << 10);
        std::thread writer([&] { line.WriteLine(sent.data(), int(sent.size())); });
        // The writer is at its bytes once the first of them reached the PC.
        pollfd p{port.Handle(), POLLIN, 0};
        EXPECT_EQ(clock.Clock().Poll(&p, 1, 120000), 1);

        const std::int64_t before = clock.NowMs();
        if (row.pcCloses) {
            line.onClosed = [&] { writer.join(); };
            port.Close();
            EXPECT_TRUE(line.WaitForEvent("hello|"));
        } else {
            line.HangUpLine();
            writer.join();
        }
        EXPECT_LT(clock.NowMs() - before, 1000) << "the end of the session waited for the writer";
        if (writer.joinable()) writer.join();
    }
}

}  // namespace
