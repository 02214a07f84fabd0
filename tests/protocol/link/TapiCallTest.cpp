// Data-modem calls through the run-time telephony binding and our telephony library,
// dialing the simulated Hayes modem on a pseudo-terminal.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <chrono>
#include <cstring>
#include <mutex>
#include <thread>
#include <unistd.h>
#include <vector>

#include "PausedClock.h"
#include "core/Wnd.h"
#include "link/TapiBinding.h"
#include "modem/SimModem.h"
#include "serial/SerialPort.h"
#include "tapi/TapiSettings.h"
#include "core/MessageBox.h"
#include "ui/DialogDriver.h"
#include "ui/ScriptedDialogs.h"

namespace {
using Clock = std::chrono::steady_clock;

// One telephony callback as it came, without the callback instance and the third parameter, which
// no test looks at.
struct Event {
    DWORD device, message;
    DWORD_PTR p1, p2;
};

// Guards the list below. The events are global because the callback is a plain function that gets
// no pointer to the fixture.
std::mutex g_eventsMutex;
std::vector<Event> g_events;

void RecordCallback(DWORD device, DWORD message, DWORD_PTR, DWORD_PTR p1, DWORD_PTR p2, DWORD_PTR) {
    std::lock_guard lock(g_eventsMutex);
    g_events.push_back({device, message, p1, p2});
}

// Handles this thread's messages (the callbacks among them) until ready(); the default
// limit only guards against a hang.
bool PumpUntil(const std::function<bool()>& ready, int timeoutMs = 120000) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    // The condition is checked before the limit, so a result that is already there counts even
    // when the limit has passed. The limit runs on the real steady clock, so a paused program
    // clock does not stretch it.
    while (!ready()) {
        if (Clock::now() > deadline) return false;
        QCoreApplication::processEvents();
        // Qt events and the platform's sent messages are handled separately, and both are needed
        // for the callbacks to reach this thread.
        platform::ProcessSentMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// A peer that keeps what came and can answer.
struct RecordingPeer : SimLinePeer {
    explicit RecordingPeer(SimTransport& t) : transport(t) {}
    void Receive(const BYTE* bytes, int count) override {
        std::lock_guard lock(mutex);
        received.append(reinterpret_cast<const char*>(bytes), size_t(count));
    }
    std::string Received() {
        std::lock_guard lock(mutex);
        // Returns a copy made under the lock, so the caller can compare it while more bytes come
        // in.
        return received;
    }
    SimTransport& transport;
    std::mutex mutex;
    std::string received;
};

// Holds the simulated modem, the stored settings that point at it, and the handles of one
// telephony session. A test calls OpenLine, then MakeCall, then pumps until the awaited callback
// has been recorded. The order matters: settings are read at initialisation, so they must be saved
// before OpenLine.
class TapiCallTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The binding is shared by the whole program, so a library that another test chose must
        // not carry over into this one.
        ResetTapiBindingForTesting(kTapiLibraryName);
        {
            std::lock_guard lock(g_eventsMutex);
            g_events.clear();
        }
        ASSERT_TRUE(modem.Start());
        // A dial time-out only a hang reaches: the modem's answer is awaited, however late it comes.
        SaveSimModem(600);
    }
    void SaveSimModem(int dialTimeoutS) {
        // Saves the whole list, which then holds this one modem, so it is always device 0.
        ASSERT_TRUE(platform::SaveTapiModems({{"Sim modem", modem.DevicePath().c_str(), "ATZ", 57600, dialTimeoutS}}));
    }
    void TearDown() override {
        // A test that shuts down itself sets app to 0, so that the session is not ended a second
        // time here.
        if (app) lineShutdown(app);
    }

    std::vector<Event> Events() {
        // The helpers below search a copy, so the lock is not held while they do.
        std::lock_guard lock(g_eventsMutex);
        return g_events;
    }
    bool HasCallState(DWORD state, DWORD_PTR* detail = nullptr) {
        // Finds the first match since the list was last cleared, so a test that makes several
        // calls must clear it between them. The detail is the second parameter, which for a
        // disconnect is its reason.
        for (const auto& e : Events())
            if (e.message == LINE_CALLSTATE && e.p1 == state) {
                if (detail) *detail = e.p2;
                return true;
            }
        return false;
    }
    bool HasReply(LONG request, LONG* result = nullptr) {
        // A reply carries the request number that the call returned and then the result: 0 for
        // success, negative for an error.
        for (const auto& e : Events())
            if (e.message == LINE_REPLY && LONG(e.p1) == request) {
                if (result) *result = LONG(e.p2);
                return true;
            }
        return false;
    }

