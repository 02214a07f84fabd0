/*
 * Moves one range of the database over ISDN, block by block, as a small state machine. Each phase
 * does its work and sets m_status to the phase that comes next; a result other than ISDN_RESULT_OK
 * reports a failure. After the negotiation has checked the system and the file, DbInformation and
 * TransferBlock alternate until the range has no block left, then ServiceEnd closes the service
 * and Exit writes the closing log. A download collects in a working file, which ServiceEnd saves
 * under the operator's name as its last step.
 */
#include "IsdnDbSession.h"

#include <cstring>
#include <iterator>

#include "common/app/TransferProfile.h"
#include "common/files/DownloadWrites.h"
#include "common/serial/RingBuffer.h"
#include "common/session/DbFileChecks.h"
#include "common/session/ModelChecks.h"
#include "common/session/SessionLog.h"
#include "common/session/SessionState.h"

namespace {
constexpr int kRingSize = 16384;
constexpr const char* kSystemName = "VARO-M";

// Indexed by the status value, so the table keeps names for numbers that have no phase here, such
// as 4 and 6 to 8. Removing one would shift the names behind it: FIRST_FILE is 5 and must find
// "FirstFile".
constexpr const char* kStatusNames[] = {
    "Beginning", "Connecting", "Negotiating", "DB Information", "BootChecksum", "FirstFile",
    "TotalChecksum", "Restart", "FlashUp", "Terminate_ServiceTerminate", "Exit",
};
enum Status {
    BEGINNING = 0,
    CONNECTING = 1,
    NEGOTIATING = 2,
    DB_INFORMATION = 3,
    FIRST_FILE = 5,
    SERVICE_TERMINATE = 9,
    EXIT = 10,
    // One past the last name and without an entry in the phase table: it marks the end of the run
    // and is not a phase.
    END = 11,
};

// Mertok's wait states.
constexpr IsdnNegotiationStates kStates{18, 19, 3, 10, 4, 11, 6, 13};
constexpr int kDatabaseInfConf = 5, kDatabaseRes = 12, kServiceEndConf = 24;
// Length of the record that answers a DATABASE_INF, without the two length bytes that precede it
// in the ring.
constexpr int kDatabaseInfLength = 13;

constexpr const char* kDashes = "\n------------------------------\n";
}  // namespace

// Direction 1 is a download, any other value an upload, and that choice fixes the service for the
// whole session. m_rangeFlags is built from m_db and from the link's service, so both the base
// class and m_db have to be constructed before it.
CIsdnDbSession::CIsdnDbSession(CSessionContext& context)
    : CIsdnSession(context,
                   Setup{ControlFrame::Tool::Mertok,
                         context.Settings().direction == 1 ? BYTE(SERVICE_DB_DOWNLOAD) : BYTE(SERVICE_DB_UPLOAD),
                         kSystemName, "\r\n  Now, starting up/downloading ...", kStates, kStatusNames,
                         int(std::size(kStatusNames))}),
      m_db(context.Settings().fileName),
      m_rangeFlags(m_db, m_link.Service()),
      m_direction(context.Settings().direction) {
    TheRingBuffer().Resize(kRingSize);
}

// Covers the ways out that end early: a session that fails in the middle of a block still closes
// its file here.
CIsdnDbSession::~CIsdnDbSession() { CloseSessionFiles(); }

void CIsdnDbSession::CloseSessionFiles() {
    // The block file is closed before the range flags end the session, so that this object no
    // longer holds the working file open when they do.
    m_blockFile.reset();
    // The file is saved only once the service has ended well; a line lost before that ends
    // the session with its result, and the operator's file stays as it was.
    m_rangeFlags.EndSession(m_context, false);
}

