// varo-sim's ZMODEM data phase on its transfer port, against lrzsz (an independent
// peer) and against the tools' own transfer object: the block or image arrives whole, the
// control frames go on after the exchange, corrupted data is repeated, and a dropped
// line leaves the database as it was.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <csignal>
#include <functional>
#include <map>
#include <thread>

#include "transfer/LinkPair.h"
#include "common/zmodem/FdTransport.h"
#include "common/zmodem/ZmodemTransfer.h"
#include "core/SimSystem.h"
#include "tcp/SimTcpServer.h"
#include "transfer/SimTransferStore.h"
#include "transfer/SimTransferStream.h"
#include "transfer/SimZmodem.h"

namespace {

using namespace zmtest;
using Bytes = std::vector<BYTE>;
namespace fs = std::filesystem;

constexpr int kTransferLimitMs = 60000;
constexpr BYTE kUpgrade = 0x11, kUpload = 0x12, kDownload = 0x13;

int Connect(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(std::uint16_t(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) return -1;
    int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    return fd;
}

// Exactly count bytes, or what came before the line ended or the limit that only guards
// against a hang.
Bytes ReadExactly(int fd, size_t count) {
    Bytes bytes;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (bytes.size() < count && std::chrono::steady_clock::now() < deadline) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 100) <= 0) continue;
        BYTE b;
        if (::recv(fd, &b, 1, 0) != 1) break;
        bytes.push_back(b);
    }
    return bytes;
}

Bytes Frame(BYTE frameClass, BYTE command, const Bytes& payload, bool withLength = true) {
    Bytes frame = {0x02, frameClass, command};
    if (withLength) frame.push_back(BYTE(payload.size()));
    frame.insert(frame.end(), payload.begin(), payload.end());
    frame.push_back(0x03);
    return frame;
}

Bytes Be32(DWORD a, DWORD b) {
    return {BYTE(a >> 24), BYTE(a >> 16), BYTE(a >> 8), BYTE(a), BYTE(b >> 24), BYTE(b >> 16), BYTE(b >> 8), BYTE(b)};
}

struct Block {
    DWORD address;
    DWORD size;
};

class SimDataPhaseTest : public testing::Test {
protected:
    void Start(const char* model) {
        m_system = std::make_unique<SimSystem>(*FindSimModel(model));
        m_server = std::make_unique<SimTcpServer>(*m_system, SimTransferStream::Factory());
        ASSERT_TRUE(m_server->Start(0));
        Store().SetDataPhase(SimZmodemDataPhase::Factory());
    }
    void TearDown() override {
        if (m_fd >= 0) ::close(m_fd);
        m_server.reset();
    }
    SimTransferStore& Store() { return m_system->GroupStore<SimTransferStore>(); }

    // Sends a frame and checks the answer that comes back.
    void Exchange(const Bytes& request, const Bytes& answer) {
        ASSERT_EQ(::send(m_fd, request.data(), request.size(), MSG_NOSIGNAL), ssize_t(request.size()));
        ASSERT_EQ(ReadExactly(m_fd, answer.size()), answer);
    }

    // Logs on and starts the service up to where the data flows.
    void StartService(BYTE service, Block block = {}) {
        m_fd = Connect(m_server->Port());
        ASSERT_GE(m_fd, 0);
        ASSERT_EQ(ReadExactly(m_fd, 4), (Bytes{2, 0x10, 0x10, 3}));
        ASSERT_NO_FATAL_FAILURE(Exchange(Frame(0x10, 0x18, {'1', '2', '3', '4'}), Frame(0x10, 0x19, {}, false)));
        ASSERT_NO_FATAL_FAILURE(Exchange(Frame(0x10, 0x11, {service}), Frame(0x10, 0x12, {service})));
        if (service != kUpgrade) {
            const Bytes info = Be32(block.address, block.size);
            ASSERT_NO_FATAL_FAILURE(Exchange(Frame(0x10, 0x21, info), Frame(0x10, 0x22, info)));
        }
        ASSERT_NO_FATAL_FAILURE(Exchange(Frame(0x10, 0x16, {service}), Frame(0x10, 0x17, {service})));
        if (service == kUpgrade) {
            ASSERT_NO_FATAL_FAILURE(Exchange(Frame(0x11, 0x10, {0x10, 0, 0}), Frame(0x11, 0x11, {0x10})));
        }
    }

