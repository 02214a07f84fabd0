// The networking and VoIP gateway methods against the simulated system, without a page:
// a numbering plan bin written with its net CO group and alternate dial bin and read
// back; a VoIP board's parts joined into one write by MPB version, and a DNS part
// shorter than the address refused before anything leaves.
#include <string>

#include "admin/CaldraSessionFixture.h"
#include "core/SimNetworkHandler.h"
#include "core/SimVoipHandler.h"
#include "shell/CommunicatingDlg.h"

namespace {
using Bytes = std::vector<BYTE>;

class GatewayNetwork : public CaldraSessionFixture {
protected:
    GatewayNetwork() : CaldraSessionFixture("VARO-L", false) {}
    void LogOnWith(const char* version) {
        std::string text = system.Model().VersionText();
        text.replace(text.size() - 5, 5, version);
        system.SetVersionText(text);
        LogOn();
    }
};

TEST_F(GatewayNetwork, ANumberingPlanBinIsWrittenWithItsGroupAndDialBinAndReadBack) {
    LogOnWith("2.2Ba");
    ASSERT_FALSE(HasFatalFailure());
    // NET, destination 10.0.0.9, the code "12", no repeat, PRI, the number "55".
    Bytes data{0, 10, 0, 0, 9, 1, 2};
    data.resize(23, 0);
    data.insert(data.end(), {5, 5});
    CByteArray bytes(data);
    dialogs.Expect(IDD_COMMUNICATING, nullptr);
    EXPECT_EQ(app->RequestNetworkNumberPlan(3, kOperationWrite, 4, 2500, bytes), 0);
    EXPECT_EQ(Sent(SimNetworkHandler::kNumberingPlan).back().item, 3);
    CByteArray none;
    RecordingPage* page = ReadIntoPage(9, 324, [&] { return app->RequestNetworkNumberPlan(3, 0, 0, 0, none); });
    ExpectEveryReplyWithTheWaitUntilTheLast(page, 1);
    std::vector<DWORD> expected{3, 0, 4, 2500};
    expected.insert(expected.end(), data.begin(), data.end());
    EXPECT_EQ(page->replies.at(0), expected);
}

struct VoipCase {
    const char* version;
    size_t settings;  // the bytes before the password
};
class GatewayVoip : public GatewayNetwork, public ::testing::WithParamInterface<VoipCase> {};

TEST_P(GatewayVoip, PartsJoinedIntoOneWriteAndAShortDnsRefused) {
    LogOnWith(GetParam().version);
    ASSERT_FALSE(HasFatalFailure());
    const bool withSettings = GetParam().settings == 21;
    CByteArray address(Bytes{10, 1, 1, 5}), gateway(Bytes{10, 1, 1, 1}), mask(Bytes{255, 255, 0, 0});
    CByteArray dns(Bytes{10, 1, 1, 2, 99}), settings(Bytes{4, 62, 1, 1, 0}), password(Bytes{'t', 'r', 'a', 'c', 'e'});
    auto write = [&](const CByteArray& d) {
        return withSettings ? app->RequestVoipNetSetting2(kOperationWrite, 28, address, gateway, mask, d, settings, password)
                            : app->RequestVoipNetSetting(kOperationWrite, 28, address, gateway, mask, d, password);
    };
    // As many DNS bytes as the address has: the fifth is not sent.
    dialogs.Expect(IDD_COMMUNICATING, nullptr);
    EXPECT_EQ(write(dns), 0);
    Bytes expected{10, 1, 1, 5, 10, 1, 1, 1, 255, 255, 0, 0, 10, 1, 1, 2};
    if (withSettings) expected.insert(expected.end(), {4, 62, 1, 1, 0});
    expected.insert(expected.end(), {'t', 'r', 'a', 'c', 'e'});
    const SimRequest written = Sent(SimVoipHandler::kNetSetting).back();
    EXPECT_EQ(written.item, 28);
    EXPECT_EQ(written.data, expected);

    const size_t requests = Sent(SimVoipHandler::kNetSetting).size();
    CByteArray shortDns(Bytes{10, 1, 1});
    EXPECT_EQ(write(shortDns), -1);
    EXPECT_EQ(Sent(SimVoipHandler::kNetSetting).size(), requests) << "a short DNS part sent a write";
    EXPECT_EQ(app->GetPendingReplies(), 0);
    EXPECT_FALSE(app->IsWaitDialogOpen());

    CByteArray none;
    RecordingPage* page = ReadIntoPage(10, 340, [&] {
        return withSettings ? app->RequestVoipNetSetting2(0, 28, none, none, none, none, none, none)
                            : app->RequestVoipNetSetting(0, 28, none, none, none, none, none);
    });
    ExpectEveryReplyWithTheWaitUntilTheLast(page, 1);
    std::vector<DWORD> read{28, 0};
    read.insert(read.end(), expected.begin(), expected.end());
    EXPECT_EQ(page->replies.at(0), read);
    EXPECT_EQ(Sent(SimVoipHandler::kNetSetting).back().data, Bytes{}) << "a read carries item and op alone";
}

INSTANTIATE_TEST_SUITE_P(Versions, GatewayVoip, ::testing::Values(VoipCase{"2.0Ab", 16}, VoipCase{"2.2Aa", 21}),
                         [](const auto& info) { return std::string(info.param.version).erase(1, 1); });
}  // namespace
