// Our sender against a receiver that answers twice, as rz does: its own first ZRINIT
// comes beside the one that answers our ZRQINIT, at whatever moment the line brings it.
// Every header must go out once, and "OO" only after the receiver's ZFIN; an answer to
// our ZEOF that comes at once is not lost.
// And the mirror: our receiver against a sender that says ZRQINIT twice.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <map>
#include <mutex>

#include "transfer/LinkPair.h"
#include "ScriptedEngine.h"
#include "common/zmodem/Zmodem.h"
#include "common/zmodem/ZmodemTransfer.h"
#include "core/Sync.h"

namespace {

// Where the receiver's extra ZRINIT travels.
enum class Extra {
    None,
    BeforeZrqinit,   // sent unasked before our ZRQINIT arrived
    DuringZrqinit,   // a second answer to our ZRQINIT
    BehindZsinit,    // still on its way when our ZSINIT went out
    BehindZfile,     // still on its way when our ZFILE went out
    BesideFinalOne,  // a second ZRINIT after our ZEOF
};

// A receiver on the far end of the line. Each answer arrives as one piece and a read
// takes at most one piece, so an answer still on its way survives the sender's clearing
// of what has arrived: the timing that made the real peer's duplicate harmful or not.
class ScriptedReceiver : public CZmodemTransport {
public:
    // quick: every answer has arrived by the time the sender clears what came.
    ScriptedReceiver(Extra extra, bool quick) : m_extra(extra), m_quick(quick) {
        // Queued before the sender has written anything, so its first read already finds a ZRINIT
        // that no ZRQINIT asked for.
        if (extra == Extra::BeforeZrqinit) Answer([](ScriptedEngine& e) { e.SendZrinit(); });
    }

    bool Write(const BYTE* data, int count) override {
        std::lock_guard lock(m_lock);
        // Writes are kept apart and not joined into one stream, because Process recognises "OO" by
        // its being a whole write.
        m_writes.emplace_back(data, data + count);
        Process();
        return true;
    }
    // Takes from the front piece only, even when count has room for more, and leaves the rest of
    // that piece for the next read. With nothing queued it sleeps the full timeout on the platform
    // clock, which the tests replace with a fake one, and returns 0. The lock is released before
    // the sleep.
    int Read(BYTE* buffer, int count, int timeoutMs) override {
        {
            std::lock_guard lock(m_lock);
            Process();
            if (!m_answers.empty()) {
                std::vector<BYTE>& piece = m_answers.front();
                const int n = std::min(count, int(piece.size()));
                std::copy(piece.begin(), piece.begin() + n, buffer);
                piece.erase(piece.begin(), piece.begin() + n);
                if (piece.empty()) {
                    m_answers.pop_front();
                    // Counted only when the last byte of a piece is gone, so a half-read ZFIN does
                    // not yet count as received.
                    ++m_delivered;
                }
                return n;
            }
        }
        if (timeoutMs > 0) platform::GetClock().SleepMs(timeoutMs);
        return 0;
    }
    // Reports the front piece alone; the pieces behind it count as still travelling and must not
    // show here.
    int Pending() override {
        std::lock_guard lock(m_lock);
        Process();
        return m_answers.empty() ? 0 : int(m_answers.front().size());
    }
    void PurgeRx() override {
        std::lock_guard lock(m_lock);
        // Without quick nothing is dropped, so an extra ZRINIT outlives the purge and meets the
        // sender at its next read. With quick every queued answer is lost, so a sender that purges
        // after writing a header, not before, would throw away the reply it needs.
        if (m_quick) m_answers.clear();
    }
    void PurgeTx() override {}

    std::map<int, int> HeadersReceived() {
        std::lock_guard lock(m_lock);
        Process();
        return m_received;
    }
    int OverAndOuts() const { return m_overAndOuts; }
    int OverAndOutsBeforeOurZfin() const { return m_earlyOverAndOuts; }
    std::string Faults() const { return m_faults; }

private:
    // Each answer is built by an engine of its own, so no state carries over from the one before,
    // and all that build sends becomes a single piece of the queue.
    template <typename F> void Answer(F build) {
        ScriptedEngine e;
        build(e);
        m_answers.push_back(e.Take());
    }