    // After the data phase the service takes control frames again: its end is recorded.
    void ExpectServiceEndTaken(BYTE service) {
        const Bytes end = Frame(0xFF, 0x10, {service, 0});
        ASSERT_EQ(::send(m_fd, end.data(), end.size(), MSG_NOSIGNAL), ssize_t(end.size()));
        const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(2);  // a hang's guard
        while (Store().ServiceEnds().empty() && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_EQ(Store().ServiceEnds().size(), 1u);
        EXPECT_EQ(Store().ServiceEnds()[0].service, service);
    }

    // A block in the middle of the database, a few sub-packets long with a short tail.
    Block MidBlock(DWORD size = 5 * 1024 + 77) { return {Store().DbBase() + 0x300, size}; }

    // The tools' transfer object on the connection; `during` looks at it while it runs.
    // `before` sets it up before it starts.
    int RunOurs(bool sending, const fs::path& path, std::int32_t size,
                const std::function<void(CZmodemTransfer&)>& during = {},
                const std::function<void(CZmodemTransfer&)>& before = {}) {
        CFdTransport link(m_fd);
        CZmodemTransfer transfer;
        ZmodemTuning tuning;
        tuning.zcrcqInterval = 25;
        tuning.subPacketLength = 1024;
        transfer.SetTuning(tuning);
        transfer.SetBlock(0, size);
        if (before) before(transfer);
        if (sending)
            transfer.StartSend(&link, path.c_str(), TRANSPORT_LAN);
        else
            transfer.StartReceive(&link, path.c_str(), TRANSPORT_LAN);
        if (during) during(transfer);
        if (!transfer.WaitForEnd(kTransferLimitMs)) {
            transfer.Cancel();
            transfer.WaitForEnd();
            ADD_FAILURE() << "the transfer did not end";
        }
        return transfer.Result();
    }

    std::unique_ptr<SimSystem> m_system;
    std::unique_ptr<SimTcpServer> m_server;
    int m_fd = -1;
    ScratchDir m_scratch;
};

TEST_F(SimDataPhaseTest, LrzszReceivesTheDatabaseBlock) {
    Start("VARO-S");
    const Block block = MidBlock();
    ASSERT_NO_FATAL_FAILURE(StartService(kDownload, block));
    Child rz;
    ASSERT_TRUE(rz.Start({"rz", "-q", "-b", "-y"}, m_fd, m_scratch.Path(), m_scratch.Path() / "rz.log"));
    EXPECT_EQ(rz.Wait(kTransferLimitMs), 0) << ReadText(m_scratch.Path() / "rz.log");
    EXPECT_EQ(ReadFile(m_scratch.Path() / "mpb.db"), Store().ReadDatabase(block.address, block.size));
    ExpectServiceEndTaken(kDownload);
}

TEST_F(SimDataPhaseTest, LrzszUploadBecomesTheDatabaseBlock) {
    Start("VARO-M");
    const Block block = MidBlock();
    const Bytes before = Store().ReadDatabase(Store().DbBase(), Store().DbSize());
    const Bytes upload = RandomBytes(block.size, 7);
    ASSERT_TRUE(WriteFile(m_scratch.Path() / "site.bin", upload));
    ASSERT_NO_FATAL_FAILURE(StartService(kUpload, block));
    Child sz;
    ASSERT_TRUE(sz.Start({"sz", "-q", "-e", "-b", (m_scratch.Path() / "site.bin").string()}, m_fd, m_scratch.Path(),
                         m_scratch.Path() / "sz.log"));
    EXPECT_EQ(sz.Wait(kTransferLimitMs), 0) << ReadText(m_scratch.Path() / "sz.log");
    EXPECT_EQ(Store().ReadDatabase(block.address, block.size), upload);
    // Nothing around the block changed.
    Bytes expected = before;
    std::copy(upload.begin(), upload.end(), expected.begin() + (block.address - Store().DbBase()));
    EXPECT_TRUE(Store().ReadDatabase(Store().DbBase(), Store().DbSize()) == expected);
    ExpectServiceEndTaken(kUpload);
}

TEST_F(SimDataPhaseTest, LrzszSendsTheImage) {
    Start("VARO-L");
    const Bytes image = RandomBytes(40000, 11);
    ASSERT_TRUE(WriteFile(m_scratch.Path() / "mpb.bin", image));
    ASSERT_NO_FATAL_FAILURE(StartService(kUpgrade));
    Child sz;
    ASSERT_TRUE(sz.Start({"sz", "-q", "-e", "-b", (m_scratch.Path() / "mpb.bin").string()}, m_fd, m_scratch.Path(),
                         m_scratch.Path() / "sz.log"));
    EXPECT_EQ(sz.Wait(kTransferLimitMs), 0) << ReadText(m_scratch.Path() / "sz.log");
    EXPECT_EQ(Store().ReceivedImage(), image);
    ExpectServiceEndTaken(kUpgrade);
}

// The line's faults against the tools' transfer object: corruption in either direction
// is repeated until the data arrive whole.
struct FaultCase {
    const char* what;
    BYTE service;
    int corruptEvery;
};

class SimDataPhaseFaults : public SimDataPhaseTest, public testing::WithParamInterface<FaultCase> {};

TEST_P(SimDataPhaseFaults, DataArriveWhole) {
    const FaultCase& c = GetParam();
    Start("VARO-M");
    SimTransferFaults faults;
    faults.corruptEvery = c.corruptEvery;
    Store().SetFaults(faults);
    const Block block = MidBlock(40 * 1024 + 5);
    const fs::path file = m_scratch.Path() / "data.bin";
    const Bytes data = RandomBytes(block.size, 3);
    ASSERT_TRUE(WriteFile(file, c.service == kDownload ? Bytes() : data));
    ASSERT_NO_FATAL_FAILURE(StartService(c.service, block));
    EXPECT_EQ(RunOurs(c.service != kDownload, file, std::int32_t(block.size)), ZMODEM_SUCCESS);
    if (c.service == kDownload)
        EXPECT_EQ(ReadFile(file), Store().ReadDatabase(block.address, block.size));
    else if (c.service == kUpload)
        EXPECT_EQ(Store().ReadDatabase(block.address, block.size), data);
    else
        EXPECT_EQ(Store().ReceivedImage(), data);
    ExpectServiceEndTaken(c.service);
}

const FaultCase kFaultCases[] = {
    {"Download", kDownload, 0},
    {"Upload", kUpload, 0},
    {"Image", kUpgrade, 0},
    {"DownloadCorrupted", kDownload, 3001},
    {"UploadCorrupted", kUpload, 3001},
    {"ImageCorrupted", kUpgrade, 3001},
};

INSTANTIATE_TEST_SUITE_P(Line, SimDataPhaseFaults, testing::ValuesIn(kFaultCases),
                         [](const testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.what); });

