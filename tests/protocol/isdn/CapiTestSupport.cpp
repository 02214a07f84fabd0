/*
 * Plays the far end of a simulated ISDN call and reads back the trace files the tests check.
 * UseAdminServicePeer shares one script between the test and the peer of each later call; the peer
 * logs received blocks in it and picks its answers from its settings. SetUp starts the server
 * first because the configuration needs its port. The text helpers at the end use no network.
 */
#include "CapiTestSupport.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

#include "capi/CapiDriver.h"

int AdminServiceScript::CountReceived(const std::vector<BYTE>& frame) const {
    return int(std::count(received.begin(), received.end(), frame));
}

void AdminServicePeer::OnCallUp(IBChannelLink& link) {
    m_script->link = &link;
    if (m_script->greet) link.SendBlock(admin_frames::kNegoStart);
}

void AdminServicePeer::OnBlock(IBChannelLink& link, const std::vector<BYTE>& block) {
    using namespace admin_frames;
    AdminServiceScript& script = *m_script;
    // Recorded before an answer is chosen, so CountReceived also counts requests the script leaves
    // unanswered.
    script.received.push_back(block);
    if (block == kServiceReq) {
        if (script.service == AdminServiceScript::ServiceAnswer::Ack) link.SendBlock(kServiceAck);
        if (script.service == AdminServiceScript::ServiceAnswer::Nack) link.SendBlock(kServiceNack);
    } else if (block == kVersionReq) {
        if (!script.answerVersion) return;
        // The fourth byte is the text's length: "2.2Ah" gives 02 10 15 05, the five characters,
        // then 03.
        std::vector<BYTE> answer = {0x02, 0x10, 0x15, BYTE(script.version.size())};
        answer.insert(answer.end(), script.version.begin(), script.version.end());
        answer.push_back(0x03);
        link.SendBlock(answer);
    } else if (block == kStartReq) {
        // With a count of 2, the first two start requests fail and the third is acknowledged.
        if (script.packetFailsOnStart > 0) {
            --script.packetFailsOnStart;
            link.SendBlock(kPacketFail);
        } else {
            link.SendBlock(kStartAck);
        }
    }
}

void CapiNetworkTest::SetUp() {
    ASSERT_TRUE(m_server.Start());
    m_config = std::make_unique<CRemoteCapiConfig>(m_server.Port());
    ASSERT_TRUE(m_config->IsValid());
}

void CapiNetworkTest::TearDown() { m_config.reset(); }

std::shared_ptr<AdminServiceScript> CapiNetworkTest::UseAdminServicePeer() {
    auto script = std::make_shared<AdminServiceScript>();
    m_server.SetPeerFactory([script](const RemoteCapiCall&) { return std::make_unique<AdminServicePeer>(script); });
    return script;
}

void CapiNetworkTest::ResetLibcapi20() {
    // Default options come first, so that a fault set by the test does not fail this registration
    // too.
    m_server.SetOptions({});
    DWORD id = 0;
    if (CAPI_REGISTER(3072, 2, 7, 2048, &id) == CAPI_NO_ERROR) CAPI_RELEASE(id);
}

std::string ReadTextFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::vector<std::optional<BYTE>>> ShownByteLines(const std::string& text, const std::string& label) {
    std::vector<std::vector<std::optional<BYTE>>> lines;
    for (size_t at = 0; (at = text.find(label, at)) != std::string::npos;) {
        // The search resumes behind the label, not the line, so the newline ending this line can
        // still begin the next match.
        at += label.size();
        // On a last line without a newline the count is huge, and substr stops at the text's end.
        std::istringstream line(text.substr(at, text.find('\n', at) - at));
        std::vector<std::optional<BYTE>>& bytes = lines.emplace_back();
        for (std::string token; line >> token;) {
            const auto isHex = [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; };
            if (token == "**") bytes.emplace_back();
            else if (token == "<" || token == ">") continue;
            else if (token.size() == 1 && std::isalnum(static_cast<unsigned char>(token[0])))
                bytes.emplace_back(BYTE(token[0]));
            else if (token.size() == 2 && isHex(token[0]) && isHex(token[1]))
                bytes.emplace_back(BYTE(std::stoi(token, nullptr, 16)));
            else ADD_FAILURE() << "\"" << token << "\" is no byte, in: " << line.str();
        }
    }
    return lines;
}
