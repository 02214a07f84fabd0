// Gateway methods of the tables (command groups 0x28 to 0x2A, PGM 220 to 235), those
// with encoding or checks of their own.
#include "GatewayTables.h"

#include <optional>

#include "Validators.h"
#include "core/MessageBox.h"
#include "engine/ProtocolMessages.h"

namespace {
// Gives the code of one dialled character, or no value for a character the table does not know,
// which lets the caller refuse the text. No character yields 0: the digit 0 has the code 10.
std::optional<BYTE> DigitModCode(char c) {
    switch (c) {
    case '0': return 10;
    case '*': return 11;
    case '#': return 12;
    case 'P': case 'p': return 13;
    case 'D': case 'd': return 14;
    case 'F': case 'f': return 15;
    default: break;
    }
    // The digit 0 has already returned 10 above, so this range starts at 1.
    if (c >= '1' && c <= '9') return BYTE(c - '0');
    return std::nullopt;
}

// What a toll table entry writes: 14 zeros to erase it, else the digits' codes.
CByteArray TollCodes(const CString& text, bool erase) {
    constexpr int kErasedBytes = 14;
    CByteArray codes;
    // When erasing, the text is ignored, whatever it holds.
    if (erase) {
        for (int i = 0; i < kErasedBytes; ++i) codes.Add(0);
        return codes;
    }
    for (int i = 0; i < text.GetLength(); ++i) {
        const char c = text[i];
        // The text 10#D gives 1, 10, 12, 14. Characters are not checked here, so the caller must
        // pass digits, *, # or D. D has the code 14 as in DigitModCode, but the DID and VM tables
        // below give 14 to E.
        codes.Add(c == '#' ? 12 : c == '*' ? 11 : c == '0' ? 10 : c == 'D' || c == 'd' ? 14 : BYTE(c - '0'));
    }
    return codes;
}
}  // namespace

int CGatewayTables::RequestLCRTable(int op, int item, const CByteArray& first, const CByteArray& second,
                                    const CByteArray& third) {
    // The three parts are joined in a copy, so the caller's lists stay as they were. No lengths
    // are sent with them: where the second and third start depends on the size of what precedes
    // them.
    CByteArray data = first;
    data.Append(second);
    data.Append(third);
    return SendCommon(op, [&] { return m_protocol.SendLCRTableReq(BYTE(item), BYTE(op), data); });
}

int CGatewayTables::RequestLCRLeadDigitTbl(int op, int item, int type, const CByteArray& bytes, const CString& text) {
    CByteArray data;
    // The type leads, then the caller's bytes, then one code per character. Type 2 with bytes 1,
    // 2, 3 and the text 90* gives 2, 1, 2, 3, 9, 10, 11.
    data.Add(BYTE(type));
    data.Append(bytes);
    for (int i = 0; i < text.GetLength(); ++i) {
        const char c = text[i];
        data.Add(c == '0' ? 10 : c == '*' ? 11 : c == '#' ? 12 : BYTE(c - '0'));
    }
    return SendCommon(op, [&] { return m_protocol.SendLCRLeadDigitTblReq(BYTE(item), BYTE(op), data); });
}

// The reference to an array of five makes the compiler reject any other size, so the digit codes
// always start at the sixth byte.
int CGatewayTables::RequestLCRDigitModTbl(int op, int item, const BYTE (&five)[5], const CString& text) {
    CByteArray data;
    for (BYTE b : five) data.Add(b);
    // Checked before the reply is counted: a refused text sends nothing, and a count left
    // raised would have the reply watchdog end the session.
    for (int i = 0; i < text.GetLength(); ++i) {
        // The text 9P0 adds 9, 13, 10. At the first unknown character the method returns and the
        // codes gathered so far are dropped with the local list.
        const std::optional<BYTE> code = DigitModCode(text[i]);
        if (!code) {
            AfxMessageBox(kInvalidDigitMessage);
            return -1;
        }
        data.Add(*code);
    }
    return SendCommon(op, [&] { return m_protocol.SendLCRDigitModTblReq(BYTE(item), BYTE(op), data); });
}

int CGatewayTables::RequestLCRPgm(int op, int item, const CByteArray& bytes, int byte) {
    CByteArray data;
    // The item decides which argument counts: 1 to 3 send the list, 4 and 5 the single byte. Any
    // other item is still sent, with no data.
    if (item >= 1 && item <= 3) data = bytes;
    else if (item == 4 || item == 5) data.Add(BYTE(byte));
    return SendCommon(op, [&] { return m_protocol.SendLCRPgmReq(BYTE(item), BYTE(op), data); });
}

// The item passes through to the protocol call and the entry goes as one byte, so both must fit in
// 8 bits. TollCodes turns the text into codes, or into zeros for an erase.
int CGatewayTables::RequestTTExceptTbl(int op, int item, int entry, const CString& text, bool erase) {
    CByteArray codes = TollCodes(text, erase);
    return SendCommon(op, [&] { return m_protocol.SendTTExceptTblReq(BYTE(item), BYTE(op), BYTE(entry), codes); });
}

int CGatewayTables::RequestTTCanedTbl(int op, int item, int entry, const CString& text, bool erase) {
    CByteArray codes = TollCodes(text, erase);
    return SendCommon(op, [&] { return m_protocol.SendTTCanedTblReq(BYTE(item), BYTE(op), BYTE(entry), codes); });
}

