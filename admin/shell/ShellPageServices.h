/*
 * Implements the page interface by forwarding. The getters return references fixed at
 * construction, while calls that count requests, set the sub-request or force a log-off go on to
 * the gateway, session or route behind them. Nothing here is owned, so a change made through one
 * page's reference shows to each other holder of the same object.
 */
#pragma once
// The page services of the program: the application object's gateways, reply buffer,
// log-on state and reply route, handed by the category sheets to their pages.
#include "PageServices.h"

// Used only by reference here, so declarations are enough; the .cpp includes the headers its calls
// need.
class CGatewayCommon;
class CLogonSession;
class CReplyRoute;

class CShellPageServices final : public IPageServices {
public:
    // With reference members, all eleven must be bound when the struct is built. Copying it copies
    // the bindings, not the gateways.
    struct Gateways {
        CGatewaySetup& setup;
        CGatewayStation& station;
        CGatewayCoLine& coLine;
        CGatewaySystem& system;
        CGatewayStationGroup& stationGroup;
        CGatewayIsdn& isdn;
        CGatewayNetwork& network;
        CGatewayNationSpecific& nationSpecific;
        CGatewayHotel& hotel;
        CGatewayTables& tables;
        CGatewayMaintenance& maintenance;
    };
    CShellPageServices(Gateways gateways, ReplyBuffer& reply, CLogonSession& session, CReplyRoute& route);

    CGatewaySetup& SetupGateway() override { return m_gateways.setup; }
    CGatewayStation& StationGateway() override { return m_gateways.station; }
    CGatewayCoLine& CoLineGateway() override { return m_gateways.coLine; }
    CGatewaySystem& SystemGateway() override { return m_gateways.system; }
    CGatewayStationGroup& StationGroupGateway() override { return m_gateways.stationGroup; }
    CGatewayIsdn& IsdnGateway() override { return m_gateways.isdn; }
    CGatewayNetwork& NetworkGateway() override { return m_gateways.network; }
    CGatewayNationSpecific& NationSpecificGateway() override { return m_gateways.nationSpecific; }
    CGatewayHotel& HotelGateway() override { return m_gateways.hotel; }
    CGatewayTables& TablesGateway() override { return m_gateways.tables; }
    CGatewayMaintenance& MaintenanceGateway() override { return m_gateways.maintenance; }
    ReplyBuffer& Reply() override { return m_reply; }
    CLogonState& Logon() override { return m_logon; }
    void ForceLogOff() override;
    int BeginRequest() override;
    int GetPendingReplies() const override;
    int GetSubRequest() const override;
    void SetSubRequest(int n) override;

private:
    CGatewayCommon& Common() const;

    Gateways m_gateways;
    ReplyBuffer& m_reply;
    CLogonSession& m_session;
    // The session's own state object, bound once from State() in the constructor.
    CLogonState& m_logon;
    CReplyRoute& m_route;
};
