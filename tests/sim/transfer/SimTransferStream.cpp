/*
 * Plays the system's side of the transfer protocol on one connection. Arriving bytes go to the
 * frame reader, or to the data phase while one is active, and what the phase leaves over goes back
 * to the frame reader. A complete frame is logged, passes the drop and silence faults, and reaches
 * the handler of its step. The handlers share flags that enforce the order: password, service,
 * then block and start for the database, or start, checks and flash for an upgrade. A frame out of
 * that order mostly gets no answer, while a service request without the password is refused.
 */
#include "SimTransferStream.h"

#include <algorithm>

#include "core/SimSession.h"

using namespace SimControl;

namespace {

// Reads the high byte first: 00 02 10 00 gives 0x00021000. The caller makes sure that four bytes
// are there.
DWORD GetDword(const BYTE* in) { return DWORD(in[0]) << 24 | DWORD(in[1]) << 16 | DWORD(in[2]) << 8 | in[3]; }

bool IsDatabaseService(BYTE service) { return service == UPLOAD || service == DOWNLOAD; }

}  // namespace

SimTransferStream::SimTransferStream(SimSystem& system, bool greet, SimTransferDataPhaseFactory dataPhase)
    : m_system(system),
      m_store(system.GroupStore<SimTransferStore>()),
      m_greet(greet),
      m_ownDataPhase(std::move(dataPhase)) {}

SimTransferStream::~SimTransferStream() = default;

SimSystem::StreamFactory SimTransferStream::Factory() {
    return [](SimSystem& system) { return std::make_unique<SimTransferStream>(system); };
}

// Without m_greet the NegoStart faults are not asked for either, so their counts stay as they are.
void SimTransferStream::Start(SimSession& session) {
    if (m_greet && Answers(session, SimTransferStep::NegoStart)) Send(session, Answer(NEGOTIATION, 0x10, {}, false));
}

// Switches between frames and raw data within one call, since a single read may hold the end of a
// data phase and the next control frame.
void SimTransferStream::Receive(SimSession& session, const BYTE* bytes, int count) {
    int at = 0;
    while (!m_dropped && at < count) {
        if (m_dataPhase) {
            // A negative result counts as nothing taken, so the position never moves backwards.
            at += std::max(0, m_dataPhase->Receive(session, bytes + at, count - at));
            if (!m_dataPhase->Finished()) return;
            // The phase is finished, so the bytes from `at` on are read as frames in the next
            // round.
            m_dataPhase.reset();
            continue;
        }
        m_reader.Add(bytes + at, count - at);
        at = count;
        // Frames are taken one at a time, because the handler of one may start a data phase or
        // drop the line; either stops the loop before the bytes behind it are parsed as frames.
        Frame frame;
        while (!m_dropped && !m_dataPhase && m_reader.Next(frame)) OnFrame(session, frame);
        if (m_dataPhase) {
            // Bytes behind the frame that started the data phase are the phase's.
            const std::vector<BYTE> rest = m_reader.TakeBacklog();
            // The nested call does the same switching for these bytes. The outer loop has already
            // counted them, so it ends afterwards.
            if (!rest.empty()) Receive(session, rest.data(), int(rest.size()));
        }
    }
}

void SimTransferStream::OnFrame(SimSession& session, const Frame& frame) {
    // Recorded before the faults are looked at, so a frame left unanswered still shows in the log.
    m_store.RecordFrame(frame.bytes);
    if (!Answers(session, frame.step)) return;
    switch (frame.step) {
        case SimTransferStep::Password:
            OnPassword(session, frame);
            break;
        case SimTransferStep::Service:
            OnService(session, frame);
            break;
        case SimTransferStep::Version: {
            std::string text = m_store.VersionText();
            // A text set as a fault has no limit of its own, so it is cut here.
            if (text.size() > 255) text.resize(255);
            Send(session, Answer(NEGOTIATION, 0x15, std::vector<BYTE>(text.begin(), text.end())));
            break;
        }
        case SimTransferStep::DatabaseInfo:
            OnDatabaseInfo(session, frame);
            break;
        case SimTransferStep::Start:
            OnStart(session, frame);
            break;
        case SimTransferStep::BootRomCheck:
        case SimTransferStep::ImageCheck:
            OnChecksum(session, frame);
            break;
        case SimTransferStep::Restart:
            OnRestart(session, frame);
            break;
        case SimTransferStep::FlashUp:
            OnFlashUp(session);
            break;
        case SimTransferStep::ServiceEnd:
            OnServiceEnd(frame);
            break;
        // These two steps are no requests: the greeting is handled in Start and the data phase in
        // DataDue.
        case SimTransferStep::NegoStart:
        case SimTransferStep::DataPhase:
            break;
    }
}