    // Reads the sender's writes as the receiver would and queues its answers.
    void Process() {
        for (; m_taken < m_writes.size(); ++m_taken) {
            const std::vector<BYTE>& w = m_writes[m_taken];
            if (w == std::vector<BYTE>{'O', 'O'}) {
                ++m_overAndOuts;
                // m_zfinDelivered is 0 until the sender's ZFIN has been answered, so an "OO"
                // before that is early. Afterwards it is the count of delivered answers at which
                // our ZFIN has been read: with 5 delivered and only the ZFIN queued it is 6, and
                // an "OO" is early while m_delivered is still 5.
                if (!m_zfinDelivered || m_delivered < m_zfinDelivered) ++m_earlyOverAndOuts;
                continue;
            }
            m_in.Feed(w);
        }
        while (!m_in.input.empty()) {
            if (m_subPacketOf >= 0) {
                BYTE data[1025];
                const int end = m_in.ReceiveSubPacket(data, 1024);
                // Anything outside the GOTCRC codes is an error or a timeout. The fault is noted
                // and reading goes on with a search for a header, so the test fails with a message
                // instead of looping on the same sub-packet.
                if (end < GOTCRCE || end > GOTCRCW) {
                    m_faults += "a sub-packet could not be read; ";
                    m_subPacketOf = -1;
                    continue;
                }
                // Advanced before SubPacketRead, so that a ZACK names the position after this
                // sub-packet: 1024 bytes read at position 0 are acknowledged with 1024. The texts
                // of ZSINIT and ZFILE are not file data and leave the position alone.
                m_position += m_subPacketOf == ZDATA ? m_in.State().dataCount : 0;
                // The low byte of a GOTCRC code is the ZCRC end the sender wrote, which is what
                // SubPacketRead compares with.
                SubPacketRead(m_subPacketOf, end & 0xFF);
                continue;
            }
            BYTE header[4];
            const int h = m_in.ReceiveHeader(header);
            if (h < 0) break;  // only the XON after a hex header was left
            // Repeats are counted, not filtered out, since a header that goes out twice is what
            // the sender test looks for.
            ++m_received[h];
            HeaderRead(h, header);
        }
    }

    void HeaderRead(int h, const BYTE* header) {
        switch (h) {
        case ZRQINIT:
            Answer([](ScriptedEngine& e) { e.SendZrinit(); });
            if (m_extra == Extra::DuringZrqinit) Answer([](ScriptedEngine& e) { e.SendZrinit(); });
            break;
        case ZSINIT:
        case ZFILE:
            // Both headers are followed by a sub-packet, so the answer waits until SubPacketRead
            // has seen it.
            m_subPacketOf = h;
            break;
        case ZDATA:
            m_position = CZmodemEngine::HeaderToPosition(header);
            m_subPacketOf = ZDATA;
            break;
        case ZEOF:
            Answer([](ScriptedEngine& e) { e.SendZrinit(); });
            if (m_extra == Extra::BesideFinalOne) Answer([](ScriptedEngine& e) { e.SendZrinit(); });
            break;
        case ZFIN:
            Answer([](ScriptedEngine& e) { e.SendZfin(); });
            // Taken after the ZFIN was queued, so m_answers.size() includes it and whatever is
            // still ahead of it.
            m_zfinDelivered = m_delivered + int(m_answers.size());
            break;
        default:
            m_faults += "unexpected frame type " + std::to_string(h) + "; ";
            break;
        }
    }

