// The ISDN link (LinkKind 2) end to end: Sabrel's host logs on to the simulated system
// through libcapi20, the simulated network and the system's ISDN peer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <sys/stat.h>

#include "protocol/PasswordItems.h"
#include "protocol/ProtocolTestHost.h"
#include "CapiTestSupport.h"
#include "capi/SimIsdnPeer.h"
#include "core/SimPpiHandler.h"
#include "core/MessageBox.h"
#include "core/Paths.h"
#include "engine/MpbVersion.h"
#include "engine/SabrelText.h"
#include "isdn/IsdnSession.h"
#include "link/IsdnLink.h"
#include "link/LinkProfile.h"
#include "text/LanguageKeys.h"

namespace {
using Bytes = std::vector<BYTE>;

// Runs Sabrel's host against a simulated system over the simulated ISDN network, with a fresh
// fixture for each test. SetUp selects the ISDN link and number 2001. The helpers then build on
// each other: ConnectAndPassConsole opens the line, LogOn needs the console passed, and
// ReadVersion and ReadRackSlots read answers out of host.mainWnd.messages. That list keeps growing
// during a test, so the helpers depend on which messages are already in it.
class IsdnLinkTest : public CapiNetworkTest {
protected:
    void SetUp() override {
        CapiNetworkTest::SetUp();
        UseSimPeer({});
        host.app.WriteProfileString(LinkProfile::kIsdnSection, "History 0", "2001");
        host.app.WriteProfileInt(LinkProfile::kConnectTypeSection, LinkProfile::kConnectTypeEntry, kLinkIsdn);
        ASSERT_TRUE(host.Create());
        SetMpbVersionBuffer(CByteArray());
    }
    // Close comes first, while the simulated network is still up; several tests have already
    // closed by then, so it must stand a second call. Writing nullptr removes the two entries, so
    // the next test starts without them.
    void TearDown() override {
        host.protocol.Close();
        host.app.WriteProfileString(LinkProfile::kIsdnSection, "History 0", nullptr);
        host.app.WriteProfileString(LinkProfile::kConnectTypeSection, LinkProfile::kConnectTypeEntry, nullptr);
        CapiNetworkTest::TearDown();
    }
    // The factory outlives this call, so it holds its own copy of the options. It builds a peer
    // from them for a call that arrives later, so this must run before Open() to affect that
    // connection.
    void UseSimPeer(SimIsdnPeer::Options options) {
        m_server.SetPeerFactory(
            [this, options](const RemoteCapiCall&) { return std::make_unique<SimIsdnPeer>(system, options); });
    }
    CIsdnLink& Link() { return static_cast<CIsdnLink&>(*host.Engine().GetLinkManager().GetLink(kLinkIsdn)); }

