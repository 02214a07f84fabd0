// Gateway methods of the system items (command group 0x24, PGM 160 to 179 and 185 to
// 187) and the system timers (0x27, PGM 180 to 182). Each sends item 0 unless its line
// passes a selector.
#include "GatewaySystem.h"

#include <string_view>

#include "ConnectedSystem.h"
#include "Validators.h"
#include "core/MessageBox.h"
#include "engine/ProtocolMessages.h"

int CGatewaySystem::RequestSYSAttribute1(int op, CByteArray& bytes) {
    return SendCommon(op, [&] { return m_protocol.SendSYSAttribute1Req(0, BYTE(op), bytes); });
}

int CGatewaySystem::RequestSYSAttribute2(int op, CByteArray& bytes) {
    return SendCommon(op, [&] { return m_protocol.SendSYSAttribute2Req(0, BYTE(op), bytes); });
}

int CGatewaySystem::RequestSYSAdminPassword(int op, const CString& text) {
    CByteArray codes;
    if (op == kOperationWrite) {
        if (std::string_view(text.c_str()).find_first_not_of("0123456789*#") != std::string_view::npos) {
            AfxMessageBox("You must enter valid digit(0 ~ 9, *, #)");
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

int CGatewaySystem::RequestSYSLnkStnPairTable(int op, const CWordArray& masters, const CWordArray& slaves) {
    // Every master needs its slave: a shorter slave list would be read past its end.
    if (slaves.GetSize() < masters.GetSize()) return -1;
    CWordArray pairs;
    for (int i = 0; i < masters.GetSize(); ++i) {
        pairs.Add(masters[i]);
        pairs.Add(slaves[i]);
    }
    const int replies = op == kOperationRead ? GetModelCapacity(ConnectedCategory()).linkStationPairReplies : 1;
    return SendRequest(replies, op == kOperationWrite,
                       [&] { return m_protocol.SendSYSLnkStnPairTableReq(0, BYTE(op), pairs); });
}
