#pragma once
// One ZMODEM transfer: the link it talks over, the worker thread that runs the receive
// or send session, the data file, the progress figures and the result. Free of any
// window: a dialog reads the progress snapshot (or is told of changes) and the result.
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "core/Sync.h"
#include "PacketSchedule.h"
#include "ZmodemEngine.h"
#include "ZmodemProgress.h"
#include "ZmodemResult.h"
#include "ZmodemTransport.h"
#include "ZmodemTuning.h"

// The link of a transfer; only the high byte is tested.
using TransportCode = WORD;
inline constexpr TransportCode TRANSPORT_SERIAL = 0x200;
inline constexpr TransportCode TRANSPORT_LAN = 0x400;
inline constexpr TransportCode TRANSPORT_MODEM = 0x800;

// Results of the workers.
inline constexpr int ZMODEM_SUCCESS = 0;
inline constexpr int ZMODEM_LINK_LOST = -3;
inline constexpr int ZMODEM_FAILED = -4;        // also the value while a worker runs
inline constexpr int ZMODEM_ABORTED = -5;       // receiving: the far end aborted
inline constexpr int ZMODEM_FILE_ERROR = -11;   // receiving: the data file could not be written
inline constexpr int ZMODEM_SEND_ABORTED = -13; // sending: aborted, or too many errors

class CZmodemTransfer : public CZmodemEngine {
public:
    CZmodemTransfer();
    ~CZmodemTransfer() override;

    // Where the receiver writes and what the sender sends: size bytes at offset of
    // the file. A send with a negative size sends the whole file.
    void SetBlock(std::int32_t offset, std::int32_t size);
    void SetTuning(const ZmodemTuning& tuning) { m_tuning = tuning; }
    const ZmodemTuning& Tuning() const { return m_tuning; }
    // readline's tries of 5 ms; chosen from the transport at the start unless set.
    void SetReadTries(int tries) { m_readTriesSet = tries; }

    // Notifications, called on the worker thread: every progress change, every log or
    // trace line (the trace file), and the end of the worker with its result.
    void SetProgressCallback(std::function<void(const ZmodemProgress&)> callback);
    void SetTraceSink(std::function<void(const CString&)> sink);
    void SetDoneCallback(std::function<void(int result)> callback);
    // The program-wide values the progress step reads on its timer: the position after
    // each sub-packet and the total errors. Set before a start; called on the worker.
    void SetSessionValueSinks(std::function<void(std::int32_t currentBytes)> currentBytes,
                              std::function<void(int totalRetries)> retries);

    // Start the worker on the link; 1 in every case. A null link leaves no worker and
    // the status "Error in Initializing...".
    int StartReceive(CZmodemTransport* link, const char* receivePath, TransportCode transport);
    int StartSend(CZmodemTransport* link, const char* sendPath, TransportCode transport);
    // The receive worker's whole run on the calling thread, which stands for the worker
    // meanwhile: for a caller with no other use for its thread. The result.
    int RunReceive(CZmodemTransport* link, const char* receivePath, TransportCode transport);
    // The link and its kind, as a start sets them (readline's tries follow the kind).
    void UseLink(CZmodemTransport* link, TransportCode transport);
    // Stops a worker that still runs (cooperatively) and waits for it.
    void ShutdownTransfer();
    // The operator's cancel: a running worker is asked to send the cancel sequence and
    // end, so that only the worker ever writes to the link; without a worker there is no
    // transfer to cancel. The worker itself gets the engine's cancel. Result 0; the
    // transfer's result stays a failure.
    int Cancel();
    bool IsRunning() const { return m_worker.IsRunning(); }
    bool StopRequested() const { return m_stop.load(); }
    // True when the worker ended within timeoutMs (-1: no limit).
    bool WaitForEnd(int timeoutMs = -1) { return m_worker.Join(timeoutMs); }

    // Transport operations.
    int WriteLink(const BYTE* data, int count) override;
    int ReadLink(BYTE* buffer, int count);
    int PeekLink(int wait);
    int IsLinkLost();
    int readline() override;
    int ReadBlock(BYTE* buffer, int capacity) override;
    int ClearRxBuffer() override;
    int PurgeTx();
    int GatherLimit() override { return m_link ? m_link->GatherLimit() : 0; }
    // Waits ms on the clock; returns early when a stop is requested.
    void Pause(int ms);
    // The packet delay after a data sub-packet: ms after the deadline of the last one
    // (CPacketSchedule), so that the pacing's rate holds however late a wake-up comes.
    void PacketPause(int ms);

