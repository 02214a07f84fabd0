/*
 * Runs the software upgrade over ISDN as a loop of phases, in which m_status names the phase to
 * run next and a phase that succeeds sets it. The image is opened and summed at the start, the
 * service is negotiated, and the image is sent and then checked by its sum. A mismatch leads
 * through a restart back to the sending; a match leads to the flash and the closing report. The
 * open file, the sum and the restart count are members because they must outlive a single pass of
 * the loop.
 */
#include "IsdnUpgrade.h"

#include <iterator>

#include "common/app/TransferProfile.h"
#include "common/files/SoftwareImage.h"
#include "common/session/ModelChecks.h"
#include "common/session/SessionLog.h"
#include "common/session/SessionState.h"

namespace {
constexpr const char* kSystemName = "VARO-M/MX";

// There is no name for flashing: the flash runs under "Terminate", the end under "Exit".
constexpr const char* kStatusNames[] = {
    "Beginning", "Connecting", "Negotiating", "BootChecksum", "FirstFile", "TotalChecksum", "Restart", "Terminate", "Exit",
};
// The values index kStatusNames, so the two must be changed together. Index 3, "BootChecksum", has
// no enumerator and no phase, hence the jump from 2 to 4. END is 9, one past the last name, and
// stands for no phase.
enum Status {
    BEGINNING = 0,
    CONNECTING = 1,
    NEGOTIATING = 2,
    FIRST_FILE = 4,
    TOTAL_CHECKSUM = 5,
    RESTART = 6,
    FLASH = 7,
    EXIT = 8,
    END = 9,
};

// Pellan's wait states.
constexpr IsdnNegotiationStates kStates{16, 17, 3, 9, 4, 10, 5, 11};
// One pair for a request: the Conf state waits until the frame is confirmed as sent, the other for
// the system's answer. The numbers must stay distinct from those in kStates.
constexpr int kChecksumConf = 6, kChecksumAnswer = 12, kRestartConf = 7, kRestartAck = 13, kFlashConf = 18,
              kFlashUpAck = 19;

constexpr const char* kDashes = "\n------------------------------\n";
}  // namespace

CIsdnUpgrade::CIsdnUpgrade(CSessionContext& context)
    : CIsdnSession(context, Setup{ControlFrame::Tool::Pellan, BYTE(SERVICE_SW_UPGRADE), kSystemName,
                                  "\r\n  Now, starting upgrade ...", kStates, kStatusNames,
                                  int(std::size(kStatusNames))}) {}

CIsdnUpgrade::~CIsdnUpgrade() = default;

// A null message means that the image passed. Otherwise the refusal is shown here and the result
// code only stops the session.
int CIsdnUpgrade::CheckBeforeCapi() {
    // An empty file or one that is no software image goes nowhere, before any call.
    if (const char* refusal = ImageCheckMessage(CheckSoftwareImage(m_context.Settings().fileName))) {
        m_context.ShowRefusalAsEnd(refusal);
        return ISDN_RESULT_REFUSED;
    }
    return ISDN_RESULT_OK;
}

// The table ties a status to its method, and its order is not what drives the session. After a
// mismatch the path is TOTAL_CHECKSUM, RESTART, FIRST_FILE and TOTAL_CHECKSUM again, until a match
// gives FLASH.
int CIsdnUpgrade::RunIsdnUpgrade() {
    using S = CIsdnUpgrade;
    static constexpr IsdnProgramPhase<S> phases[] = {
        {BEGINNING, &S::Beginning},
        {CONNECTING, &S::Connecting},
        {NEGOTIATING, &S::Negotiating},
        {FIRST_FILE, &S::SendImage},
        {TOTAL_CHECKSUM, &S::ImageSumCheck},
        {RESTART, &S::Restart},
        {FLASH, &S::Flash},
        {EXIT, &S::EndOfService},
    };
    return RunPhases<S>(phases, END);
}

