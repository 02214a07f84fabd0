// The service frames the transfer tools and the ISDN session read: frame completeness,
// cutting frames from a receive buffer, judging answers, version texts, and the tools'
// and the protocol library's views of an ISDN block, the tools' data packet among them.
#include <cstdlib>
#include <vector>

#include "FuzzSupport.h"
#include "ControlFrame.h"
#include "common/control/ControlLog.h"
#include "common/control/SessionBuffer.h"
#include "common/isdn/DataPcPacket.h"

using namespace ControlFrame;

namespace {
const Message kExpected[] = {Message::NegoStart,   Message::PasswordAck, Message::ServiceAck,
                             Message::VersionInf,  Message::DatabaseRes, Message::StartAck,
                             Message::ChecksumAck, Message::RestartAck,  Message::FlashUpAck};

// Everything that reads one received frame or block, on an exactly sized copy.
void ReadBlock(const std::vector<BYTE>& bytes, Tool tool, const ToolBlockExpectation& expected) {
    const BYTE* p = bytes.empty() ? nullptr : bytes.data();
    const int n = int(bytes.size());
    ControlFrameLength(p, n, tool);
    for (Message m : kExpected) JudgeAnswer(m, p, n);
    VersionText(p, n);
    ClassifyToolBlock(p, n, expected);
    ClassifyAdminBlock(p, n, false);
    ClassifyAdminBlock(p, n, true);
    const int dataLength = AdminDataLength(p, n);
    if (dataLength < -1 || dataLength > 0xFFFF) std::abort();
    ReadDataPcPacket(p, n);
}
}  // namespace

// Input: tool and capacity choices, the expectation, eight split lengths, the stream.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (SetControlLogSinks([](const char*) {}, [](const char*) {}), true);
    (void)quiet;
    fuzz::Input in(data, size);
    const BYTE choice = in.Byte();
    const Tool tool = (choice & 1) ? Tool::Pellan : Tool::Mertok;
    ToolBlockExpectation expected;
    expected.tool = (choice & 2) ? Tool::Pellan : Tool::Mertok;
    expected.service = in.Byte();
    expected.checksumId = in.Byte();
    expected.restartByte = in.Byte();
    expected.packetNumber = DWORD(in.Byte()) << 8 | in.Byte();
    const int capacity = 16 + (in.Byte() << 2);
    const std::vector<BYTE> splits = in.Take(8);
    const std::vector<BYTE> stream = in.Rest();

    ReadBlock(stream, tool, expected);

    // A receive buffer holding exactly what came, cut frame by frame.
    std::vector<BYTE> buffer(stream);
    int count = int(buffer.size());
    static std::vector<BYTE> frame(READ_LIMIT);
    while (count > 0) {
        const int before = count;
        const int length = CutControlFrame(buffer.data(), count, frame.data(), READ_LIMIT, tool);
        if (length < 0 || length > READ_LIMIT || count < 0 || count > before) std::abort();
        if (length == 0) break;
        ReadBlock({frame.begin(), frame.begin() + length}, tool, expected);
    }

    // The session's receive buffer, filled in reads of any size as a link delivers.
    CSessionBuffer receive;
    receive.Reset(capacity);
    for (const auto& piece : fuzz::Split(stream, splits)) {
        const int taken = receive.Fill(piece.data(), int(piece.size()));
        if (taken < 0 || taken > int(piece.size()) || receive.Count() > receive.Capacity()) std::abort();
        for (;;) {
            const int length = receive.CutFrame(frame.data(), READ_LIMIT, tool);
            if (length < 0 || length > READ_LIMIT) std::abort();
            if (length == 0) break;
            ReadBlock({frame.begin(), frame.begin() + length}, tool, expected);
        }
    }
    return 0;
}