    // Initialise, find the modem's line and open it, as the programs do.
    void OpenLine() {
        DWORD devices = 0;
        ASSERT_EQ(lineInitialize(&app, nullptr, RecordCallback, nullptr, &devices), 0);
        ASSERT_EQ(devices, 1u);
        LINEEXTENSIONID ext{};
        // Offers versions 1.4 to 2.1, high word first, and must get the highest one. The later
        // calls pass the version agreed here.
        ASSERT_EQ(lineNegotiateAPIVersion(app, 0, 0x00010004, 0x00020001, &version, &ext), 0);
        EXPECT_EQ(version, 0x00020001u);
        ASSERT_EQ(lineOpenA(app, 0, &line, version, 0, 0, LINECALLPRIVILEGE_NONE, LINEMEDIAMODE_DATAMODEM, nullptr), 0);
        ASSERT_EQ(lineSetStatusMessages(line, LINEDEVSTATE_DISCONNECTED | LINEDEVSTATE_REMOVED, 0), 0);
    }
    LONG MakeCall(const char* number) {
        // The block starts out zeroed, so the fields not set below read as 0. The size stored in
        // it must match the block, since the library goes by that field.
        std::vector<BYTE> block(176, 0);
        auto* params = reinterpret_cast<LINECALLPARAMS*>(block.data());
        params->dwTotalSize = 176;
        params->dwMinRate = 110;
        params->dwMaxRate = 57600;
        params->dwMediaMode = LINEMEDIAMODE_DATAMODEM;
        // A positive return is only a request number. Whether the request worked comes later as a
        // LINE_REPLY, and the call's progress as LINE_CALLSTATE.
        return lineMakeCallA(line, &call, number, 0, params);
    }
    // The call's serial device, asked for as the programs ask: a header-sized block first.
    int CommHandle(CString* path = nullptr) {
        std::vector<BYTE> block(sizeof(VARSTRING), 0);
        auto* id = reinterpret_cast<VARSTRING*>(block.data());
        id->dwTotalSize = DWORD(block.size());
        // Succeeds although nothing but the header fits, and reports the needed size, which the
        // second call then provides.
        if (lineGetIDA(0, 0, call, LINECALLSELECT_CALL, id, kTapiDataModemClass) != 0) return -1;
        EXPECT_GT(id->dwNeededSize, id->dwTotalSize);
        block.assign(id->dwNeededSize, 0);
        id = reinterpret_cast<VARSTRING*>(block.data());
        id->dwTotalSize = DWORD(block.size());
        if (lineGetIDA(0, 0, call, LINECALLSELECT_CALL, id, kTapiDataModemClass) != 0) return -1;
        // The data is the descriptor followed directly by the device path as text. It is copied
        // out because its offset need not suit an int's alignment.
        int fd = -1;
        std::memcpy(&fd, block.data() + id->dwStringOffset, sizeof fd);
        if (path) *path = reinterpret_cast<const char*>(block.data() + id->dwStringOffset + sizeof fd);
        return fd;
    }

    // Null until the modem first asks for a peer. The modem owns the object, so this pointer is
    // good only as long as the modem keeps that peer.
    RecordingPeer* peer = nullptr;
    // Declared after peer, which its factory writes: members are built in this order and destroyed
    // in reverse, so peer outlives the modem.
    SimModem modem{[this](SimTransport& t) {
        auto p = std::make_unique<RecordingPeer>(t);
        peer = p.get();
        return p;
    }};
    HLINEAPP app = 0;
    HLINE line = 0;
    HCALL call = 0;
    DWORD version = 0;
};

