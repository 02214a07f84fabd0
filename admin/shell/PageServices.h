#pragma once
// What a programming page uses of the shell, handed to it by its category sheet: the
// gateway of its command group family, the reply it is given, what the log-on learnt
// of the connected system, the wait window of its reads and the sub-request of a page
// with several reads. A page reaches nothing else of the shell.
class CGatewayCoLine;
class CGatewayHotel;
class CGatewayIsdn;
class CGatewayMaintenance;
class CGatewayNetwork;
class CGatewayNationSpecific;
class CGatewaySetup;
class CGatewayStation;
class CGatewayStationGroup;
class CGatewaySystem;
class CGatewayTables;
class CLogonState;
class ReplyBuffer;

class IPageServices {
public:
    virtual ~IPageServices() = default;

    // The request gateway of each command group family.
    virtual CGatewaySetup& SetupGateway() = 0;
    virtual CGatewayStation& StationGateway() = 0;
    virtual CGatewayCoLine& CoLineGateway() = 0;
    virtual CGatewaySystem& SystemGateway() = 0;
    virtual CGatewayStationGroup& StationGroupGateway() = 0;
    virtual CGatewayIsdn& IsdnGateway() = 0;
    virtual CGatewayNetwork& NetworkGateway() = 0;
    virtual CGatewayNationSpecific& NationSpecificGateway() = 0;
    virtual CGatewayHotel& HotelGateway() = 0;
    virtual CGatewayTables& TablesGateway() = 0;
    virtual CGatewayMaintenance& MaintenanceGateway() = 0;

    // The reply being handed to the page; OnReceiveData reads it from its start.
    virtual ReplyBuffer& Reply() = 0;
    // The MPB version, the system category, the board slots and the station numbers.
    virtual CLogonState& Logon() = 0;
    // Ends the session as a log-off does (after the system's reset): the operator logs on again.
    virtual void ForceLogOff() = 0;

    // Opens the modeless wait window before a read; 0 when one is already open.
    virtual int BeginRequest() = 0;
    // Replies still due: a dialog opened from a reply waits until none is.
    virtual int GetPendingReplies() const = 0;
    // Which of a page's reads a reply answers. The sheet clears it before every RequestData.
    virtual int GetSubRequest() const = 0;
    virtual void SetSubRequest(int n) = 0;
};