// A drop is looked at first, so it leaves the step's count of silences unused.
bool SimTransferStream::Answers(SimSession& session, SimTransferStep step) {
    if (m_store.DropsAt(step)) {
        Drop(session);
        return false;
    }
    return !m_store.TakeSilence(step);
}

void SimTransferStream::Send(SimSession& session, const std::vector<BYTE>& frame) {
    if (!m_dropped) session.Write(frame);
}

void SimTransferStream::Drop(SimSession& session) {
    m_dropped = true;
    m_dataPhase.reset();
    session.Drop();
}

// The connection's own factory goes before the store's. With no factory, or one that gives null,
// m_dataPhase stays empty and the next bytes are read as control frames.
void SimTransferStream::DataDue(SimSession& session, const SimTransferBlock& block) {
    if (m_store.DropsAt(SimTransferStep::DataPhase)) {
        Drop(session);
        return;
    }
    if (SimTransferDataPhaseFactory factory = m_ownDataPhase ? m_ownDataPhase : m_store.DataPhase()) {
        m_dataPhase = factory(block, m_store);
        if (m_dataPhase) m_dataPhase->Start(session);
    }
}

// The joined write spans both the answer and whatever the phase writes in its Start. It is closed
// on the drop path too, as DataDue returns here in either case.
void SimTransferStream::AnswerThenData(SimSession& session, const std::vector<BYTE>& answer,
                                       const SimTransferBlock& block) {
    const bool joined = m_greet && m_store.JoinedDataStart();
    if (joined) session.BeginJoinedWrite();
    Send(session, answer);
    DataDue(session, block);
    if (joined) session.EndJoinedWrite();
}

void SimTransferStream::OnPassword(SimSession& session, const Frame& frame) {
    const std::string password = m_system.Password();
    const bool matches = frame.payload == std::vector<BYTE>(password.begin(), password.end());
    // A wrong password does not use up a counted NACK, as the fault is asked for only after a
    // match. A refusal also takes back an earlier acceptance.
    m_passwordOk = matches && !m_store.TakeNack(SimTransferStep::Password);
    Send(session, Answer(NEGOTIATION, m_passwordOk ? 0x19 : 0x20, {}, false));
}

void SimTransferStream::OnService(SimSession& session, const Frame& frame) {
    // A payload of any length but one becomes service 0, which is not known and so is refused.
    const BYTE service = frame.payload.size() == 1 ? frame.payload[0] : 0;
    const bool known = service == UPGRADE || IsDatabaseService(service);
    const bool granted = m_passwordOk && known && !m_store.TakeNack(SimTransferStep::Service);
    // A refusal also ends the service that was running. The flags below start anew with each
    // request, but the password stays accepted.
    m_service = granted ? service : 0;
    m_blockConfirmed = m_started = m_bootRomOk = m_verified = false;
    Send(session, Answer(NEGOTIATION, granted ? 0x12 : 0x13, frame.payload));
}

void SimTransferStream::OnDatabaseInfo(SimSession& session, const Frame& frame) {
    // A block outside the database, or outside a database service, gets no answer:
    // the protocol has no refusal for it.
    if (!IsDatabaseService(m_service) || frame.payload.size() != 8) return;
    // The payload is the address and then the size, four bytes each; the length check above makes
    // both reads valid.
    const DWORD address = GetDword(frame.payload.data());
    const DWORD size = GetDword(frame.payload.data() + 4);
    if (!m_store.InDatabase(address, size)) return;
    m_block = {m_service, address, size};
    m_blockConfirmed = true;
    m_started = false;
    Send(session, Answer(NEGOTIATION, 0x22, frame.payload));
}