TEST_F(TapiCallTest, TheModemIsListedWithItsNameAsADataModem) {
    OpenLine();
    std::vector<BYTE> block(252, 0);
    auto* caps = reinterpret_cast<LINEDEVCAPS*>(block.data());
    caps->dwTotalSize = 252;
    ASSERT_EQ(lineGetDevCapsA(app, 0, version, 0, caps), 0);
    ASSERT_LE(caps->dwNeededSize, 252u);
    EXPECT_TRUE(caps->dwMediaModes & LINEMEDIAMODE_DATAMODEM);
    EXPECT_STREQ(reinterpret_cast<const char*>(block.data() + caps->dwLineNameOffset), "Sim modem");

    caps->dwTotalSize = sizeof(LINEDEVCAPS);  // no room for the name: told what is needed
    ASSERT_EQ(lineGetDevCapsA(app, 0, version, 0, caps), 0);
    EXPECT_GT(caps->dwNeededSize, caps->dwTotalSize);
    EXPECT_EQ(caps->dwLineNameSize, 0u);
    // Here not even the fixed part fits, which is an error. Above, only the name was missing, and
    // the call succeeded and gave the needed size.
    caps->dwTotalSize = 8;
    EXPECT_EQ(lineGetDevCapsA(app, 0, version, 0, caps), LINEERR_STRUCTURETOOSMALL);
    // The size is still 8, so the bad device number is reported ahead of the short block. With one
    // modem stored, 0 is the only valid number.
    EXPECT_EQ(lineGetDevCapsA(app, 1, version, 0, caps), LINEERR_BADDEVICEID);
    DWORD v = 0;
    LINEEXTENSIONID ext{};
    // The whole range offered, 3.0 to 4.0, lies above what the library supports.
    EXPECT_EQ(lineNegotiateAPIVersion(app, 0, 0x00030000, 0x00040000, &v, &ext), LINEERR_INCOMPATIBLEAPIVERSION);
}

TEST_F(TapiCallTest, ACallDialsConnectsAndHandsOverTheLine) {
    OpenLine();
    const LONG request = MakeCall("0311234567");
    ASSERT_GT(request, 0);
    ASSERT_TRUE(PumpUntil([&] { return HasCallState(LINECALLSTATE_CONNECTED); }));
    LONG result = -1;
    // Not pumped for: the reply to the request must already be there when the call is reported as
    // connected.
    EXPECT_TRUE(HasReply(request, &result));
    EXPECT_EQ(result, 0);
    const auto commands = modem.Commands();
    ASSERT_GE(commands.size(), 2u);
    EXPECT_EQ(commands[0], "ATZ");
    // Other commands may come between the two, so only the first and the last are fixed.
    EXPECT_EQ(commands.back(), "ATD0311234567");

    CString path;
    const int fd = CommHandle(&path);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(path, modem.DevicePath().c_str());
    platform::SerialPort data;
    ASSERT_TRUE(data.Adopt(fd));
    // Two bytes above 0x7F are included to show that the line passes binary data unchanged.
    const BYTE ping[] = {0xBA, 0xEC, 'p', 'i', 'n', 'g'};
    ASSERT_EQ(data.Write(ping, 6), 6);
    // The pointer is tested as well, since the peer may not exist yet when the pump first looks.
    ASSERT_TRUE(PumpUntil([&] { return peer && peer->Received().size() == 6; }));
    EXPECT_EQ(peer->Received(), std::string(reinterpret_cast<const char*>(ping), 6));
    const BYTE pong[] = {'p', 'o', 'n', 'g'};
    peer->transport.Write(pong, 4);
    ASSERT_EQ(data.WaitForBytes(120000), platform::SerialWait::BytesReady);
    // The wait can end at the first byte. The long time-out lets the read hold out for all four.
    data.SetTimeouts({0, 0, 120000, 0, 0});
    BYTE back[4] = {};
    EXPECT_EQ(data.Read(back, 4), 4);
    EXPECT_EQ(std::memcmp(back, pong, 4), 0);

    // Hanging up: the program lets go of the line first, then drops the call.
    data.Close();
    const LONG drop = lineDrop(call, nullptr, 0);
    ASSERT_GT(drop, 0);
    ASSERT_TRUE(PumpUntil([&] { return HasCallState(LINECALLSTATE_IDLE); }));
    EXPECT_TRUE(HasReply(drop, &result));
    EXPECT_TRUE(modem.WaitForDataMode(false)) << "the modem stayed connected after the hang-up";
    // The handles are given up from the inside out: the call once it is idle, then the line, then
    // the session.
    EXPECT_EQ(lineDeallocateCall(call), 0);
    EXPECT_EQ(lineClose(line), 0);
    EXPECT_EQ(lineShutdown(app), 0);
    app = 0;
}

