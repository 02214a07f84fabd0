/*
 * Reads and writes arrays of gains, frequencies and cadences, one protocol message per call. The
 * methods only choose the message; SendCommon of the base counts one due reply, runs the lambda
 * and, for op 16 alone, holds the caller in the modal wait until it ends. A write is refused with
 * -1, and nothing is sent, while a modal wait is open or, under a modeless one, replies are still
 * due. A failed send sets the shared pending count to 0 and gives -1.
 */
#pragma once
// Gateway methods of the nation-specific settings (command group 0x2E, PGM 400 to 423):
// the common shape, item 0; 0 sent (a write also answered with success), -1 otherwise.
#include "GatewayCommon.h"

// The virtual base gives an object derived from several families a single protocol object, pending
// count and wait window. Without it each family would count its own replies, and a call to a base
// method would be ambiguous.
class CGatewayNationSpecific : public virtual CGatewayCommon {
public:
    // Receive gains of the boards and units, PGM 400 to 411: one word per gain.
    int RequestNSDTIBRxGain(int op, CWordArray& words) {
        // op is cast, not normalised: an op of 1 would leave as 1 and return without waiting.
        return SendCommon(op, [&] { return m_protocol.SendNSDTIBRxGainReq(0, BYTE(op), words); });
    }
    int RequestNSSlibRxGainControl(int op, CWordArray& words) {
        return SendCommon(op, [&] { return m_protocol.SendNSSlibRxGainControlReq(0, BYTE(op), words); });
    }
    int RequestNSSlib12RxGain(int op, CWordArray& words) {
        return SendCommon(op, [&] { return m_protocol.SendNSSlib12RxGainReq(0, BYTE(op), words); });
    }
    int RequestNSWTIBRxGain(int op, CWordArray& words) {
        return SendCommon(op, [&] { return m_protocol.SendNSWTIBRxGainReq(0, BYTE(op), words); });
    }
    int RequestNSACOBRxGain(int op, CWordArray& words) {
        return SendCommon(op, [&] { return m_protocol.SendNSACOBRxGainReq(0, BYTE(op), words); });
    }
    int RequestNSLCOB8RxGain(int op, CWordArray& words) {
        return SendCommon(op, [&] { return m_protocol.SendNSLCOB8RxGainReq(0, BYTE(op), words); });
    }
    int RequestNSDCOBRxGain(int op, CWordArray& words) {
        return SendCommon(op, [&] { return m_protocol.SendNSDCOBRxGainReq(0, BYTE(op), words); });
    }
    int RequestNSVMIBRxGain(int op, CWordArray& words) {
        return SendCommon(op, [&] { return m_protocol.SendNSVMIBRxGainReq(0, BYTE(op), words); });
    }
    int RequestNSDTMFRcvrRxGain(int op, CWordArray& words) {
        return SendCommon(op, [&] { return m_protocol.SendNSDTMFRcvrRxGainReq(0, BYTE(op), words); });
    }
    int RequestNSExtPageRxGain(int op, CWordArray& words) {
        return SendCommon(op, [&] { return m_protocol.SendNSExtPageRxGainReq(0, BYTE(op), words); });
    }
    int RequestNSCPTRxGain(int op, CWordArray& words) {
        return SendCommon(op, [&] { return m_protocol.SendNSCPTRxGainReq(0, BYTE(op), words); });
    }
    int RequestNSModemRxGain(int op, CWordArray& words) {
        return SendCommon(op, [&] { return m_protocol.SendNSModemRxGainReq(0, BYTE(op), words); });
    }
    // The other gain table, PGM 412 to 417: one byte per value.
    int RequestNSOtherRxGain(int op, CByteArray& bytes) {
        // Takes bytes where the neighbours take words, so an element holds 0 to 255.
        return SendCommon(op, [&] { return m_protocol.SendNSOtherRxGainReq(0, BYTE(op), bytes); });
    }
    // PGM 418 and 419 have no page.
    int RequestNSPTRPRxGain(int op, CWordArray& words) {
        return SendCommon(op, [&] { return m_protocol.SendNSPTRPRxGainReq(0, BYTE(op), words); });
    }
    int RequestNSPTRPTxGain(int op, CWordArray& words) {
        return SendCommon(op, [&] { return m_protocol.SendNSPTRPTxGainReq(0, BYTE(op), words); });
    }
    // Tone and ring frequencies and the ACNR tone cadence, PGM 420 to 423.
    int RequestNSSysToneFreq(int op, CWordArray& words) {
        // For a read, 0 means only that the request left; its reply is counted later by
        // CountReplyReceived, which closes the wait window once none is due.
        return SendCommon(op, [&] { return m_protocol.SendNSSysToneFreqReq(0, BYTE(op), words); });
    }
    int RequestNSDiffRingFreq(int op, CWordArray& words) {
        return SendCommon(op, [&] { return m_protocol.SendNSDiffRingFreqReq(0, BYTE(op), words); });
    }
    int RequestNSDistRingFreq(int op, CWordArray& words) {
        return SendCommon(op, [&] { return m_protocol.SendNSDistRingFreqReq(0, BYTE(op), words); });
    }
    int RequestNSAcnrToneCadence(int op, CWordArray& words) {
        return SendCommon(op, [&] { return m_protocol.SendNSAcnrToneCadenceReq(0, BYTE(op), words); });
    }
};
