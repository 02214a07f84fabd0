/*
 * Plays the system at the far end of a B-channel call. It greets the caller, answers the handshake
 * requests, and unwraps administration data into m_session, whose output comes back through Write
 * and leaves in DATA_MPB frames. A call that opens with the password or a transfer service goes to
 * a separate TransferCall session instead, and its blocks then bypass the handshake code. Both
 * paths send through m_link, which is set only while the call is up.
 */
#include "SimIsdnPeer.h"

#include "SimIsdnDataPhase.h"
#include "transfer/SimTransferStream.h"

#include <algorithm>

namespace {
constexpr BYTE STX = 0x02, ETX = 0x03;
constexpr BYTE kNegotiation = 0x10, kAdministration = 0x14;
constexpr BYTE kServiceReq = 0x11, kServiceAck = 0x12, kServiceNack = 0x13, kVersionReq = 0x14, kVersionInf = 0x15, kStartReq = 0x16,
               kStartAck = 0x17;
constexpr BYTE kDataPc = 0x10, kDataMpb = 0x11;
// The largest data a DATA_MPB frame carries here: one B3 block of 2048 bytes at most.
constexpr int kMaxData = 2042;

constexpr BYTE kPasswordReq = 0x18;

bool IsHandshake(const std::vector<BYTE>& block, BYTE command) {
    return block.size() >= 4 && block[0] == STX && block[1] == kNegotiation && block[2] == command &&
           block.back() == ETX;
}

// The transfer tools open with the password, or ask for one of their services.
bool OpensTransferService(const std::vector<BYTE>& block) {
    // The administration service, 0x14, lies outside the range tested below, so asking for it
    // stays with the plain handshake.
    if (IsHandshake(block, kPasswordReq)) return true;
    return IsHandshake(block, kServiceReq) && block.size() == 6 && block[4] >= 0x11 && block[4] <= 0x13;
}
}  // namespace

SimIsdnPeer::SimIsdnPeer(SimSystem& system, Options options) : m_options(options), m_session(system, *this) {}

SimIsdnPeer::~SimIsdnPeer() = default;

void SimIsdnPeer::TransferCall::Write(const BYTE* bytes, int count) {
    // Sent as it is, without DATA_MPB framing and untouched by the joinFrames and splitBlockBytes
    // options.
    if (IBChannelLink* link = peer.m_link) link->SendBlock(std::vector<BYTE>(bytes, bytes + count));
}

std::vector<BYTE> SimIsdnPeer::DataMpb(const BYTE* data, int length) {
    // Five bytes before the data and one after, so 2042 bytes of data fill a 2048-byte block
    // exactly.
    std::vector<BYTE> frame = {STX, kAdministration, kDataMpb, BYTE(length >> 8), BYTE(length)};
    // Reserved whole: GCC 12 at -O2 takes the insert onto five bytes for an overflow.
    frame.reserve(frame.size() + size_t(length) + 1);
    frame.insert(frame.end(), data, data + length);
    frame.push_back(ETX);
    return frame;
}

void SimIsdnPeer::OnCallUp(IBChannelLink& link) {
    m_link = &link;
    // The transfer service's fault of a line that drops as the greeting is due.
    if (m_session.System().GroupStore<SimTransferStore>().DropsAt(SimTransferStep::NegoStart)) {
        link.HangUp();
        return;
    }
    link.SendBlock({STX, kNegotiation, 0x10, ETX});
}

// A session may still write after this; the null checks before each send then discard its output.
void SimIsdnPeer::OnCallDown() { m_link = nullptr; }

void SimIsdnPeer::OnBlock(IBChannelLink& link, const std::vector<BYTE>& block) {
    m_link = &link;
    // Checked on each block until it matches, so a transfer can also open after other handshakes.
    // The opening block itself is passed on to the new session below.
    if (!m_transfer && OpensTransferService(block)) {
        m_transfer = std::make_unique<TransferCall>(*this, m_session.System());
        m_transfer->session.Enter(
            std::make_unique<SimTransferStream>(m_session.System(), false, SimIsdnDataPhase::Factory()));
    }
    if (m_transfer) {
        m_transfer->session.Receive(block.data(), int(block.size()));
    } else if (IsHandshake(block, kServiceReq)) {
        const bool administration = block.size() == 6 && block[3] == 0x01 && block[4] == kAdministration;
        link.SendBlock({STX, kNegotiation, BYTE(administration ? kServiceAck : kServiceNack), 0x01, block[4], ETX});
    } else if (IsHandshake(block, kVersionReq)) {
        const std::string version = m_session.System().Model().version;
        std::vector<BYTE> answer = {STX, kNegotiation, kVersionInf, BYTE(version.size())};
        answer.reserve(answer.size() + version.size() + 1);
        answer.insert(answer.end(), version.begin(), version.end());
        answer.push_back(ETX);
        link.SendBlock(answer);
    } else if (IsHandshake(block, kStartReq)) {
        link.SendBlock({STX, kNegotiation, kStartAck, 0x01, kAdministration, ETX});
    } else if (block.size() >= 6 && block[0] == STX && block[1] == kAdministration && block[2] == kDataPc &&
               block.back() == ETX) {
        // The stated length is capped by what arrived, less the 6 framing bytes: a 10-byte block
        // claiming 300 yields 4.
        const int length = std::min(int(block[3]) << 8 | block[4], int(block.size()) - 6);
        // Under the session's lock, as every write of the session is: the answers to one
        // request may be gathered and sent together once it has been handled.
        m_session.WithStream([&](SimStream*) {
            // Frames are gathered only while Receive runs. Collecting ends before Flush, and
            // output written at other times goes out at once.
            m_collecting = m_options.joinFrames;
            m_session.Receive(block.data() + 5, length);
            m_collecting = false;
            Flush();
        });
    }
}

void SimIsdnPeer::Write(const BYTE* bytes, int count) {
    // 5000 bytes leave as frames of 2042, 2042 and 916 bytes of data.
    for (int done = 0; done < count;) {
        const int n = std::min(count - done, kMaxData);
        const std::vector<BYTE> frame = DataMpb(bytes + done, n);
        if (m_collecting)
            m_joined.insert(m_joined.end(), frame.begin(), frame.end());
        else
            SendFrame(frame);
        done += n;
    }
}

void SimIsdnPeer::Flush() {
    if (m_joined.empty()) return;
    SendFrame(m_joined);
    m_joined.clear();
}

void SimIsdnPeer::SendFrame(const std::vector<BYTE>& frame) {
    IBChannelLink* link = m_link;
    if (!link) return;
    // Pieces ignore frame borders: with splitBlockBytes 100, a 250-byte frame goes out as 100, 100
    // and 50. Zero or less sends it whole.
    const size_t piece = m_options.splitBlockBytes > 0 ? size_t(m_options.splitBlockBytes) : frame.size();
    for (size_t at = 0; at < frame.size(); at += piece)
        link->SendBlock(std::vector<BYTE>(frame.begin() + long(at), frame.begin() + long(std::min(frame.size(), at + piece))));
}

void SimIsdnPeer::Drop() {
    // m_link is left set here; OnCallDown clears it.
    if (IBChannelLink* link = m_link) link->HangUp();
}
