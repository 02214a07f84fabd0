#include "SerialSession.h"

#include <unistd.h>

#include <atomic>

#include "common/app/TransferProfile.h"
#include "common/serial/RingBuffer.h"
#include "common/serial/SerialIo.h"
#include "common/session/DbFileChecks.h"
#include "common/session/Negotiation.h"
#include "common/session/SerialDataPhase.h"
#include "common/session/SerialSteps.h"
#include "common/session/SessionMachine.h"
#include "common/session/SessionState.h"
#include "common/session/TraceFile.h"
#include "common/wizard/WizardRules.h"

namespace {
constexpr int WATCH_LOOK_MS = 500;
// How long the service end may take to leave the port before it is closed.
constexpr int SEND_DRAIN_MS = 2000;
constexpr int SERVICE_END_PAUSE_MS = 500;
}  // namespace

CSerialDbSession::CSerialDbSession(CSessionContext& context)
    : m_context(context),
      m_db(context.Settings().fileName),
      m_direction(context.Settings().direction),
      m_service(context.Settings().direction == 1 ? SERVICE_DB_DOWNLOAD : SERVICE_DB_UPLOAD),
      m_blocks(m_db, m_service) {}

int CSerialDbSession::Run() {
    using S = CSerialDbSession;
    static constexpr SessionStep<S> steps[] = {
        {2, "Connecting to Serial port.", &S::OpenPort,
         {"Connecting to Serial port...Success", 3}, {"Connecting to Serial port...Fail", 13}},
        {3, "Accessing system.", &S::LogOn, {"Accessing system...Success", 4}, {"Accessing system...Fail", 11}},
        {4, "Negotiating.", &S::NegotiateSerial, {"Negotiating...Success", 5}, {"Negotiating...Fail", 11}},
        {5, "DB confirming.", &S::ConfirmBlock,
         {"DB confirming...Success", 6, &S::BlockOrServiceEnd}, {"DB confirming...Fail", 11, &S::NothingSent}},
        {6, "Sending data.", &S::SendData,
         {"Sending data...Success", 5, &S::DataSent}, {"Sending data...Fail", 10, &S::DataNotSent}},
        {10, "Finishing service.", &S::EndService, {nullptr, 11}, {nullptr, 11}},
        {11, "Disconnecting Serial Port.", &S::ClosePort,
         {"Disconnecting Serial Port...Success", 13}, {"Disconnecting Serial Port...Success", 13}},
        {13, nullptr, &S::Finish, {nullptr, SESSION_ENDS}, {nullptr, SESSION_ENDS}},
    };
    // Before every step but 2, 11 and 13: a dropped modem line goes to the disconnect.
    static constexpr LineWatch<S> watch{3, 10, &S::LineUp, 11};

    m_range = TransferProfile::Get(TransferProfile::DbRange);
    DataSentFlag = 0;
    TheRingBuffer().Resize(kSessionRingSize);
    RunSessionSteps<S>(*this, m_context, steps, 2, watch);
    return 1;
}

bool CSerialDbSession::LineUp() { return ModemLineDropped() == 0; }

int CSerialDbSession::OpenPort() {
    const SessionSettings& settings = m_context.Settings();
    DataPhaseFlag = 0;
    // The modem keeps its own handle of the call's line; the port closes this one.
    if (settings.connectionType == LINK_MODEM)
        return settings.modemHandle >= 0 && m_port.Adopt(::dup(settings.modemHandle));
    return m_port.Open(CString::Formatted("%d", settings.portIndex + 1), settings.baudIndex);
}

int CSerialDbSession::LogOn() { return ConsoleLogon(m_port); }