// A line that drops in the middle of the data fails the transfer and leaves the
// database as it was; writing to the socket of a peer that has gone fails the write
// instead of ending the program with SIGPIPE.
TEST_F(SimDataPhaseTest, DroppedLineFailsAndKeepsTheDatabase) {
    for (BYTE service : {kDownload, kUpload}) {
        SCOPED_TRACE(service == kDownload ? "download" : "upload");
        Start("VARO-S");
        SimTransferFaults faults;
        faults.dropAfterData = 9000;
        Store().SetFaults(faults);
        const Bytes before = Store().ReadDatabase(Store().DbBase(), Store().DbSize());
        const Block block = MidBlock(40 * 1024);
        const fs::path file = m_scratch.Path() / "data.bin";
        ASSERT_TRUE(WriteFile(file, service == kDownload ? Bytes() : RandomBytes(block.size, 5)));
        ASSERT_NO_FATAL_FAILURE(StartService(service, block));
        EXPECT_NE(RunOurs(service == kUpload, file, std::int32_t(block.size)), ZMODEM_SUCCESS);
        EXPECT_TRUE(Store().ReadDatabase(Store().DbBase(), Store().DbSize()) == before);
        ::close(m_fd);
        m_fd = -1;
        m_server.reset();
    }
}

// A hold stalls the line once that many data bytes have passed, either way: the tool has
// them while the system waits, even inside a window of sub-packets, and the transfer ends
// whole once the hold is let go.
TEST_F(SimDataPhaseTest, AHoldStallsTheLineOnceItsDataHavePassed) {
    for (BYTE service : {kDownload, kUpload}) {
        SCOPED_TRACE(service == kDownload ? "download" : "upload");
        Start("VARO-S");
        SimTransferFaults faults;
        faults.holdAfterData = 3000;  // inside the first window
        Store().SetFaults(faults);
        const Block block = MidBlock(40 * 1024);
        const fs::path file = m_scratch.Path() / "data.bin";
        const Bytes data = RandomBytes(block.size, 5);
        ASSERT_TRUE(WriteFile(file, service == kDownload ? Bytes() : data));
        ASSERT_NO_FATAL_FAILURE(StartService(service, block));
        const auto held = [&](CZmodemTransfer& transfer) {
            const auto until = [](const std::function<bool()>& done) {
                const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);  // a hang's guard
                while (!done() && std::chrono::steady_clock::now() < deadline)
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                return done();
            };
            EXPECT_TRUE(until([&] { return faults.holdBegun->load(); })) << "the system never held";
            EXPECT_TRUE(until([&] { return transfer.GetProgress().currentBytes >= faults.holdAfterData; }))
                << "the tool has " << transfer.GetProgress().currentBytes << " bytes while the system holds";
            EXPECT_TRUE(transfer.IsRunning()) << "the transfer ended while the system held";
            *faults.holdRelease = true;
        };
        EXPECT_EQ(RunOurs(service == kUpload, file, std::int32_t(block.size), held), ZMODEM_SUCCESS);
        if (service == kDownload)
            EXPECT_EQ(ReadFile(file), Store().ReadDatabase(block.address, block.size));
        else
            EXPECT_EQ(Store().ReadDatabase(block.address, block.size), data);
        ::close(m_fd);
        m_fd = -1;
        m_server.reset();
    }
}

