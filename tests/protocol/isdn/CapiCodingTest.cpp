// The CAPI structs of a call, CIP values, message names and the connection table.
#include <gtest/gtest.h>

#include <capi20.h>
#include <vector>

#include "isdn/CapiCoding.h"
#include "isdn/ConnectionTable.h"

namespace {
TEST(CapiCodingTest, StructsOfAnOutgoingCall) {
    EXPECT_EQ(BuildCalledPartyNumber("2001"), (CapiStruct{0x05, 0x80, '2', '0', '0', '1'}));
    EXPECT_EQ(BuildCalledPartyNumber(""), (CapiStruct{0x01, 0x80}));
    EXPECT_EQ(BuildCallingPartyNumber("56"), (CapiStruct{0x04, 0x00, 0x80, '5', '6'}));
    EXPECT_TRUE(BuildCallingPartyNumber("").empty()) << "no calling number is the empty struct";
    EXPECT_TRUE(BuildCallingPartyNumber(nullptr).empty());
    const CapiStruct stars = {0x05, 0x80, 0x50, 0x2A, 0x2A, 0x2A};
    EXPECT_EQ(BuildCalledPartySubaddress("anything"), stars);
    EXPECT_EQ(BuildCalledPartySubaddress(nullptr), stars);
    // A struct's length byte caps its content at 255 bytes.
    const std::string huge(400, '7');
    EXPECT_EQ(BuildCalledPartyNumber(huge.c_str()).size(), 256u);
    EXPECT_EQ(BuildCalledPartyNumber(huge.c_str())[0], 255);
}

TEST(CapiCodingTest, CipValueIsTheLowestSetBitOfTheMask) {
    const struct {
        DWORD mask;
        WORD value;
    } cases[] = {{0, 0}, {1, 0}, {1 | 4, 0}, {4, 2}, {4 | 8, 2}, {0x10, 4}, {1u << 30, 30}, {1u << 31, 0}};
    for (const auto& c : cases) EXPECT_EQ(CipValueFromMask(c.mask), c.value) << "mask 0x" << std::hex << c.mask;
}

TEST(CapiCodingTest, MessageNamesKnowOnlyWhatCapiDefines) {
    EXPECT_EQ(CapiMessageName(0x02, 0x80), "CONNECT_REQ");
    EXPECT_EQ(CapiMessageName(0x86, 0x82), "DATA_B3_IND");
    EXPECT_TRUE(IsKnownCapiMessage(0x83, 0x82));
    EXPECT_FALSE(IsKnownCapiMessage(0x83, 0x80)) << "CONNECT_B3_ACTIVE has no request";
    EXPECT_FALSE(IsKnownCapiMessage(0x77, 0x80));
    EXPECT_STREQ(Decode_Command(0x77), "Error: Command undefined in function Decode_Command");
    EXPECT_STREQ(Decode_Sub(0x99), "Error: Subcommand undefined in function Decode_Sub");
    EXPECT_EQ(CapiMessageName(0x02, 0x99), "CONNECT_Error: Subcommand undefined in function Decode_Sub");
}

// A remote controller's message whose struct claims far more bytes than the message has
// (0xFF and a 16-bit length) is decoded without reading outside the decoder's copy.
TEST(CapiCodingTest, StructsClaimingMoreThanTheMessageAreDecodedWithinTheCopy) {
    using Bytes = std::vector<BYTE>;
    // CONNECT_IND: PLCI, CIP value, then the called party number claiming 0xF7FF bytes.
    const Bytes connectInd = {0x13, 0x00, 0x01, 0x00, 0x02, 0x82, 0x00, 0x00, 0x01, 0x01, 0x00, 0x00, 0x10, 0x00,
                              0x03, 0x80, 0x31, 0x32, 0x00, 0xFF, 0xFF, 0xF7};
    Bytes longest(1024, 0xFF);  // a message of the largest copy, a claim in every struct
    longest[0] = 0x00;
    longest[1] = 0x04;
    longest[4] = 0x02;
    longest[5] = 0x82;
    for (const Bytes& message : {connectInd, longest}) {
        _cmsg decoded;
        std::vector<BYTE> buffer;
        std::size_t copied = 0;
        EXPECT_TRUE(DecodeCapiMessage(message.data(), decoded, buffer, copied));
        EXPECT_EQ(decoded.Command, 0x02);
        EXPECT_LE(copied, message.size());
        // Every struct the decoder points at, with the bytes it claims, lies in the copy.
        const BYTE* begin = buffer.data();
        const BYTE* end = begin + buffer.size();
        for (const BYTE* s : {decoded.CalledPartyNumber, decoded.CallingPartyNumber, decoded.CalledPartySubaddress,
                              decoded.CallingPartySubaddress, decoded.BC, decoded.LLC, decoded.HLC}) {
            ASSERT_TRUE(s >= begin && s < end) << "a struct outside the decoder's copy";
            const std::size_t claimed = s[0] == 0xFF && s + 2 < end ? 3u + (s[1] | s[2] << 8) : 1u + s[0];
            EXPECT_LE(claimed, std::size_t(end - s)) << "a struct running past the decoder's copy";
        }
    }
    // A buffer handed again holds nothing of the longer message before.
    std::vector<BYTE> reused, fresh;
    _cmsg decoded;
    std::size_t copied = 0;
    DecodeCapiMessage(longest.data(), decoded, reused, copied);
    DecodeCapiMessage(connectInd.data(), decoded, reused, copied);
    DecodeCapiMessage(connectInd.data(), decoded, fresh, copied);
    EXPECT_TRUE(reused == fresh) << "the earlier message showed through the reused copy";
}

TEST(ConnectionTableTest, SlotsAreAllocatedFreedAndFound) {
    ConnectionTable table;
    for (int i = 0; i < ConnectionTable::kSlots; ++i) EXPECT_EQ(table.Allocate(), i);
    EXPECT_EQ(table.Allocate(), -1) << "all eight slots are taken";

    table.Free(3);
    EXPECT_FALSE(table.IsValid(3));
    EXPECT_EQ(table.State(3), -1);
    const int slot = table.Allocate();
    ASSERT_EQ(slot, 3);
    EXPECT_EQ(table.Plci(slot), ConnectionSlot::kNone) << "a new slot has no PLCI";
    EXPECT_EQ(table.Ncci(slot), ConnectionSlot::kNone);
    EXPECT_EQ(table.Controller(slot), -1);
    EXPECT_EQ(table.State(slot), 0);
    EXPECT_FALSE(table.Initiator(slot));

    table.SetPlci(slot, 0x0201);
    table.SetNcci(slot, 0x10201);
    EXPECT_EQ(table.Controller(slot), 1);
    EXPECT_EQ(table.FindByPlci(0x0201), slot);
    EXPECT_EQ(table.FindByNcci(0x10201), slot);
    EXPECT_EQ(table.FindByPlci(0x0301), -1);
    EXPECT_EQ(table.FindByPlci(ConnectionSlot::kNone), -1) << "slots without a PLCI are never found";
    EXPECT_EQ(table.CountOnController(1), 1);

    EXPECT_EQ(table.State(-1), -1);
    EXPECT_FALSE(table.IsValid(8));
    EXPECT_FALSE(table.IsValid(0x100)) << "a message number off the wire is no slot";
    table.SetState(0x100, 4);  // ignored, no write outside the table

    table.Clear();
    for (int i = 0; i < ConnectionTable::kSlots; ++i) EXPECT_FALSE(table.IsValid(i));
}
}  // namespace
