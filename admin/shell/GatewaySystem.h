#pragma once
// Gateway methods of the system items (command group 0x24, PGM 160 to 179 and 185 to
// 187) and of the system timers (command group 0x27, PGM 180 to 182): 0 sent (a write
// also answered with success), -1 otherwise.
#include "GatewayCommon.h"

class CGatewaySystem : public virtual CGatewayCommon {
public:
    // System items, PGM 160 to 187: the common shape, item 0 unless a selector is passed.
    int RequestSYSAttribute1(int op, CByteArray& bytes);
    int RequestSYSAttribute2(int op, CByteArray& bytes);
    // A write sends each character as a DigitCode; any other than 0 to 9, '*' and '#'
    // is refused with a message, nothing sent. A read sends no data.
    int RequestSYSAdminPassword(int op, const CString& text);
    int RequestSYSAlarmAttribute(int op, CByteArray& bytes);
    // The words as the page builds them; Sabrel lays them out by MPB version.
    int RequestSYSAttendantAssign(int op, CWordArray& words) {
        return SendCommon(op, [&] { return m_protocol.SendSYSAttendantAssignReq(0, BYTE(op), words); });
    }
    int RequestSYSAutoAttdDVUAnnc(int op, int number, int usage) {
        return SendCommon(
            op, [&] { return m_protocol.SendSYSAutoAttdDVUAnncReq(0, BYTE(op), BYTE(number), BYTE(usage)); });
    }
    int RequestSYSCoToCoCos(int op, int dayClass, int nightClass);
    int RequestSYSDIDDISADest(int op, CWordArray& words);
    int RequestSYSLcdDisplayMode(int op, CByteArray& bytes) {
        return SendCommon(op, [&] { return m_protocol.SendSYSLcdDisplayModeReq(0, BYTE(op), bytes); });
    }
    // The association kind and its station or CO line: the words [kind, number].
    int RequestSYSModem(int op, int kind, int number);
    // The words [BGM, MOH, ICM box channel], then the SLT MOH stations.
    int RequestSYSMusic(int op, int bgm, int moh, int icm, const CWordArray& stations);
    // The contact (1 to 7) is the item; Sabrel lays the value out by the kind.
    int RequestSYSExtCtrlContact(int op, int contact, int kind, int value) {
        return SendCommon(
            op, [&] { return m_protocol.SendSYSExtCtrlContactReq(BYTE(contact), BYTE(op), BYTE(kind), WORD(value)); });
    }
    // The code index (1 to 4) is the item.
    int RequestSYSPBXAccessCode(int op, int item, CByteArray& bytes) {
        return SendCommon(op, [&] { return m_protocol.SendSYSPBXAccessCodeReq(BYTE(item), BYTE(op), bytes); });
    }
    // The call type (1 to 4) is the item, the priority its one byte.
    int RequestSYSPLAPrioritySet(int op, int item, int priority) {
        CByteArray bytes{BYTE(priority)};
        return SendCommon(op, [&] { return m_protocol.SendSYSPLAPrioritySetReq(BYTE(item), BYTE(op), bytes); });
    }
    int RequestSYSPDSpeedRation(int op, int ratio) {
        return SendCommon(op, [&] { return m_protocol.SendSYSPDSpeedRationReq(0, BYTE(op), BYTE(ratio)); });
    }
    int RequestSYSSMDRAttri(int op, CByteArray& bytes) {
        return SendCommon(op, [&] { return m_protocol.SendSYSSMDRAttriReq(0, BYTE(op), bytes); });
    }
    // The year of the century first; sent as the bytes [hour, minute, month, day, year].
    int RequestSYSTimeDateSet(int op, int year, int month, int day, int hour, int minute);
    // One frame per port, the port as the item: a write carries [baud, CTS/RTS, P-Break,
    // LPP] of the port's position in the lists, a read four 0 bytes; one reply expected
    // per port. A write whose lists differ in length from the port list sends nothing.
    int RequestSYSRS232Set(int op, const CByteArray& ports, const CByteArray& bauds, const CByteArray& ctsRts,
                           const CByteArray& pBreaks, const CByteArray& lpps);
    int RequestSYSPortSelect(int op, CByteArray& bytes) {
        return SendCommon(op, [&] { return m_protocol.SendSYSPortSelectReq(0, BYTE(op), bytes); });
    }
    // The pairs [masters[i], slaves[i]]; a read is answered once per station of the
    // model. Fewer slaves than masters is refused, nothing sent, the count unchanged.
    int RequestSYSLnkStnPairTable(int op, const CWordArray& masters, const CWordArray& slaves);
    // The DCOB attributes, the R2 ready timer (the seventh) 16-bit; Sabrel lays them out.
    int RequestSYSDcobAttribute(int op, CWordArray& values) {
        return SendCommon(op, [&] { return m_protocol.SendSYSDcobAttribute(0, BYTE(op), values); });
    }
    // The settings of a CO line range: IN and OUT digit type, number of CLI digits.
    int RequestSYSDcobColAttribute(int op, int from, int to, int in, int out, int cli) {
        CByteArray bytes{BYTE(in), BYTE(out), BYTE(cli)};
        return RequestSYSDcobColAttribute2(op, from, to, bytes);
    }
    // As above, the caller's bytes (from MPB 2.2Ah with the DCOB type after them).
    int RequestSYSDcobColAttribute2(int op, int from, int to, CByteArray& bytes) {
        return SendCommon(
            op, [&] { return m_protocol.SendSYSDcobColAttribute(0, BYTE(op), WORD(from), WORD(to), bytes); });
    }
    // The CIDU's attributes: a read (item 0) or a write (the item, 0xFF initialises the
    // CIDU), one answer each, never waited for; another operation sends nothing.
    int RequestSysDCiduBasic(int item, int op, CByteArray& bytes);
    // The CIDU map: a read (item 0), or a split write, its parts (0x11, the part number as
    // the item) going on at once and the last (0x1F) waiting for every answer due; a
    // plain write sends no words, expects no reply frame and waits for the answer.
    // Another operation sends nothing.
    int RequestSysDCiduAttri(int item, int op, CWordArray& words);
    // System timers (command group 0x27): the table's values, item 0.
    int RequestSYSTTimer1(int op, CWordArray& values) {
        return SendCommon(op, [&] { return m_protocol.SendSYSTTimer1Req(0, BYTE(op), values); });
    }
    int RequestSYSTTimer2(int op, CWordArray& values) {
        return SendCommon(op, [&] { return m_protocol.SendSYSTTimer2Req(0, BYTE(op), values); });
    }
    int RequestSYSTTimer3(int op, CWordArray& values) {
        return SendCommon(op, [&] { return m_protocol.SendSYSTTimer3Req(0, BYTE(op), values); });
    }
};