    // Answers a sub-packet by the frame it belongs to and the way it ends. Data ending in ZCRCG or
    // ZCRCE get no answer, as the sender goes on without one; ZCRCQ and ZCRCW get a ZACK with the
    // position reached.
    void SubPacketRead(int of, int end) {
        const std::int32_t at = m_position;
        if (of == ZSINIT) {
            // Queued ahead of the ZACK, so the sender finds a ZRINIT where it expects the answer
            // to its ZSINIT. The ZFILE branch does the same ahead of the ZRPOS.
            if (m_extra == Extra::BehindZsinit) Answer([](ScriptedEngine& e) { e.SendZrinit(); });
            Answer([](ScriptedEngine& e) { e.SendZack(0); });
        } else if (of == ZFILE) {
            if (m_extra == Extra::BehindZfile) Answer([](ScriptedEngine& e) { e.SendZrinit(); });
            Answer([](ScriptedEngine& e) { e.SendZrpos(0); });
        } else if (end == ZCRCQ || end == ZCRCW) {
            Answer([at](ScriptedEngine& e) { e.SendZack(at); });
        }
        // ZSINIT and ZFILE carry one sub-packet each. Within ZDATA, ZCRCG and ZCRCQ mean that
        // another sub-packet follows directly, while ZCRCE and ZCRCW end the frame, so the next
        // bytes are a header.
        if (of != ZDATA || end == ZCRCE || end == ZCRCW) m_subPacketOf = -1;
    }

    Extra m_extra;
    bool m_quick;
    std::mutex m_lock;
    std::vector<std::vector<BYTE>> m_writes;
    std::size_t m_taken = 0;
    ScriptedEngine m_in;
    std::deque<std::vector<BYTE>> m_answers;
    int m_delivered = 0;      // answers read whole by the sender
    int m_zfinDelivered = 0;  // answers read once our ZFIN is read, 0 before it is queued
    // The frame type whose sub-packet is read next, or -1 when a header is expected.
    int m_subPacketOf = -1;
    std::int32_t m_position = 0;
    std::map<int, int> m_received;
    int m_overAndOuts = 0;
    int m_earlyOverAndOuts = 0;
    std::string m_faults;
};

// Puts a fake clock in place for as long as it lives. Declare it before the peer and the transfer:
// locals are destroyed in reverse order, so the real clock returns only after both are gone.
class FakeTime {
public:
    FakeTime() { platform::SetClock(&clock); }
    ~FakeTime() { platform::SetClock(nullptr); }
    platform::FakeClock clock;
};

TEST(ZmodemSenderHandshake, ARepeatedZrinitIsSkippedAndEveryHeaderGoesOnce) {
    struct Case {
        const char* name;
        Extra extra;
        std::size_t size;
        bool quick = false;
    };
    const Case cases[] = {
        {"no extra ZRINIT", Extra::None, 16},
        {"extra ZRINIT before our ZRQINIT", Extra::BeforeZrqinit, 16},
        {"two answers to our ZRQINIT", Extra::DuringZrqinit, 16},
        {"extra ZRINIT behind our ZSINIT", Extra::BehindZsinit, 16},
        {"extra ZRINIT behind our ZFILE", Extra::BehindZfile, 16},
        {"two final ZRINITs", Extra::BesideFinalOne, 16},
        {"empty file, extra ZRINIT before our ZRQINIT", Extra::BeforeZrqinit, 0},
        {"three sub-packets, extra ZRINIT behind our ZSINIT", Extra::BehindZsinit, 3 * 1024},
        {"one sub-packet, answers there at once", Extra::None, 16, true},
        {"empty file, answers there at once", Extra::None, 0, true},
        {"three sub-packets, answers there at once", Extra::None, 3 * 1024, true},
    };
    for (const Case& c : cases) {
        FakeTime time;
        zmtest::ScratchDir dir;
        const auto path = dir.Path() / "data.bin";
        ASSERT_TRUE(zmtest::WriteFile(path, zmtest::RandomBytes(c.size, 11)));
        // Declared before the transfer, which holds a pointer to it and therefore has to be
        // destroyed first.
        ScriptedReceiver peer(c.extra, c.quick);
        CZmodemTransfer t;
        ZmodemTuning tuning;
        tuning.subPacketLength = 1024;
        tuning.zcrcqInterval = 25;
        t.SetTuning(tuning);
        t.SetBlock(0, std::int32_t(c.size));
        t.StartSend(&peer, path.c_str(), TRANSPORT_SERIAL);
        // An ASSERT, because the checks below need a sender that has stopped: OverAndOuts and
        // Faults read their fields without the lock.
        ASSERT_TRUE(t.WaitForEnd(120000)) << c.name << ": the sender did not end";

        EXPECT_EQ(t.Result(), ZMODEM_SUCCESS) << c.name;
        std::map<int, int> got = peer.HeadersReceived();
        // The whole map is compared, so a missing header fails just as a repeated one does. It is
        // the same for each case: an empty file still has its ZDATA, and three sub-packets travel
        // under a single one.
        const std::map<int, int> once = {{ZRQINIT, 1}, {ZSINIT, 1}, {ZFILE, 1}, {ZDATA, 1}, {ZEOF, 1}, {ZFIN, 1}};
        EXPECT_EQ(got, once) << c.name << ": a header went out again in answer to a repeated ZRINIT";
        EXPECT_EQ(peer.OverAndOuts(), 1) << c.name;
        EXPECT_EQ(peer.OverAndOutsBeforeOurZfin(), 0) << c.name << ": \"OO\" went before the receiver's ZFIN";
        EXPECT_EQ(peer.Faults(), "") << c.name;
    }
}

}  // namespace

