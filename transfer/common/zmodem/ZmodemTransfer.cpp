/*
 * Runs one ZMODEM send or receive and gives its session the link, the data file and the progress
 * display. A start call stores the path, PrepareWorker resets what an earlier run left, and
 * RunWorker drives the session on a worker thread or, for RunReceive, on the caller's own. When
 * the session ends, gathered output is written, the file is closed and only then is the result
 * reported. Other threads end a run through m_stop, which the read loop and the pauses watch.
 * Progress, times and the progress, trace and done callbacks are kept under m_lock.
 */
#include "ZmodemTransfer.h"

#include <ctime>

#include "ZmodemReceiveSession.h"
#include "common/files/DownloadWrites.h"
#include "ZmodemSendSession.h"

CZmodemTransfer::CZmodemTransfer() = default;

CZmodemTransfer::~CZmodemTransfer() { ShutdownTransfer(); }

// A negative offset becomes 0, but a negative size is kept: the send session then takes the size
// of the whole file as its region.
void CZmodemTransfer::SetBlock(std::int32_t offset, std::int32_t size) {
    m_blockOffset = offset < 0 ? 0 : offset;
    m_blockSize = size;
}

void CZmodemTransfer::SetProgressCallback(std::function<void(const ZmodemProgress&)> callback) {
    std::lock_guard lock(m_lock);
    m_onProgress = std::move(callback);
}

void CZmodemTransfer::SetTraceSink(std::function<void(const CString&)> sink) {
    std::lock_guard lock(m_lock);
    m_traceSink = std::move(sink);
    m_tracing = bool(m_traceSink);
}

void CZmodemTransfer::SetDoneCallback(std::function<void(int)> callback) {
    std::lock_guard lock(m_lock);
    m_onDone = std::move(callback);
}

void CZmodemTransfer::SetSessionValueSinks(std::function<void(std::int32_t)> currentBytes,
                                           std::function<void(int)> retries) {
    // Stored and later called without m_lock, on the thread that runs the session, so both have to
    // be set before a transfer starts.
    m_onCurrentBytes = std::move(currentBytes);
    m_onRetries = std::move(retries);
}

// ---- start, stop and the worker ------------------------------------------------

int CZmodemTransfer::StartReceive(CZmodemTransport* link, const char* receivePath, TransportCode transport) {
    Update([](ZmodemProgress& p) { p.status = "Init ZMODEM session..."; });
    m_transport = transport;
    if (link && !m_worker.IsRunning()) {
        m_receivePath = receivePath ? receivePath : "";
        StartWorker(link, transport, kReceiving);
    } else {
        Update([](ZmodemProgress& p) { p.status = "Error in Initializing..."; });
    }
    // Also 1 when nothing was started: a null link, a running worker or a failed thread start
    // shows only in the status text.
    return 1;
}

int CZmodemTransfer::StartSend(CZmodemTransport* link, const char* sendPath, TransportCode transport) {
    Update([](ZmodemProgress& p) { p.status = "Init ZMODEM session..."; });
    m_transport = transport;
    if (link && !m_worker.IsRunning()) {
        m_sendPath = sendPath ? sendPath : "";
        StartWorker(link, transport, kSending);
    } else {
        Update([](ZmodemProgress& p) { p.status = "Error in Initializing..."; });
        if (!link) Trace("idComDev -- NULL");
    }
    return 1;
}

void CZmodemTransfer::UseLink(CZmodemTransport* link, TransportCode transport) {
    m_link = link;
    m_transport = transport;
    // A positive m_readTriesSet wins; otherwise the part of the code above the low 8 bits decides.
    // The number sets how long ReadBlock bears silence: at 5 ms a try, 200 tries are about one
    // second.
    m_readTries = m_readTriesSet > 0                               ? m_readTriesSet
                  : (transport >> 8) == (TRANSPORT_LAN >> 8) ? kLanReadTries
                                                             : kSerialReadTries;
    // Bytes left from an earlier run would otherwise be read as the new peer's first header.
    DropBuffered();
}

int CZmodemTransfer::RunReceive(CZmodemTransport* link, const char* receivePath, TransportCode transport) {
    Update([](ZmodemProgress& p) { p.status = "Init ZMODEM session..."; });
    m_transport = transport;
    if (!link || m_worker.IsRunning()) {
        Update([](ZmodemProgress& p) { p.status = "Error in Initializing..."; });
        // Nothing ran, so this is the result that stood before the call.
        return m_result.load();
    }
    m_receivePath = receivePath ? receivePath : "";
    m_worker.Join();  // a worker that ended earlier
    PrepareWorker(link, transport, kReceiving);
    // Names the thread that runs the session when it is not m_worker's own; emptied once
    // RunWorker, with its done callback, has returned.
    m_caller = std::this_thread::get_id();
    RunWorker();
    m_caller = std::thread::id();
    return m_result.load();
}