int CSerialDbSession::NegotiateSerial() {
    CSerialSessionLink link(m_port);
    const Negotiation negotiation{": Fail to receive NEGO_START", "..Up/down Service is being requested",
                                  " : Up/down Service was confirmed", m_context.Settings().adminPassword, m_service,
                                  [this](const CString& version) {
                                      m_systemVersion = version;
                                      return CheckDbFile(m_context, m_db, Download(), version,
                                                         {ModelChecks::Link::Serial, DbFileHeader::CREATOR_SERIAL,
                                                          false});
                                  }};
    if (!Negotiate(link, negotiation)) return 0;
    m_blocks.Begin(m_range);
    return 1;
}

int CSerialDbSession::ConfirmDbBlocksSerial(int& more) {
    static constexpr DbBlockTexts texts{nullptr, nullptr, " DB Address = 0x%X, DB Size = 0x%X"};
    CSerialSessionLink link(m_port);
    return m_blocks.Confirm(link, texts, more);
}

int CSerialDbSession::ConfirmBlock() { return ConfirmDbBlocksSerial(m_more); }

int CSerialDbSession::BlockOrServiceEnd(int next) {
    return m_blocks.BlockToMove(m_context, m_more, Download()) ? next : 10;
}

int CSerialDbSession::NothingSent(int next) {
    DataSentFlag = 0;
    return next;
}

int CSerialDbSession::SendData() {
    DataPhaseFlag = 1;
    m_watchStarted.ResetEvent();
    const bool modem = m_context.Settings().connectionType == LINK_MODEM;
    m_watch.Start([this, modem] {
        m_watchId = unsigned(::gettid());
        SerialWatchThread(m_port, TheRingBuffer(), &m_watchStarted, [modem] { return !modem || ModemLineUp != 0; });
    });
    m_watchStarted.Lock();
    WriteTrace(CString::Formatted("Created Serial Watch Thread ID : %x", m_watchId.load()));

    ::Sleep(1000);
    SerialDataRequest request;
    request.send = !Download();
    request.fileName = m_db.GetWorkingFileName();
    request.offset = m_blocks.BlockOffset();
    request.size = m_blocks.BlockSize();
    request.transport = SerialTransportOf(m_context.Settings().connectionType);
    ZmodemResult result;
    const int code = RunSerialDataPhase(m_context, m_port, request, &result);
    if (code != 0 && Download()) ReportDownloadWriteFailure(m_context, m_db, result.fileError);
    return code == 0 ? 1 : 0;
}

int CSerialDbSession::DataSent(int next) {
    m_blocks.DataPhaseEnded(true);
    CloseWatchThread();
    return next;
}

int CSerialDbSession::DataNotSent(int next) {
    m_blocks.DataPhaseEnded(false);
    CloseWatchThread();
    return next;
}

void CSerialDbSession::CloseWatchThread() {
    WriteTrace("Closing Serial Watch Thread");
    DataPhaseFlag = 0;
    while (!m_watch.Join(WATCH_LOOK_MS)) {
    }
    ::Sleep(2000);
}

int CSerialDbSession::EndService() {
    const BYTE reset =
        m_direction == 0 && m_context.Settings().resetAfterUpload == 1 && DataSentFlag == 1 ? 1 : 0;
    // Closing the port drops what the far end has not taken yet: the service end, and
    // with it the reset after an upload, is given time to get there first. A frame still
    // in the port when that time is up is dropped with it, and has asked for nothing.
    if (SendSerialFrame(m_port, ControlFrame::BuildServiceEndInf(m_service, reset))) {
        if (m_port.Port().WaitUntilSent(SEND_DRAIN_MS) && reset == 1) ResetRequestSent = 1;
        ::Sleep(SERVICE_END_PAUSE_MS);
    }
    return 1;
}

int CSerialDbSession::ClosePort() {
    m_port.Close();
    return 1;
}

int CSerialDbSession::Finish() {
    // A dropped modem line skips the step that saves the download: a range that came whole
    // is saved here, any other leaves the operator's file as it was and is no success.
    m_blocks.EndSession(m_context, true);
    return 1;
}

int RunSerialSession(CSessionContext& context) {
    CSerialDbSession session(context);
    return session.Run();
}
