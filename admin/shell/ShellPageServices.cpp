#include "ShellPageServices.h"

#include "GatewaySetup.h"
#include "ReplyRoute.h"

CShellPageServices::CShellPageServices(Gateways gateways, ReplyBuffer& reply, CLogonState& logon, CReplyRoute& route)
    : m_gateways(gateways), m_reply(reply), m_logon(logon), m_route(route) {}

// Every gateway shares the one pending count and wait window.
CGatewayCommon& CShellPageServices::Common() const { return m_gateways.setup; }

int CShellPageServices::BeginRequest() { return Common().BeginRequest(); }

int CShellPageServices::GetPendingReplies() const { return Common().GetPendingReplies(); }

int CShellPageServices::GetSubRequest() const { return m_route.GetSubRequest(); }

void CShellPageServices::SetSubRequest(int n) { m_route.SetSubRequest(n); }