// The system's ZACK of a ZCRCQ comes after the tool's wait for it. The tool sends that
// sub-packet again under ZDATA(p - L); the system, at p already, asks for p with ZRPOS,
// which the tool's purge after the late ZACK takes. The tool's next resend is refused the
// same way, and the system must then read the ZDATA(p) that answers its ZRPOS as a
// header, or the two wait on each other for ever while the tool's retries start again
// with every sub-packet.
TEST_F(SimDataPhaseTest, AnUploadWhoseZackComesAfterTheToolsWaitEndsWhole) {
    Start("VARO-M");
    SimTransferFaults faults;
    faults.lateZack = true;
    Store().SetFaults(faults);
    const Block block = MidBlock(8 * 25 * 1024 + 5);  // windows enough for the resends to go round
    const Bytes data = RandomBytes(block.size, 13);
    const fs::path file = m_scratch.Path() / "data.bin";
    ASSERT_TRUE(WriteFile(file, data));
    ASSERT_NO_FATAL_FAILURE(StartService(kUpload, block));
    std::atomic<int> resends{0};
    const auto before = [&](CZmodemTransfer& transfer) {
        // Waits long enough for the system to answer each resend within one of them.
        transfer.SetReadTries(100);
        transfer.SetTraceSink([&](const CString& line) {
            if (line.Find("Timeout Retry at") >= 0) ++resends;
        });
    };
    // With each resend answered the tool sends again twice (after its wait for the late
    // ZACK, and after the purge that took the ZRPOS); a few more are a slow machine's,
    // while two waiting on each other go on for ever.
    constexpr int kMostResends = 10;
    const auto during = [&](CZmodemTransfer& transfer) {
        while (transfer.IsRunning() && resends <= kMostResends)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        if (!transfer.IsRunning()) return;
        ADD_FAILURE() << "the tool sent the data again " << resends.load()
                      << " times after its wait: the system never took it up again";
        transfer.Cancel();
    };
    EXPECT_EQ(RunOurs(true, file, std::int32_t(block.size), during, before), ZMODEM_SUCCESS);
    EXPECT_GE(resends.load(), 1) << "the tool never sent the ZCRCQ sub-packet again";
    EXPECT_TRUE(Store().ReadDatabase(block.address, block.size) == data) << "the system holds the upload";
    ExpectServiceEndTaken(kUpload);
}