int CIsdnDbSession::RunIsdnProgram() {
    using S = CIsdnDbSession;
    static constexpr IsdnProgramPhase<S> phases[] = {
        {BEGINNING, &S::Beginning},
        {CONNECTING, &S::Connecting},
        {NEGOTIATING, &S::Negotiating},
        {DB_INFORMATION, &S::DbInformation},
        {FIRST_FILE, &S::TransferBlock},
        {SERVICE_TERMINATE, &S::ServiceEnd},
        {EXIT, &S::Exit},
    };
    // Read once and kept, so that the block count, the addresses and the sizes of the whole
    // session refer to the same range.
    m_range = TransferProfile::Get(TransferProfile::DbRange);
    m_rangeFlags.Begin(m_range);
    // The phases choose their own successor through m_status, so the order of the table is not the
    // order of the run: TransferBlock goes back to DB_INFORMATION after each block.
    return RunPhases<S>(phases, END);
}

int CIsdnDbSession::Beginning() {
    // These tests take any nonzero result as a failure, here and in the later phases, so
    // ISDN_RESULT_OK has to stay zero.
    if (const int r = BeginSession(m_context.Settings().fileName)) return r;
    if (const int r = RefuseIncomingCalls()) return r;
    LogStatus("   -- Initialization completed .. ");
    m_status = CONNECTING;
    return ISDN_RESULT_OK;
}

// Returns 1 to go on and 0 for a refusal, the opposite sense of the ISDN results; the lambda in
// Negotiating translates it.
int CIsdnDbSession::CheckSystemTypeIsdn(const CString& version) {
    if (const char* refusal =
            ModelChecks::ModelRefusal(ModelChecks::Tool::Mertok, ModelChecks::Link::Isdn,
                                      TransferProfile::Get(TransferProfile::SystemType), version)) {
        ShowRefusal(refusal);
        m_status = EXIT;
        return 0;
    }
    // Stored only after the check has passed, so a refused system leaves the stored type as it
    // was.
    ModelChecks::StoreVersionType(version);
    return 1;
}

int CIsdnDbSession::Negotiating() {
    // The service is negotiated before the file is looked at, because the upload checks and the
    // download header both need the version of the system at the far end.
    const int r = NegotiateService(
        [this](const CString& version) { return CheckSystemTypeIsdn(version) ? ISDN_RESULT_OK : ISDN_RESULT_REFUSED; });
    if (r != ISDN_RESULT_OK) return r;

    if (!Download()) {
        LogStatus("\r\n Check DB file header...");
        if (const int refused = CheckUploadFile()) return refused;
    } else {
        LogStatus("\r\n Make DB file header");
        if (!DownloadTargetUsable(m_context, m_db)) {
            m_link.TracePrintf("ERROR : %s\n", m_db.GetDownloadRefusal().c_str());
            return ISDN_RESULT_REFUSED;
        }
        // The database comes into a working file beside the operator's, under a header made
        // from the system it comes from; the operator's file is replaced only once it is whole.
        if (!m_db.BeginDownload() || !m_db.MakeHeader(DbFileHeader::CREATOR_NETWORK, m_systemVersion,
                                                      m_db.GetDbBase(), m_db.GetDbSize())) {
            m_link.TracePrintf("ERROR : Failed to make DB file header\n");
            ReportDownloadRefusal(m_context, m_db);
            return ISDN_RESULT_REFUSED;
        }
    }
    m_status = DB_INFORMATION;
    DataSentFlag = 0;
    // DbInformation counts from here: block 0 is the first it takes, and it advances the counter
    // itself.
    m_blockCounter = 0;
    m_blockSize = 0;
    m_blockOffset = 0;
    return ISDN_RESULT_OK;
}

// Runs from the cheapest proof to the most specific: the file is a database, it belongs to this
// system, it is long enough, and its version suits the model. The later checks read a header that
// the first one has found valid.
int CIsdnDbSession::CheckUploadFile() {
    if (!m_db.CheckMagic()) {
        m_link.TracePrintf("ERROR : Invalid DB file header\n");
        return ISDN_RESULT_REFUSED;
    }
    // Another system's database would be cut or padded to this one's size.
    if (const CString refusal = ForeignDatabaseRefusal(m_db); !refusal.IsEmpty()) {
        LogStatus(refusal);
        m_link.TracePrintf("ERROR : DB file of another system\n");
        ShowRefusal(refusal);
        m_status = EXIT;
        return ISDN_RESULT_REFUSED;
    }
    // A file shorter than its database would send a short block: refused before any data go out.
    if (!m_db.CheckUploadLength()) {
        LogStatus("Selected DB file is shorter than its database !!");
        m_link.TracePrintf("ERROR : DB file is shorter than its database\n");
        return ISDN_RESULT_REFUSED;
    }
    CString fileVersion;
    // A file without a readable version text is accepted here, since there is nothing to compare
    // with the system's version.
    if (!m_db.ReadVersionText(fileVersion)) return ISDN_RESULT_OK;
    if (const char* refusal = ModelChecks::UploadRefusal(TransferProfile::Get(TransferProfile::SystemType),
                                                         fileVersion, m_systemVersion)) {
        ShowRefusal(refusal);
        m_status = EXIT;
        return ISDN_RESULT_REFUSED;
    }
    return ISDN_RESULT_OK;
}

