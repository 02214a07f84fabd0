// Gateway methods of the VoIP board settings (command group 0x2D, PGM 340): the parts
// the page hands over joined into one write.
#include "GatewayNetwork.h"

int CGatewayNetwork::RequestVoipNetSetting(int op, int item, const CByteArray& address, const CByteArray& gateway,
                                           const CByteArray& mask, const CByteArray& dns, const CByteArray& password) {
    return SendVoipNetSetting(op, item, {&address, &gateway, &mask}, dns, {&password});
}

int CGatewayNetwork::RequestVoipNetSetting2(int op, int item, const CByteArray& address, const CByteArray& gateway,
                                            const CByteArray& mask, const CByteArray& dns, const CByteArray& settings,
                                            const CByteArray& password) {
    return SendVoipNetSetting(op, item, {&address, &gateway, &mask}, dns, {&settings, &password});
}

int CGatewayNetwork::SendVoipNetSetting(int op, int item, const std::vector<const CByteArray*>& before,
                                        const CByteArray& dns, const std::vector<const CByteArray*>& after) {
    const CByteArray& address = *before.front();
    // The DNS part is taken as long as the address part; a shorter one has no bytes to give.
    if (dns.GetSize() < address.GetSize()) return -1;
    CByteArray data;
    for (const CByteArray* part : before) data.Append(*part);
    for (int i = 0; i < address.GetSize(); ++i) data.Add(dns[i]);
    for (const CByteArray* part : after) data.Append(*part);
    return SendCommon(op, [&] { return m_protocol.SendVoipNetSettingReq(BYTE(item), BYTE(op), data); });
}