// varo-sim's receiver on its own, fed frames as a sender writes them and read by its answers.
class ReceiverBench {
public:
    struct Wire : SimTransport {
        Bytes written;
        void Write(const BYTE* bytes, int count) override { written.insert(written.end(), bytes, bytes + count); }
        void Drop() override {}
    };

    SimTransferStore& Store() { return m_system.GroupStore<SimTransferStore>(); }

    // The frames go in; the headers the receiver answered come out, as "ZRPOS(0x200)".
    std::string Feed(const std::vector<Bytes>& frames) {
        for (const Bytes& frame : frames) m_phase.Receive(m_session, frame.data(), int(frame.size()));
        SimZmodem::Reader reader;
        reader.Add(m_wire.written.data(), int(m_wire.written.size()));
        m_wire.written.clear();
        std::string answers;
        for (SimZmodem::Token t = reader.Next(); t.kind != SimZmodem::Token::None; t = reader.Next()) {
            static const std::map<BYTE, const char*> names = {
                {SimZmodem::ZRINIT, "ZRINIT"}, {SimZmodem::ZACK, "ZACK"}, {SimZmodem::ZRPOS, "ZRPOS"},
                {SimZmodem::ZABORT, "ZABORT"}, {SimZmodem::ZFIN, "ZFIN"}};
            const auto name = names.find(t.header.type);
            answers += answers.empty() ? "" : " ";
            answers += name == names.end() ? "?" : name->second;
            if (t.header.type == SimZmodem::ZRINIT) continue;
            char position[16];
            std::snprintf(position, sizeof position, "(0x%X)", unsigned(t.header.Position()));
            answers += position;
        }
        return answers;
    }
    static Bytes ZdataAt(DWORD position) {
        return SimZmodem::BinaryHeader(SimZmodem::Header::At(SimZmodem::ZDATA, position));
    }
    // The block's bytes from..to as a sub-packet; broken: changed on the line.
    Bytes Data(DWORD from, DWORD to, BYTE frameEnd, bool broken = false) const {
        const auto change = [](BYTE b) { return BYTE(b ^ 0x5A); };
        return SimZmodem::SubPacket(m_data.data() + from, to - from, frameEnd,
                                    broken ? std::function<BYTE(BYTE)>(change) : std::function<BYTE(BYTE)>());
    }
    static Bytes FileInfo(bool broken = false) {
        Bytes frame = SimZmodem::BinaryHeader({SimZmodem::ZFILE});
        const Bytes info = {'s', 'i', 't', 'e', '.', 'u', 's', 'r', 0, '1', '0', '2', '4', 0};
        Bytes sub = SimZmodem::SubPacket(info.data(), info.size(), SimZmodem::ZCRCW);
        if (broken) sub[2] ^= 0x01;
        frame.insert(frame.end(), sub.begin(), sub.end());
        return frame;
    }
    // Up to the first ZRPOS, as every upload begins.
    void Open() {
        const BYTE attention = 0;
        ASSERT_EQ(Feed({SimZmodem::HexHeader({SimZmodem::ZRQINIT})}), "ZRINIT");
        ASSERT_EQ(Feed({SimZmodem::BinaryHeader({SimZmodem::ZSINIT}),
                        SimZmodem::SubPacket(&attention, 1, SimZmodem::ZCRCW)}),
                  "ZACK(0x0)");
        ASSERT_EQ(Feed({FileInfo()}), "ZRPOS(0x0)");
    }
    // The rest of the block from a position, and its end: the block is stored whole.
    void ExpectTheRestTakenFrom(DWORD position) {
        EXPECT_EQ(Feed({ZdataAt(position), Data(position, kSize, SimZmodem::ZCRCE),
                        SimZmodem::BinaryHeader(SimZmodem::Header::At(SimZmodem::ZEOF, kSize))}),
                  "ZRINIT");
        EXPECT_TRUE(Stored() == m_data) << "the system holds the upload";
    }
    Bytes Stored() { return Store().ReadDatabase(m_block.address, kSize); }

