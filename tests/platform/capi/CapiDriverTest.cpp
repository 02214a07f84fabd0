// The CAPI 2.0 driver interface on libcapi20, against the simulated network reached over
// libcapi20's remote-CAPI module.
#include <capi20.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <memory>

#include "capi/CapiDriver.h"
#include "capi/RemoteCapiConfig.h"
#include "capi/RemoteCapiServer.h"

namespace {
// Drives the CAPI calls as an application would, against a simulated network that the fixture
// starts before each of its tests. A usual run registers an application, puts a LISTEN request,
// waits for the confirmation, fetches it and releases the id. The library's connection outlives a
// single call, so the fixture tests finish with a release. The last test stands outside the
// fixture because it must find no network at all.
constexpr DWORD kBufferSize = 3072;

class CapiDriverTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_server.Start());
        // The configuration takes the server's port, so the server has to be started first.
        m_config = std::make_unique<CRemoteCapiConfig>(m_server.Port());
        ASSERT_TRUE(m_config->IsValid());
    }

    // Uses EXPECT because a fatal ASSERT cannot stand in a function that returns a value; after a
    // failed registration the caller goes on with the id it got.
    DWORD Register() {
        DWORD id = 0;
        EXPECT_EQ(CAPI_REGISTER(kBufferSize, 2, 7, 2048, &id), CAPI_NO_ERROR);
        EXPECT_NE(id, 0u);
        return id;
    }

    // Hands back the result of the put unchecked, since one test needs it to succeed and another
    // repeats it until it fails. The 5 is the message number that the confirmation must carry
    // back.
    DWORD PutListen(DWORD id) {
        _cmsg cmsg;
        capi_fill_LISTEN_REQ(&cmsg, WORD(id), 5, 1, 8, 0, 0, nullptr, nullptr);
        unsigned char message[kBufferSize] = {};
        capi_cmsg2message(&cmsg, message);
        return CAPI_PUT_MESSAGE(id, message);
    }

    CRemoteCapiServer m_server;
    std::unique_ptr<CRemoteCapiConfig> m_config;
};

TEST_F(CapiDriverTest, AnswersTheControllerQueriesOfTheRemoteNetwork) {
    CRemoteCapiServer::Options options;
    options.controllers = 2;
    options.bChannelsPerController = 2;
    m_server.SetOptions(options);

    EXPECT_EQ(CAPI_INSTALLED(), CAPI_NO_ERROR);
    BYTE profile[64];
    ASSERT_EQ(CAPI_GET_PROFILE(profile, 0), CAPI_NO_ERROR);
    // CAPI words are low byte first: bytes 2 and 0 give 2 | 0 << 8 = 2. Controller 0 asks for the
    // number of controllers, a real number for that controller's own profile.
    EXPECT_EQ(profile[0] | profile[1] << 8, 2) << "number of controllers";
    ASSERT_EQ(CAPI_GET_PROFILE(profile, 2), CAPI_NO_ERROR);
    EXPECT_EQ(profile[2] | profile[3] << 8, 2) << "B channels of controller 2";
    EXPECT_EQ(CAPI_GET_PROFILE(profile, 3), 0x2002u) << "a controller the network lacks";

    char manufacturer[64];
    ASSERT_EQ(CAPI_GET_MANUFACTURER(manufacturer), CAPI_NO_ERROR);
    EXPECT_STREQ(manufacturer, "VARO simulated ISDN network");
    // Each start value differs from the one expected, so an output the call left alone would fail.
    DWORD major = 0, minor = 9, manuMajor = 0, manuMinor = 9;
    ASSERT_EQ(CAPI_GET_VERSION(&major, &minor, &manuMajor, &manuMinor), CAPI_NO_ERROR);
    EXPECT_EQ(major, 2u);
    EXPECT_EQ(minor, 0u);
    EXPECT_EQ(manuMajor, 1u);
    EXPECT_EQ(manuMinor, 0u);
    // Room for the seven digits and the terminating null.
    char serial[8];
    ASSERT_EQ(CAPI_GET_SERIAL_NUMBER(serial), CAPI_NO_ERROR);
    EXPECT_STREQ(serial, "0000001");

    // Release closes libcapi20's connections, so the next test starts afresh.
    EXPECT_EQ(CAPI_RELEASE(Register()), CAPI_NO_ERROR);
}

