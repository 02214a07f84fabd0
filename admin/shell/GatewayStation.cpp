// Gateway methods of the station items (PGM 110 to 131).
#include "GatewayStation.h"

#include "Validators.h"
#include "engine/ProtocolMessages.h"

namespace {
// The one value of the ISDN station attributes that is a station number.
constexpr int kIsdnStationNumber = 11;

// A read of the flexible buttons is answered by every button of the station.
constexpr int kFlexButtons = 48;

// A number of at most four digits (CheckFits) as DigitCode nibbles ('0' as 10),
// left-padded with 0 codes to four, the first digit in the top nibble.
WORD DigitCodeNibbles(WORD number) {
    // The number is printed without leading zeros, so its length decides how many nibbles are
    // filled. 1205 gives the codes 1, 2, 10, 5 and packs to 0x12A5; 25 packs to 0x0025, its two
    // top nibbles left 0. The number 0 prints as one digit and gives 0x000A, so it stays distinct
    // from an empty field.
    const CString digits = CString::Formatted("%u", unsigned(number));
    WORD packed = 0;
    for (int i = 0; i < digits.GetLength(); ++i) {
        const int digit = digits.c_str()[i] - '0';
        // Each pass moves the earlier digits up one nibble. The 16 bits have room for four, which
        // is why the caller limits the number before it comes here.
        packed = WORD(packed << 4 | (digit == 0 ? 10 : digit));
    }
    return packed;
}
}  // namespace

// The ID type takes the place that most station requests fill with item 0, cut to one byte.
int CGatewayStation::RequestSTNIDSet(int op, WORD from, WORD to, int idType, WORD associated) {
    return SendCommon(op, [&] { return m_protocol.SendSTNIDSetReq(BYTE(idType), BYTE(op), from, to, associated); });
}

int CGatewayStation::RequestSTNAttribute1(int op, WORD from, WORD to, CByteArray& data) {
    return SendCommon(op, [&] { return m_protocol.SendSTNAttribute1Req(0, BYTE(op), from, to, data); });
}

int CGatewayStation::RequestSTNAttribute2(int op, WORD from, WORD to, CByteArray& data) {
    return SendCommon(op, [&] { return m_protocol.SendSTNAttribute2Req(0, BYTE(op), from, to, data); });
}

int CGatewayStation::RequestSTNAttribute3(int op, WORD from, WORD to, CByteArray& data) {
    return SendCommon(op, [&] { return m_protocol.SendSTNAttribute3Req(0, BYTE(op), from, to, data); });
}

int CGatewayStation::RequestSTNISDNStationAttribute(int op, WORD from, WORD to, CWordArray& values) {
    // The digits are packed in a copy. The caller's array keeps the plain number, so sending the
    // same array again does not encode it twice.
    CWordArray sent(values);
    // Index 11 needs at least 12 words; a shorter array, or an operation other than a plain write,
    // goes out as the caller built it.
    if (op == kOperationWrite && sent.GetSize() > kIsdnStationNumber) {
        // Four nibbles hold four digits: a longer number is refused, not cut to its first four.
        if (!CheckFits(sent[kIsdnStationNumber], WireField::StationDigits)) return -1;
        // Station 3100 becomes 0x31AA, each 0 digit sent as 10.
        sent[kIsdnStationNumber] = DigitCodeNibbles(sent[kIsdnStationNumber]);
    }
    return SendCommon(op, [&] { return m_protocol.SendSTNISDNStationAttributeReq(0, BYTE(op), from, to, sent); });
}

int CGatewayStation::RequestSTNFlexBtnAssign(int op, WORD from, WORD to, int item, WORD type, WORD data) {
    // The second form takes its bytes by non-const reference, so the empty list needs a name.
    CByteArray none;
    return RequestSTNFlexBtnAssign2(op, from, to, item, type, data, none);
}

int CGatewayStation::RequestSTNFlexBtnAssign2(int op, WORD from, WORD to, int item, WORD type, WORD data,
                                         CByteArray& bytes) {
    // The lambdas below refer to this local array, so they have to run before the method returns.
    CWordArray words{type, data};
    // A read ignores the caller's item and extra bytes: it sends item 0 and an empty list, and
    // counts 48 replies without waiting for them. The type and data words are still passed along.
    if (op == kOperationRead) {
        return SendRequest(kFlexButtons, false, [&] {
            CByteArray none;
            return m_protocol.SendSTNFlexBtnAssignReq(0, BYTE(kOperationRead), from, to, words, none);
        });
    }
    return SendCommon(op, [&] { return m_protocol.SendSTNFlexBtnAssignReq(BYTE(item), BYTE(op), from, to, words, bytes); });
}

