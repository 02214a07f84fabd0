/*
 * Sends database print requests and handles their short replies, letting only one print job be
 * open at a time. An export calls a temporary builder, which goes through SendPrint; there the
 * shared flag g_printJobOpen is taken before the record is sent. The receiver clears the flag on a
 * reply of the group or on a reset, and posts a write acknowledgement for the reply. The flag
 * belongs to the process, not to a builder, because a builder made by an export lasts for one call
 * and the reply arrives in another object.
 */
#include "PrtdReceiver.h"

#include <atomic>
#include <memory>

#include "core/MessageBox.h"
#include "engine/PacketTrace.h"
#include "engine/ProtocolMessages.h"
#include "engine/RequestLayout.h"
#include "engine/SabrelText.h"
#include "groups/PrtdRequests.h"
#include "text/LanguageKeys.h"

namespace {
constexpr BYTE kGroup = 0x30;

// Requests: with op 0 the code, the item, a 0x00 byte and, for 0x3003, 0x3005 and 0x3017,
// the range; with any other op the code alone. No length byte.
using enum RequestSends;
// SendPrint names its row by code. The matching reply code is one higher: request 0x3003 is
// answered by 0x3004.
constexpr RequestLayout kPrtdRequests[] = {
    {0x3001, "451-1 Flex Num DB Req", false, Data, CodeOnly, CodeOnly},
    {0x3003, "451-2 STATION DB Req", false, Data, CodeOnly, CodeOnly},
    {0x3005, "451-3 CO Line DB Req", false, Data, CodeOnly, CodeOnly},
    {0x3007, "451-4 System Feature DB Req", false, Data, CodeOnly, CodeOnly},
    {0x3009, "451-5 STN Group DB Req", false, Data, CodeOnly, CodeOnly},
    {0x300B, "451-6 ISDN TBL DB Req", false, Data, CodeOnly, CodeOnly},
    {0x300D, "451-7 SYS TMR DB Req", false, Data, CodeOnly, CodeOnly},
    {0x300F, "451-8 Toll Tbl DB Req", false, Data, CodeOnly, CodeOnly},
    {0x3011, "451-9 LCR DB Req", false, Data, CodeOnly, CodeOnly},
    {0x3013, "451-10 Other Tbl DB Req", false, Data, CodeOnly, CodeOnly},
    {0x3015, "451-11 NS DB Req", false, Data, CodeOnly, CodeOnly},
    {0x3017, "451-12 Flex Btn DB Req", false, Data, CodeOnly, CodeOnly},
    {0x3019, "451-13 All DB Req", false, Data, CodeOnly, CodeOnly},
    {0x301B, "451-14 LCD Msg DB Req", false, Data, CodeOnly, CodeOnly},
    {0x301D, "451-15 LCD Net Adm Req", false, Data, CodeOnly, CodeOnly},
};

// A print reply: the code and two bytes, traced, not delivered.
constexpr int kPrintReplyBytes = 4;

// Set when a print request is accepted, cleared by any reply of the group; set on the
// sender's thread and cleared on the one that reads the link.
std::atomic<bool> g_printJobOpen{false};

// The trace label of a reply code (the request's label number), null for another code.
CString PrintReplyLabel(WORD code) {
    // Replies have even codes and requests odd ones, so 0x3003 is turned away here although it
    // lies within the range.
    if ((code & 1) != 0 || code < 0x3002 || code > 0x301E) return CString();
    // 0x3004 gives 4 / 2 = 2, hence "451-2 RECEIVE"; the last code, 0x301E, gives 15.
    return CString::Formatted("451-%d RECEIVE", (code - 0x3000) / 2);
}

// Runs during static initialisation, so the group enters the registry without a call into this
// file.
const bool registered = RegisterReplyReceiver(
    kGroup, [](CWinApp* app, CWnd* mainWnd) -> std::unique_ptr<CReplyReceiver> {
        return std::make_unique<CPrtdReceiver>(app, mainWnd);
    });

CByteArray Range(WORD word1, WORD word2) { return RangeBytes(word1, word2); }
}  // namespace