int CIsdnUpgrade::Beginning() {
    const CString& fileName = m_context.Settings().fileName;
    if (const int r = BeginSession(fileName)) return r;

    // A failed sum is remembered rather than returned at once, so that the checksum lines and an
    // open error still reach the trace; both failures then end in the same result code.
    const bool summed = ImageChecksum(fileName, m_imageSum) == 1;
    m_link.TracePrintf("\nChecksum ID: %02X  Checksum : %02X%02X", ControlFrame::CHECKSUM_BOOT_ROM, 0, 0);
    // Written high byte first: a sum of 0x12AB appears as 12AB.
    m_link.TracePrintf("\nChecksum ID: %02X  Checksum : %02X%02X", ControlFrame::CHECKSUM_IMAGE, m_imageSum >> 8,
                       m_imageSum & 0xFF);
    m_link.TracePrintf("\n");
    // Opened once for the whole session, in binary mode, and read again for a repeated
    // transmission. m_image owns the file and CloseSessionFiles closes it.
    m_image.reset(std::fopen(fileName, "rb"));
    if (!m_image) {
        m_link.TracePrintf("\n First BIN file open error : %s\n", fileName.c_str());
        m_link.TracePrintf(" Program terminated by file open error !!\n");
    }
    if (!summed || !m_image) return ISDN_RESULT_FILE_OPEN;
    std::fseek(m_image.get(), 0, SEEK_END);
    const long size = std::ftell(m_image.get());
    // ftell gives -1 on failure, which would become a huge DWORD; it counts as size 0 instead.
    m_imageSize = size > 0 ? DWORD(size) : 0;
    SetProgressTotal(int(m_imageSize));

    if (const int r = RefuseIncomingCalls()) return r;
    LogStatus("   -- Initialization completed .. ");
    m_status = CONNECTING;
    return ISDN_RESULT_OK;
}

int CIsdnUpgrade::Negotiating() {
    // The callback judges the system's version against the chosen system type while the
    // negotiation is still running, so an unsuitable system is refused before StartService and
    // before any image data.
    const int r = NegotiateService([this](const CString& version) {
        if (const char* refusal = ModelChecks::ModelRefusal(ModelChecks::Tool::Pellan, ModelChecks::Link::Isdn,
                                                            TransferProfile::Get(TransferProfile::SystemType), version)) {
            ShowRefusal(refusal);
            return ISDN_RESULT_REFUSED;
        }
        return ISDN_RESULT_OK;
    });
    if (r != ISDN_RESULT_OK) return r;
    if (const int started = StartService("SERVICE_START")) return started;
    LogStatus("   -- Negotiation succeeded.. ");
    m_status = FIRST_FILE;
    DataSentFlag = 0;
    return ISDN_RESULT_OK;
}

// Wraps the transfer so that the flag follows its early return too: a repeated transmission that
// fails takes back the 1 left by the one before.
int CIsdnUpgrade::SendImage() {
    const int result = ImageTransfer();
    DataSentFlag = result == ISDN_RESULT_OK ? 1 : 0;
    return result;
}

int CIsdnUpgrade::ImageTransfer() {
    m_link.TracePrintf("%s", kDashes);
    m_link.TracePrintf("\n Remote S/W Upgrade initiated \n");
    m_link.TracePrintf("%s\n", kDashes);
    LogStatus("\r\n  Now, transmitting first ROM file .. ");
    // The file position stands at the end, either from measuring the size in Beginning or from the
    // previous transmission. Without the rewind there would be nothing left to read.
    std::rewind(m_image.get());
    if (m_link.DetailedTrace()) {
        m_link.TracePrintf("\nFile opened : %s\n", m_workingName.c_str());
        m_link.TracePrintf("Transferring File : %s\n\n", m_workingName.c_str());
    }
    m_packets.StartTransfer(m_imageSize, m_workingName);
    m_link.ProgressDots() = 0;
    TakeStartTime("\n Upgrade Start time is ");
    // On failure m_status stays at FIRST_FILE and the code goes back to the phase loop.
    if (const int r = SendPackets(m_image.get(), 0)) return r;
    LogStatus("\r\n   -- Transmission is completed ..");
    if (m_link.DetailedTrace()) m_link.TracePrintf("\n\nFile Upgrade completed : %s\n\n", m_workingName.c_str());
    m_status = TOTAL_CHECKSUM;
    return ISDN_RESULT_OK;
}

