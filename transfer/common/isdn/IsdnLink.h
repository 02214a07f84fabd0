#pragma once
// What an ISDN session of the transfer tools stands on: the CAPI layer, the session's
// received flags, the wait for an answer (IsdnWaitReply), the decoder of every received
// block, and the protocol (".prt") and output (".001") files.
//
// Everything runs on the session thread: the CAPI layer's callbacks come from inside the
// pump that IsdnWaitReply drives, so the flags need no lock.
#include <array>
#include <cstdio>
#include <initializer_list>
#include <memory>
#include <vector>

#include "CapiApplication.h"
#include "CapiProtocolFile.h"
#include "IsdnWaitStates.h"
#include "ControlFrame.h"
#include "core/CString.h"

class CRingBuffer;

// Results of IsdnWaitReply.
inline constexpr int ISDN_REPLY_OK = 0;
inline constexpr int ISDN_REPLY_ACK = 2;
inline constexpr int ISDN_REPLY_NACK = 3;
inline constexpr int ISDN_REPLY_RETRY_OVER = 21;
inline constexpr int ISDN_REPLY_LINE_DROPPED = 26;

class CIsdnLink : protected ICapiEvents {
public:
    // The largest block the layer registers for, and the version text's room.
    static constexpr int kMaxBlock = 2048;
    static constexpr int kVersionTextSize = 256;
    // How long one pump waits for the driver when nothing is queued.
    static constexpr DWORD kPollMs = 10;

    // The ring receives the stored answers; it outlives the link.
    CIsdnLink(ControlFrame::Tool tool, CRingBuffer& ring);
    virtual ~CIsdnLink();
    CIsdnLink(const CIsdnLink&) = delete;
    CIsdnLink& operator=(const CIsdnLink&) = delete;

    CCapiApplication& Capi() { return m_capi; }
    ControlFrame::Tool Tool() const { return m_expected.tool; }

    // Takes the trace level and the timing from the table for this session, and clears the
    // flags and the expected values.
    void StartSession(const IsdnTimingTable& timing);
    const IsdnTimingTable& Timing() const { return m_timing; }
    bool DetailedTrace() const { return m_timing.traceLevel < ISDN_TRACE_MINIMUM; }

    // Each file is opened never through a link. 0 (false) only when it cannot be opened
    // at all; one refused (a link, not a regular file) stays closed, which is said, and
    // the session goes on without it. While the protocol file is open the CAPI trace goes
    // there.
    int OpenProtocolFile(const CString& path);
    bool OpenOutputFile(const CString& path);
    void CloseFiles();
    // Dropped while no protocol file is open, before its text is made.
    void TracePrintf(const char* format, ...) __attribute__((format(printf, 2, 3)));
    bool IsTracing() const { return m_protocolFile.IsOpen(); }
    // Text for the output file, flushed.
    void WriteOutput(const char* text);
    bool HasOutput() const { return m_outputFile != nullptr; }

    // The session connection id (0 or 1) that carries the data.
    void SetConnectionIndex(int index) { m_connectionIndex = index; }
    int Connection() { return m_capi.SessionSlot(m_connectionIndex); }

    // What the decoder compares the answers with.
    void SetService(BYTE service) { m_expected.service = service; }
    BYTE Service() const { return m_expected.service; }
    void SetExpectedChecksumId(BYTE id) { m_expected.checksumId = id; }
    void SetExpectedRestartByte(BYTE value) { m_expected.restartByte = value; }
    void SetSentPacketNumber(DWORD number) { m_expected.packetNumber = number; }

    // Keeps the frame as the last one sent, clears the answer flags of the states that
    // will wait for it (before it goes, so an answer that overtakes the send confirmation
    // is kept), and sends it with the data handle.
    DWORD SendFrame(const BYTE* frame, int length, WORD dataHandle, std::initializer_list<int> answerStates);

    // Pumps until the state's event, the end of its retries (21) or a line drop (26);
    // 2 or 3 for ACK or NACK in the states that tell them apart, else 0.
    int IsdnWaitReply(int state);

    bool Flag(IsdnEvent event) const { return m_flags[std::size_t(event)] != 0; }
    // Whether the controller took the block of the last DATA_B3_CONF onto the line (Info
    // below 0x100); the CAPI confirmation flag is set either way.
    bool LastBlockTaken() const { return m_lastDataConfInfo < 0x100; }
    void ClearFlag(IsdnEvent event) { m_flags[std::size_t(event)] = 0; }
    // The text of the last VERSION_INF, always terminated.
    const char* VersionText() const { return m_versionText.data(); }
    // The progress dots of the packet loops; a retry starts them again.
    int& ProgressDots() { return m_progressDots; }
    CRingBuffer& Ring() { return m_ring; }

    // A received block, as the CAPI layer hands it over (at most available bytes read).
    void OnDataBlockReceived(const BYTE* data, std::size_t available);
    // Decodes the current block.
    void DecodeIsdnBlock();

protected:
    // One pump of the CAPI queue; waits for the driver a little when nothing is queued.
    virtual void PumpCapi();
    // Puts a block on the session's connection.
    virtual DWORD SendBlock(const BYTE* data, int length, WORD dataHandle);

private:
    // ICapiEvents
    void OnListenConf() override;
    void OnDataB3Conf(WORD dataHandle, WORD info) override;
    void OnConnectionUp() override;
    void OnLineLost() override;
    void OnDataBlock(const BYTE* data, std::size_t available, WORD length) override;
    // The layer's optional detail (a cleared B3 connection's reason) follows the detail switch.
    bool IsVerbose() const override { return DetailedTrace(); }

    void SetFlag(IsdnEvent event) { m_flags[std::size_t(event)] = 1; }
    void ClearStateFlags(const IsdnWaitSpec& wait);
    void StoreRingRecord();
    void DisconnectAll();

    CCapiApplication m_capi;
    CCapiProtocolFile m_protocolFile;
    struct FileCloser {
        void operator()(FILE* file) const { std::fclose(file); }
    };
    std::unique_ptr<FILE, FileCloser> m_outputFile;
    CRingBuffer& m_ring;

    IsdnTimingTable m_timing;
    ControlFrame::ToolBlockExpectation m_expected;
    int m_connectionIndex = 0;
    std::array<int, kIsdnEvents> m_flags{};
    WORD m_lastDataConfInfo = 0;
    // The states whose flags SendFrame cleared; their wait keeps what came meanwhile.
    std::vector<int> m_armed;
    std::vector<BYTE> m_lastFrame;
    std::array<BYTE, kMaxBlock + 1> m_block{};
    int m_blockLength = 0;
    std::array<char, kVersionTextSize> m_versionText{};
    int m_progressDots = 0;
};