void SimTransferStream::OnStart(SimSession& session, const Frame& frame) {
    // The start must name the service that was granted. m_service is 0 while none is, and then
    // nothing can be started.
    if (m_service == 0 || frame.payload.size() != 1 || frame.payload[0] != m_service) return;
    if (IsDatabaseService(m_service) && !m_blockConfirmed) return;
    m_started = true;
    const std::vector<BYTE> ack = Answer(NEGOTIATION, 0x17, frame.payload);
    if (IsDatabaseService(m_service)) {
        // Each block is announced anew.
        m_blockConfirmed = false;
        AnswerThenData(session, ack, m_block);
    } else if (!m_greet) {
        // An upgrade over ISDN has no boot ROM check: the image is due at once.
        m_bootRomOk = true;
        AnswerThenData(session, ack, {UPGRADE, 0, 0});
    } else {
        Send(session, ack);
    }
}

// A frame that does not fit the state gets no answer, and neither does an image check before the
// boot ROM check has passed. A failed boot ROM check clears m_bootRomOk, which shuts out image
// check and restart until one passes.
void SimTransferStream::OnChecksum(SimSession& session, const Frame& frame) {
    if (m_service != UPGRADE || frame.frameClass != UPGRADE || !m_started || frame.payload.size() != 3) return;
    const BYTE id = frame.payload[0];
    const WORD sum = WORD(frame.payload[1] << 8 | frame.payload[2]);
    bool good;
    if (id == CHECK_BOOT_ROM) {
        // The boot ROM's sum is not compared with anything: the fault alone decides.
        good = !m_store.TakeNack(SimTransferStep::BootRomCheck);
        m_bootRomOk = good;
    } else if (id == CHECK_IMAGE && m_bootRomOk) {
        // The fault is asked for first, so a counted NACK is used up even when the sum is wrong
        // too. The payload bytes 12 34 stand for the sum 0x1234.
        good = !m_store.TakeNack(SimTransferStep::ImageCheck) && sum == m_store.ReceivedImageSum();
        m_verified = good;
    } else {
        return;
    }
    const std::vector<BYTE> answer = Answer(UPGRADE, good ? 0x11 : 0x12, {id});
    if (id == CHECK_BOOT_ROM && good) AnswerThenData(session, answer, {UPGRADE, 0, 0});
    else Send(session, answer);
}

void SimTransferStream::OnRestart(SimSession& session, const Frame& frame) {
    if (m_service != UPGRADE || frame.frameClass != UPGRADE || !m_bootRomOk) return;
    if (frame.payload != std::vector<BYTE>{RESTART_FROM_START}) return;
    // ReceiveImage appends, so the old bytes must go before the new phase delivers, or the sum
    // would cover both. m_bootRomOk stays set: a restart needs no second boot ROM check.
    m_store.ClearImage();
    m_verified = false;
    AnswerThenData(session, Answer(UPGRADE, 0x14, frame.payload), {UPGRADE, 0, 0});
}

void SimTransferStream::OnFlashUp(SimSession& session) {
    // Only a verified image is written into the flash; anything else gets no answer.
    if (m_service != UPGRADE || !m_verified) return;
    // m_verified stays set, so a repeated request flashes again and raises the count.
    m_store.FlashImage();
    Send(session, Answer(UPGRADE, 0x19, {}, false));
}

void SimTransferStream::OnServiceEnd(const Frame& frame) {
    if (frame.payload.size() != 2) return;
    // Recorded even when it names another service than the running one; only a match resets the
    // state below. Neither case is answered.
    m_store.RecordServiceEnd(frame.payload[0], frame.payload[1]);
    if (frame.payload[0] != m_service) return;
    m_service = 0;
    m_blockConfirmed = m_started = m_bootRomOk = m_verified = false;
}