TEST_F(TapiCallTest, FailedDialsReportWhy) {
    struct Case {
        SimModem::Answer answer;
        DWORD mode;
        bool busyFirst;
    };
    // Both NoAnswer and NoCarrier map to the no-answer reason. Only a busy line also reports a
    // BUSY state, and an error reply from the modem gives the unknown reason.
    const Case cases[] = {
        {SimModem::Answer::Busy, LINEDISCONNECTMODE_BUSY, true},
        {SimModem::Answer::NoAnswer, LINEDISCONNECTMODE_NOANSWER, false},
        {SimModem::Answer::NoCarrier, LINEDISCONNECTMODE_NOANSWER, false},
        {SimModem::Answer::Error, LINEDISCONNECTMODE_UNKNOWN, false},
        {SimModem::Answer::Silent, LINEDISCONNECTMODE_NOANSWER, false},  // the dial time-out of 2 s
    };
    // The modem and the library wait on the program's clock, the modem's line from its
    // start: the silent dial's time-out passes when both wait, however busy the machine is.
    PausedClock clock;
    modem.Stop();
    ASSERT_TRUE(modem.Start());
    // Saved again so that the settings hold the device path of the restarted modem.
    SaveSimModem(600);
    OpenLine();
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.answer));
        if (c.answer == SimModem::Answer::Silent) {
            // The library reads the modems' settings when it is initialised.
            ASSERT_EQ(lineShutdown(app), 0);
            app = 0;
            // Must come between the shut-down and OpenLine, or the dial would still run with the
            // 600 s read earlier.
            SaveSimModem(2);
            OpenLine();
        }
        {
            // Without this, the previous case's DISCONNECTED would satisfy the wait at once and
            // give its own reason.
            std::lock_guard lock(g_eventsMutex);
            g_events.clear();
        }
        modem.SetAnswer(c.answer);
        ASSERT_GT(MakeCall("5"), 0);
        DWORD_PTR mode = 0;
        ASSERT_TRUE(PumpUntil([&] { return HasCallState(LINECALLSTATE_DISCONNECTED, &mode); }));
        EXPECT_EQ(mode, c.mode);
        EXPECT_EQ(HasCallState(LINECALLSTATE_BUSY), c.busyFirst);
        EXPECT_FALSE(HasCallState(LINECALLSTATE_CONNECTED));
        EXPECT_EQ(CommHandle(), -1) << "a call that never connected has no line to hand over";
        // A call that has ended by itself is still dropped and deallocated, so the next case can
        // dial on the same line.
        ASSERT_GT(lineDrop(call, nullptr, 0), 0);
        EXPECT_EQ(lineDeallocateCall(call), 0);
    }
}

TEST_F(TapiCallTest, ALostCarrierDisconnectsTheCallAndTheHandedOverLine) {
    OpenLine();
    ASSERT_GT(MakeCall("77"), 0);
    ASSERT_TRUE(PumpUntil([&] { return HasCallState(LINECALLSTATE_CONNECTED); }));
    platform::SerialPort data;
    // The port takes over the descriptor, so it must be closed through the port and not by number.
    ASSERT_TRUE(data.Adopt(CommHandle()));
    modem.DropCarrier();
    DWORD_PTR mode = 0;
    ASSERT_TRUE(PumpUntil([&] { return HasCallState(LINECALLSTATE_DISCONNECTED, &mode); }));
    EXPECT_EQ(mode, LINEDISCONNECTMODE_NORMAL);
    // The loss must reach both sides: the telephony session as a call state, and the program
    // reading the line as a hang-up.
    EXPECT_EQ(data.WaitForHangUp(120000), platform::SerialWait::HungUp);
    data.Close();
    ASSERT_GT(lineDrop(call, nullptr, 0), 0);
    EXPECT_EQ(lineDeallocateCall(call), 0);

    // The modem's path leads to a working line again.
    modem.SetAnswer(SimModem::Answer::Connect);
    {
        // The first call's CONNECTED is still in the list and would end the wait below before the
        // second call connects.
        std::lock_guard lock(g_eventsMutex);
        g_events.clear();
    }
    ASSERT_GT(MakeCall("78"), 0);
    EXPECT_TRUE(PumpUntil([&] { return HasCallState(LINECALLSTATE_CONNECTED); }));
}

