#pragma once
// The requests that carry an access secret, sent to the simulated system logged on to
// (its version read): PGM 162's write of the administration password 5678 and its read,
// and PGM 340's write of board 1 with the trace password "s3cr". Each waits for its
// answer. Then the bytes that must show nowhere in a record, in a given byte format.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "protocol/ProtocolTestHost.h"
#include "engine/MpbVersion.h"

inline void SendPasswordItems(ProtocolTestHost& host) {
    host.mainWnd.messages.clear();
    CByteArray newPassword{5, 6, 7, 8};
    ASSERT_EQ(host.protocol.SendSYSAdminPasswordReq(0, 0x10, newPassword), 1);
    ASSERT_TRUE(WaitForPosted(host.mainWnd, WM_PROTOCOL_WRITE_ACK, 0)) << "the new password was not taken";
    CByteArray none;
    ASSERT_EQ(host.protocol.SendSYSAdminPasswordReq(0, 0x00, none), 1);
    PostedMessage read;
    ASSERT_TRUE(WaitForPosted(host.mainWnd, WM_PROTOCOL_REPLY, 0, &read));
    EXPECT_EQ(read.Values(), (std::vector<DWORD>{0, 0, '5', '6', '7', '8'})) << "the page still gets the password";
    host.mainWnd.messages.clear();
    CByteArray voib{10, 0, 0, 5, 10, 0, 0, 1, 255, 255, 255, 0, 10, 0, 0, 2};
    if (IsMpbVersionAtLeast("2.0Ba")) voib.Append(CByteArray{2, 31, 0, 0, 0});
    voib.Append(CByteArray{'s', '3', 'c', 'r'});
    ASSERT_EQ(host.protocol.SendVoipNetSettingReq(1, 0x10, voib), 1);
    ASSERT_TRUE(PumpUntil([&] { return !host.mainWnd.Take(WM_PROTOCOL_WRITE_ACK).empty(); }));
}

// The log-on's keys 1 to 4, the password written (dial codes) and read (characters), the
// trace password, each byte as separator-joined hex ("05  06" with "  ").
inline std::vector<std::string> PasswordBytesAsHex(const std::string& separator) {
    const std::vector<std::vector<int>> secrets = {
        {1, 2, 3, 4}, {5, 6, 7, 8}, {'5', '6', '7', '8'}, {'s', '3', 'c', 'r'}};
    std::vector<std::string> texts;
    for (const auto& secret : secrets) {
        std::string text;
        char hex[3];
        for (size_t i = 0; i < secret.size(); ++i) {
            std::snprintf(hex, sizeof hex, "%02x", secret[i]);
            text += (i ? separator : "") + hex;
        }
        texts.push_back(text);
    }
    return texts;
}
