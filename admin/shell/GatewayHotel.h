#pragma once
// Gateway methods of the hotel items (command group 0x2B, PGM 300 to 308): 0 sent (a
// write also answered with success), -1 otherwise. The common shape; the item comes
// first, and the bytes leave only with a write.
#include "GatewayCommon.h"

class CGatewayHotel : public virtual CGatewayCommon {
public:
    // The hotel attributes of a payment bin (the item).
    int RequestHtlAttri(int item, int op, CByteArray bytes) {
        return SendCommon(op, [&] { return m_protocol.SendHtlAttriReq(BYTE(item), BYTE(op), bytes); });
    }
    // The per-room items of the stations first to last.
    int RequestHtlRoomAttri(int item, int op, WORD first, WORD last, CByteArray bytes) {
        return SendCommon(op, [&] { return m_protocol.SendHtlRoomAttriReq(BYTE(item), BYTE(op), first, last, bytes); });
    }
    int RequestHtlSvcStn(int item, int op, WORD first, WORD last, CByteArray bytes) {
        return SendCommon(op, [&] { return m_protocol.SendHtlSvcStnReq(BYTE(item), BYTE(op), first, last, bytes); });
    }
    int RequestHtlCor(int item, int op, WORD first, WORD last, CByteArray bytes) {
        return SendCommon(op, [&] { return m_protocol.SendHtlCorReq(BYTE(item), BYTE(op), first, last, bytes); });
    }
    // The billing tables, one bin (the item) each; the call charge rate's percent leaves
    // with a write only, as its bytes do.
    int RequestHtlRoomRateAttri(int item, int op, CByteArray bytes) {
        return SendCommon(op, [&] { return m_protocol.SendHtlRoomRateAttriReq(BYTE(item), BYTE(op), bytes); });
    }
    int RequestHtlCcrAttri(int item, int op, WORD percent, CByteArray bytes) {
        return SendCommon(op, [&] { return m_protocol.SendHtlCcrAttriReq(BYTE(item), BYTE(op), percent, bytes); });
    }
    // Any operation but a read goes out as a write; only a write (16) waits for its answer.
    int RequestHtlBarProductName(int item, int op, CByteArray bytes) {
        return SendRequest(1, op == kOperationWrite, [&] {
            return m_protocol.SendHtlBarProductNameReq(BYTE(item), op == 0 ? kOperationRead : kOperationWrite, bytes);
        });
    }
    int RequestHtlTaxRate(int item, int op, CByteArray bytes) {
        return SendCommon(op, [&] { return m_protocol.SendHtlTaxRateReq(BYTE(item), BYTE(op), bytes); });
    }
    int RequestHtlFeeForPartTime(int item, int op, CByteArray bytes) {
        return SendCommon(op, [&] { return m_protocol.SendHtlFeeForPartTimeReq(BYTE(item), BYTE(op), bytes); });
    }
};
