/*
 * Declares nineteen requests twice over: as builders that stand on the shared request encoder, and
 * as plain exports with the same names and argument order. The item and op bytes come first in
 * each declaration, followed by one array of values whose size the signature leaves open. The two
 * halves differ in how they take that array: the builders accept a const reference, the exports a
 * modifiable one.
 */
#pragma once
// Command group 0x2E, nation-specific settings, PGM 400 to 423: the builders (a base of
// CPacketBuffer) and the exports (a base of CProtocol) of its requests, defined in
// NsReceiver.cpp beside the group's tables. Every request but the other gain table
// carries 16-bit values, most significant byte first; that one carries bytes.
#include "core/Collections.h"
#include "engine/RequestEncoder.h"

// Virtual inheritance keeps one encoder in a class that derives from several such builder groups.
// With plain inheritance each group would bring its own, and using an encoder member from the
// joined class would be ambiguous.
class CNsBuilders : public virtual CRequestEncoder {
public:
    // Item and op are both BYTE, so a call with the two swapped still compiles; item goes first
    // throughout.
    int SendNSDTIBRxGainReq(BYTE item, BYTE op, const CWordArray& values);
    int SendNSSlibRxGainControlReq(BYTE item, BYTE op, const CWordArray& values);
    int SendNSSlib12RxGainReq(BYTE item, BYTE op, const CWordArray& values);
    int SendNSWTIBRxGainReq(BYTE item, BYTE op, const CWordArray& values);
    int SendNSACOBRxGainReq(BYTE item, BYTE op, const CWordArray& values);
    int SendNSLCOB8RxGainReq(BYTE item, BYTE op, const CWordArray& values);
    int SendNSDCOBRxGainReq(BYTE item, BYTE op, const CWordArray& values);
    int SendNSVMIBRxGainReq(BYTE item, BYTE op, const CWordArray& values);
    int SendNSDTMFRcvrRxGainReq(BYTE item, BYTE op, const CWordArray& values);
    int SendNSExtPageRxGainReq(BYTE item, BYTE op, const CWordArray& values);
    int SendNSCPTRxGainReq(BYTE item, BYTE op, const CWordArray& values);
    int SendNSModemRxGainReq(BYTE item, BYTE op, const CWordArray& values);
    int SendNSOtherRxGainReq(BYTE item, BYTE op, const CByteArray& values);
    int SendNSPTRPRxGainReq(BYTE item, BYTE op, const CWordArray& values);
    int SendNSPTRPTxGainReq(BYTE item, BYTE op, const CWordArray& values);
    int SendNSSysToneFreqReq(BYTE item, BYTE op, const CWordArray& values);
    int SendNSDiffRingFreqReq(BYTE item, BYTE op, const CWordArray& values);
    int SendNSDistRingFreqReq(BYTE item, BYTE op, const CWordArray& values);
    int SendNSAcnrToneCadenceReq(BYTE item, BYTE op, const CWordArray& values);
};

// Has no base and no data members. Because the method names match those of the builders, a class
// deriving from both would make unqualified calls ambiguous.
class CNsExports {
public:
    // A non-const reference needs a named, modifiable array: a temporary or a const array does not
    // bind here, though the builder takes both.
    int SendNSDTIBRxGainReq(BYTE item, BYTE op, CWordArray& values);
    int SendNSSlibRxGainControlReq(BYTE item, BYTE op, CWordArray& values);
    int SendNSSlib12RxGainReq(BYTE item, BYTE op, CWordArray& values);
    int SendNSWTIBRxGainReq(BYTE item, BYTE op, CWordArray& values);
    int SendNSACOBRxGainReq(BYTE item, BYTE op, CWordArray& values);
    int SendNSLCOB8RxGainReq(BYTE item, BYTE op, CWordArray& values);
    int SendNSDCOBRxGainReq(BYTE item, BYTE op, CWordArray& values);
    int SendNSVMIBRxGainReq(BYTE item, BYTE op, CWordArray& values);
    int SendNSDTMFRcvrRxGainReq(BYTE item, BYTE op, CWordArray& values);
    int SendNSExtPageRxGainReq(BYTE item, BYTE op, CWordArray& values);
    int SendNSCPTRxGainReq(BYTE item, BYTE op, CWordArray& values);
    int SendNSModemRxGainReq(BYTE item, BYTE op, CWordArray& values);
    int SendNSOtherRxGainReq(BYTE item, BYTE op, CByteArray& values);
    int SendNSPTRPRxGainReq(BYTE item, BYTE op, CWordArray& values);
    int SendNSPTRPTxGainReq(BYTE item, BYTE op, CWordArray& values);
    int SendNSSysToneFreqReq(BYTE item, BYTE op, CWordArray& values);
    int SendNSDiffRingFreqReq(BYTE item, BYTE op, CWordArray& values);
    int SendNSDistRingFreqReq(BYTE item, BYTE op, CWordArray& values);
    int SendNSAcnrToneCadenceReq(BYTE item, BYTE op, CWordArray& values);
};
