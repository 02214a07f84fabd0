#pragma once
// An ISDN link whose far end is a script: each frame the link sends is handed to a
// responder, which queues what the network and the system do in answer; each pump of
// the CAPI queue runs one queued action, or lets 100 ms of fake time pass when none is
// queued. The protocol and output files go to a private folder.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <deque>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "common/isdn/IsdnLink.h"
#include "common/serial/RingBuffer.h"
#include "common/session/SessionState.h"
#include "core/Sync.h"

using Bytes = std::vector<BYTE>;

class ScriptedIsdnLink : public CIsdnLink {
public:
    struct Sent {
        Bytes frame;
        WORD handle;
    };
    using Responder = std::function<void(ScriptedIsdnLink& link, const Bytes& frame)>;

    ScriptedIsdnLink(ControlFrame::Tool tool, CRingBuffer& ring) : CIsdnLink(tool, ring) {}

    void SetResponder(Responder responder) { m_responder = std::move(responder); }
    // Queues what happens at the following pumps.
    void Later(std::function<void()> action) { m_pending.push_back(std::move(action)); }
    void LaterConfirm() {
        Later([this] { Events().OnDataB3Conf(1, 0); });
    }
    void LaterBlock(const Bytes& block) {
        Later([this, block] { OnDataBlockReceived(block.data(), block.size()); });
    }
    void LaterLineDrop() {
        Later([this] { Events().OnLineLost(); });
    }
    // A pump on which nothing happens, without time passing.
    void LaterNothing() {
        Later([] {});
    }

    // What the CAPI layer tells the link.
    ICapiEvents& Events() { return *this; }

    std::vector<Sent> sent;
    int pumps = 0;

protected:
    void PumpCapi() override {
        ++pumps;
        if (m_pending.empty()) {
            platform::GetClock().SleepMs(100);
            return;
        }
        auto action = std::move(m_pending.front());
        m_pending.pop_front();
        action();
    }
    DWORD SendBlock(const BYTE* data, int length, WORD handle) override {
        Bytes frame(data, data + length);
        sent.push_back({frame, handle});
        if (m_responder) m_responder(*this, frame);
        return 0;
    }

private:
    Responder m_responder;
    std::deque<std::function<void()>> m_pending;
};

// A fake clock, the ring, a scripted link and its two files.
class IsdnLinkFixture : public ::testing::Test {
protected:
    void SetUp() override {
        platform::SetClock(&clock);
        UserAbortRequested = 0;
        ASSERT_TRUE(dir.isValid());
        ResetSessionProgress();
    }
    void TearDown() override {
        if (link) link->CloseFiles();
        UserAbortRequested = 0;
        platform::SetClock(nullptr);
    }

    ScriptedIsdnLink& MakeLink(ControlFrame::Tool tool, BYTE service, IsdnTimingTable timing = {}) {
        link = std::make_unique<ScriptedIsdnLink>(tool, ring);
        link->StartSession(timing);
        link->SetService(service);
        EXPECT_EQ(link->OpenProtocolFile(Path("remote.prt").c_str()), 1);
        EXPECT_TRUE(link->OpenOutputFile(Path("remote.001").c_str()));
        return *link;
    }
    std::string Path(const char* name) const { return (dir.path() + "/" + name).toStdString(); }
    std::string Read(const char* name) const {
        std::ifstream in(Path(name), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::string ProtocolFile() const { return Read("remote.prt"); }
    std::string OutputFile() const { return Read("remote.001"); }

    platform::FakeClock clock;
    QTemporaryDir dir;
    CRingBuffer ring{16384};
    std::unique_ptr<ScriptedIsdnLink> link;
};

inline int Count(const std::string& text, const std::string& part) {
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}
