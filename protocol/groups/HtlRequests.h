#pragma once
// Command group 0x2B, hotel items, PGM 300-308: the builders (a base of CPacketBuffer)
// and the exports (a base of CProtocol) of its requests, defined in HtlReceiver.cpp
// beside the group's tables.
#include "core/Collections.h"
#include "engine/RequestEncoder.h"

class CHtlBuilders : public virtual CRequestEncoder {
public:
    int SendHtlAttriReq(BYTE item, BYTE op, const CByteArray& data);
    // The per-room items: word1 and word2 are the first and last station of the range.
    int SendHtlRoomAttriReq(BYTE item, BYTE op, WORD word1, WORD word2, const CByteArray& data);
    int SendHtlSvcStnReq(BYTE item, BYTE op, WORD word1, WORD word2, const CByteArray& data);
    int SendHtlCorReq(BYTE item, BYTE op, WORD word1, WORD word2, const CByteArray& data);
    // The billing tables, one bin (the item) each: a read carries item and operation
    // alone, a write the data; word1 of the call charge rate is its percent.
    int SendHtlRoomRateAttriReq(BYTE item, BYTE op, const CByteArray& data);
    int SendHtlCcrAttriReq(BYTE item, BYTE op, WORD word1, const CByteArray& data);
    int SendHtlBarProductNameReq(BYTE item, BYTE op, const CByteArray& data);
    int SendHtlTaxRateReq(BYTE item, BYTE op, const CByteArray& data);
    int SendHtlFeeForPartTimeReq(BYTE item, BYTE op, const CByteArray& data);

private:
    int SendStationRange(WORD code, BYTE item, BYTE op, WORD word1, WORD word2, const CByteArray& data);
};

class CHtlExports {
public:
    // The length byte counts the data for every operation; the data travel only with a write.
    int SendHtlAttriReq(BYTE item, BYTE op, CByteArray& data);
    int SendHtlRoomAttriReq(BYTE item, BYTE op, WORD word1, WORD word2, CByteArray& data);
    int SendHtlSvcStnReq(BYTE item, BYTE op, WORD word1, WORD word2, CByteArray& data);
    int SendHtlCorReq(BYTE item, BYTE op, WORD word1, WORD word2, CByteArray& data);
    // Any operation but read and write sends the command code alone.
    int SendHtlRoomRateAttriReq(BYTE item, BYTE op, CByteArray& data);
    int SendHtlCcrAttriReq(BYTE item, BYTE op, WORD word1, CByteArray& data);
    int SendHtlBarProductNameReq(BYTE item, BYTE op, CByteArray& data);
    int SendHtlTaxRateReq(BYTE item, BYTE op, CByteArray& data);
    int SendHtlFeeForPartTimeReq(BYTE item, BYTE op, CByteArray& data);
};
