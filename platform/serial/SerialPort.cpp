/*
 * Opens, configures and moves bytes over a tty through kernel ioctls on a non-blocking descriptor.
 * Open and Adopt each obtain a descriptor, switch the line to raw bytes and hand it to Attach;
 * Close undoes this and clears any cancellation. Read and Write try the system call first and go
 * to PollFor when the device has nothing to give or no room. PollFor watches the port together
 * with an eventfd, which CancelWaits makes readable and which stays so until ResumeWaits drains
 * it. Failures are recorded by Fail or FailText under a mutex and read back with LastError and
 * LastErrno.
 */
#include "SerialPort.h"

// termios2 is the kernel's own interface: it takes any baud rate (BOTHER), where the
// C library's termios knows only the fixed rates. It must not meet <termios.h>.
#include <asm/termbits.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "SerialPortList.h"
#include "core/Sync.h"

namespace platform {
namespace {


// Pairs a rate in baud with the B constant that stands for it in c_cflag.
struct FixedRate {
    DWORD rate;
    unsigned code;
};
constexpr FixedRate kFixedRates[] = {
    {50, B50},          {75, B75},          {110, B110},        {134, B134},        {150, B150},
    {200, B200},        {300, B300},        {600, B600},        {1200, B1200},      {1800, B1800},
    {2400, B2400},      {4800, B4800},      {9600, B9600},      {19200, B19200},    {38400, B38400},
    {57600, B57600},    {115200, B115200},  {230400, B230400},  {460800, B460800},  {500000, B500000},
    {576000, B576000},  {921600, B921600},  {1000000, B1000000}, {1152000, B1152000}, {1500000, B1500000},
    {2000000, B2000000}, {2500000, B2500000}, {3000000, B3000000}, {3500000, B3500000}, {4000000, B4000000},
};

// A rate missing from the table yields BOTHER, which tells the kernel to take the number from
// c_ospeed instead. So 9600 gives B9600, while 250000 gives BOTHER and relies on SetState filling
// in c_ospeed.
unsigned RateCode(DWORD rate) {
    for (const auto& r : kFixedRates)
        if (r.rate == rate) return r.code;
    return BOTHER;
}

// A UART's divisor rarely hits a rate exactly; further off than this, bytes are garbled.
bool RateClose(DWORD wanted, DWORD got) {
    // Subtracting as double keeps the sign; the unsigned DWORD difference would wrap when the
    // device runs faster than asked. For 115200 the tolerance is 5760, so 109440 to 120960 is
    // accepted.
    const double diff = double(wanted) - double(got);
    return (diff < 0 ? -diff : diff) <= double(wanted) * 0.05;
}

// Raw bytes, no echo, no line editing. VMIN 1 makes a non-blocking read with nothing
// queued fail with EAGAIN, so a read of 0 bytes always means the line hung up.
void MakeRaw(termios2& t) {
    // IXON, IXOFF, INPCK and IGNPAR are left alone here, so XON/XOFF and parity checking stay as
    // the device had them until SetState changes them.
    t.c_iflag &= ~tcflag_t(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXANY | IUCLC | IMAXBEL);
    t.c_oflag &= ~tcflag_t(OPOST);
    t.c_lflag &= ~tcflag_t(ECHO | ECHOE | ECHOK | ECHONL | ICANON | ISIG | IEXTEN | TOSTOP);
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
}

// Slaves of the pseudo-terminal multiplexer (136 to 143) and of the old BSD ptys (3).
bool IsPseudoTerminal(int fd) {
    // A descriptor that cannot be examined, or is no character device, counts as a real port, so
    // SetState then checks data bits and parity strictly.
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISCHR(st.st_mode)) return false;
    const unsigned m = major(st.st_rdev);
    return (m >= 136 && m <= 143) || m == 3;
}

// These two errors mean the driver has no modem control lines, which SetDtr treats as success;
// other errors are real failures.
bool NoModemLines(int err) { return err == ENOTTY || err == EINVAL; }

// Every limit of a wait on the port passes on the program's clock.
std::int64_t NowMs() { return platform::GetClock().NowMs(); }

// Clamped at 0 because a negative time-out means "no limit" to poll: a deadline already passed
// must not turn into an endless wait.
std::int64_t MsUntil(std::int64_t deadlineMs) {
    const std::int64_t left = deadlineMs - NowMs();
    return left < 0 ? 0 : left;
}

}  // namespace