int CIsdnDbSession::DbInformation() {
    // Set in advance for the visit that finds no block left; a visit that starts a block replaces
    // it with FIRST_FILE further down.
    m_status = SERVICE_TERMINATE;
    int count = 0;
    // A range without blocks would move nothing and still end as a success.
    if (!m_db.GetBlockCount(m_range, count) || count <= 0) {
        LogStatus("Invalid DB Range...");
        m_link.TracePrintf("ERROR : Invalid DB range\n");
        return ISDN_RESULT_REFUSED;
    }
    LogStatus(CString::Formatted("Max Block Number : %d", count));

    // A range of two blocks brings three visits: the counter goes from 0 to 1, then to 2, and the
    // third visit finds 2 >= 2 and leaves for the service end. DataSentFlag is cleared for each
    // block, so here it speaks of the last one.
    if (m_blockCounter >= count) {
        if (DataSentFlag == 1) m_rangeFlags.SetRangeFlag1();
        else m_rangeFlags.ResetRangeFlag1();
        return ISDN_RESULT_OK;
    }

    LogStatus(CString::Formatted("-------- Block Number : %d/%d -------", m_blockCounter + 1, count));
    DataSentFlag = 0;
    SetStatusName("DB Confirming");
    DWORD address = 0, size = 0;
    if (!m_db.GetBlockAddress(m_range, m_blockCounter, address) || !m_db.GetBlockSize(m_range, m_blockCounter, size)) {
        LogStatus("Invalid DB Range...");
        return ISDN_RESULT_REFUSED;
    }
    // Advanced once the block's address and size are known, so the next visit takes the following
    // block. The log line above adds 1 because it counts from one.
    ++m_blockCounter;
    LogStatus(CString::Formatted("DB Address : 0x%X, DB Size : 0x%X", unsigned(address), unsigned(size)));
    m_blockSize = size;
    // The address is the system's own; the file position of the same data has to be worked out by
    // the database, and BlockTransfer seeks to it.
    m_blockOffset = m_db.FileOffsetOf(address);
    LogStatus(CString::Formatted("DB File Offset = 0x%X, DB data Size = 0x%X", unsigned(m_blockOffset),
                                 unsigned(m_blockSize)));
    LogStatus("\r\n Now, confirming database address and its size");
    if (const int r = ConfirmDatabaseInfo(address, size)) {
        m_link.TracePrintf("ERROR : Failed database information\n");
        return r;
    }

    // Rounds up, so a partly filled last packet counts: kDataSize bytes give 1 packet, one byte
    // more gives 2.
    const DWORD packets = (size + DataPcPacket::kDataSize - 1) / DataPcPacket::kDataSize;
    // The total is that of this block alone, so the progress starts afresh with each block.
    SetProgressTotal(int(size));
    m_link.WriteOutput(
        CString::Formatted("Total number of data blocks, that will be transferred : %u\n", unsigned(packets)));
    if (const int r = StartService("SERVICE_START_REQ")) return r;

    LogStatus("   -- Negotiation succeeded.. ");
    DataSentFlag = 0;
    m_status = FIRST_FILE;
    // Opened anew for each block. In a download the file already holds the header and the earlier
    // blocks, so this open must not empty it.
    m_blockFile.reset(Download() ? DownloadWrites::OpenWorkingFile(m_db.GetWorkingFileName())
                                  : std::fopen(m_db.GetWorkingFileName(), "rb"));
    if (!m_blockFile) {
        m_link.TracePrintf("\n First BIN file open error : %s\n", m_workingName.c_str());
        m_link.TracePrintf(" Program terminated by file open error !!\n");
        return ISDN_RESULT_FILE_OPEN;
    }
    return ISDN_RESULT_OK;
}