    // Searches every message recorded so far, not just new ones, and copies the first match to
    // out. A message from an earlier step therefore satisfies the wait at once. On a timeout it
    // returns false and leaves out unchanged.
    bool WaitFor(UINT message, WPARAM wParam, PostedMessage* out = nullptr) {
        return PumpUntil([&] {
            for (const auto& m : host.mainWnd.messages) {
                if (m.message == message && m.wParam == wParam) {
                    if (out) *out = m;
                    return true;
                }
            }
            return false;
        });
    }
    // Open and both console steps, as the host drives them.
    void ConnectAndPassConsole() {
        ASSERT_EQ(host.protocol.Open(), 1) << boxes.LastText().c_str();
        EXPECT_EQ(host.protocol.IsConnected(), 1);
        ASSERT_EQ(host.protocol.InternalNegoStart(), 1);
        ASSERT_TRUE(WaitFor(WM_PROTOCOL_REPLY, kConsoleAnswer)) << "the console's answer never arrived";
        ASSERT_EQ(host.protocol.InternalNegoPassword(), 1);
    }
    void LogOn() {
        // Key values 1 to 4, not the characters '1' to '4': the system records the request as 20
        // 01 04 01 02 03 04.
        CByteArray keys{1, 2, 3, 4};
        ASSERT_EQ(host.protocol.LogOnReq(keys), 1);
        ASSERT_TRUE(WaitFor(WM_PROTOCOL_LOGON_EVENT, 0x2004)) << "no log-on answer";
    }
    void ReadVersion() {
        ASSERT_EQ(host.protocol.SendSysiMpbverLReq(), 1);
        PostedMessage version;
        // Takes the first recorded reply with wParam 0, so no other such reply may be in the list
        // yet. A test that connects again has to clear the messages first.
        ASSERT_TRUE(WaitFor(WM_PROTOCOL_REPLY, 0, &version)) << "no version answer";
        const std::string expected = system.VersionText();
        EXPECT_EQ(version.Values(), std::vector<DWORD>(expected.begin(), expected.end()));
    }
    // PGM 101: one answer per rack slot of the model, each as the system stores it.
    void ReadRackSlots() {
        // Take leaves the messages in the list, so the replies already there are counted and
        // skipped. With 2 earlier replies, slot 1's answer is replies[2].
        const size_t before = host.mainWnd.Take(WM_PROTOCOL_REPLY).size();
        ASSERT_EQ(host.protocol.SendPPISlotAssignment(1, 0x00, 0, 0), 1);
        const size_t slotCount = size_t(system.Model().rackSlots);
        ASSERT_TRUE(PumpUntil([&] { return host.mainWnd.Take(WM_PROTOCOL_REPLY).size() >= before + slotCount; }))
            << "rack slot answers missing";
        // The version asked for next is answered after every slot answer the system sent.
        ASSERT_EQ(host.protocol.SendSysiMpbverLReq(), 1);
        const std::string version = system.VersionText();
        const std::vector<DWORD> versionValues(version.begin(), version.end());
        std::vector<PostedMessage> replies;
        ASSERT_TRUE(PumpUntil([&] {
            replies = host.mainWnd.Take(WM_PROTOCOL_REPLY);
            // Only the last reply is compared. WaitFor would not do here, because the version
            // answer from ReadVersion is already recorded and would match before the new one came.
            return replies.back().Values() == versionValues;
        })) << "no version answer after " << replies.size() - before << " answers";
        // With the closing version answer removed, what remains must be exactly the earlier
        // replies plus one per slot. A surplus slot answer would sit before the version answer and
        // break the count.
        replies.pop_back();
        ASSERT_EQ(replies.size(), before + slotCount) << "one answer per slot, no more";
        for (size_t i = 0; i < slotCount; ++i) {
            const SimPpiHandler::Slot slot = SimPpiHandler::RackSlot(system, int(i + 1));
            EXPECT_EQ(replies[before + i].Values(), (std::vector<DWORD>{DWORD(i + 1), 0, slot.boardType, slot.port}))
                << "slot " << i + 1;
        }
    }
    static std::string ProtocolFile() { return ReadTextFile(platform::MapPath(CIsdnSession::kProtocolFileName).c_str()); }
    static std::string LogFile() { return ReadTextFile(platform::MapPath(CIsdnSession::kLogFileName).c_str()); }
    static bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

    // Members are destroyed in reverse order, so host goes before the message boxes and the system
    // it works with.
    SimSystem system{*FindSimModel("VARO-M"), "1234"};
    platform::ScriptedMessageBoxes boxes;
    ProtocolTestHost host;
};
}  // namespace

TEST_F(IsdnLinkTest, LogOnReadTheVersionAndRackSlotsAndLogOffOverIsdnThenTheFilesAreWritten) {
    ConnectAndPassConsole();
    LogOn();
    ReadVersion();
    ReadRackSlots();
    ASSERT_EQ(host.protocol.LogOffReq(), 1);
    ASSERT_TRUE(WaitFor(WM_PROTOCOL_LOGON_EVENT, 0x2007));
    host.protocol.Close();
    EXPECT_EQ(host.protocol.IsConnected(), 0);
    // The server clears the call in its own time after Close() returns, hence the wait rather than
    // a direct check.
    EXPECT_TRUE(m_server.WaitUntil([&] { return m_server.ActiveCalls() == 0; })) << "the call is cleared";
    EXPECT_EQ(boxes.Count(), 0);

    // Read only after Close(), because the total time line checked below is written when the
    // session closes.
    const std::string trace = ProtocolFile();
    EXPECT_TRUE(Contains(trace, "\n Remote CALDRA Start time is "));
    EXPECT_TRUE(Contains(trace, " WriteISDNBlock returns \"SUCCESS\"....\n"));
    EXPECT_TRUE(Contains(trace, " ReadISDNBlock returns "));
    EXPECT_TRUE(Contains(trace, "\n Total time during CALDRA is ")) << "the session was closed";
    const std::string log = LogFile();
    EXPECT_TRUE(Contains(log, "START_ACK     : "));
    // Five bytes precede the data and one follows it, so these 7 bytes carry a single data byte,
    // 0d.
    EXPECT_TRUE(Contains(log, "DATA_PC       : 02 14 10 00 01 0d 03 \n")) << "the console's carriage return";
    EXPECT_TRUE(Contains(log, "DATA_MPB      : 02 14 11 ")) << log;
    EXPECT_EQ(system.Requests().front(), (Bytes{0x20, 0x01, 0x04, 1, 2, 3, 4}));
}