TEST_F(CapiDriverTest, GetMessageNeverBlocksAndDeliversTheConfirmation) {
    const DWORD id = Register();
    // Starts as a non-null pointer, so the null check below proves that the call cleared it.
    void* message = reinterpret_cast<void*>(1);
    EXPECT_EQ(CAPI_GET_MESSAGE(id, &message), CAPI_RECEIVE_QUEUE_EMPTY) << "empty queue must not block";
    EXPECT_EQ(message, nullptr);

    ASSERT_EQ(PutListen(id), CAPI_NO_ERROR);
    // The get below does not wait, so the message must have arrived before it is called.
    ASSERT_EQ(platform::CapiWaitForMessage(id, 120000), CAPI_NO_ERROR);
    ASSERT_EQ(CAPI_GET_MESSAGE(id, &message), CAPI_NO_ERROR);
    const auto* bytes = static_cast<const BYTE*>(message);
    EXPECT_EQ(bytes[4], 0x05) << "LISTEN";
    EXPECT_EQ(bytes[5], 0x81) << "CONF";
    EXPECT_EQ(bytes[6] | bytes[7] << 8, 5) << "message number echoed";
    EXPECT_EQ(bytes[12] | bytes[13] << 8, 0) << "Info";
    EXPECT_EQ(m_server.Count(true, 0x05, 0x80), 1);

    EXPECT_EQ(platform::CapiWaitForMessage(id, 20), CAPI_RECEIVE_QUEUE_EMPTY);
    EXPECT_EQ(CAPI_RELEASE(id), CAPI_NO_ERROR);
}

TEST_F(CapiDriverTest, RefusedRegistrationGivesNoApplication) {
    CRemoteCapiServer::Options options;
    options.registerInfo = 0x1001;
    m_server.SetOptions(options);
    // Not zero beforehand, so the 0 below shows that the refused call wrote the id.
    DWORD id = 77;
    EXPECT_NE(CAPI_REGISTER(kBufferSize, 2, 7, 2048, &id), CAPI_NO_ERROR);
    EXPECT_EQ(id, 0u);

    // Leave libcapi20 without an open connection for the next test.
    m_server.SetOptions({});
    EXPECT_EQ(CAPI_RELEASE(Register()), CAPI_NO_ERROR);
}

TEST_F(CapiDriverTest, AControllerThatGoesAwayIsReportedAndNeverKillsTheProgram) {
    const DWORD id = Register();
    m_server.Stop();

    // The library's socket now reads as closed for ever: waits still take their time
    // (no spinning poller) and gets report an error instead of an empty queue.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_NE(platform::CapiWaitForMessage(id, 50), CAPI_NO_ERROR);
    // Ten milliseconds less than the wait asked for, as slack for timer rounding.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(40));
    void* message = nullptr;
    EXPECT_NE(CAPI_GET_MESSAGE(id, &message), CAPI_NO_ERROR);
    EXPECT_NE(CAPI_GET_MESSAGE(id, &message), CAPI_RECEIVE_QUEUE_EMPTY);

    // Writing to the closed connection raises SIGPIPE inside libcapi20.
    DWORD result = CAPI_NO_ERROR;
    // The first writes to a connection the far end has closed can still succeed, so the put is
    // tried up to five times and stops at the first error.
    for (int i = 0; i < 5 && result == CAPI_NO_ERROR; ++i) result = PutListen(id);
    EXPECT_NE(result, CAPI_NO_ERROR);
    BYTE profile[64];
    for (int i = 0; i < 3; ++i) EXPECT_NE(CAPI_GET_PROFILE(profile, 1), CAPI_NO_ERROR);

    CAPI_RELEASE(id);
}

TEST(CapiDriverNoNetworkTest, NoReachableDriverIsNotInstalled) {
    CRemoteCapiConfig config(CRemoteCapiConfig::UnusedPort());
    ASSERT_TRUE(config.IsValid());
    EXPECT_EQ(CAPI_INSTALLED(), CAPI_REGISTER_NOT_INSTALLED);
    DWORD id = 5;
    EXPECT_NE(CAPI_REGISTER(kBufferSize, 2, 7, 2048, &id), CAPI_NO_ERROR);
    EXPECT_EQ(id, 0u);
    BYTE profile[64];
    EXPECT_NE(CAPI_GET_PROFILE(profile, 0), CAPI_NO_ERROR);
}
}  // namespace