    static constexpr DWORD kSize = 0x400;
    SimSystem m_system{*FindSimModel("VARO-S")};
    Wire m_wire;
    SimSession m_session{m_system, m_wire};
    const Bytes m_data = RandomBytes(kSize, 21);
    const SimTransferBlock m_block{kUpload, Store().DbBase() + 0x300, kSize};
    SimZmodemDataPhase m_phase{m_block, Store()};
};

// The sender's ZACK came late, so it sent ZDATA(0x100) and the ZCRCQ sub-packet again;
// at 0x200 already, the receiver asks for 0x200, and the sender's ZDATA(0x200) that
// follows is a header, not a sub-packet of the frame it refused (read as one, it was a
// broken sub-packet of 267 bytes, passed over in silence).
TEST(SimZmodemReceiver, AFrameRefusedForItsPositionLeavesTheNextHeaderAHeader) {
    using namespace SimZmodem;
    ReceiverBench r;
    ASSERT_NO_FATAL_FAILURE(r.Open());
    // Waiting for data at 0x200, reading headers, after asking for it once already.
    EXPECT_EQ(r.Feed({r.ZdataAt(0), r.Data(0, 0x100, ZCRCG), r.Data(0x100, 0x200, ZCRCG),
                      r.Data(0x200, 0x300, ZCRCG, true)}),
              "ZRPOS(0x200)");
    EXPECT_EQ(r.Feed({r.ZdataAt(0x100), r.Data(0x100, 0x200, ZCRCQ), r.ZdataAt(0x200), r.Data(0x200, 0x300, ZCRCG)}),
              "ZRPOS(0x200)");
    EXPECT_EQ(r.Feed({r.Data(0x300, r.kSize, ZCRCW)}), "ZACK(0x400)") << "the data after ZDATA(0x200) was taken";
    EXPECT_EQ(r.Feed({BinaryHeader(Header::At(ZEOF, r.kSize))}), "ZRINIT");
    EXPECT_TRUE(r.Stored() == r.m_data) << "the system holds the upload";
}