TEST_F(IsdnLinkTest, AnswersSplitOverBlocksOrSharingABlockAllArrive) {
    const SimIsdnPeer::Options variants[] = {{5, false}, {0, true}, {7, true}};
    for (const auto& options : variants) {
        SCOPED_TRACE(testing::Message() << "split " << options.splitBlockBytes << " joined " << options.joinFrames);
        UseSimPeer(options);
        // Without this, the answers of the previous round would satisfy the waits of this one, and
        // a lost answer would go unnoticed.
        host.mainWnd.messages.clear();
        ConnectAndPassConsole();
        LogOn();
        ReadVersion();
        ReadRackSlots();
        ASSERT_EQ(host.protocol.LogStateReq(), 1);
        ASSERT_TRUE(WaitFor(WM_PROTOCOL_LOGON_EVENT, 0x200A));
        // Each round has to close its connection, since Open() refuses while one is still up.
        host.protocol.Close();
    }
    EXPECT_EQ(boxes.Count(), 0);
}

TEST_F(IsdnLinkTest, OpeningWithoutANumberTellsTheOperatorAndMakesNoCapiCall) {
    // SetUp stored 2001 and created the host already, so this passes only if Open() reads the
    // number afresh.
    host.app.WriteProfileString(LinkProfile::kIsdnSection, "History 0", "");
    EXPECT_EQ(host.protocol.Open(), 0);
    EXPECT_EQ(boxes.LastText(), SabrelText(langkey::ErrorIsdnNumberNotExist));
    EXPECT_TRUE(m_server.Messages().empty());
    EXPECT_EQ(host.protocol.IsConnected(), 0);
}

TEST_F(IsdnLinkTest, ASecondOpenWhileConnectedIsRefused) {
    ASSERT_EQ(host.protocol.Open(), 1);
    EXPECT_EQ(host.protocol.Open(), 0);
    EXPECT_EQ(boxes.LastText(), SabrelText(langkey::ErrorIsdnAlreadyConnect));
    EXPECT_EQ(host.protocol.IsConnected(), 1) << "the first connection stays";
    EXPECT_EQ(m_server.ActiveCalls(), 1);
}

TEST_F(IsdnLinkTest, ASessionThatCannotOpenShowsTheFailureTextAndAnErrorNumber) {
    CRemoteCapiServer::Options refuse;
    refuse.registerInfo = 0x1008;
    SetOptions(refuse);
    EXPECT_EQ(host.protocol.Open(), 0);
    // The message is the fixed text, then the error number and a closing bracket. Only the two
    // ends are compared, so the test does not pin the number.
    const CString text = boxes.LastText();
    const CString prefix = SabrelText(langkey::ErrorFailedErrorCode);
    EXPECT_EQ(text.Left(prefix.GetLength()), prefix);
    EXPECT_EQ(text.Right(1), ")");
    EXPECT_EQ(host.protocol.IsConnected(), 0);
    ResetLibcapi20();
}

TEST_F(IsdnLinkTest, AFrameThatCannotBeSentShowsOneMessageAndReportsTheLostLine) {
    ConnectAndPassConsole();
    m_server.HangUpAll();
    ASSERT_TRUE(m_server.WaitUntil([&] { return m_server.ActiveCalls() == 0; }));
    // The server dropping the call is not enough: until the session itself has noted the lost
    // line, the request below might still be accepted.
    ASSERT_TRUE(PumpUntil([&] { return Link().Session().IsLineLost(); })) << "the receive thread sees the line go";
    EXPECT_EQ(host.protocol.LogStateReq(), 0);
    EXPECT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.LastText(), SabrelText(langkey::ErrorCannotSendDataToIsdn));
    EXPECT_TRUE(WaitFor(WM_PROTOCOL_LINE_LOST, 0));
    EXPECT_EQ(host.protocol.IsConnected(), 1) << "the link stays until the host closes it";
    host.protocol.Close();
    EXPECT_EQ(host.protocol.IsConnected(), 0);
    EXPECT_FALSE(Link().Session().IsOpen());
}