// This table has no item of its own: it sends 0, and the entry alone selects the record.
int CGatewayTables::RequestTTEmergencyCdTbl(int op, int entry, const CString& text, bool erase) {
    CByteArray codes = TollCodes(text, erase);
    return SendCommon(op, [&] { return m_protocol.SendTTEmergencyCdTblReq(0, BYTE(op), BYTE(entry), codes); });
}

int CGatewayTables::RequestTBLAuthCodTbl(int op, int code, const CString& text, bool erase) {
    CByteArray data;
    if (erase) {
        // Erasing sends four zero bytes, not the 14 of the toll tables. The code index goes out as
        // a word, so it may exceed 255.
        data = CByteArray{0, 0, 0, 0};
    } else {
        for (int i = 0; i < text.GetLength(); ++i) {
            const char c = text[i];
            data.Add(c == '0' ? 10 : c == '*' ? 11 : c == '#' ? 12 : BYTE(c - '0'));
        }
    }
    return SendCommon(op, [&] { return m_protocol.SendTBLAuthCodTblReq(0, BYTE(op), WORD(code), data); });
}

int CGatewayTables::RequestTBLDIDDigitTbl(int op, int count, const CString& text) {
    // The count is the caller's value and is not derived from the text; it stays the first byte
    // even when the text is empty. Count 3 with the text 1E# gives 3, 1, 14, 12.
    CByteArray data{BYTE(count)};
    for (int i = 0; i < text.GetLength(); ++i) {
        switch (const char c = text[i]) {
            case '0': data.Add(10); break;
            case '*': data.Add(11); break;
            case '#': data.Add(12); break;
            case 'P': case 'p': data.Add(13); break;
            case 'E': case 'e': data.Add(14); break;
            // Digits 1 to 9 become their own value. Nothing is refused here, so other characters
            // have to be kept out by the caller.
            default: data.Add(BYTE(c - '0')); break;
        }
    }
    return SendCommon(op, [&] { return m_protocol.SendTBLDIDDigitTblReq(0, BYTE(op), data); });
}

int CGatewayTables::RequestTBLFlxDIDTbl(int op, const WORD (&nine)[9], const CString& name) {
    constexpr int kPaddedName = 11;
    // A longer name would run past its slot into a record the system does not expect;
    // refused before the reply is counted.
    if (!CheckMaxLength(name, kPaddedName)) return -1;
    CWordArray words;
    for (WORD word : nine) words.Add(word);
    CByteArray data;
    for (int i = 0; i < name.GetLength(); ++i) data.Add(BYTE(name[i]));
    // The name field is filled with zeros to 11 bytes: SALES adds six of them, a name of 11
    // characters none.
    for (int i = name.GetLength(); i < kPaddedName; ++i) data.Add(0);
    return SendCommon(op, [&] { return m_protocol.SendTBLFlxDIDTblReq(0, BYTE(op), words, data); });
}

int CGatewayTables::RequestTBLSysSpdZonAccessZone(int op, int zone, CWordArray& words, int expectedReplies) {
    // A read and both closing writes keep this 1. The last part of a split write thus counts one
    // answer on top of the expectedReplies its earlier part passed in.
    int replies = 1;
    bool wait = false;
    switch (op) {
    case kOperationRead: break;
    case kOperationSplitPart: replies = expectedReplies; break;
    case kOperationSplitLast:
    case kOperationWrite: wait = true; break;
    // An unknown operation returns 0 with nothing sent or counted.
    default: return 0;
    }
    return SendRequest(replies, wait,
                       [&] { return m_protocol.SendTBLSysSpdZonAccessZoneReq(BYTE(zone), BYTE(op), words); });
}

int CGatewayTables::RequestTBLWeekTimeTbl(int op, int table, int weekday, int dayStart, int nightStart,
                                          int weekendStart) {
    CByteArray data;
    for (int time : {dayStart, nightStart, weekendStart}) {
        // Each time goes high byte first, so the data is six bytes in the order day, night,
        // weekend. A time value of 830 is 0x033E and goes out as 3, 62.
        data.Add(HIBYTE(WORD(time)));
        data.Add(LOBYTE(WORD(time)));
    }
    return SendCommon(op, [&] {
        return m_protocol.SendTBLWeekTimeTblReq(BYTE(table), BYTE(op), BYTE(weekday), data);
    });
}

int CGatewayTables::RequestTBLVMTbl(int op, int table, int part, const CString& text, bool remove) {
    constexpr int kRemovedBytes = 12;
    CByteArray data;
    if (remove) {
        // Removing an entry sends 12 zero bytes and ignores the text.
        for (int i = 0; i < kRemovedBytes; ++i) data.Add(0);
    } else {
        for (int i = 0; i < text.GetLength(); ++i) {
            // The codes match those of the DID digit table: P0E becomes 13, 10, 14. No padding is
            // added, so the length of the data follows the text.
            switch (const char c = text[i]) {
                case '0': data.Add(10); break;
                case '*': data.Add(11); break;
                case '#': data.Add(12); break;
                case 'P': case 'p': data.Add(13); break;
                case 'E': case 'e': data.Add(14); break;
                default: data.Add(BYTE(c - '0')); break;
            }
        }
    }
    return SendCommon(op, [&] { return m_protocol.SendTBLVMTblReq(BYTE(table), BYTE(op), BYTE(part), data); });
}