// Announces the block's address and size and succeeds only if the system answers with the same two
// values. The answer arrives through the ring as a two-byte length followed by the record.
int CIsdnDbSession::ConfirmDatabaseInfo(DWORD address, DWORD size) {
    SetStatusName("DATABASE_INF");
    CRingBuffer& ring = m_link.Ring();
    // A record left from an earlier answer would be read as this one's.
    ring.Clear();
    const int dropped = ISDN_RESULT_DROPPED_NEGOTIATING;
    const IsdnExchange exchange{kDatabaseInfConf,
                                kDatabaseRes,
                                {nullptr, ISDN_RESULT_NO_CONFIRMATION},
                                {nullptr, dropped},
                                {nullptr, ISDN_RESULT_NO_ANSWER},
                                {nullptr, dropped},
                                {nullptr, ISDN_RESULT_OK}};
    const CByteArray frame = ControlFrame::BuildDatabaseInf(address, size);
    if (const int r = RunExchange(frame, exchange)) return r;

    BYTE length[2];
    if (ring.GetBlock(length, 2) < 2) return dropped;
    BYTE record[kDatabaseInfLength];
    // The length is stored low byte first, so 13 arrives as 0D 00. The ring is emptied on a
    // mismatch, because what is left can no longer be divided into records.
    if ((length[0] | length[1] << 8) != kDatabaseInfLength || ring.GetBlock(record, kDatabaseInfLength) < kDatabaseInfLength) {
        m_link.TracePrintf("ERROR : Reading from temporary buffer error\n");
        ring.Clear();
        return dropped;
    }
    // The system echoes the address and size it took.
    if (frame.GetSize() < kDatabaseInfLength || std::memcmp(record + 4, frame.GetData() + 4, 8) != 0) return dropped;
    return ISDN_RESULT_OK;
}

// Moves one block between the open file and the link. It leaves the file open on every return;
// EndBlockTransfer closes it.
int CIsdnDbSession::BlockTransfer() {
    m_link.TracePrintf("%s", kDashes);
    m_link.TracePrintf(Download() ? "\n Database Download initiated \n" : "\n DB Up/downloading initiated \n");
    m_link.TracePrintf("%s\n", kDashes);
    LogStatus(Download() ? "\r\n  Now, downloading DB file .. " : "\r\n  Now, transmitting first ROM file .. ");

    std::FILE* file = m_blockFile.get();
    // Each block has its own place in the file, and a fresh handle stands at the start, so without
    // this seek the data would be read from or written over the header.
    if (std::fseek(file, long(m_blockOffset), SEEK_SET) != 0) return ISDN_RESULT_FILE_OPEN;
    m_packets.StartTransfer(m_blockSize, m_workingName);
    if (m_link.DetailedTrace()) {
        m_link.TracePrintf("\nFile opened : %s\n", m_workingName.c_str());
        m_link.TracePrintf("Transferring File : %s\n\n", m_workingName.c_str());
    }
    m_link.ProgressDots() = 0;
    TakeStartTime("\n Up/Down Start time is ");

    if (!Download()) {
        if (const int r = SendPackets(file, m_blockSize)) return r;
    } else {
        // DATA_NACK for packet 0 asks the system for the first packet.
        if (const int r = m_packets.SendDataAck(false, 0)) return r;
        // The loop does not advance expected itself: ReceiveDataPcPacket has to move it on through
        // its argument, or the loop would never end.
        for (DWORD expected = 0; expected < DWORD(m_packets.PacketCount());) {
            if (const int r = m_packets.ReceiveDataPcPacket(expected, file)) return r;
            CountProgressStep();
        }
    }
    LogStatus("\r\n   -- Transmission is completed ..");
    if (m_link.DetailedTrace()) m_link.TracePrintf("\n\nDB Up/Downloading completed : %s\n\n", m_workingName.c_str());
    // Back to DbInformation, which either takes the next block or finds the range complete.
    m_status = DB_INFORMATION;
    return ISDN_RESULT_OK;
}

