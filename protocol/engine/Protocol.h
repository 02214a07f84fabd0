#pragma once
// Sabrel's whole interface to its host program. A CProtocol holds no state: every
// method acts on the one protocol engine that Create makes, so the host may keep
// several of these objects. Request methods return non-zero when the request left
// on a link; replies arrive as messages posted to the host's main window
// (engine/ProtocolMessages.h), their CReplyArray owned by that window. The request
// methods of each command group are declared in the group's own header in groups/ and
// come in as a base.
#include "core/Collections.h"
#include "core/CString.h"
#include "core/Wnd.h"
#include "engine/ProtocolMessages.h"
#include "groups/BoardRequests.h"
#include "groups/ColRequests.h"
#include "groups/HtlRequests.h"
#include "groups/InitRequests.h"
#include "groups/IsdnRequests.h"
#include "groups/LcrRequests.h"
#include "groups/LogRequests.h"
#include "groups/NetworkRequests.h"
#include "groups/NsRequests.h"
#include "groups/PpiRequests.h"
#include "groups/PrtdRequests.h"
#include "groups/ReplyArray.h"
#include "groups/StnRequests.h"
#include "groups/StngRequests.h"
#include "groups/SysRequests.h"
#include "groups/SysTimerRequests.h"
#include "groups/TblRequests.h"
#include "groups/VoipRequests.h"
#include "groups/TtRequests.h"

class CWinApp;

class CProtocol : public CObject,
                  public CLogExports,    // 0x20 log-on and control
                  public CPpiExports,    // 0x21 system set-up items, PGM 100-109
                  public CStnExports,    // 0x22 station items, PGM 110-131
                  public CColExports,    // 0x23 CO line items, PGM 140-149
                  public CSysExports,    // 0x24 system items, PGM 160-187
                  public CStngExports,   // 0x25 station groups, PGM 190-191
                  public CIsdnExports,   // 0x26 ISDN tables, PGM 200-202
                  public CSysTimerExports, // 0x27 system timers, PGM 180-182
                  public CNetworkExports, // 0x2C networking, PGM 320-325
                  public CVoipExports,    // 0x2D VoIP, PGM 340
                  public CNsExports,     // 0x2E nation-specific settings, PGM 400-423
                  public CHtlExports,    // 0x2B hotel items, PGM 300-308
                  public CLcrExports,    // 0x28 least-cost routing, PGM 220-223
                  public CTtExports,     // 0x29 toll tables, PGM 224-226
                  public CInitExports,   // 0x2F database initialisation, PGM 450
                  public CPrtdExports,   // 0x30 database print, PGM 451
                  public CTblExports,    // 0x2A tables, PGM 227-235
                  public CBoardExports { // 0x31 board attributes, PGM 155
public:
    CProtocol();
    ~CProtocol() override;

    // Call once, after the host's main window exists: replies go to that window.
    int Create(CWinApp* app);
    int Open();
    void Close();
    int Setting();
    int IsConnected();
    int GetConnected();
    int GetConnectType();
    int InternalNegoStart();
    int InternalNegoPassword();
    void SetTrace(int show);
    int IsOpenedTraceDlg();
    // Sends bytes given as hexadecimal text, two characters a byte, untraced. A pair
    // that is not hexadecimal refuses the whole text: nothing is sent, 0 returned; so
    // does a text of more bytes than a frame holds, with a trace line saying why.
    int SendPacketFromGUI(CString hex);
};