// The eventfd is non-blocking so that ResumeWaits can drain it even when nobody has cancelled. If
// creation fails, m_wakeFd is negative and Open refuses to work.
SerialPort::SerialPort() { m_wakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK); }

// Close comes first because it drains the wake-up descriptor through ResumeWaits, which needs it
// still open.
SerialPort::~SerialPort() {
    Close();
    if (m_wakeFd >= 0) ::close(m_wakeFd);
}

// Returns a copy made under the lock, so another thread's failure cannot change the text while the
// caller uses it.
CString SerialPort::LastError() const {
    std::lock_guard lock(m_errorMutex);
    return m_lastError;
}

int SerialPort::LastErrno() const {
    std::lock_guard lock(m_errorMutex);
    return m_lastErrno;
}

// Returns false so that a bool method can record the error and leave in one statement. Callers
// with an int or enum result ignore it and return their own failure value.
bool SerialPort::Fail(const char* what, int err) {
    std::lock_guard lock(m_errorMutex);
    m_lastErrno = err;
    m_lastError.Format("%s: %s", what, std::strerror(err));
    return false;
}

// For refusals that no system call reported: the number is reset to 0, so an errno from an earlier
// failure does not linger beside the new text.
bool SerialPort::FailText(const CString& text) {
    std::lock_guard lock(m_errorMutex);
    m_lastErrno = 0;
    m_lastError = text;
    return false;
}

// Closes the current device before anything else, so a failed Open leaves the port closed and not
// on its old device. The new descriptor reaches m_fd only through Attach at the end; each earlier
// failure after opening closes it locally.
bool SerialPort::Open(const char* name) {
    Close();
    const CString path = SerialDevicePath(name);
    if (path.IsEmpty()) return FailText("No serial port named");
    if (m_wakeFd < 0) return Fail("Cannot create the wake-up event", EMFILE);
    // O_NONBLOCK keeps the open from waiting for a carrier and later makes Read and Write return
    // EAGAIN instead of blocking. O_NOCTTY keeps the device from becoming the process's
    // controlling terminal.
    int fd = ::open(path, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return Fail(CString::Formatted("Cannot open %s", path.c_str()), errno);
    termios2 t{};
    if (ioctl(fd, TCGETS2, &t) != 0) {
        // errno is saved first because close may overwrite it.
        int err = errno;
        ::close(fd);
        if (err == ENOTTY) return FailText(CString::Formatted("%s is not a serial device", path.c_str()));
        return Fail(CString::Formatted("Cannot read the settings of %s", path.c_str()), err);
    }
    // The lock keeps out every program that locks too (root included); exclusive mode
    // keeps out the rest.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        int err = errno;
        ::close(fd);
        if (err == EWOULDBLOCK)
            return FailText(CString::Formatted("%s is in use by another program", path.c_str()));
        return Fail(CString::Formatted("Cannot lock %s", path.c_str()), err);
    }
    ioctl(fd, TIOCEXCL);
    MakeRaw(t);
    // CREAD turns the receiver on. CLOCAL ignores the carrier, so a cable without that signal does
    // not count as hung up; SetState can take it away again.
    t.c_cflag |= CREAD | CLOCAL;
    if (ioctl(fd, TCSETS2, &t) != 0) {
        int err = errno;
        // Exclusive mode belongs to the terminal and not to this descriptor, so it is lifted
        // explicitly in case something else still holds the device open.
        ioctl(fd, TIOCNXCL);
        ::close(fd);
        return Fail(CString::Formatted("Cannot set up %s", path.c_str()), err);
    }
    Attach(fd, true);
    return true;
}

// Overwrites m_fd without closing it, so the caller must have closed the previous device, as Open
// and Adopt do. The remembered pseudo-terminal settings return to 8 bits without parity, so none
// carry over from an earlier device.
void SerialPort::Attach(int fd, bool locked) {
    m_fd = fd;
    m_locked = locked;
    m_hungUp = false;
    m_pty = IsPseudoTerminal(fd);
    m_ptyByteSize = 8;
    m_ptyParity = SerialParity::None;
}