// Must be finished before the session's thread starts, which reads these fields at once, and after
// the previous worker was joined. Clearing m_stop keeps an earlier cancel from ending the new run.
void CZmodemTransfer::PrepareWorker(CZmodemTransport* link, TransportCode transport, int direction) {
    UseLink(link, transport);
    m_direction = direction;
    m_stop = false;
    m_progressShown = false;
    m_packetSchedule.Restart();
    m_peekFoundNothing = false;
}

bool CZmodemTransfer::StartWorker(CZmodemTransport* link, TransportCode transport, int direction) {
    m_worker.Join();  // a worker that ended earlier
    PrepareWorker(link, transport, direction);
    if (!m_worker.Start([this] { RunWorker(); })) {
        Update([](ZmodemProgress& p) { p.status = "Error in Initializing..."; });
        return false;
    }
    return true;
}

void CZmodemTransfer::RunWorker() {
    if (m_direction == kSending)
        CZmodemSendSession(*this).Run();
    else
        CZmodemReceiveSession(*this).Run();
    // Sub-packets gathered when the session ended go out as they would have one by one.
    if (!IsLinkLost()) WritePending();
    FlushOutput(0);
    // Closed before the done callback runs, since the stream's buffer can still hold the last
    // bytes of a received file.
    CloseDataFile();
    std::function<void(int)> done;
    {
        std::lock_guard lock(m_lock);
        m_endTime = std::int64_t(std::time(nullptr));
        done = m_onDone;
    }
    // Called with m_lock released, because a callback that asks for GetResult takes that lock
    // itself.
    if (done) done(m_result.load());
}

// Works in two steps for a caller outside the session: the flag is set here, then the session sees
// it and calls Cancel again on its own thread, which sends the sequence. The outside caller gets
// its 0 before that has happened.
int CZmodemTransfer::Cancel() {
    if (OnWorker()) return CZmodemEngine::Cancel();
    // Only the worker writes to the link: it sends the sequence when it sees the stop.
    if (m_worker.IsRunning()) m_stop = true;
    return 0;
}

void CZmodemTransfer::ShutdownTransfer() {
    // A thread cannot join itself; from the session's own thread this does nothing.
    if (OnWorker()) return;
    if (m_worker.IsRunning()) m_stop = true;
    // Waits until the worker has ended, so the destructor does not free members that the thread
    // still uses.
    m_worker.Join();
}

// ---- transport operations ------------------------------------------------------

int CZmodemTransfer::WriteLink(const BYTE* data, int count) {
    std::lock_guard lock(m_writeLock);
    if (!m_link || count <= 0) return 0;
    // A write may bring an answer, so the next PeekLink asks the link again instead of repeating
    // its last empty result.
    m_writtenSincePeek = true;
    return m_link->Write(data, count) ? 1 : 0;
}

int CZmodemTransfer::ReadLink(BYTE* buffer, int count) {
    // Buffered bytes came off the link earlier and must go first to keep the order. They may be
    // fewer than count; the link is not asked for the rest.
    const int n = TakeBuffered(buffer, count);
    if (n > 0 || !m_link) return n;
    return m_link->Read(buffer, count, 0);
}

int CZmodemTransfer::PeekLink(int wait) {
    auto waiting = [this] { return Buffered() + (m_link ? m_link->Pending() : 0); };
    // An empty result is repeated for kPeekEveryMs as long as nothing is buffered and nothing was
    // written, which spares the sending loop a link query after each sub-packet.
    if (wait <= 0 && Buffered() == 0 && m_peekFoundNothing && !m_writtenSincePeek &&
        platform::GetClock().NowMs() - m_peekMs < kPeekEveryMs)
        return 0;
    int n = waiting();
    m_peekFoundNothing = n <= 0;
    m_writtenSincePeek = false;
    m_peekMs = platform::GetClock().NowMs();
    if (n > 0 || wait <= 0) return n;
    // wait is in seconds, as 20 looks of 50 ms make one: 3 gives 60 looks. Running out gives -1,
    // while a call that does not wait gives 0.
    for (int i = 0; i < wait * 20; ++i) {
        Pause(50);
        if ((n = waiting()) > 0) return n;
    }
    return -1;
}