// Item comes before operation here, while most methods of this class start with the operation.
// Both are int, so swapped arguments would compile without a word.
int CGatewayStation::RequestSTNPresetCallForward(int item, int op, WORD station, WORD destination) {
    return SendCommon(op, [&] {
        return m_protocol.SendSTNPresetCallForwardReq(BYTE(item), BYTE(op), station, destination);
    });
}

int CGatewayStation::RequestSTNHotWarmLine(int op, WORD from, WORD to, int item, WORD data) {
    CWordArray words{data};
    return SendCommon(op, [&] { return m_protocol.SendSTNHotWarmLineReq(BYTE(item), BYTE(op), from, to, words); });
}

// The day class goes first, then the night class, each cut to its low 8 bits.
int CGatewayStation::RequestSTNStationCOS(int op, WORD from, WORD to, int dayCos, int nightCos) {
    CByteArray bytes{BYTE(dayCos), BYTE(nightCos)};
    return SendCommon(op, [&] { return m_protocol.SendSTNStationCOSReq(0, BYTE(op), from, to, bytes); });
}

int CGatewayStation::RequestSTNCoLineGroupAccess(int op, WORD from, WORD to, CByteArray& bytes, int expectedReplies) {
    // A split write: its first part counts the answers of both parts and goes on at
    // once; the last part adds none and waits for them all.
    int replies = 0;
    // For a write split in two that is due two answers, the first call passes expectedReplies 2
    // and returns without waiting; the last call counts 0 more and waits.
    bool wait = false;
    switch (op) {
    case kOperationRead: replies = 1; break;
    // This is the one operation that uses expectedReplies; the others ignore it.
    case kOperationSplitPart: replies = expectedReplies; break;
    case kOperationSplitLast: wait = true; break;
    case kOperationWrite: replies = 1, wait = true; break;
    // Any other operation sends nothing and counts nothing, and still returns 0.
    default: return 0;
    }
    return SendRequest(replies, wait,
                       [&] { return m_protocol.SendSTNCoLineGroupAccessReq(0, BYTE(op), from, to, bytes); });
}

int CGatewayStation::RequestSTNInternalPageZone(int op, WORD from, WORD to, CByteArray& bytes) {
    return SendCommon(op, [&] { return m_protocol.SendSTNInternalPageZoneReq(0, BYTE(op), from, to, bytes); });
}

int CGatewayStation::RequestSTNConferencePageZone(int op, WORD from, WORD to, CByteArray& bytes) {
    return SendCommon(op, [&] { return m_protocol.SendSTNConferencePageZoneReq(0, BYTE(op), from, to, bytes); });
}

int CGatewayStation::RequestSTNICMTenancyGroup(int op, int item, WORD attendant, CWordArray& flags) {
    CWordArray words{attendant};
    // The attendant must stay the first word: attendant 100 with the flags 1, 0 goes out as 100,
    // 1, 0. The caller's flags are not changed.
    words.Append(flags);
    return SendCommon(op, [&] { return m_protocol.SendSTNICMTenancyGroupReq(BYTE(item), BYTE(op), words); });
}

int CGatewayStation::RequestSTNCTIAttribute(int op, WORD from, WORD to, int mode, int baud) {
    // Both values are cut to one byte, so the baud argument has to be a small code: 300 would go
    // out as 44.
    CByteArray bytes{BYTE(mode), BYTE(baud)};
    return SendCommon(op, [&] { return m_protocol.SendSTNCTIAttributeReq(0, BYTE(op), from, to, bytes); });
}

int CGatewayStation::RequestSTNSMDRAccountGrp(int op, WORD from, WORD to, int group) {
    return SendCommon(op, [&] { return m_protocol.SendSTNSMDRAccountGrpReq(0, BYTE(op), from, to, BYTE(group)); });
}

// Item comes before operation again. The type is widened to a word and placed between the source
// station and the destination.
int CGatewayStation::RequestSTNCopyDSSButton(int item, int op, WORD station, int type, WORD destination) {
    return SendCommon(op, [&] {
        return m_protocol.SendSTNCopyDSSButtonReq(BYTE(item), BYTE(op), station, WORD(type), destination);
    });
}

int CGatewayStation::RequestSTNDisplayStnCos(int item, int op, int type, int level) {
    return SendCommon(op, [&] {
        return m_protocol.SendSTNDisplayStnCosReq(BYTE(item), BYTE(op), WORD(type), WORD(level));
    });
}

// The group goes out as a 16-bit word, while the item and the operation are one byte each.
int CGatewayStation::RequestSTNDisplayCoGroupAccess(int item, int op, int group) {
    return SendCommon(op, [&] { return m_protocol.SendSTNDisplayCoGroupAccessReq(BYTE(item), BYTE(op), WORD(group)); });
}
