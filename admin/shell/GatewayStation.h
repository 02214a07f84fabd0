#pragma once
// Gateway methods of the station items (command group 0x22, PGM 110 to 131): 0 sent
// (a write also answered with success), -1 otherwise.
#include "GatewayCommon.h"

class CGatewayStation : public virtual CGatewayCommon {
public:
    // Station ID assignment, PGM 110: the item carries the ID type.
    int RequestSTNIDSet(int op, WORD from, WORD to, int idType, WORD associated);
    // Station items, PGM 111 to 114, for the stations from to to (item 0).
    int RequestSTNAttribute1(int op, WORD from, WORD to, CByteArray& data);
    int RequestSTNAttribute2(int op, WORD from, WORD to, CByteArray& data);
    int RequestSTNAttribute3(int op, WORD from, WORD to, CByteArray& data);
    // A write sends the 12th word's decimal digits as four DigitCode nibbles; a number of
    // more than four digits is refused with its range message and nothing is sent.
    int RequestSTNISDNStationAttribute(int op, WORD from, WORD to, CWordArray& values);
    // Flexible buttons, PGM 115: a read asks for all 48 buttons (item 0) and expects 48
    // replies; a write sets button item (from 0) to the type and data, the second form
    // with the extra bytes.
    int RequestSTNFlexBtnAssign(int op, WORD from, WORD to, int item, WORD type, WORD data);
    int RequestSTNFlexBtnAssign2(int op, WORD from, WORD to, int item, WORD type, WORD data, CByteArray& bytes);
    // PGM 121: the item is the destination type (0 none, 1 station, 2 station group).
    int RequestSTNPresetCallForward(int item, int op, WORD station, WORD destination);
    // PGM 122: the target kind goes out as the item, data as one 16-bit value.
    int RequestSTNHotWarmLine(int op, WORD from, WORD to, int item, WORD data);
    // PGM 116 to 120. Station COS: the day and the night class.
    int RequestSTNStationCOS(int op, WORD from, WORD to, int dayCos, int nightCos);
    // Reads and the parts of a split write expect their own counts of answers; see the source.
    int RequestSTNCoLineGroupAccess(int op, WORD from, WORD to, CByteArray& bytes, int expectedReplies);
    int RequestSTNInternalPageZone(int op, WORD from, WORD to, CByteArray& bytes);
    int RequestSTNConferencePageZone(int op, WORD from, WORD to, CByteArray& bytes);
    // item: the tenancy group from 0; the attendant station goes before the flags.
    int RequestSTNICMTenancyGroup(int op, int item, WORD attendant, CWordArray& flags);
    // PGM 123: the CTI mode and baud rate of the stations from to to.
    int RequestSTNCTIAttribute(int op, WORD from, WORD to, int mode, int baud);
    // PGM 124: the SMDR account group (sent on a write only).
    int RequestSTNSMDRAccountGrp(int op, WORD from, WORD to, int group);
    // PGM 125: copies the DSS buttons of station to a station (type 0) or an ICM group (1).
    int RequestSTNCopyDSSButton(int item, int op, WORD station, int type, WORD destination);
    // PGM 130, 131: the stations holding a COS (type 1 day, 2 night; level 1 to 7), or
    // allowed into a CO group.
    int RequestSTNDisplayStnCos(int item, int op, int type, int level);
    int RequestSTNDisplayCoGroupAccess(int item, int op, int group);
};
