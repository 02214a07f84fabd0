#pragma once
// The administration link after the console: link frames from the host (address 64)
// carry one request record each; the handler of the record's command group answers
// with records that go back in frames from address 31 (or 64).
#include <vector>

#include "core/SimStream.h"
#include "core/SimSystem.h"
#include "link/LinkFrameParser.h"

class SimLinkFrameStream : public SimStream {
public:
    static constexpr const char* kConsoleWord = "tovrek";

    explicit SimLinkFrameStream(SimSystem& system);

    void Receive(SimSession& session, const BYTE* bytes, int count) override;

    // Sends one payload as one frame, with the faults in force (tests inject records so).
    void SendPayload(SimSession& session, const std::vector<BYTE>& payload);
    // Sends answer records, packed as the faults say.
    void SendRecords(SimSession& session, const std::vector<std::vector<BYTE>>& records);
    // Writes bytes as they are, bypassing the frame layer.
    void SendRaw(SimSession& session, const std::vector<BYTE>& bytes);

    const SimLinkState& Link() const { return m_link; }

private:
    void OnFrame(SimSession& session, WORD address, const BYTE* payload, int length);

    SimSystem& m_system;
    SimLinkState m_link;
    CLinkFrameParser m_parser;
};
