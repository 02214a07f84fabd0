#pragma once
// Command group 0x22, station items, PGM 110-131: the builders (a base of
// CPacketBuffer) and the exports (a base of CProtocol) of its requests, defined in
// StnReceiver.cpp beside the group's tables.
#include "core/Collections.h"
#include "engine/RequestEncoder.h"

class CStnBuilders : public virtual CRequestEncoder {
public:
    int SendSTNIDSetReq(BYTE item, BYTE op, WORD from, WORD to, WORD associated);
    int SendSTNIDDetailReq(BYTE item, BYTE op, WORD station);
    int SendSTNAttribute1Req(BYTE item, BYTE op, WORD from, WORD to, const CByteArray& data);
    int SendSTNAttribute2Req(BYTE item, BYTE op, WORD from, WORD to, const CByteArray& data);
    int SendSTNAttribute3Req(BYTE item, BYTE op, WORD from, WORD to, const CByteArray& data);
    int SendSTNISDNStationAttributeReq(BYTE item, BYTE op, WORD from, WORD to, const CWordArray& values);
    int SendSTNFlexBtnAssignReq(BYTE item, BYTE op, WORD from, WORD to, const CWordArray& values,
                                const CByteArray& data = {});
    int SendSTNPresetCallForwardReq(BYTE item, BYTE op, WORD station, WORD destination);
    int SendSTNHotWarmLineReq(BYTE item, BYTE op, WORD from, WORD to, const CWordArray& values);
    int SendSTNStationCOSReq(BYTE item, BYTE op, WORD from, WORD to, const CByteArray& data);
    int SendSTNCoLineGroupAccessReq(BYTE item, BYTE op, WORD from, WORD to, const CByteArray& data);
    int SendSTNInternalPageZoneReq(BYTE item, BYTE op, WORD from, WORD to, const CByteArray& data);
    int SendSTNConferencePageZoneReq(BYTE item, BYTE op, WORD from, WORD to, const CByteArray& data);
    int SendSTNICMTenancyGroupReq(BYTE item, BYTE op, const CWordArray& values);
    int SendSTNCTIAttributeReq(BYTE item, BYTE op, WORD from, WORD to, const CByteArray& data);
    int SendSTNSMDRAccountGrpReq(BYTE item, BYTE op, WORD from, WORD to, BYTE last);
    int SendSTNCopyDSSButtonReq(BYTE item, BYTE op, WORD station, WORD type, WORD destination);
    int SendSTNDisplayStnCosReq(BYTE item, BYTE op, WORD type, WORD level);
    int SendSTNDisplayCoGroupAccessReq(BYTE item, BYTE op, WORD group);
};

class CStnExports {
public:
    // No length byte: item, op and the three words, whatever the operation.
    int SendSTNIDSetReq(BYTE item, BYTE op, WORD word1, WORD word2, WORD word3);
    // The host does not use it; its answer is traced under the label of PGM 124.
    int SendSTNIDDetailReq(BYTE item, BYTE op, WORD word1);
    int SendSTNAttribute1Req(BYTE item, BYTE op, WORD from, WORD to, CByteArray& data);
    int SendSTNAttribute2Req(BYTE item, BYTE op, WORD from, WORD to, CByteArray& data);
    int SendSTNAttribute3Req(BYTE item, BYTE op, WORD from, WORD to, CByteArray& data);
    // On a write value 11 takes two bytes, every other value its low byte.
    int SendSTNISDNStationAttributeReq(BYTE item, BYTE op, WORD from, WORD to, CWordArray& values);
    // Every operation carries the values as two bytes each; the second form adds the bytes.
    int SendSTNFlexBtnAssignReq(BYTE item, BYTE op, WORD word1, WORD word2, CWordArray& values);
    int SendSTNFlexBtnAssignReq(BYTE item, BYTE op, WORD word1, WORD word2, CWordArray& values, CByteArray& data);
    // No length byte: item (the destination type), op, the station, the destination.
    int SendSTNPresetCallForwardReq(BYTE item, BYTE op, WORD station, WORD destination);
    // Item (the target kind), op, the range, each value as two bytes.
    int SendSTNHotWarmLineReq(BYTE item, BYTE op, WORD from, WORD to, CWordArray& values);
    // Every operation sends the whole record, the parts of a split write (0x11, 0x1F) too.
    int SendSTNStationCOSReq(BYTE item, BYTE op, WORD from, WORD to, CByteArray& data);
    int SendSTNCoLineGroupAccessReq(BYTE item, BYTE op, WORD from, WORD to, CByteArray& data);
    int SendSTNInternalPageZoneReq(BYTE item, BYTE op, WORD from, WORD to, CByteArray& data);
    int SendSTNConferencePageZoneReq(BYTE item, BYTE op, WORD from, WORD to, CByteArray& data);
    // A write sends value 0 as two bytes and every other value as its low byte; it
    // needs at least one value.
    int SendSTNICMTenancyGroupReq(BYTE item, BYTE op, CWordArray& values);
    // Every operation sends the range and the bytes.
    int SendSTNCTIAttributeReq(BYTE item, BYTE op, WORD word1, WORD word2, CByteArray& data);
    // A read sends the range, a write adds the group byte last.
    int SendSTNSMDRAccountGrpReq(BYTE item, BYTE op, WORD word1, WORD word2, BYTE last);
    // Station, destination type (its low byte), destination, for every operation.
    int SendSTNCopyDSSButtonReq(BYTE item, BYTE op, WORD word1, WORD word2, WORD word3);
    // Reads only: the COS type and level, or the CO group, as low bytes.
    int SendSTNDisplayStnCosReq(BYTE item, BYTE op, WORD word1, WORD word2);
    int SendSTNDisplayCoGroupAccessReq(BYTE item, BYTE op, WORD word1);
};
