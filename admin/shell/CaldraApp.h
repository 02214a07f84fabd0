#pragma once
// Caldra's application object. It anchors what the shell shares: the one protocol
// object every request leaves through, the session flag, the wait windows and the
// pending-reply count, the reply buffer the pages read, and the description of the
// connected system that the log-on chain fills.
#include <functional>
#include <memory>

#include "ConnectedSystem.h"
#include "LogonSession.h"
#include "ReplyBuffer.h"
#include "StationNumberTable.h"
#include "Validators.h"
#include "core/WinApp.h"
#include "engine/Protocol.h"

class CCategoryWindow;
class CCommunicatingDlg;
class CDialog;
class CLogonDlg;
class CMainFrame;
class CMpbVersionDlg;
class CMultiDocTemplate;

// The language of the texts taken from Language.txt: 1 English, 2 Korean.
extern int g_languageSelect;
// Set by pages that write in several steps: a successful write answer then shows no message.
extern int g_quietUpdate;
// Set by the station-group pages once PGM 190 has been read; every session end clears it.
extern int StationGroupsRead;

// Makes a new, not yet created, category window (tests put stand-ins in place of the real one).
using CategoryWindowFactory = std::function<std::unique_ptr<CCategoryWindow>()>;

class CCaldraApp : public CWinApp {
public:
    CCaldraApp();
    ~CCaldraApp() override;

    BOOL InitInstance() override;
    int ExitInstance() override;

    CMainFrame* GetMainFrame() const;
    // The template of the category windows: document, child frame and view.
    CMultiDocTemplate* GetDocTemplate() const { return m_docTemplate.get(); }
    // Category windows of another kind, without a view of their own; empty: the program's own.
    void SetCategoryWindowFactory(CategoryWindowFactory factory);

    // Commands handled at application level.
    void OnAppAbout();
    void OnHelp();

    // ---- pending-reply count ----
    void AddPendingReplies(int n) { m_pendingReplies += n; }
    int GetPendingReplies() const { return m_pendingReplies; }
    void DecrementPendingReplies() { --m_pendingReplies; }
    void ClearPendingReplies() { m_pendingReplies = 0; }

    // ---- wait windows ----
    // Opens the modeless wait window before reads and disables the main window; 0 when one is open.
    int ShowWaitDialog();
    // Runs the modal wait window until the answer ends it: 1 for OK; 0 at once when one is open.
    int WaitForReplies();
    void EndWaitOk();
    void EndWaitCancel();
    // Enables the main window and closes the wait window: 1 when there was one.
    int CloseWaitDialog();
    int BeginRequest() { return ShowWaitDialog(); }
    bool IsWaitDialogOpen() const { return m_waitDlg != nullptr; }
    // Called by the write-answer handler: a write that was refused in one of its answers.
    void NoteWriteRefused() { m_writeRefused = true; }
    bool WasWriteRefused() const { return m_writeRefused; }