namespace {

// The mirror: a sender on the far end that says ZRQINIT twice, at once or after our
// ZRINIT. Our receiver answers each ZRQINIT, takes the file whole, sends its ZFIN once
// and nothing after it.
class ScriptedSender : public CZmodemTransport {
public:
    ScriptedSender(std::vector<BYTE> data, bool secondZrqinitAtOnce) : m_data(std::move(data)) {
        Answer([](ScriptedEngine& e) { e.SendZrqinit(); });
        if (secondZrqinitAtOnce) Answer([](ScriptedEngine& e) { e.SendZrqinit(); });
        // The later repeat is only noted here; HeaderRead queues it when the first ZRINIT arrives.
        m_secondZrqinitLater = !secondZrqinitAtOnce;
    }

    bool Write(const BYTE* data, int count) override {
        std::lock_guard lock(m_lock);
        // Checked before the new bytes are read, so the write that brings the ZFIN passes and the
        // next one of any kind is a fault.
        if (m_ourZfins > 0) m_faults += "a write after our ZFIN; ";
        m_in.Feed(std::vector<BYTE>(data, data + count));
        BYTE header[4];
        // The receiver sends headers without sub-packets, so reading header after header is enough
        // here. A negative result means that what is left makes no header, and the loop waits for
        // the next write.
        for (int h; !m_in.input.empty() && (h = m_in.ReceiveHeader(header)) >= 0;) HeaderRead(h, header);
        return true;
    }
    int Read(BYTE* buffer, int count, int timeoutMs) override {
        {
            std::lock_guard lock(m_lock);
            if (!m_answers.empty()) {
                std::vector<BYTE>& piece = m_answers.front();
                const int n = std::min(count, int(piece.size()));
                std::copy(piece.begin(), piece.begin() + n, buffer);
                piece.erase(piece.begin(), piece.begin() + n);
                if (piece.empty()) m_answers.pop_front();
                return n;
            }
        }
        if (timeoutMs > 0) platform::GetClock().SleepMs(timeoutMs);
        return 0;
    }
    int Pending() override {
        std::lock_guard lock(m_lock);
        return m_answers.empty() ? 0 : int(m_answers.front().size());
    }
    void PurgeRx() override {}
    void PurgeTx() override {}

    std::map<int, int> HeadersReceived() {
        std::lock_guard lock(m_lock);
        return m_received;
    }
    std::string Faults() {
        std::lock_guard lock(m_lock);
        return m_faults;
    }

private:
    template <typename F> void Answer(F build) {
        ScriptedEngine e;
        // Makes the engine send its binary headers and sub-packets with CRC-32.
        e.State().agreedCrc = 1;
        build(e);
        m_answers.push_back(e.Take());
    }

