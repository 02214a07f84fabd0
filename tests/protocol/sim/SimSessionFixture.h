#pragma once
// A session of the simulated system over a transport that keeps what it wrote, and
// the frames of that output read back.
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/SimLinkFrameStream.h"
#include "core/SimSession.h"
#include "link/LinkFrame.h"
#include "link/LinkFrameParser.h"

using Bytes = std::vector<BYTE>;

// A transport that keeps what the system wrote.
struct RecordingTransport : SimTransport {
    void Write(const BYTE* bytes, int count) override { written.insert(written.end(), bytes, bytes + count); }
    void Drop() override { dropped = true; }
    std::string Text() const { return std::string(written.begin(), written.end()); }
    Bytes written;
    bool dropped = false;
};

// A simulated system of one model with one session, fed by hand.
struct SimLinkSession {
    explicit SimLinkSession(const SimModel& model = DefaultSimModel()) : system(model) {}

    void Type(const std::string& text) { session.Receive(reinterpret_cast<const BYTE*>(text.data()), int(text.size())); }
    void SendFrame(const Bytes& payload, WORD address = 64) {
        Bytes frame;
        ASSERT_TRUE(LinkFrame::Build(address, payload.data(), int(payload.size()), frame));
        session.Receive(frame.data(), int(frame.size()));
    }
    // Sends one request and returns the answer records it produced.
    std::vector<Bytes> Ask(const Bytes& request) {
        transport.written.clear();
        SendFrame(request);
        std::vector<Bytes> records;
        for (auto& [address, payload] : Answers()) records.push_back(payload);
        return records;
    }
    // The payloads of the frames the system wrote, with their address.
    std::vector<std::pair<WORD, Bytes>> Answers() {
        std::vector<std::pair<WORD, Bytes>> out;
        CLinkFrameParser parser([&](WORD a, const BYTE* p, int n) { out.push_back({a, Bytes(p, p + n)}); });
        parser.Feed(transport.written.data(), int(transport.written.size()));
        return out;
    }

    SimSystem system;
    RecordingTransport transport;
    SimSession session{system, transport};
};

struct SimSessionFixture : ::testing::Test, SimLinkSession {};