// The interlock does not look at op, so a request that sends the code alone also holds the job
// open until a reply, a failed send or a reset.
int CPrtdBuilders::SendPrint(WORD code, BYTE item, BYTE op, const CByteArray& range) {
    // The exchange reads and sets the flag in one step, so of two threads asking at once only one
    // sees false; a separate test and store could let both through. A refused caller leaves the
    // flag set for the job that holds it.
    if (g_printJobOpen.exchange(true)) {
        AfxMessageBox(SabrelText(langkey::ErrorNotPrintAnotherJob));
        return 0;
    }
    // With op 0 the op byte is the 0x00 byte before the range.
    const int sent = SendRecord(kPrtdRequests, code, item, op, range);
    // A print that never left awaits no answer: it must not refuse every later one.
    if (!sent) g_printJobOpen = false;
    // After a non-zero result the flag stays set, and clearing it is left to the receiver.
    return sent;
}

// The empty range means that no bytes follow the 0x00 byte.
int CPrtdBuilders::SendPRTDFlexNumPlanReq(BYTE item, BYTE op) { return SendPrint(0x3001, item, op, {}); }
int CPrtdBuilders::SendPRTDStationDBReq(BYTE item, BYTE op, WORD word1, WORD word2) {
    return SendPrint(0x3003, item, op, Range(word1, word2));
}
int CPrtdBuilders::SendPRTDColDBReq(BYTE item, BYTE op, WORD word1, WORD word2) {
    return SendPrint(0x3005, item, op, Range(word1, word2));
}
int CPrtdBuilders::SendPRTDSysFeatDBReq(BYTE item, BYTE op) { return SendPrint(0x3007, item, op, {}); }
int CPrtdBuilders::SendPRTDStnGrpDBReq(BYTE item, BYTE op) { return SendPrint(0x3009, item, op, {}); }
int CPrtdBuilders::SendPRTDISDNTblDBReq(BYTE item, BYTE op) { return SendPrint(0x300B, item, op, {}); }
int CPrtdBuilders::SendPRTDSysTmrDBReq(BYTE item, BYTE op) { return SendPrint(0x300D, item, op, {}); }
int CPrtdBuilders::SendPRTDTollTblDBReq(BYTE item, BYTE op) { return SendPrint(0x300F, item, op, {}); }
int CPrtdBuilders::SendPRTDLcrDBReq(BYTE item, BYTE op) { return SendPrint(0x3011, item, op, {}); }
int CPrtdBuilders::SendPRTDOtherDBReq(BYTE item, BYTE op) { return SendPrint(0x3013, item, op, {}); }
int CPrtdBuilders::SendPRTDNSDBReq(BYTE item, BYTE op) { return SendPrint(0x3015, item, op, {}); }
int CPrtdBuilders::SendPRTDFlexBtnDBReq(BYTE item, BYTE op, WORD word1, WORD word2) {
    return SendPrint(0x3017, item, op, Range(word1, word2));
}
int CPrtdBuilders::SendPRTDAllDBReq(BYTE item, BYTE op) { return SendPrint(0x3019, item, op, {}); }
int CPrtdBuilders::SendPRTDLCDMsgDBReq(BYTE item, BYTE op) { return SendPrint(0x301B, item, op, {}); }
int CPrtdBuilders::SendPRTDNetAdmReq(BYTE item, BYTE op) { return SendPrint(0x301D, item, op, {}); }