// Ownership passes only on success: when this returns false, the descriptor has not been closed
// and still belongs to the caller.
bool SerialPort::Adopt(int fd) {
    Close();
    if (fd < 0) return FailText("No device handle to take over");
    termios2 t{};
    if (ioctl(fd, TCGETS2, &t) != 0) return Fail("The handle is not a serial device", errno);
    int flags = fcntl(fd, F_GETFL);
    // O_NONBLOCK sits in the open file description, so other duplicates of this descriptor become
    // non-blocking too.
    if (flags < 0 || fcntl(fd, F_SETFL, flags | O_NONBLOCK) != 0) return Fail("Cannot take over the handle", errno);
    fcntl(fd, F_SETFD, FD_CLOEXEC);
    MakeRaw(t);
    ioctl(fd, TCSETS2, &t);
    // Neither the lock nor exclusive mode was taken here, so Release must not lift exclusive mode
    // that another owner may have set.
    Attach(fd, false);
    return true;
}

void SerialPort::Release() {
    if (m_fd < 0) return;
    // Done while the descriptor is still usable. A handle from DuplicateHandle keeps the terminal
    // open, and exclusive mode would otherwise outlast this port. The flock itself ends only with
    // the last duplicate.
    if (m_locked) ioctl(m_fd, TIOCNXCL);
    ::close(m_fd);
    m_fd = -1;
    m_locked = false;
}

// Also forgets a pending cancel, so a port opened again starts with working waits. Because it ends
// in ResumeWaits, no other thread may be inside a call of this port, and the same holds for Open
// and Adopt, which begin with it.
void SerialPort::Close() {
    Release();
    m_hungUp = false;
    ResumeWaits();
}

// The duplicate shares the open file description, so it reads the same input queue, is
// non-blocking as well and keeps the flock alive after Close.
int SerialPort::DuplicateHandle() {
    if (m_fd < 0) return -1;
    int fd = fcntl(m_fd, F_DUPFD_CLOEXEC, 0);
    if (fd < 0) Fail("Cannot duplicate the handle", errno);
    return fd;
}

bool SerialPort::GetState(SerialState& state) {
    if (m_fd < 0) return FailText("The port is not open");
    termios2 t{};
    if (ioctl(m_fd, TCGETS2, &t) != 0) return Fail("Cannot read the line settings", errno);
    // termios2 holds the speed as a plain number, so rates set through BOTHER read back without a
    // table lookup.
    state.baudRate = t.c_ospeed;
    switch (t.c_cflag & CSIZE) {
    case CS5: state.byteSize = 5; break;
    case CS6: state.byteSize = 6; break;
    case CS7: state.byteSize = 7; break;
    default: state.byteSize = 8; break;
    }
    // PARENB decides whether there is parity at all. CMSPAR then makes it a fixed bit, with PARODD
    // choosing mark over space; without CMSPAR, PARODD chooses odd over even.
    if (!(t.c_cflag & PARENB))
        state.parity = SerialParity::None;
    else if (t.c_cflag & CMSPAR)
        state.parity = (t.c_cflag & PARODD) ? SerialParity::Mark : SerialParity::Space;
    else
        state.parity = (t.c_cflag & PARODD) ? SerialParity::Odd : SerialParity::Even;
    // The terminal flags of a pseudo-terminal cannot show what was asked for, so the values
    // remembered by SetState replace those decoded above.
    if (m_pty) {
        state.byteSize = m_ptyByteSize;
        state.parity = m_ptyParity;
    }
    state.stopBits = (t.c_cflag & CSTOPB) ? SerialStopBits::Two : SerialStopBits::One;
    state.parityCheck = (t.c_iflag & INPCK) != 0;
    state.outXonXoff = (t.c_iflag & IXON) != 0;
    state.inXonXoff = (t.c_iflag & IXOFF) != 0;
    state.xonChar = char(t.c_cc[VSTART]);
    state.xoffChar = char(t.c_cc[VSTOP]);
    state.rtsCtsFlow = (t.c_cflag & CRTSCTS) != 0;
    state.dtrDsrFlow = false;
    state.hangUpOnCarrierLoss = !(t.c_cflag & CLOCAL);
    return true;
}