int CZmodemTransfer::IsLinkLost() { return m_link && m_link->IsLost() ? 1 : 0; }

int CZmodemTransfer::readline() { return NextByte(); }

int CZmodemTransfer::ReadBlock(BYTE* buffer, int capacity) {
    // A missing link, a stop, a read error and a time-out all give -1; callers tell them apart
    // through StopRequested and IsLinkLost.
    if (!m_link) return -1;
    // One try at once, then up to m_readTries waits of 5 ms for a byte.
    for (int waits = 0;; ++waits) {
        if (m_stop) return -1;
        int n = m_link->Read(buffer, capacity, waits == 0 ? 0 : kReadStepMs);
        if (n > 0) return n;
        if (n < 0 || waits >= m_readTries) return -1;
        if (waits >= m_maxReadWaits.load()) m_maxReadWaits = waits;
    }
}

int CZmodemTransfer::ClearRxBuffer() {
    // Both places are emptied: bytes already taken from the link and those still waiting in it may
    // be halves of one header.
    DropBuffered();
    if (m_link) m_link->PurgeRx();
    return 0;
}

int CZmodemTransfer::PurgeTx() {
    // What was gathered counts as written: it goes, and the link's purge may catch it.
    WritePending();
    if (m_link) m_link->PurgeTx();
    return 0;
}

void CZmodemTransfer::Pause(int ms) {
    // Gathered sub-packets go out first, or the peer would wait for them throughout the pause.
    WritePending();
    auto& clock = platform::GetClock();
    const std::int64_t until = clock.NowMs() + ms;
    // Sleeps at most 50 ms at a time so that a stop is noticed soon. What is left is taken from
    // the clock each round, so oversleeping does not add up: 120 ms goes as about 50, 50 and 20.
    for (std::int64_t left = ms; left > 0 && !m_stop; left = until - clock.NowMs())
        clock.SleepMs(left < 50 ? left : 50);
}

void CZmodemTransfer::PacketPause(int ms) {
    WritePending();
    m_packetSchedule.Pause(ms, [this] { return m_stop.load(); });
}

// ---- progress ------------------------------------------------------------------

template <typename F> void CZmodemTransfer::Update(F change) {
    // The record is changed and copied under m_lock, but the callback gets the copy after the lock
    // is released, so it may call GetProgress and a slow one does not hold up readers.
    std::function<void(const ZmodemProgress&)> notify;
    ZmodemProgress copy;
    {
        std::lock_guard lock(m_lock);
        change(m_progress);
        m_progress.currentBytes = m_currentBytes.load();
        ++m_progress.serial;
        if (m_onProgress) {
            notify = m_onProgress;
            copy = m_progress;
        }
    }
    if (notify) notify(copy);
}

void CZmodemTransfer::Trace(const CString& text) {
    std::function<void(const CString&)> sink;
    {
        std::lock_guard lock(m_lock);
        sink = m_traceSink;
    }
    if (sink) sink(text);
}

void CZmodemTransfer::LogLine(const CString& text) {
    Update([&](ZmodemProgress& p) { p.status = text; });
    Trace(text);
}

void CZmodemTransfer::ShowProtocol(const CString& text) {
    Update([&](ZmodemProgress& p) { p.protocol = text; });
}

void CZmodemTransfer::ShowFileName(const CString& text) {
    Update([&](ZmodemProgress& p) { p.fileName = text; });
}

void CZmodemTransfer::ShowFileSize(std::int32_t bytes) {
    Update([&](ZmodemProgress& p) { p.fileSize.Format("%ld bytes", long(bytes)); });
}

void CZmodemTransfer::ShowSubPacketLength(int bytes) {
    Update([&](ZmodemProgress& p) { p.subPacketLength.Format("%d bytes", bytes); });
}

void CZmodemTransfer::ShowBytesTried(std::int32_t bytes) {
    Update([&](ZmodemProgress& p) { p.bytesTried.Format("%ld bytes", long(bytes)); });
}

namespace {
std::int64_t SecondsSince(std::int64_t startMs) { return (platform::GetClock().NowMs() - startMs) / 1000; }
}  // namespace

void CZmodemTransfer::ShowCps() {
    // The added second avoids a division by zero at the start: 10240 bytes after 4.7 s give 10240
    // / (4 + 1) = 2048. Repeated bytes count too.
    const int cps = int(State().bytesTransferred / (SecondsSince(m_startMs) + 1));
    m_cps = cps;
    Update([&](ZmodemProgress& p) { p.cps.Format("%d CPS", cps); });
}