int CPrtdExports::SendPRTDFlexNumPlanReq(BYTE item, BYTE op) { return CPrtdBuilders().SendPRTDFlexNumPlanReq(item, op); }
int CPrtdExports::SendPRTDStationDBReq(BYTE item, BYTE op, WORD word1, WORD word2) {
    return CPrtdBuilders().SendPRTDStationDBReq(item, op, word1, word2);
}
int CPrtdExports::SendPRTDColDBReq(BYTE item, BYTE op, WORD word1, WORD word2) {
    return CPrtdBuilders().SendPRTDColDBReq(item, op, word1, word2);
}
int CPrtdExports::SendPRTDSysFeatDBReq(BYTE item, BYTE op) { return CPrtdBuilders().SendPRTDSysFeatDBReq(item, op); }
int CPrtdExports::SendPRTDStnGrpDBReq(BYTE item, BYTE op) { return CPrtdBuilders().SendPRTDStnGrpDBReq(item, op); }
int CPrtdExports::SendPRTDISDNTblDBReq(BYTE item, BYTE op) { return CPrtdBuilders().SendPRTDISDNTblDBReq(item, op); }
int CPrtdExports::SendPRTDSysTmrDBReq(BYTE item, BYTE op) { return CPrtdBuilders().SendPRTDSysTmrDBReq(item, op); }
int CPrtdExports::SendPRTDTollTblDBReq(BYTE item, BYTE op) { return CPrtdBuilders().SendPRTDTollTblDBReq(item, op); }
int CPrtdExports::SendPRTDLcrDBReq(BYTE item, BYTE op) { return CPrtdBuilders().SendPRTDLcrDBReq(item, op); }
int CPrtdExports::SendPRTDOtherDBReq(BYTE item, BYTE op) { return CPrtdBuilders().SendPRTDOtherDBReq(item, op); }
int CPrtdExports::SendPRTDNSDBReq(BYTE item, BYTE op) { return CPrtdBuilders().SendPRTDNSDBReq(item, op); }
int CPrtdExports::SendPRTDFlexBtnDBReq(BYTE item, BYTE op, WORD word1, WORD word2) {
    return CPrtdBuilders().SendPRTDFlexBtnDBReq(item, op, word1, word2);
}
int CPrtdExports::SendPRTDAllDBReq(BYTE item, BYTE op) { return CPrtdBuilders().SendPRTDAllDBReq(item, op); }
int CPrtdExports::SendPRTDLCDMsgDBReq(BYTE item, BYTE op) { return CPrtdBuilders().SendPRTDLCDMsgDBReq(item, op); }
int CPrtdExports::SendPRTDNetAdmReq(BYTE item, BYTE op) { return CPrtdBuilders().SendPRTDNetAdmReq(item, op); }

int CPrtdReceiver::Receive(WORD code, const CByteArray& payload, int pos) {
    // Any record of the group ends the print job, even one the library does not know.
    g_printJobOpen = false;
    // Posted before the code is looked at, so an unknown code still brings an acknowledgement. No
    // array goes with it, so both message parameters are zero.
    Post(WM_PROTOCOL_WRITE_ACK, 0);
    const CString label = PrintReplyLabel(code);
    // Without a label the length of the record is unknown too, so there is no next position to
    // give.
    if (label.IsEmpty()) return kEndOfWalk;
    // The length test guards the trace only: with 2 bytes left at pos nothing is traced, yet 4 is
    // still returned, so the caller must allow for a position past the end.
    if (payload.GetSize() - pos >= kPrintReplyBytes) TraceReply(label, payload);
    return kPrintReplyBytes;
}

void CPrtdReceiver::TraceReply(CString label, const CByteArray& payload) {
    // Comes before the sink test, so the monitor copy is made even when nobody takes trace lines.
    CopyReplyToMonitor(payload);
    if (!HasTraceLineSink()) return;
    std::vector<CString> lines = FormatReplyTrace(label, payload);
    // Lines H, A and B become HA and B. The size test keeps a one-line trace from reading a second
    // line that is not there.
    if (lines.size() > 1) {
        lines[0] += lines[1];
        lines.erase(lines.begin() + 1);
    }
    for (CString& line : lines) SendTraceLine(std::move(line));
}

void CPrtdReceiver::ResetAssembly() {
    // Receive bypasses the common decoder, so this group opens no assembly itself; the base state
    // is still reset along with the flag. As the flag is shared, the reset of one receiver frees
    // the job for other senders too.
    CReplyReceiver::ResetAssembly();
    g_printJobOpen = false;
}
