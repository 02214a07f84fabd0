// Our sender to lrzsz's rz, and lrzsz's sz to our receiver, over a socket pair and over
// a pseudo-terminal; the received file must be identical to the one sent.
#include <gtest/gtest.h>

#include <cerrno>
#include <mutex>

#include "transfer/LinkPair.h"
#include "common/zmodem/FdTransport.h"
#include "common/zmodem/ZmodemTransfer.h"

namespace {

using namespace zmtest;
namespace fs = std::filesystem;

// Generous bounds: a loaded CI machine may be slow, but a hang must end the test.
constexpr int kTransferLimitMs = 90000;
constexpr int kChildLimitMs = 30000;

enum class Direction { ToRz, FromSz };

struct FileCase {
    const char* name;
    std::size_t size;
};

const FileCase kFiles[] = {
    {"Empty", 0},
    {"OneByte", 1},
    {"ThreeSubPackets", 3 * 1024},
    {"TwoMegabytes", 2 * 1024 * 1024 + 123},
};

struct InteropCase {
    Direction direction;
    LineKind line;
    FileCase file;
};

std::string Describe(const InteropCase& c) {
    return std::string(c.direction == Direction::ToRz ? "OurSenderToRz" : "SzToOurReceiver") +
           (c.line == LineKind::Pty ? "_Pty_" : "_SocketPair_") + c.file.name;
}

std::string CaseName(const testing::TestParamInfo<InteropCase>& info) { return Describe(info.param); }

// Keeps the test list readable instead of a dump of the case's bytes.
[[maybe_unused]] void PrintTo(const InteropCase& c, std::ostream* os) { *os << Describe(c); }

std::vector<InteropCase> AllCases() {
    std::vector<InteropCase> cases;
    for (Direction d : {Direction::ToRz, Direction::FromSz})
        for (LineKind l : {LineKind::SocketPair, LineKind::Pty})
            for (const FileCase& f : kFiles) cases.push_back({d, l, f});
    return cases;
}

// The fast pacing of a serial line above 9600 baud: 1024-byte sub-packets, a ZCRCQ every 25.
ZmodemTuning SerialTuning() {
    ZmodemTuning t;
    t.packetDelay = 0;
    t.zcrcqInterval = 25;
    t.subPacketLength = 1024;
    return t;
}

class ZmodemInterop : public testing::TestWithParam<InteropCase> {
protected:
    void SetUp() override {
        ASSERT_FALSE(scratch.Path().empty());
        fs::create_directory(scratch.Path() / "from");
        fs::create_directory(scratch.Path() / "to");
        ASSERT_TRUE(OpenLine(GetParam().line, line));
        data = RandomBytes(GetParam().file.size, 2024);
        transfer.SetTraceSink([this](const CString& text) {
            std::lock_guard lock(traceLock);
            trace += text.str() + "\n";
        });
    }

    // What went wrong, in the transfer's and lrzsz's own words.
    std::string Story() {
        std::lock_guard lock(traceLock);
        std::string tail = trace.size() > 4000 ? trace.substr(trace.size() - 4000) : trace;
        return "\n--- our trace (end) ---\n" + tail + "\n--- lrzsz ---\n" + ReadText(scratch.Path() / "lrzsz.log");
    }

    ScratchDir scratch;
    Line line;
    std::vector<unsigned char> data;
    CZmodemTransfer transfer;
    std::mutex traceLock;
    std::string trace;
};

TEST_P(ZmodemInterop, FileArrivesIdentical) {
    const InteropCase& c = GetParam();
    const fs::path source = scratch.Path() / "from" / "payload.bin";
    ASSERT_TRUE(WriteFile(source, data));
    CFdTransport link(line.ours);
    Child child;

    if (c.direction == Direction::ToRz) {
        ASSERT_TRUE(child.Start({"rz", "-q", "-b", "-y"}, line.theirs, scratch.Path() / "to", scratch.Path() / "lrzsz.log"));
        line.CloseTheirs();
        transfer.SetTuning(SerialTuning());
        transfer.SetBlock(0, std::int32_t(data.size()));
        transfer.StartSend(&link, source.c_str(), TRANSPORT_SERIAL);
    } else {
        const fs::path target = scratch.Path() / "to" / "payload.bin";
        ASSERT_TRUE(WriteFile(target, {}));  // the receiver writes into a file that exists
        ASSERT_TRUE(child.Start({"sz", "-q", "-e", "-b", source.string()}, line.theirs, scratch.Path() / "from",
                                scratch.Path() / "lrzsz.log"));
        line.CloseTheirs();
        transfer.SetBlock(0, std::int32_t(data.size()));
        transfer.StartReceive(&link, target.c_str(), TRANSPORT_SERIAL);
    }

    if (!transfer.WaitForEnd(kTransferLimitMs)) {
        transfer.Cancel();
        transfer.WaitForEnd();
        FAIL() << "the transfer did not end" << Story();
    }
    const int childStatus = child.Wait(kChildLimitMs);
    EXPECT_EQ(transfer.Result(), ZMODEM_SUCCESS) << Story();
    EXPECT_EQ(childStatus, 0) << "lrzsz did not end well" << Story();
    const std::vector<unsigned char> received = ReadFile(scratch.Path() / "to" / "payload.bin");
    EXPECT_EQ(received.size(), data.size()) << Story();
    EXPECT_TRUE(received == data) << "the received file differs from the one sent" << Story();
}

INSTANTIATE_TEST_SUITE_P(Lrzsz, ZmodemInterop, testing::ValuesIn(AllCases()), CaseName);

// A full disk (/dev/full) takes none of the received data: the receiver ends with the file
// error and the disk's reason, whether the data fail as they are written or only when the
// last of them leave the file's buffer, before it tells the sender the file is whole.
TEST(ZmodemFullDisk, TheReceiverEndsWithTheDisksReason) {
    for (const FileCase& file : {kFiles[2], kFiles[3]}) {
        SCOPED_TRACE(file.name);
        ScratchDir scratch;
        Line line;
        ASSERT_TRUE(OpenLine(LineKind::SocketPair, line));
        const std::vector<unsigned char> data = RandomBytes(file.size, 2025);
        const fs::path source = scratch.Path() / "payload.bin";
        ASSERT_TRUE(WriteFile(source, data));
        CFdTransport link(line.ours);
        Child child;
        ASSERT_TRUE(child.Start({"sz", "-q", "-e", "-b", source.string()}, line.theirs, scratch.Path(),
                                scratch.Path() / "lrzsz.log"));
        line.CloseTheirs();
        CZmodemTransfer transfer;
        std::mutex traceLock;
        std::string trace;
        transfer.SetTraceSink([&](const CString& text) {
            std::lock_guard lock(traceLock);
            trace += text.str() + "\n";
        });
        transfer.SetBlock(0, std::int32_t(data.size()));
        transfer.StartReceive(&link, "/dev/full", TRANSPORT_SERIAL);
        ASSERT_TRUE(transfer.WaitForEnd(kTransferLimitMs)) << "the transfer did not end";
        child.Wait(kChildLimitMs);

        const ZmodemResult result = transfer.GetResult();
        std::lock_guard lock(traceLock);
        EXPECT_EQ(result.result, ZMODEM_FILE_ERROR) << trace;
        EXPECT_EQ(result.fileError, ENOSPC);
        EXPECT_NE(trace.find("  Cannot write the file : No space left on device\n"), std::string::npos) << trace;
        EXPECT_EQ(trace.find("Send final ZRINIT"), std::string::npos) << "the sender was told the file is whole";
    }
}

}  // namespace