    // ---- request gateway: 0 sent (a write also answered with success), -1 otherwise ----
    // System set-up items, PGM 100 to 109 and 155. Most send any operation but a read
    // as a write, and only operation 16 waits for the answer.
    int RequestPPILocationInfo(int op, WORD nationCode, const CString& siteName);
    // item: the slot of a write, 1 for a read (answered by every slot).
    int RequestPPISlotAssignment(int op, int item, int boardType, int port);
    int RequestPPIWTIBPortNumAssign(int op, int port);
    // A read asks for the three groups; a write sends each group that has slots.
    int RequestPPILogicSlotAssign(int op, CByteArray& colSlots, CByteArray& staSlots, CByteArray& vmibSlots);
    int RequestPPINOPlanType(int op, int item);
    // Two values write one port, five a range (item 1); a read is answered by every port.
    int RequestPPIFlexNumberPlan(int op, CWordArray& values);
    int RequestPPIFlexNumberA(int op, int item, CByteArray& data);
    int RequestPPIFlexNumberB(int op, int item, CByteArray& data);
    int RequestPPIFlexNumberC(int op, int item, CByteArray& data);
    // Items 1 to 5, one frame each.
    int RequestPPINetworkSet(int op, CByteArray& name, CByteArray& address2, CByteArray& address3,
                             CByteArray& address4, CByteArray& address5);
    int RequestBoardAttribute(int op, int slot, CByteArray& attributes);
    // Station ID assignment, PGM 110: the item carries the ID type.
    int RequestSTNIDSet(int op, WORD from, WORD to, int idType, WORD associated);
    // Station items, PGM 111 to 114, for the stations from to to (item 0).
    int RequestSTNAttribute1(int op, WORD from, WORD to, CByteArray& data);
    int RequestSTNAttribute2(int op, WORD from, WORD to, CByteArray& data);
    int RequestSTNAttribute3(int op, WORD from, WORD to, CByteArray& data);
    // A write sends the 12th word's decimal digits as four DigitCode nibbles.
    int RequestSTNISDNStationAttribute(int op, WORD from, WORD to, CWordArray& values);
    // Flexible buttons, PGM 115: a read asks for all 48 buttons (item 0) and expects 48
    // replies; a write sets button item (from 0) to the type and data, the second form
    // with the extra bytes.
    int RequestSTNFlexBtnAssign(int op, WORD from, WORD to, int item, WORD type, WORD data);
    int RequestSTNFlexBtnAssign2(int op, WORD from, WORD to, int item, WORD type, WORD data, CByteArray& bytes);
    // PGM 121: the item is the destination type (0 none, 1 station, 2 station group).
    int RequestSTNPresetCallForward(int item, int op, WORD station, WORD destination);
    // PGM 122: the target kind goes out as the item, data as one 16-bit value.
    int RequestSTNHotWarmLine(int op, WORD from, WORD to, int item, WORD data);
    // PGM 116 to 120. Station COS: the day and the night class.
    int RequestSTNStationCOS(int op, WORD from, WORD to, int dayCos, int nightCos);
    // Reads and the parts of a split write expect their own counts of answers; see the source.
    int RequestSTNCoLineGroupAccess(int op, WORD from, WORD to, CByteArray& bytes, int expectedReplies);
    int RequestSTNInternalPageZone(int op, WORD from, WORD to, CByteArray& bytes);
    int RequestSTNConferencePageZone(int op, WORD from, WORD to, CByteArray& bytes);
    // item: the tenancy group from 0; the attendant station goes before the flags.
    int RequestSTNICMTenancyGroup(int op, int item, WORD attendant, CWordArray& flags);
    // PGM 123: the CTI mode and baud rate of the stations from to to.
    int RequestSTNCTIAttribute(int op, WORD from, WORD to, int mode, int baud);
    // PGM 124: the SMDR account group (sent on a write only).
    int RequestSTNSMDRAccountGrp(int op, WORD from, WORD to, int group);
    // PGM 125: copies the DSS buttons of station to a station (type 0) or an ICM group (1).
    int RequestSTNCopyDSSButton(int item, int op, WORD station, int type, WORD destination);
    // PGM 130, 131: the stations holding a COS (type 1 day, 2 night; level 1 to 7), or
    // allowed into a CO group.
    int RequestSTNDisplayStnCos(int item, int op, int type, int level);
    int RequestSTNDisplayCoGroupAccess(int item, int op, int group);
    // CO line items, PGM 140 to 147 and 149, for the CO lines from to to (item 0 unless named).
    // PGM 140: the service type code (a read sends 0).
    int RequestCOLSVCType(int op, WORD from, WORD to, WORD type);
    // PGM 140: item: the service type whose sub-attributes (0 Normal CO, 1 Analog DID, 5 TIE).
    int RequestCOLSVCSubAtt(int op, WORD from, WORD to, int item, CByteArray& data);
    int RequestCOLAttribute1(int op, WORD from, WORD to, CByteArray& data);
    int RequestCOLAttribute2(int op, WORD from, WORD to, CWordArray& values);
    int RequestCOLISDNAttribute(int op, WORD from, WORD to, CByteArray& data);
    // PGM 144: the item is the ring mode, type the destination (0 stations, 1 hunt
    // group, 2 VMIB message).
    int RequestCOLRingAssign(int op, WORD from, WORD to, int item, WORD type, CWordArray& values);
    // PGM 145: one ring mode (the item) of one CO line.
    int RequestCOLRingAssignDisplay(int item, int op, WORD line);
    int RequestCOLISDNAttribute2(int op, WORD from, WORD to, CByteArray& data);
    int RequestCOLMsnMappingTbl(int op, WORD from, WORD to, CByteArray& data);
    int RequestCOLAC15Attribute(int op, WORD from, WORD to, CByteArray& data);
    // System items, PGM 160 to 187 (GatewaySystem.cpp): the common shape, item 0.
    int RequestSYSAttribute1(int op, CByteArray& bytes);
    int RequestSYSAttribute2(int op, CByteArray& bytes);
    // A write sends each character as a DigitCode; any other than 0 to 9, '*' and '#'
    // is refused with a message, nothing sent. A read sends no data.
    int RequestSYSAdminPassword(int op, const CString& text);
    int RequestSYSAlarmAttribute(int op, CByteArray& bytes);
    int RequestSYSCoToCoCos(int op, int dayClass, int nightClass);
    int RequestSYSDIDDISADest(int op, CWordArray& words);
    // Log-on chain.
    int RequestSysiMpbverL();