// Works in three stages: refuse what cannot be expressed before touching the device, apply the new
// settings, then read them back and restore the old ones if something was dropped.
bool SerialPort::SetState(const SerialState& state) {
    if (m_fd < 0) return FailText("The port is not open");
    if (state.baudRate == 0) return FailText("A baud rate of 0 cannot be set");
    if (state.byteSize < 5 || state.byteSize > 8)
        return FailText(CString::Formatted("%d data bits cannot be set", int(state.byteSize)));
    if (state.stopBits == SerialStopBits::OnePointFive)
        return FailText("1.5 stop bits cannot be set on this system; choose 1 or 2");
    if (state.stopBits != SerialStopBits::One && state.stopBits != SerialStopBits::Two)
        return FailText("Unknown stop bits");
    if (state.dtrDsrFlow)
        return FailText("DTR/DSR flow control cannot be set on this system; use RTS/CTS or XON/XOFF");
    // The enum's values come from stored numbers, so one out of range is possible; a 7, for
    // example, is refused here and never reaches the switch below.
    if (BYTE(state.parity) > BYTE(SerialParity::Space)) return FailText("Unknown parity");

    termios2 old{};
    if (ioctl(m_fd, TCGETS2, &old) != 0) return Fail("Cannot read the line settings", errno);
    termios2 t = old;

    const unsigned code = RateCode(state.baudRate);
    // Clears the output rate code and the separate input rate code. An input code of zero makes
    // the input rate follow the output rate.
    t.c_cflag &= ~tcflag_t(CBAUD | (CBAUD << IBSHIFT));
    t.c_cflag |= code;
    t.c_ospeed = t.c_ispeed = state.baudRate;

    // Indexed by byteSize - 5, which the range check above keeps within 0 to 3: 7 data bits pick
    // index 2, CS7.
    static constexpr tcflag_t kSizes[] = {CS5, CS6, CS7, CS8};
    t.c_cflag &= ~tcflag_t(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS | CLOCAL);
    t.c_cflag |= kSizes[state.byteSize - 5] | CREAD;
    switch (state.parity) {
    case SerialParity::None: break;
    case SerialParity::Odd: t.c_cflag |= PARENB | PARODD; break;
    case SerialParity::Even: t.c_cflag |= PARENB; break;
    case SerialParity::Mark: t.c_cflag |= PARENB | PARODD | CMSPAR; break;
    case SerialParity::Space: t.c_cflag |= PARENB | CMSPAR; break;
    }
    if (state.stopBits == SerialStopBits::Two) t.c_cflag |= CSTOPB;
    if (state.rtsCtsFlow) t.c_cflag |= CRTSCTS;
    if (!state.hangUpOnCarrierLoss) t.c_cflag |= CLOCAL;

    t.c_iflag &= ~tcflag_t(INPCK | IGNPAR | IXON | IXOFF);
    // INPCK turns checking on and IGNPAR drops the bad bytes. Without IGNPAR they would arrive as
    // zero bytes, since MakeRaw has cleared PARMRK.
    if (state.parityCheck) t.c_iflag |= INPCK | IGNPAR;
    if (state.outXonXoff) t.c_iflag |= IXON;
    if (state.inXonXoff) t.c_iflag |= IXOFF;
    t.c_cc[VSTART] = cc_t(state.xonChar);
    t.c_cc[VSTOP] = cc_t(state.xoffChar);

    // TCSETS2 takes effect at once and does not wait for output, so bytes still queued go out with
    // the new settings. Call WaitUntilSent first when that matters.
    if (ioctl(m_fd, TCSETS2, &t) != 0) return Fail("Cannot set the line settings", errno);

    // A driver drops what its hardware cannot do and reports success; read it back.
    termios2 got{};
    if (ioctl(m_fd, TCGETS2, &got) != 0) return Fail("Cannot read the line settings", errno);
    // A pseudo-terminal forces 8 bits without parity, so comparing size and PARENB would refuse
    // each request for anything else. The other flags are compared on both kinds of device.
    const tcflag_t kChecked = (m_pty ? 0 : CSIZE | PARENB) | PARODD | CMSPAR | CSTOPB | CRTSCTS;
    CString refused;
    // The specific causes are tested before the general comparison, so the message names the
    // setting that was lost where possible.
    if (!RateClose(state.baudRate, got.c_ospeed))
        refused.Format("The device cannot run at %u baud", unsigned(state.baudRate));
    else if ((got.c_cflag & CMSPAR) != (t.c_cflag & CMSPAR))
        refused = "The device has no mark or space parity";
    else if ((got.c_cflag & CRTSCTS) != (t.c_cflag & CRTSCTS))
        refused = "The device has no RTS/CTS flow control";
    else if ((got.c_cflag & kChecked) != (t.c_cflag & kChecked))
        refused = "The device cannot take these data bits, parity and stop bits";
    if (!refused.IsEmpty()) {
        // Puts the earlier settings back, which makes a refused state leave the line as it was.
        ioctl(m_fd, TCSETS2, &old);
        return FailText(refused);
    }
    // Remembered only after the device accepted the state, so a refused request does not show up
    // in GetState.
    m_ptyByteSize = state.byteSize;
    m_ptyParity = state.parity;
    return true;
}