    // Progress and log.
    void LogLine(const CString& text) override;
    void Trace(const CString& text);
    // True when a trace sink takes the lines: lines only traced need not be built otherwise.
    bool Tracing() const { return m_tracing.load(std::memory_order_relaxed); }
    // True at most every kProgressEveryMs: the data path shows its figures then, not
    // after every sub-packet, which no one could read and which costs the line speed.
    bool ProgressDue();
    static constexpr int kProgressEveryMs = 250;
    void ShowProtocol(const CString& text);
    void ShowFileName(const CString& text);
    void ShowFileSize(std::int32_t bytes);
    void ShowSubPacketLength(int bytes);
    void ShowBytesTried(std::int32_t bytes);
    void ShowCps();
    void ShowPosition(std::int32_t position);
    void ShowEstimatedTime();
    void ShowRetries(int errors, int total);
    void SetBarRange(int range);
    void SetCurrentBytes(std::int32_t bytes);
    ZmodemProgress GetProgress() const;
    // The dialog's one-second timer: the seconds to show, then one more.
    int NextElapsedSecond();
    static CString FormatDuration(long seconds);

    // The data file of the worker.
    bool OpenDataFile(const char* path, bool forWriting);
    std::FILE* DataFile() { return m_dataFile.get(); }
    void CloseDataFile() override;

    // Results, written by the worker.
    void SetResult(int result) { m_result = result; }
    int Result() const { return m_result.load(); }
    // Why the receiver's data file could not be opened or written (errno), 0 while it could.
    void SetFileError(int error) { m_fileError = error; }
    int FileError() const { return m_fileError.load(); }
    void SetStateNumber(int state) { m_stateNumber = state; }
    int StateNumber() const { return m_stateNumber.load(); }
    void MarkStartTime();
    void SetFileName(const CString& name);
    ZmodemResult GetResult() const;
    int Cps() const { return m_cps.load(); }
    TransportCode Transport() const { return m_transport; }
    bool IsSending() const override { return m_direction == kSending; }
    std::int32_t BlockOffset() const { return m_blockOffset; }
    std::int32_t BlockSize() const { return m_blockSize; }
    const CString& ReceivePath() const { return m_receivePath; }
    const CString& SendPath() const { return m_sendPath; }
    // The most 5 ms waits one readline needed, less one.
    int MaxReadWaits() const { return m_maxReadWaits.load(); }
    CZmodemTransport* Link() { return m_link; }

    static constexpr int kReadStepMs = 5;
    // A peek that found nothing is repeated on the link only after a write, or after this
    // long: gathering a sub-packet takes microseconds and sends nothing the far end could
    // answer, and asking the link after each one cost the sender a third of its time.
    static constexpr int kPeekEveryMs = 1;
    static constexpr int kSerialReadTries = 700;
    static constexpr int kLanReadTries = 4;

private:
    static constexpr int kReceiving = 0;
    static constexpr int kSending = 2;

    bool StartWorker(CZmodemTransport* link, TransportCode transport, int direction);
    void PrepareWorker(CZmodemTransport* link, TransportCode transport, int direction);
    void RunWorker();
    // True on the worker's thread, or on the thread of RunReceive while it runs.
    bool OnWorker() const { return m_worker.IsCurrent() || m_caller.load() == std::this_thread::get_id(); }
    template <typename F> void Update(F change);

    CZmodemTransport* m_link = nullptr;
    TransportCode m_transport = 0;
    int m_direction = kReceiving;
    CString m_receivePath;
    CString m_sendPath;
    std::int32_t m_blockOffset = 0;
    std::int32_t m_blockSize = 0;
    ZmodemTuning m_tuning;
    int m_readTriesSet = 0;
    int m_readTries = kSerialReadTries;

    CPacketSchedule m_packetSchedule;
    bool m_peekFoundNothing = false;
    bool m_writtenSincePeek = false;
    std::int64_t m_peekMs = 0;
    std::mutex m_writeLock;  // one writer at a time on the link
    std::atomic<bool> m_stop{false};
    CWorkerThread m_worker;
    std::atomic<std::thread::id> m_caller{};
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> m_dataFile{nullptr, &std::fclose};

    std::atomic<int> m_result{ZMODEM_FAILED};
    std::atomic<int> m_fileError{0};
    std::atomic<int> m_stateNumber{0};
    std::atomic<int> m_cps{0};
    std::atomic<int> m_maxReadWaits{0};
    std::atomic<int> m_elapsedSeconds{0};
    std::int64_t m_startMs = 0;
    std::int64_t m_progressShownMs = 0;
    bool m_progressShown = false;
    std::atomic<bool> m_tracing{false};
    std::atomic<std::int32_t> m_currentBytes{0};
    // Set before the worker starts, called only by it.
    std::function<void(std::int32_t)> m_onCurrentBytes;
    std::function<void(int)> m_onRetries;

    mutable std::mutex m_lock;  // guards what follows
    ZmodemProgress m_progress;
    std::int64_t m_startTime = 0;
    std::int64_t m_endTime = 0;
    CString m_fileName;
    std::function<void(const ZmodemProgress&)> m_onProgress;
    std::function<void(const CString&)> m_traceSink;
    std::function<void(int)> m_onDone;
};