// Over ISDN every frame also goes to the LOG and protocol files: the log-on's keys, the
// password PGM 162 writes and reads and PGM 340's trace password show there as "**", and
// only the user may read the files, even ones an earlier run left readable by all.
TEST_F(IsdnLinkTest, PasswordsShowAsStarsInTheSessionFilesWhichOnlyTheUserMayRead) {
    // Both files are created beforehand with mode 0644, so the check at the end proves that the
    // session tightens existing files too, not just ones it creates. Opening with "w" also empties
    // them of earlier text.
    for (const char* name : {CIsdnSession::kLogFileName, CIsdnSession::kProtocolFileName}) {
        const CString path = platform::MapPath(name);
        if (FILE* old = std::fopen(path, "w")) std::fclose(old);
        ::chmod(path, 0644);
    }
    ConnectAndPassConsole();
    LogOn();
    ReadVersion();
    SendPasswordItems(host);
    // A failed ASSERT inside SendPasswordItems returns only from that function, so the test has to
    // stop itself here.
    ASSERT_FALSE(HasFatalFailure());
    host.protocol.Close();
    EXPECT_EQ(boxes.Count(), 0);

    const std::string log = LogFile();
    // The three leading bytes stay readable and only the four keys are starred.
    EXPECT_TRUE(Contains(log, " 20 01 04 ** ** ** ** ")) << log;
    EXPECT_TRUE(Contains(log, " 24 05 06 00 10 ** ** ** ** ")) << log;
    EXPECT_TRUE(Contains(log, " 24 06 06 00 00 ** ** ** ** ")) << log;
    const std::string trace = ProtocolFile();
    EXPECT_TRUE(Contains(trace, " 24 06 06 00 00 ** ** ** ** ")) << trace;
    // The protocol file shows letters and digits as characters.
    std::vector<std::string> secrets = PasswordBytesAsHex(" ");
    // The same password bytes can appear in two forms: 5678 as the hex values 35 36 37 38, or as
    // the characters "5 6 7 8". Both files are searched for both forms.
    secrets.insert(secrets.end(), {"5 6 7 8", "s 3 c r"});
    for (const auto* file : {&log, &trace})
        for (const std::string& secret : secrets) EXPECT_FALSE(Contains(*file, secret)) << secret << " in\n" << *file;
    for (const char* name : {CIsdnSession::kLogFileName, CIsdnSession::kProtocolFileName}) {
        struct stat st {};
        ASSERT_EQ(::stat(platform::MapPath(name), &st), 0) << name;
        EXPECT_EQ(st.st_mode & 0777, 0600u) << name;
    }
    // The wire is untouched.
    EXPECT_EQ(system.Requests().front(), (Bytes{0x20, 0x01, 0x04, 1, 2, 3, 4}));
}

// The link manager reads the DATA_MPB frames' data as one stream. With the system's
// frames written 6 bytes at a time, each piece its own DATA_MPB frame, PGM 162's answer
// spans several of them: no line of either file shows its password.
TEST_F(IsdnLinkTest, APasswordInAnAnswerSplitOverDataMpbFramesShowsAsStarsInTheSessionFiles) {
    SimFaults faults;
    faults.splitFrameBytes = 6;
    faults.splitPauseMs = 0;
    system.SetFaults(faults);
    ConnectAndPassConsole();
    LogOn();
    ReadVersion();
    SendPasswordItems(host);
    ASSERT_FALSE(HasFatalFailure());
    host.protocol.Close();

    // The link bytes as each file shows them: the data of its DATA_MPB lines, in order.
    const struct {
        const char* file;
        std::string text;
        const char* label;
    } files[] = {{"LOG", LogFile(), "DATA_MPB      : "}, {"protocol", ProtocolFile(), "\nFrom Buffer : "}};
    for (const auto& f : files) {
        // A starred byte is held as nullopt, which never equals a real byte, so a hidden password
        // cannot match the search below.
        std::vector<std::optional<BYTE>> linkBytes;
        for (const auto& frame : ShownByteLines(f.text, f.label))
            if (frame.size() > 6) linkBytes.insert(linkBytes.end(), frame.begin() + 5, frame.end() - 1);
        // PGM 162's read answer's password, 5678. Where each of these small frames might be
        // stray bytes, the bytes around it may be hidden too.
        const std::vector<std::optional<BYTE>> password = {'5', '6', '7', '8'};
        // The search runs over the joined data because the password may straddle frames, say 5 6
        // at the end of one and 7 8 at the start of the next. Looking at single lines would miss
        // that.
        EXPECT_EQ(std::search(linkBytes.begin(), linkBytes.end(), password.begin(), password.end()), linkBytes.end())
            << "the password in the " << f.file << " file:\n" << f.text;
        // At least the password's four bytes must be starred; more are allowed. This also fails if
        // no frames were found at all, a case in which the search above would pass on an empty
        // list.
        EXPECT_GE(std::count(linkBytes.begin(), linkBytes.end(), std::nullopt), 4) << f.text;
    }
    EXPECT_EQ(boxes.Count(), 0);
}
