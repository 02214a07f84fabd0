/*
 * Passes each page request on to the object that keeps the state: request counting to the set-up
 * gateway, sub-request numbers to the reply route and log-off to the session.
 */
#include "ShellPageServices.h"

#include "GatewaySetup.h"
#include "LogonSession.h"
#include "ReplyRoute.h"

// These parameters are kept as references, so the objects must outlive this one.
CShellPageServices::CShellPageServices(Gateways gateways, ReplyBuffer& reply, CLogonSession& session,
                                       CReplyRoute& route)
    : m_gateways(gateways), m_reply(reply), m_session(session), m_logon(session.State()), m_route(route) {}

// Every gateway shares the one pending count and wait window.
CGatewayCommon& CShellPageServices::Common() const { return m_gateways.setup; }

void CShellPageServices::ForceLogOff() { m_session.ForceLogOff(); }

int CShellPageServices::BeginRequest() { return Common().BeginRequest(); }

int CShellPageServices::GetPendingReplies() const { return Common().GetPendingReplies(); }

int CShellPageServices::GetSubRequest() const { return m_route.GetSubRequest(); }

void CShellPageServices::SetSubRequest(int n) { m_route.SetSubRequest(n); }