// The result passes through EndBlockTransfer whether the block succeeded or not, so the file is
// closed and the range flags are told in both cases.
int CIsdnDbSession::TransferBlock() { return EndBlockTransfer(BlockTransfer()); }

int CIsdnDbSession::EndBlockTransfer(int result) {
    // A block whose bytes did not all reach the disk is no block received.
    int writeError = m_packets.WriteError();
    // Released and closed by hand because the smart pointer would drop the result of fclose, and
    // buffered bytes may fail to reach the disk only at that point, for instance when it is full.
    // The file is closed in any case, but an earlier failure keeps its own code.
    if (std::FILE* file = m_blockFile.release(); file && std::fclose(file) != 0 && result == ISDN_RESULT_OK) {
        // Read at once, before the trace call below can change errno.
        writeError = errno;
        m_link.TracePrintf("ERROR : Writing DB file failed : %s\n", m_workingName.c_str());
        result = ISDN_RESULT_FILE_OPEN;
    }
    if (Download()) ReportDownloadWriteFailure(m_context, m_db, writeError);
    m_rangeFlags.DataPhaseEnded(result == ISDN_RESULT_OK);
    return result;
}

// Ends the service and tells the system whether to reset. An upload with the option set and
// DataSentFlag at 1 sends 1; a download sends 0 whatever the option says. ResetRequestSent is set
// only after the exchange has succeeded and the link has taken the frame.
int CIsdnDbSession::ServiceEnd() {
    SetStatusName("SERVICE_TERMINATION");
    // The system resets only after an upload that has put data into it.
    const BYTE reset = !Download() && m_context.Settings().resetAfterUpload == 1 && DataSentFlag == 1 ? 1 : 0;
    // The -1 stands where ConfirmDatabaseInfo names the state of an expected answer. Only the
    // first two outcomes are failures here, so the later ones count as a normal end.
    const IsdnExchange exchange{kServiceEndConf,
                                -1,
                                {"ERROR : CAPI Timeout while sending SERVICE_END_INF\n", ISDN_RESULT_NO_CONFIRMATION},
                                {"ERROR : Disconection while sending SERVICE_END_INF\n", ISDN_RESULT_DROPPED_NEGOTIATING},
                                {nullptr, ISDN_RESULT_OK},
                                {nullptr, ISDN_RESULT_OK},
                                {nullptr, ISDN_RESULT_OK}};
    if (const int r = RunExchange(ControlFrame::BuildServiceEndInf(m_link.Service(), reset), exchange)) return r;
    // A frame the controller refused never reached the system, whatever it asked for.
    if (reset == 1 && m_link.LastBlockTaken()) ResetRequestSent = 1;
    // The whole range is in and the session has ended well: only now does the file take the
    // operator's name. A line lost before this is a failed session, and the file stays as it was.
    if (Download() && !m_rangeFlags.SaveDownload()) {
        LogStatus("Fail to save DB file");
        m_link.TracePrintf("ERROR : Cannot save DB file %s\n", m_workingName.c_str());
        ReportDownloadRefusal(m_context, m_db);
        return ISDN_RESULT_FILE_OPEN;
    }
    // Comes after the save, so a download that could not be saved does not get here and is not
    // logged as succeeded.
    m_status = EXIT;
    return ISDN_RESULT_OK;
}

int CIsdnDbSession::Exit() {
    SetStatusName("TERMINATE");
    m_link.TracePrintf("%s", kDashes);
    m_link.TracePrintf("\n DB Up/Downloading  succeeded \n");
    m_link.TracePrintf("%s", kDashes);
    WriteEndBlock("\n Total transferring time is ");
    // END has no phase, so this was the last one.
    m_status = END;
    return ISDN_RESULT_OK;
}

// The session lives only for this call: its destructor closes the files before the caller sees the
// result.
int RunIsdnSession(CSessionContext& context) {
    CIsdnDbSession session(context);
    return session.RunIsdnSession();
}
