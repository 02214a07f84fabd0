#pragma once
// Gateway methods of the tables (command groups 0x28 to 0x2A, PGM 220 to 235): 0 sent
// (a write also answered with success), -1 otherwise. Each passes the item it is given.
#include "GatewayCommon.h"

class CGatewayTables : public virtual CGatewayCommon {
public:
    // Least-cost routing, group 0x28 (GatewayTables.cpp).
    // The three arrays one after the other.
    int RequestLCRTable(int op, int item, const CByteArray& first, const CByteArray& second,
                        const CByteArray& third);
    // The type byte, the bytes, then the text as codes: '0' 10, '*' 11, '#' 12, any other
    // character its code less that of '0' (the page refuses what has no code).
    int RequestLCRLeadDigitTbl(int op, int item, int type, const CByteArray& bytes, const CString& text);
    // The five bytes, then the text as codes ('0' 10, '*' 11, '#' 12, 'P' 13, 'D' 14,
    // 'F' 15, either case); any other character is refused with a message, nothing sent.
    int RequestLCRDigitModTbl(int op, int item, const BYTE (&five)[5], const CString& text);
    // Items 1 to 3 send the bytes, 4 and 5 the one byte, any other item nothing.
    int RequestLCRPgm(int op, int item, const CByteArray& bytes, int byte);

    // Toll tables, group 0x29 (GatewayTables.cpp): the entry, then 14 zero bytes when
    // erase is set, else the text as codes ('0' 10, '*' 11, '#' 12, 'D' 14, either case,
    // any other character its code less that of '0'; the page refuses what has no code).
    // The table is the item; the emergency codes have one table, item 0.
    int RequestTTExceptTbl(int op, int item, int entry, const CString& text, bool erase);
    int RequestTTCanedTbl(int op, int item, int entry, const CString& text, bool erase);
    int RequestTTEmergencyCdTbl(int op, int entry, const CString& text, bool erase);
    // Tables, group 0x2A (the ones with code in GatewayTables.cpp); item 0 but where given.
    // The code number, then 4 zero bytes when erase is set, else the text as codes: '0' 10,
    // '*' 11, '#' 12, any other character its code less that of '0'.
    int RequestTBLAuthCodTbl(int op, int code, const CString& text, bool erase);
    // The table as the item; the entry, its kind, then the value or a Net Number's digits.
    int RequestTBLCCRCodTbl(int op, int item, CWordArray& values) {
        return SendCommon(op, [&] { return m_protocol.SendTBLCCRCodTblReq(BYTE(item), BYTE(op), values); });
    }
    // The pair as the item: the executive and the secretary station.
    int RequestTBLExeSecTbl(int op, int item, int executive, int secretary) {
        CWordArray words{WORD(executive), WORD(secretary)};
        return SendCommon(op, [&] { return m_protocol.SendTBLExeSecTblReq(BYTE(item), BYTE(op), words); });
    }
    // The digit count, then the text as codes: '0' 10, '*' 11, '#' 12, 'P' 13, 'E' 14
    // (either case), any other character its code less that of '0'.
    int RequestTBLDIDDigitTbl(int op, int count, const CString& text);
    // Item 0: the nine words, then the name's characters, padded with zero bytes to 11 when
    // it has at most 10; a longer name goes as it is.
    int RequestTBLFlxDIDTbl(int op, const WORD (&nine)[9], const CString& name);
    // The item and the bytes as they are.
    int RequestTBLFlxDIDTbl2(int item, int op, const CByteArray& bytes) {
        CByteArray data = bytes;
        return SendCommon(op, [&] { return m_protocol.SendTBLFlxDIDTblReq(BYTE(item), BYTE(op), data); });
    }
    // The zone as the item: four values, then 1 when toll is 1, else 0.
    int RequestTBLSysSpdZonTbl(int op, int zone, int w1, int w2, int w3, int w4, int toll) {
        CWordArray words{WORD(w1), WORD(w2), WORD(w3), WORD(w4), WORD(toll == 1)};
        return SendCommon(op, [&] { return m_protocol.SendTBLSysSpdZonTblReq(BYTE(zone), BYTE(op), words); });
    }
    // The same and a sixth value, 1 when auth is 1, else 0.
    int RequestTBLSysSpdZonTbl2(int op, int zone, int w1, int w2, int w3, int w4, int toll, int auth) {
        CWordArray words{WORD(w1), WORD(w2), WORD(w3), WORD(w4), WORD(toll == 1), WORD(auth == 1)};
        return SendCommon(op, [&] { return m_protocol.SendTBLSysSpdZonTblReq(BYTE(zone), BYTE(op), words); });
    }
    // The zone's access list, the words as given: a read (one reply) and a part before the
    // last (0x11, the caller's count) go on at once; a write and the last part (0x1F) count
    // one and wait for every answer due. Another operation sends nothing and returns 0.
    int RequestTBLSysSpdZonAccessZone(int op, int zone, CWordArray& words, int expectedReplies);
    // The table as the item: the weekday, then the day, night and weekend start times as
    // two bytes each.
    int RequestTBLWeekTimeTbl(int op, int table, int weekday, int dayStart, int nightStart, int weekendStart);
    // The table as the item: the part (0 prefix, 1 suffix), then 12 zero bytes when remove
    // is set, else the text as codes: '0' 10, '*' 11, '#' 12, 'P' 13, 'E' 14 (either case),
    // any other character its code less that of '0'.
    int RequestTBLVMTbl(int op, int table, int part, const CString& text, bool remove);
    // The table as the item: its CO lines as 16-bit values.
    int RequestTBLTieRoutTbl(int op, int table, CWordArray& words) {
        return SendCommon(op, [&] { return m_protocol.SendTBLTieRoutTblReq(BYTE(table), BYTE(op), words); });
    }
};

inline constexpr const char* kInvalidDigitMessage = "Invalid digit was entered!!";