bool SerialPort::Purge(bool receive, bool transmit) {
    if (m_fd < 0) return FailText("The port is not open");
    // A pseudo-terminal keeps nothing on the way out: its transmit flush would take back
    // from the far end's input what the far end has not read yet.
    if (m_pty) transmit = false;
    // Reached with both false when only transmit was asked for on a pseudo-terminal; that succeeds
    // without touching a queue.
    if (!receive && !transmit) return true;
    int which = receive && transmit ? TCIOFLUSH : (receive ? TCIFLUSH : TCOFLUSH);
    if (ioctl(m_fd, TCFLSH, which) != 0) return Fail("Cannot purge the port", errno);
    return true;
}

bool SerialPort::SetDtr(bool on) {
    if (m_fd < 0) return FailText("The port is not open");
    int bits = TIOCM_DTR;
    // TIOCMBIS and TIOCMBIC change only the bits passed in, so RTS keeps its level.
    if (ioctl(m_fd, on ? TIOCMBIS : TIOCMBIC, &bits) != 0) {
        if (NoModemLines(errno)) return true;
        return Fail("Cannot set DTR", errno);
    }
    return true;
}

bool SerialPort::HasModemLines() {
    int bits = 0;
    return m_fd >= 0 && ioctl(m_fd, TIOCMGET, &bits) == 0;
}

int SerialPort::BytesQueued() {
    if (m_fd < 0) return -1;
    int n = 0;
    if (ioctl(m_fd, FIONREAD, &n) != 0) {
        Fail("Cannot read the input queue", errno);
        return -1;
    }
    return n;
}

// Asks the driver for the size of its output queue every 2 ms. The queue is examined before the
// deadline, so a time-out of 0 is a single query. A negative time-out also counts as 0 here, not
// as "no limit".
bool SerialPort::WaitUntilSent(int timeoutMs) {
    if (m_fd < 0) return false;
    const auto deadline = NowMs() + std::int64_t(timeoutMs < 0 ? 0 : timeoutMs);
    for (;;) {
        int pending = 0;
        if (ioctl(m_fd, TIOCOUTQ, &pending) != 0) return false;
        if (pending <= 0) return true;
        if (m_cancelled || m_hungUp || NowMs() >= deadline) return false;
        // With no descriptors this is just a short sleep on the clock, so a cancel is noticed
        // through m_cancelled on the next round and not through the wake-up descriptor.
        platform::GetClock().Poll(nullptr, 0, 2);
    }
}

// Waits for the given events on the port, for a hang-up or for a cancel, whichever comes first. A
// negative timeoutMs waits without limit.
SerialPort::PollResult SerialPort::PollFor(short events, int timeoutMs) {
    const auto deadline = NowMs() + std::int64_t(timeoutMs < 0 ? 0 : timeoutMs);
    for (;;) {
        if (m_cancelled) return PollResult::Cancelled;
        pollfd fds[2] = {{m_fd, events, 0}, {m_wakeFd, POLLIN, 0}};
        // Worked out afresh each round, so an interruption does not lengthen the wait: with a
        // limit of 500 ms and a signal after 200, the next poll gets 300.
        int wait = timeoutMs < 0 ? -1 : int(MsUntil(deadline));
        int r = platform::GetClock().Poll(fds, 2, wait);
        if (r < 0) {
            if (errno == EINTR) continue;
            Fail("Cannot wait on the port", errno);
            return PollResult::Failed;
        }
        if (r == 0) return PollResult::TimedOut;
        // Tested before the port, so a cancel wins over bytes that arrive together with it. The
        // eventfd is not drained here, so one CancelWaits ends the waits of several threads. It
        // also catches a cancel that falls between the flag test above and the poll.
        if (fds[1].revents) return PollResult::Cancelled;
        if (fds[0].revents & POLLNVAL) {
            FailText("The port's handle is not open");
            return PollResult::Failed;
        }
        // Reported ahead of readable data, so HungUp does not mean the queue is empty; Read and
        // WaitForBytes look for leftover bytes afterwards.
        if (fds[0].revents & (POLLHUP | POLLERR)) {
            m_hungUp = true;
            return PollResult::HungUp;
        }
        if (fds[0].revents & events) return PollResult::Ready;
    }
}