int CIsdnUpgrade::ImageSumCheck() {
    LogStatus("\r\n  Now, checking out ROM checksum .. ");
    SetStatusName("CHECKSUM_INF");
    // Set before the frame goes: the answer may overtake its confirmation.
    m_link.SetExpectedChecksumId(ControlFrame::CHECKSUM_IMAGE);
    const int dropped = ISDN_RESULT_DROPPED_CHECKSUM;
    // After the two wait states come the failures in a fixed order: not confirmed, dropped while
    // sending, not answered, dropped while waiting, answered with a refusal. Swapping entries
    // would report the wrong cause.
    const IsdnExchange exchange{kChecksumConf,
                                kChecksumAnswer,
                                {"ERROR : CAPI Timeout while sending CHECKSUM_INF\n", ISDN_RESULT_NO_CONFIRMATION},
                                {"ERROR : Disconnection while sending CHECKSUM_INF\n", dropped},
                                {"ERROR : No reponse for CHECKSUM_INF\n", ISDN_RESULT_NO_CHECKSUM_ANSWER},
                                {"ERROR : Disconnection while waiting for CHECKSUM_ACK OR NACK\n", dropped},
                                {"ERROR : Received CHECKSUM_NACK\n", ISDN_RESULT_CHECKSUM_MISMATCH}};
    const int r = RunExchange(ControlFrame::BuildChecksumInf(ControlFrame::CHECKSUM_IMAGE, m_imageSum), exchange);
    if (r == ISDN_RESULT_OK) {
        LogStatus("   -- Checksum Okay .. ");
        m_status = FLASH;
        return ISDN_RESULT_OK;
    }
    // A mismatch is no error for the loop: it becomes OK with RESTART as the next phase. Other
    // failures are returned and m_status is left alone.
    if (r == ISDN_RESULT_CHECKSUM_MISMATCH) {
        LogStatus("   -- Checksum is not Okay .. ");
        LogStatus("   -- Restart transmission .. ");
        m_status = RESTART;
        return ISDN_RESULT_OK;
    }
    return r;
}

int CIsdnUpgrade::Restart() {
    m_link.SetExpectedRestartByte(0x10);
    const int dropped = ISDN_RESULT_DROPPED_RESTART;
    const IsdnExchange exchange{kRestartConf,
                                kRestartAck,
                                {"ERROR : CAPI Timeout while sending RESTART_REQ\n", ISDN_RESULT_NO_CONFIRMATION},
                                {"ERROR : Disconnection while sending RESTART_REQ\n", dropped},
                                {"ERROR : No RESTART_ACK from %s\n", ISDN_RESULT_NO_RESTART_ACK},
                                {"ERROR : Disconnection while waiting for RESTART_ACK\n", dropped},
                                {nullptr, ISDN_RESULT_OK}};
    if (const int r = RunExchange(ControlFrame::BuildRestartReq(), exchange)) return r;
    m_status = FIRST_FILE;
    // An image the system never takes is not flashed, and the upgrade has failed.
    if (++m_restarts > kMostRestarts) {
        // m_restarts is 6 here. Mismatches one to five raise it to 5 at most and send the image
        // again; the sixth makes 6 > 5, which is also the number of transmissions made. The
        // restart request has been acknowledged by then.
        m_link.TracePrintf("ERROR : Checksum does not match after %d transmissions\n", m_restarts);
        return ISDN_RESULT_CHECKSUM_MISMATCH;
    }
    return ISDN_RESULT_OK;
}

// Reached only after a matching sum. The status name is set by hand because the table calls this
// phase "Terminate".
int CIsdnUpgrade::Flash() {
    SetStatusName("FLASH_UPDATE");
    const int dropped = ISDN_RESULT_DROPPED_NEGOTIATING;
    const IsdnExchange exchange{kFlashConf,
                                kFlashUpAck,
                                {"ERROR : CAPI Timeout while sending FLASH_UP_REQ\n", ISDN_RESULT_NO_CONFIRMATION},
                                {"ERROR : Disconection while sending FLASH_UP_REQ\n", dropped},
                                {"ERROR : No FLASH_UP_ACK from %s\n", ISDN_RESULT_NO_ANSWER},
                                {"ERROR : Disconnection while waiting for FLASH_UP_ACK\n", dropped},
                                {nullptr, ISDN_RESULT_OK}};
    if (const int r = RunExchange(ControlFrame::BuildFlashUpReq(), exchange)) return r;
    m_status = EXIT;
    return ISDN_RESULT_OK;
}

// Sends nothing. It follows an acknowledged flash request, so the success text can be written
// without a further test.
int CIsdnUpgrade::EndOfService() {
    m_link.TracePrintf("%s", kDashes);
    m_link.TracePrintf("\n Remote S/W Upgrade succeeded \n");
    m_link.TracePrintf("%s", kDashes);
    WriteEndBlock("\n Total upgrade time is ");
    m_status = END;
    return ISDN_RESULT_OK;
}

// Entry for the session table. The member of the same name is just the phase loop, which
// RunProgram hands to the base session. A new object for each session starts the restart count at
// 0.
int RunIsdnUpgrade(CSessionContext& context) {
    CIsdnUpgrade session(context);
    return session.RunIsdnSession();
}