void CZmodemTransfer::ShowPosition(std::int32_t position) {
    Update([&](ZmodemProgress& p) {
        // Only the bar is capped at its range; the text shows the position as given.
        p.barPosition = position < p.barRange ? position : p.barRange;
        p.position.Format("%ld bytes", long(position));
    });
    ShowEstimatedTime();
}

void CZmodemTransfer::ShowEstimatedTime() {
    const std::int64_t rate = State().bytesTransferred / (SecondsSince(m_startMs) + 1);
    // The time for the whole expected size at the average rate, not for what is left. With 102400
    // bytes and a rate of 2047 it is 102400 / 2048 = 50 seconds; the added 1 covers a rate of 0.
    const long t = long(State().expectedSize / (rate + 1));
    Update([&](ZmodemProgress& p) { p.estimatedTime = FormatDuration(t); });
}

void CZmodemTransfer::ShowRetries(int errors, int total) {
    Update([&](ZmodemProgress& p) {
        p.retries.Format("%d/%d", errors, total);
        p.totalRetries = total;
    });
    if (m_onRetries) m_onRetries(total);
}

void CZmodemTransfer::SetBarRange(int range) {
    Update([&](ZmodemProgress& p) {
        p.barRange = range;
        p.barPosition = 0;
    });
}

// A plain store for the ZMODEM window, published with its next change; the progress
// step's value goes on at once.
void CZmodemTransfer::SetCurrentBytes(std::int32_t bytes) {
    m_currentBytes = bytes;
    if (m_onCurrentBytes) m_onCurrentBytes(bytes);
}

// A true answer also restarts the interval, so the caller has to show its figures then. The first
// call of each run is true, as PrepareWorker clears m_progressShown.
bool CZmodemTransfer::ProgressDue() {
    const std::int64_t now = platform::GetClock().NowMs();
    if (m_progressShown && now - m_progressShownMs < kProgressEveryMs) return false;
    m_progressShown = true;
    m_progressShownMs = now;
    return true;
}

ZmodemProgress CZmodemTransfer::GetProgress() const {
    std::lock_guard lock(m_lock);
    ZmodemProgress p = m_progress;
    p.currentBytes = m_currentBytes.load();
    return p;
}

int CZmodemTransfer::NextElapsedSecond() { return m_elapsedSeconds++; }

CString CZmodemTransfer::FormatDuration(long t) {
    if (t < 0) t = 0;
    // Hours, minutes and seconds: 3725 gives 01:02.05.
    return CString::Formatted("%02d:%02d.%02ld", int(t / 3600), int((t % 3600) / 60), t % 60);
}

// ---- data file and results -----------------------------------------------------

bool CZmodemTransfer::OpenDataFile(const char* path, bool forWriting) {
    // A file already open is kept, whatever path or mode is asked for now.
    if (m_dataFile) return true;
    m_dataFile.reset(forWriting ? DownloadWrites::OpenWorkingFile(path) : std::fopen(path, "rb"));
    // Sub-packets of a kilobyte: a larger buffer saves system calls on the data path.
    if (m_dataFile) std::setvbuf(m_dataFile.get(), nullptr, _IOFBF, 1 << 16);
    return m_dataFile != nullptr;
}

void CZmodemTransfer::CloseDataFile() { m_dataFile.reset(); }

void CZmodemTransfer::MarkStartTime() {
    // The millisecond clock serves the rates and the estimate; the calendar time below goes into
    // the result.
    m_startMs = platform::GetClock().NowMs();
    std::lock_guard lock(m_lock);
    m_startTime = std::int64_t(std::time(nullptr));
}

void CZmodemTransfer::SetFileName(const CString& name) {
    std::lock_guard lock(m_lock);
    m_fileName = name;
}

ZmodemResult CZmodemTransfer::GetResult() const {
    ZmodemResult r;
    {
        std::lock_guard lock(m_lock);
        r.startTime = m_startTime;
        r.endTime = m_endTime;
        r.fileName = m_fileName;
    }
    // The counts are read without m_lock while a session may still change them, so they are final
    // only once the worker has ended.
    r.bytesTransferred = State().bytesTransferred;
    r.totalErrors = State().totalErrors;
    r.cps = m_cps.load();
    r.result = m_result.load();
    r.fileError = m_fileError.load();
    return r;
}