// Alternates between draining the queue and waiting for more, until the buffer is full or a
// time-out, cancel or hang-up ends it. Cancellation is seen only in PollFor, so bytes already
// queued are still delivered after a cancel.
int SerialPort::Read(BYTE* buffer, int count) {
    if (m_fd < 0) {
        FailText("The port is not open");
        return -1;
    }
    if (count <= 0) return 0;
    const SerialTimeouts t = m_timeouts;
    const bool atOnce = t.readIntervalMs == kSerialNoWait && t.readTotalMultiplierMs == 0 && t.readTotalConstantMs == 0;
    const bool firstByteOnly = t.readIntervalMs == kSerialNoWait && t.readTotalMultiplierMs == kSerialNoWait &&
                               t.readTotalConstantMs != 0 && t.readTotalConstantMs != kSerialNoWait;
    // 64-bit arithmetic, because multiplier times count can exceed 32 bits. A constant of 100, a
    // multiplier of 2 and a count of 50 allow 200 ms in all. In first-byte mode the multiplier is
    // only a marker and stays out of the sum.
    std::uint64_t totalMs = std::uint64_t(t.readTotalConstantMs);
    if (!firstByteOnly) totalMs += std::uint64_t(t.readTotalMultiplierMs) * std::uint64_t(count);
    const bool hasTotal = totalMs != 0;
    const bool hasInterval = t.readIntervalMs != 0 && t.readIntervalMs != kSerialNoWait;
    const auto start = NowMs();
    const auto totalDeadline = start + std::int64_t(hasTotal ? totalMs : 0);
    auto lastByte = start;

    int got = 0;
    for (;;) {
        ssize_t n = ::read(m_fd, buffer + got, size_t(count - got));
        if (n > 0) {
            got += int(n);
            if (got == count || firstByteOnly) return got;
            lastByte = NowMs();
            continue;
        }
        // n is tested before errno, which means something only after a failed read. Both outcomes
        // are a hang-up, and the bytes collected so far are still returned.
        if (n == 0 || errno == EIO) {
            m_hungUp = true;
            return got;
        }
        if (errno == EINTR) continue;
        if (errno != EAGAIN) {
            Fail("Cannot read from the port", errno);
            // Bytes already in the buffer are not discarded: the count is returned, and the error
            // stays available in LastError.
            return got > 0 ? got : -1;
        }
        if (atOnce) return got;
        std::int64_t wait = -1;
        if (hasTotal) wait = MsUntil(totalDeadline);
        // The gap between bytes counts only once something has arrived. With a total of 100 ms, an
        // interval of 20 and the last byte at 95, the wait is the smaller of 5 and 20, so 5 ms;
        // with no total, the first byte is awaited without limit.
        if (hasInterval && got > 0) {
            std::int64_t gap = MsUntil(lastByte + std::int64_t(t.readIntervalMs));
            wait = wait < 0 ? gap : std::min(wait, gap);
        }
        if (wait == 0) return got;
        // The limit is capped to what an int holds; the -1 for "no limit" passes through the
        // minimum unchanged.
        switch (PollFor(POLLIN, int(std::min<std::int64_t>(wait, 0x7FFFFFFF)))) {
        case PollResult::Ready:
        case PollResult::HungUp: break;  // the read tells which
        case PollResult::Cancelled:
        case PollResult::TimedOut: return got;
        case PollResult::Failed: return got > 0 ? got : -1;
        }
    }
}