    // ---- reply buffer ----
    void ResetReplyCursor() { m_replyBuffer.ResetReplyCursor(); }
    unsigned ReadReplyByte() { return m_replyBuffer.ReadReplyByte(); }
    int SkipReplyHeader() { return m_replyBuffer.SkipReplyHeader(); }
    int GetReplyLength() const { return m_replyBuffer.GetReplyLength(); }
    int ReadReplyBcd() { return m_replyBuffer.ReadReplyBcd(); }
    CString ReadReplyText() { return m_replyBuffer.ReadReplyText(); }
    CString ReadReplyString() { return m_replyBuffer.ReadReplyString(); }
    CString ReadReplyChars(int n) { return m_replyBuffer.ReadReplyChars(n); }
    CString ReadReplyDigits() { return m_replyBuffer.ReadReplyDigits(); }
    CString ReadReplyDigitsN(int n) { return m_replyBuffer.ReadReplyDigitsN(n); }

    // ---- conversions and checks ----
    CString IntToText(int value) const { return ::IntToText(value); }
    int DecimalDigitsAsHex(int value) const { return ::DecimalDigitsAsHex(value); }
    int CheckRange(int value, int low, int high) const { return ::CheckRange(value, low, high); }
    int CheckMaxLength(const CString& text, int max) const { return ::CheckMaxLength(text, max); }
    int CheckDigits(const CString& text, const CStringArray& refused) const { return ::CheckDigits(text, refused); }
    void EncodeDigits(const CString& text, CByteArray& bytes) const { ::EncodeDigits(text, bytes); }
    void AppendFillBytes(int n, CByteArray& bytes) const { ::AppendFillBytes(n, bytes); }
    int IsValidStationGroup(int number) const {
        return ::IsValidStationGroup(number, m_firstStationGroup, m_systemCategoryCode);
    }
    int IsKnownStation(int number) const { return ::IsKnownStation(number, m_systemCategoryCode); }

    // ---- version gate and system category ----
    int IsMpbVersionAtLeast(const char* required) const { return ::IsMpbVersionAtLeast(m_mpbVersion, required); }
    int GetSystemCategory() const { return ::GetSystemCategory(m_mpbVersion); }
    void SetSystemCategoryCode(int code) { m_systemCategoryCode = code & 0xFF; }

    // The process-wide crash handling: a short note on the way out, nothing more.
    static void FatalExceptionFilter(int signalNumber);

    // ---- what the shell shares ----
    CCommunicatingDlg* m_waitDlg = nullptr;  // the open wait window, modeless or modal
    std::unique_ptr<CCommunicatingDlg> m_connectingDlg;
    CProtocol m_protocol;
    CStationNumberTable m_stationTable{[this] { return GetSystemCategory(); }};
    int m_firstStationGroup = 0;
    CString m_mpbVersion;
    int m_systemCategoryCode = 0;
    bool m_instanceEvent = false;
    int m_currentCategory = 0;
    int m_currentPgm = 0;
    int m_subRequest = 0;
    int m_planType = 1;
    int m_loggedOn = 0;
    std::unique_ptr<CLogonDlg> m_logonDlg;
    // The session with the system: log-on, load chain, session timers.
    CLogonSession m_logonSession;
    std::unique_ptr<CMpbVersionDlg> m_versionDlg;
    int m_pendingReplies = 0;
    ReplyBuffer m_replyBuffer;

private:
    // Opens the modeless log-on dialog of the start-up.
    BOOL OpenLogonDialog();
    void InstallFatalExceptionFilter();
    void RemoveFatalExceptionFilter();

    void EndWait(int result);
    // The common shape of a request: count, send, and for a write wait for the answer.
    int SendRequest(int expectedReplies, bool waitForAnswer, const std::function<int()>& send);
    // The common shape: one reply expected, and only a write (16) waits for its answer.
    int SendCommon(int op, const std::function<int()>& send);
    // Before a write that will wait: false refuses it, nothing is sent.
    bool ReadyForWriteWait();

    std::unique_ptr<CCommunicatingDlg> m_modelessWait;
    bool m_writeRefused = false;
    std::unique_ptr<CMultiDocTemplate> m_docTemplate;
    std::unique_ptr<CMainFrame> m_mainFrame;
};

// The process's application object.
CCaldraApp* GetApp();
