/*
 * Gives each opening of a serial line a peer of its own, made when the first bytes arrive and
 * freed when either side ends the line.
 */
#include "SimPtyServer.h"

SimPtyServer::SimPtyServer(SimPeerFactory peers) : m_peers(std::move(peers)) {}

SimPtyServer::~SimPtyServer() {
    StopLine();
    m_peer.reset();
}

void SimPtyServer::OnReceive(const BYTE* bytes, int count) {
    if (!m_peer && m_peers) m_peer = m_peers(m_transport);
    if (m_peer) m_peer->Receive(bytes, count);
}

void SimPtyServer::OnPcClosed() { m_peer.reset(); }

// The peer's own drop: what came after the point where it dropped is not taken.
void SimPtyServer::OnIdle() {
    if (m_dropRequested.exchange(false)) EndLine();
}

void SimPtyServer::DropLine() {
    std::lock_guard lock(Lock());
    TakeWhatArrived();
    EndLine();
}

void SimPtyServer::EndLine() {
    // DropLine already holds this lock when it calls here, so the mutex has to be recursive.
    std::lock_guard lock(Lock());
    m_peer.reset();
    HangUpLine();
}

bool SimPtyServer::HasPeer() {
    std::lock_guard lock(Lock());
    return m_peer != nullptr;
}