int SerialPort::Write(const BYTE* bytes, int count) {
    if (m_fd < 0) {
        FailText("The port is not open");
        return -1;
    }
    if (count <= 0) return 0;
    // Scales with the size of the request: a multiplier of 2, a count of 100 and a constant of 500
    // allow 700 ms. Both values at zero give 0, which the loop below takes as "no limit".
    const std::uint64_t totalMs =
        std::uint64_t(m_timeouts.writeTotalMultiplierMs) * std::uint64_t(count) + m_timeouts.writeTotalConstantMs;
    const auto deadline = NowMs() + std::int64_t(totalMs);
    int sent = 0;
    while (sent < count) {
        // Checked before each attempt, so a cancelled port sends nothing more even if the device
        // has room.
        if (m_cancelled) return sent;
        ssize_t n = ::write(m_fd, bytes + sent, size_t(count - sent));
        if (n > 0) {
            sent += int(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN) {
            if (errno == EIO) m_hungUp = true;
            Fail("Cannot write to the port", errno);
            // A partial write reports its count, so the caller knows where to continue; -1 means
            // no byte was accepted.
            return sent > 0 ? sent : -1;
        }
        std::int64_t wait = totalMs ? MsUntil(deadline) : -1;
        if (wait == 0) return sent;
        switch (PollFor(POLLOUT, int(std::min<std::int64_t>(wait, 0x7FFFFFFF)))) {
        case PollResult::Ready: break;
        case PollResult::Cancelled:
        case PollResult::TimedOut: return sent;
        case PollResult::HungUp:
            FailText("The line hung up");
            return sent > 0 ? sent : -1;
        case PollResult::Failed: return sent > 0 ? sent : -1;
        }
    }
    return sent;
}

SerialWait SerialPort::WaitForBytes(int timeoutMs) {
    if (m_fd < 0) {
        FailText("The port is not open");
        return SerialWait::Failed;
    }
    if (m_cancelled) return SerialWait::Cancelled;
    // Bytes already queued answer at once, even after a hang-up, which PollFor would report first.
    if (BytesQueued() > 0) return SerialWait::BytesReady;
    switch (PollFor(POLLIN, timeoutMs)) {
    case PollResult::Ready: return SerialWait::BytesReady;
    // Data left over from before the hang-up is offered first, and HungUp follows once the caller
    // has read it. A failing queue query gives -1 and so counts as empty.
    case PollResult::HungUp: return BytesQueued() > 0 ? SerialWait::BytesReady : SerialWait::HungUp;
    case PollResult::Cancelled: return SerialWait::Cancelled;
    case PollResult::TimedOut: return SerialWait::TimedOut;
    case PollResult::Failed: break;
    }
    return SerialWait::Failed;
}

SerialWait SerialPort::WaitForHangUp(int timeoutMs) {
    if (m_fd < 0) {
        FailText("The port is not open");
        return SerialWait::Failed;
    }
    // With no events asked for, poll reports only a hang-up or an error.
    switch (PollFor(0, timeoutMs)) {
    // Ready cannot come back when no events are requested; the case only completes the switch.
    case PollResult::Ready:
    case PollResult::HungUp: return SerialWait::HungUp;
    case PollResult::Cancelled: return SerialWait::Cancelled;
    case PollResult::TimedOut: return SerialWait::TimedOut;
    case PollResult::Failed: break;
    }
    return SerialWait::Failed;
}

void SerialPort::CancelWaits() {
    // The flag stops loops that are not in poll at the moment, and the eventfd wakes those that
    // are.
    m_cancelled = true;
    if (m_wakeFd >= 0) {
        std::uint64_t one = 1;
        // The result can be ignored: a non-blocking write fails here when the counter is full, and
        // then the descriptor is readable anyway.
        [[maybe_unused]] ssize_t n = ::write(m_wakeFd, &one, sizeof one);
    }
}

void SerialPort::ResumeWaits() {
    if (m_wakeFd >= 0) {
        std::uint64_t value = 0;
        // One read resets the counter to zero however many cancels were added. With no cancel
        // pending it fails at once with EAGAIN, which is harmless.
        [[maybe_unused]] ssize_t n = ::read(m_wakeFd, &value, sizeof value);
    }
    m_cancelled = false;
}

}  // namespace platform