    // Moves the session on by what our receiver says. The flags let each step happen once, so a
    // repeated ZRINIT or ZACK brings no second ZSINIT, ZFILE or ZFIN.
    void HeaderRead(int h, const BYTE* header) {
        ++m_received[h];
        switch (h) {
        case ZRINIT:
            // The repeat is queued ahead of the ZSINIT that this same ZRINIT brings. Our
            // receiver's second ZRINIT then finds m_zsinitSent set and gets no answer.
            if (m_secondZrqinitLater) {
                m_secondZrqinitLater = false;
                Answer([](ScriptedEngine& e) { e.SendZrqinit(); });
            }
            if (m_eofSent) {
                if (!m_zfinSent) Answer([](ScriptedEngine& e) { e.SendZfin(); });
                m_zfinSent = true;
            } else if (!m_zsinitSent) {
                m_zsinitSent = true;
                Answer([](ScriptedEngine& e) { e.SendZsinit(); });
            }
            break;
        case ZACK:
            if (!m_zfileSent) {
                m_zfileSent = true;
                const std::int32_t size = std::int32_t(m_data.size());
                Answer([size](ScriptedEngine& e) {
                    e.State().length = e.State().bytesRemaining = size;
                    e.State().filesRemaining = 1;
                    e.SendFileInfo("data.bin");
                });
            }
            break;
        case ZRPOS: {
            // Clamped so that a position outside the file cannot lead to a read outside m_data; at
            // the end of the file the sub-packet is just empty.
            const std::int32_t at = std::clamp(CZmodemEngine::HeaderToPosition(header), 0, std::int32_t(m_data.size()));
            const std::vector<BYTE>& data = m_data;
            // Data and ZEOF go as one piece. Capturing by reference is enough because Answer runs
            // the lambda before it returns.
            Answer([&](ScriptedEngine& e) {
                e.SendZdata(at);
                e.WriteSubPacket(data.data() + at, int(data.size()) - at, ZCRCE);
                BYTE end[4];
                CZmodemEngine::PositionToHeader(std::int32_t(data.size()), end);
                e.SendBinaryHeader(4, ZEOF, end);
            });
            m_eofSent = true;
            break;
        }
        case ZFIN:
            ++m_ourZfins;
            m_answers.push_back({'O', 'O'});
            break;
        default:
            m_faults += "unexpected frame type " + std::to_string(h) + "; ";
            break;
        }
    }

    std::vector<BYTE> m_data;
    std::mutex m_lock;
    ScriptedEngine m_in;
    std::deque<std::vector<BYTE>> m_answers;
    std::map<int, int> m_received;
    bool m_secondZrqinitLater = false;
    bool m_zsinitSent = false, m_zfileSent = false, m_eofSent = false, m_zfinSent = false;
    int m_ourZfins = 0;
    std::string m_faults;
};

TEST(ZmodemReceiverHandshake, ARepeatedZrqinitIsAnsweredAndTheEndComesOnce) {
    for (bool atOnce : {true, false}) {
        const char* name = atOnce ? "two ZRQINITs at once" : "the second ZRQINIT after our ZRINIT";
        FakeTime time;
        zmtest::ScratchDir dir;
        const auto path = dir.Path() / "data.bin";
        ASSERT_TRUE(zmtest::WriteFile(path, {}));
        const std::vector<BYTE> data = zmtest::RandomBytes(700, 5);
        ScriptedSender peer(data, atOnce);
        CZmodemTransfer t;
        t.SetBlock(0, std::int32_t(data.size()));
        t.StartReceive(&peer, path.c_str(), TRANSPORT_SERIAL);
        ASSERT_TRUE(t.WaitForEnd(120000)) << name << ": the receiver did not end";

        EXPECT_EQ(t.Result(), ZMODEM_SUCCESS) << name;
        EXPECT_TRUE(zmtest::ReadFile(path) == data) << name << ": the file arrived different";
        // Three ZRINITs: one for each of the two ZRQINITs and one after the ZEOF. The single ZACK
        // answers the ZSINIT and the single ZRPOS the ZFILE.
        const std::map<int, int> expected = {{ZRINIT, 3}, {ZACK, 1}, {ZRPOS, 1}, {ZFIN, 1}};
        EXPECT_EQ(peer.HeadersReceived(), expected) << name << ": one ZRINIT per ZRQINIT, one final, the rest once";
        EXPECT_EQ(peer.Faults(), "") << name;
    }
}

}  // namespace