TEST_F(TapiCallTest, ShuttingDownWhileDialingEndsTheCallAtOnceAndQuietly) {
    ASSERT_TRUE(platform::SaveTapiModems({{"Sim modem", modem.DevicePath().c_str(), "", 57600, 600}}));
    modem.SetAnswer(SimModem::Answer::Silent);
    OpenLine();
    ASSERT_GT(MakeCall("9"), 0);
    // Waits until the modem has taken the dial, so the shut-down meets a call in progress and not
    // one still being set up.
    ASSERT_TRUE(PumpUntil([&] { return modem.Calls() == 1; }));
    // The shut-down's own waits on the program's clock: a limit it waited out shows as time
    // there, the hang-up's drop of DTR apart. The dial's wait began on the real clock, so
    // that its 600 s never pass while this thread looks; a shut-down that waited for it
    // would hang the test.
    PausedClock clock;
    const std::int64_t start = clock.NowMs();
    EXPECT_EQ(lineShutdown(app), 0);
    app = 0;
    EXPECT_LT(clock.NowMs() - start, 1000) << "the shut-down waited out a limit instead of ending the dial";
    const size_t seen = Events().size();
    // Pumps for 100 ms with a condition that is never met, so late callbacks would be recorded.
    // The false it returns is expected.
    PumpUntil([] { return false; }, 100);
    EXPECT_EQ(Events().size(), seen) << "callbacks arrived after the shut-down";
}

TEST_F(TapiCallTest, ANumberThatIsNoDialStringIsRefusedBeforeTheModemSeesIt) {
    OpenLine();
    EXPECT_EQ(MakeCall("123;H0"), LINEERR_INVALPARAM);
    // A carriage return ends a modem command, so what follows it would be run as a second one.
    EXPECT_EQ(MakeCall("123\rATH"), LINEERR_INVALPARAM);
    // An overlong number and an empty one are refused by the call itself, with a negative return
    // and no request to wait for.
    EXPECT_EQ(MakeCall(std::string(100, '1').c_str()), LINEERR_INVALPARAM);
    EXPECT_EQ(MakeCall(""), LINEERR_INVALPARAM);
    // A number that is one: the modem has heard nothing before its commands.
    ASSERT_GT(MakeCall("5"), 0);
    ASSERT_TRUE(PumpUntil([&] { return HasCallState(LINECALLSTATE_CONNECTED); }));
    // Compares the whole list, so any command sent for one of the refused numbers would show up
    // here.
    EXPECT_EQ(modem.Commands(), (std::vector<std::string>{"ATZ", "ATD5"}));
    ASSERT_GT(lineDrop(call, nullptr, 0), 0);
    ASSERT_TRUE(PumpUntil([&] { return HasCallState(LINECALLSTATE_IDLE); }));
    EXPECT_EQ(lineDeallocateCall(call), 0);
}

TEST_F(TapiCallTest, AModemInUseFailsTheRequest) {
    platform::SerialPort holder;
    ASSERT_TRUE(holder.Open(modem.DevicePath().c_str()));
    OpenLine();
    const LONG request = MakeCall("1");
    // The port is found to be taken only after the request was accepted, so the failure arrives in
    // the reply and not in the return value.
    ASSERT_GT(request, 0);
    LONG result = 0;
    ASSERT_TRUE(PumpUntil([&] { return HasReply(request, &result); }));
    EXPECT_LT(result, 0);
    EXPECT_FALSE(HasCallState(LINECALLSTATE_DIALING));
}

TEST_F(TapiCallTest, TheConfigDialogEditsTheModemsSettings) {
    namespace ids = platform::TapiModemDialog;
    platform::ScriptedMessageBoxes boxes;
    platform::ScriptedDialogs dialogs;
    // Only registers the script. It runs while the lineConfigDialogA call below has the dialog
    // open.
    dialogs.Expect(ids::kTemplate, [&](platform::DialogDriver& d) {
        EXPECT_EQ(d.Text(ids::kName), "Sim modem");
        EXPECT_EQ(d.Text(ids::kDevice), modem.DevicePath().c_str());
        EXPECT_EQ(d.Text(ids::kInit), "ATZ");
        EXPECT_EQ(d.Text(ids::kBaud), "57600");
        // The refused value leaves the dialog open, which is why the script can go on editing and
        // press OK again.
        d.SetText(ids::kDialTimeout, "0");
        d.Ok();
        EXPECT_NE(boxes.LastText().Find("time-out"), -1) << "a time-out of 0 must be refused";
        d.SetText(ids::kName, "Office modem");
        d.SetText(ids::kInit, "AT&F E0");
        d.ChooseComboItem(ids::kBaud, "115200");
        d.SetText(ids::kDialTimeout, "45");
        d.Ok();
    });
    EXPECT_EQ(lineConfigDialogA(0, nullptr, nullptr), 0);
    // Nothing pending means that the dialog did open and the script ran. Otherwise the checks
    // inside it would have been skipped unnoticed.
    EXPECT_TRUE(dialogs.Pending().empty());
    const auto modems = platform::LoadTapiModems();
    ASSERT_EQ(modems.size(), 1u);
    EXPECT_EQ(modems[0].name, "Office modem");
    EXPECT_EQ(modems[0].device, modem.DevicePath().c_str());
    EXPECT_EQ(modems[0].init, "AT&F E0");
    EXPECT_EQ(modems[0].baudRate, 115200u);
    EXPECT_EQ(modems[0].dialTimeoutS, 45);

    dialogs.Expect(ids::kTemplate, [](platform::DialogDriver& d) {
        d.SetText(ids::kName, "Changed");
        d.Cancel();
    });
    EXPECT_EQ(lineConfigDialogA(0, nullptr, nullptr), 0);
    // Cancel throws the edit away, so the name saved by the first run is still there.
    EXPECT_EQ(platform::LoadTapiModems()[0].name, "Office modem");
    EXPECT_EQ(lineConfigDialogA(5, nullptr, nullptr), LINEERR_BADDEVICEID);
}