// A broken sub-packet while the receiver waits for data is answered with ZRPOS at once:
// silence would leave the sender waiting.
TEST(SimZmodemReceiver, ABrokenSubPacketWhileDataIsAwaitedIsAskedAgain) {
    struct Case {
        const char* what;
        std::function<std::vector<Bytes>(const ReceiverBench&)> frames;
        const char* answer;
        DWORD position;
    };
    const Case cases[] = {
        {"in the data of a frame taken",
         [](const ReceiverBench& r) {
             return std::vector<Bytes>{r.ZdataAt(0), r.Data(0, 0x100, SimZmodem::ZCRCG),
                                       r.Data(0x100, 0x200, SimZmodem::ZCRCG, true)};
         },
         "ZRPOS(0x100)", 0x100},
        {"in the file information sent again",
         [](const ReceiverBench& r) { return std::vector<Bytes>{r.FileInfo(true)}; }, "ZRPOS(0x0)", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ReceiverBench r;
        ASSERT_NO_FATAL_FAILURE(r.Open());
        EXPECT_EQ(r.Feed(c.frames(r)), c.answer);
        r.ExpectTheRestTakenFrom(c.position);
    }
}

// The frame reader on its own: pieces of any size, and sub-packets only after a header
// that carries them.
TEST(SimZmodemReader, CutsHeadersAndSubPacketsFromPieces) {
    using namespace SimZmodem;
    const Bytes payload = RandomBytes(700, 9);
    Bytes stream = {'x', 'y', 0x11};  // noise first
    for (const Bytes& part : {HexHeader(Header::At(ZRPOS, 0x1234)), BinaryHeader(Header::At(ZDATA, 0x40)),
                              SubPacket(payload.data(), payload.size(), ZCRCG),
                              SubPacket(payload.data(), 3, ZCRCE), BinaryHeader(Header::At(ZEOF, 0x40 + 703))})
        stream.insert(stream.end(), part.begin(), part.end());
    for (size_t piece : {size_t(1), size_t(7), stream.size()}) {
        SCOPED_TRACE(piece);
        Reader reader;
        std::vector<Token> tokens;
        for (size_t at = 0; at < stream.size(); at += piece) {
            reader.Add(stream.data() + at, int(std::min(piece, stream.size() - at)));
            for (Token t = reader.Next(); t.kind != Token::None; t = reader.Next()) tokens.push_back(t);
        }
        ASSERT_EQ(tokens.size(), 5u);
        EXPECT_EQ(tokens[0].header.type, ZRPOS);
        EXPECT_EQ(tokens[0].header.Position(), 0x1234u);
        EXPECT_EQ(tokens[1].header.type, ZDATA);
        EXPECT_EQ(tokens[2].kind, Token::SubPacketToken);
        EXPECT_EQ(tokens[2].data, payload);
        EXPECT_EQ(tokens[3].frameEnd, ZCRCE);
        EXPECT_EQ(tokens[3].data, Bytes(payload.begin(), payload.begin() + 3));
        EXPECT_EQ(tokens[4].header.type, ZEOF);
        EXPECT_EQ(tokens[4].header.Position(), 0x40u + 703);
    }
}

TEST(SimZmodemReader, RefusesBadCrcsAndTakesFiveCansAsCancel) {
    using namespace SimZmodem;
    const Bytes payload = {1, 2, 3, 0x18, 0x11, 0xFF};
    Bytes stream = BinaryHeader(Header::At(ZDATA, 0));
    Bytes sub = SubPacket(payload.data(), payload.size(), ZCRCG);
    sub[0] ^= 0x04;  // a data byte changed on the line
    stream.insert(stream.end(), sub.begin(), sub.end());
    Bytes hex = HexHeader(Header::At(ZACK, 5));
    hex[6] = hex[6] == '0' ? '1' : '0';  // a digit of the header changed
    stream.insert(stream.end(), hex.begin(), hex.end());
    stream.insert(stream.end(), {0x18, 0x18, 0x18, 0x18, 0x18});
    Reader reader;
    reader.Add(stream.data(), int(stream.size()));
    EXPECT_EQ(reader.Next().kind, Token::HeaderToken);
    EXPECT_EQ(reader.Next().kind, Token::BadSubPacket);
    EXPECT_EQ(reader.Next().kind, Token::Cancelled);  // the broken header is skipped
    EXPECT_EQ(reader.Next().kind, Token::None);
}

}  // namespace
