// Gateway methods of the system items (command group 0x24, PGM 160 to 179 and 185 to
// 187) and the system timers (0x27, PGM 180 to 182). Each sends item 0 unless its line
// passes a selector.
#include "GatewaySystem.h"

#include <string_view>

#include "ConnectedSystem.h"
#include "Validators.h"
#include "core/MessageBox.h"
#include "engine/ProtocolMessages.h"

// The bytes go on exactly as the caller laid them out; neither their number nor their values are
// checked at this level.
int CGatewaySystem::RequestSYSAttribute1(int op, CByteArray& bytes) {
    return SendCommon(op, [&] { return m_protocol.SendSYSAttribute1Req(0, BYTE(op), bytes); });
}

int CGatewaySystem::RequestSYSAttribute2(int op, CByteArray& bytes) {
    return SendCommon(op, [&] { return m_protocol.SendSYSAttribute2Req(0, BYTE(op), bytes); });
}

// A write checks the text first and encodes it after that, so a refused password never reaches
// SendCommon. Any other operation skips both steps and passes an empty code list.
int CGatewaySystem::RequestSYSAdminPassword(int op, const CString& text) {
    CByteArray codes;
    if (op == kOperationWrite) {
        // The search looks for the first character outside the allowed set. An empty text has none
        // and passes.
        if (std::string_view(text.c_str()).find_first_not_of("0123456789*#") != std::string_view::npos) {
            AfxMessageBox("You must enter valid digit(0 ~ 9, *, #)");
            // The other refusals in this source just return -1; this one also calls
            // ClearPendingReplies first.
            ClearPendingReplies();
            return -1;
        }
        EncodeDigits(text, codes);
    }
    return SendCommon(op, [&] { return m_protocol.SendSYSAdminPasswordReq(0, BYTE(op), codes); });
}

int CGatewaySystem::RequestSYSAlarmAttribute(int op, CByteArray& bytes) {
    return SendCommon(op, [&] { return m_protocol.SendSYSAlarmAttributeReq(0, BYTE(op), bytes); });
}

int CGatewaySystem::RequestSYSCoToCoCos(int op, int dayClass, int nightClass) {
    return SendCommon(op,
                      [&] { return m_protocol.SendSYSCoToCoCosReq(0, BYTE(op), BYTE(dayClass), BYTE(nightClass)); });
}

int CGatewaySystem::RequestSYSDIDDISADest(int op, CWordArray& words) {
    return SendCommon(op, [&] { return m_protocol.SendSYSDIDDISADestReq(0, BYTE(op), words); });
}

int CGatewaySystem::RequestSYSModem(int op, int kind, int number) {
    CWordArray words;
    words.Add(WORD(kind));
    words.Add(WORD(number));
    return SendCommon(op, [&] { return m_protocol.SendSYSModemReq(0, BYTE(op), words); });
}

int CGatewaySystem::RequestSYSMusic(int op, int bgm, int moh, int icm, const CWordArray& stations) {
    CWordArray words;
    // The three sources hold fixed places ahead of the stations, so their order matters: 1, 2, 0
    // with stations 100 and 101 gives 1, 2, 0, 100, 101.
    for (int source : {bgm, moh, icm}) words.Add(WORD(source));
    words.Append(stations);
    return SendCommon(op, [&] { return m_protocol.SendSYSMusicReq(0, BYTE(op), words); });
}

int CGatewaySystem::RequestSYSTimeDateSet(int op, int year, int month, int day, int hour, int minute) {
    CByteArray bytes;
    // The order sent differs from the order of the parameters. 5 March of year 7 at 14:30 goes out
    // as 14, 30, 3, 5, 7. Each value is cut to a byte, so a full year such as 2007 would become
    // 215.
    for (int value : {hour, minute, month, day, year}) bytes.Add(BYTE(value));
    return SendCommon(op, [&] { return m_protocol.SendSYSTimeDateSetReq(0, BYTE(op), bytes); });
}

int CGatewaySystem::RequestSYSRS232Set(int op, const CByteArray& ports, const CByteArray& bauds,
                                       const CByteArray& ctsRts, const CByteArray& pBreaks, const CByteArray& lpps) {
    const int n = ports.GetSize();
    const bool read = op == kOperationRead;
    // The lists go port by port: one of another length than the ports would leave a
    // port's settings to whatever lies past its end.
    if (!read) {
        // A read skips this check because it uses the ports alone; the other four lists may then
        // be empty.
        for (const CByteArray* list : {&bauds, &ctsRts, &pBreaks, &lpps})
            if (list->GetSize() != n) return -1;
    }
    return SendFrames(n, op == kOperationWrite, [&](int i) {
        // Index i picks the port and its four settings together, so the lists must be in the same
        // port order.
        CByteArray data = read ? CByteArray{0, 0, 0, 0} : CByteArray{bauds[i], ctsRts[i], pBreaks[i], lpps[i]};
        return m_protocol.SenSYSRS232SetReq(ports[i], BYTE(op), data);
    });
}

int CGatewaySystem::RequestSYSLnkStnPairTable(int op, const CWordArray& masters, const CWordArray& slaves) {
    // Every master needs its slave: a shorter slave list would be read past its end.
    if (slaves.GetSize() < masters.GetSize()) return -1;
    // Masters and slaves are interleaved: masters 10, 11 with slaves 20, 21 become 10, 20, 11, 21.
    // Slaves beyond the last master are left out.
    CWordArray pairs;
    for (int i = 0; i < masters.GetSize(); ++i) {
        pairs.Add(masters[i]);
        pairs.Add(slaves[i]);
    }
    // The reply count of a read depends on the connected model, so it is looked up at each call;
    // other operations count one.
    const int replies = op == kOperationRead ? GetModelCapacity(ConnectedCategory()).linkStationPairReplies : 1;
    return SendRequest(replies, op == kOperationWrite,
                       [&] { return m_protocol.SendSYSLnkStnPairTableReq(0, BYTE(op), pairs); });
}

int CGatewaySystem::RequestSysDCiduBasic(int item, int op, CByteArray& bytes) {
    if (op != kOperationRead && op != kOperationWrite) return 0;
    // A read sends item 0 whatever the caller passed; a write keeps the caller's item.
    const BYTE sent = op == kOperationRead ? 0 : BYTE(item);
    return SendRequest(1, false, [&] { return m_protocol.SendSysDCiduBasicReq(sent, BYTE(op), bytes); });
}

int CGatewaySystem::RequestSysDCiduAttri(int item, int op, CWordArray& words) {
    int replies = 1;
    bool wait = false;
    BYTE sent = BYTE(item);
    CWordArray none;
    // The pointer selects which list is sent, so one send call at the end serves every operation.
    // Both lists outlive that call.
    CWordArray* values = &words;
    switch (op) {
    case kOperationRead: sent = 0; break;
    // Each part counts its own single answer, the last one included. A write in three calls
    // therefore counts 1 + 1 + 1, and the third call waits.
    case kOperationSplitPart: break;
    case kOperationSplitLast: wait = true; break;
    // The caller's words are replaced by the empty list here, while the item is kept.
    case kOperationWrite: replies = 0, wait = true, values = &none; break;
    default: return 0;
    }
    return SendRequest(replies, wait, [&] { return m_protocol.SendSysDCiduAttriReq(sent, BYTE(op), *values); });
}