// A rate that is no whole number of bits per second is refused and nothing is saved,
// never its leading digits ("96OO" as 96).
TEST_F(TapiCallTest, TheConfigDialogRefusesARateThatIsNoWholeNumber) {
    namespace ids = platform::TapiModemDialog;
    platform::ScriptedMessageBoxes boxes;
    platform::ScriptedDialogs dialogs;
    dialogs.Expect(ids::kTemplate, [&](platform::DialogDriver& d) {
        // Covers letters in the number, a fraction, a sign, an empty text and an exponent, and
        // both edges of the range: 0 and 4000001, one past the limit.
        for (const char* rate : {"96OO", "9600x", "9600.5", "-9600", "0", "4000001", "", "1e4"}) {
            d.SetText(ids::kBaud, rate);
            d.Ok();
            EXPECT_EQ(boxes.LastText(), "The rate must be a whole number of bits per second, 1 to 4000000.")
                << '"' << rate << '"';
        }
        d.Cancel();
    });
    EXPECT_EQ(lineConfigDialogA(0, nullptr, nullptr), 0);
    ASSERT_EQ(dialogs.Records().size(), 1u);
    // The result is Cancel only if the dialog outlived every refused OK up to the script's last
    // step.
    EXPECT_EQ(dialogs.Records()[0].result, IDCANCEL) << "a refused rate ended the dialog";
    const auto modems = platform::LoadTapiModems();
    ASSERT_EQ(modems.size(), 1u);
    EXPECT_EQ(modems[0].baudRate, 57600u) << "a refused rate was saved";
}

TEST(TapiBinding, AMissingLibraryOrFunctionAnswersOperationUnavailable) {
    const char* libraries[] = {"libvarotapi-not-here.so", "libvaro_platform.so"};  // none; one without the functions
    for (const char* library : libraries) {
        SCOPED_TRACE(library);
        ResetTapiBindingForTesting(library);
        HLINEAPP app = 0;
        DWORD devices = 0;
        EXPECT_EQ(lineInitialize(&app, nullptr, RecordCallback, nullptr, &devices), LINEERR_OPERATIONUNAVAIL);
        EXPECT_EQ(lineShutdown(app), LINEERR_OPERATIONUNAVAIL);
        EXPECT_EQ(lineConfigDialogA(0, nullptr, nullptr), LINEERR_OPERATIONUNAVAIL);
        HCALL call = 0;
        // The line handle 1 is made up. It does not matter, because the call fails before a
        // library function could look at it.
        EXPECT_EQ(lineMakeCallA(1, &call, "1", 0, nullptr), LINEERR_OPERATIONUNAVAIL);
        // Starts as non-null so that the check below proves a failed lookup clears the pointer.
        void* address = reinterpret_cast<void*>(1);
        EXPECT_EQ(LoadTapi("lineInitialize", &address), LINEERR_OPERATIONUNAVAIL);
        EXPECT_EQ(address, nullptr);
    }
    // Puts the real library back, and the lookups below show that the earlier failures were not
    // remembered.
    ResetTapiBindingForTesting(kTapiLibraryName);
    void* address = nullptr;
    EXPECT_EQ(LoadTapi("lineInitialize", &address), 0);
    EXPECT_NE(address, nullptr);
    // With the library loaded, a single unknown name still gives the same error as a missing
    // library.
    EXPECT_EQ(LoadTapi("lineNoSuchFunction", &address), LINEERR_OPERATIONUNAVAIL);
}

}  // namespace
