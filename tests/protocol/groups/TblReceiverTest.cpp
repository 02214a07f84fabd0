// Command group 0x2A, tables (PGM 227 to 230): every request's bytes and label, the CCR
// entries on both sides of MPB "2.2Ca", and what each reply record posts, a write answer
// too short for its result included.
#include "protocol/GroupFixture.h"

#include <string>

#include "engine/MpbVersion.h"

namespace {
// For table replies wParam is the record's status, 0 with data or the refusal's number, and a
// refusal posts no values.
constexpr UINT kReply = WM_PROTOCOL_REPLY;
// A failed write posts 18 here together with the item, the status and the result, so the values
// tell which write failed; a successful one posts 0 and no values.
constexpr UINT kAck = WM_PROTOCOL_WRITE_ACK;

// The MPB version a test runs under, dropped again after it.
struct TblFixture : GroupFixture {
    // The version is process-wide state outside the fixture, so it has to be set before the
    // records are dispatched. A test that does not call this runs with whatever the buffer holds,
    // which TearDown leaves empty.
    void UseVersion(const std::string& version) {
        // The version follows the seven characters of "MP 9000" with no separator, so "2.2Ca"
        // starts at offset 7. The iterators copy the characters only, without a terminating zero.
        const std::string text = "MP 9000" + version;
        SetMpbVersionBuffer(CByteArray(std::vector<BYTE>(text.begin(), text.end())));
    }
    // GoogleTest calls this after a failed ASSERT as well, so a version set by one test cannot
    // change how CCR entries are read in the next.
    void TearDown() override { SetMpbVersionBuffer(CByteArray()); }
};
}  // namespace

// The third byte of a request is its count. For 227 it covers item, operation, a two-byte code
// number and the digits: three digits give 2 + 2 + 3 = 7, none gives 4. Code 1000 goes out as 03
// E8.
TEST_F(TblFixture, EveryRequestCarriesItsOwnLength) {
    CByteArray none;
    CByteArray three{1, 2, 3};
    // Four zero digits are still data: they are sent and counted, giving 8, whereas the empty
    // array gives 4.
    CByteArray zeros{0, 0, 0, 0};
    // A 230 request counts its bytes plus two: this read of a single zero gives 3, the five bytes
    // of the write below give 7.
    CByteArray readDid{0};
    CByteArray did{3, 1, 2, 3, 4};
    CWordArray noValues;
    // The second element selects the layout. With 9, what follows goes out one byte per element,
    // here 05 01 02. With 1 or 0, as in the two arrays below, the third element goes out as a
    // word, so 0x1234 becomes 12 34 and 0 becomes 00 00.
    CWordArray netNumber{3, 9, 5, 1, 2};
    CWordArray station{3, 1, 0x1234};
    CWordArray emptied{10, 0, 0};
    // A 229 read sends two zero words and so has the count 2 + 4 = 6. The write of four values has
    // 2 + 8 = 10.
    CWordArray pairRead{0, 0};
    CWordArray fourValues{0x00C9, 0x00CA, 1, 2};
    CheckRequests({
        {"227 TBL Auth Code Tbl Req", [&](CProtocol& p) { return p.SendTBLAuthCodTblReq(0, 0x10, 0x0102, three); },
         {0x2A, 0x01, 7, 0x00, 0x10, 0x01, 0x02, 1, 2, 3}},
        {"227 TBL Auth Code Tbl Req", [&](CProtocol& p) { return p.SendTBLAuthCodTblReq(0, 0x00, 1000, none); },
         {0x2A, 0x01, 4, 0x00, 0x00, 0x03, 0xE8}},
        {"227 TBL Auth Code Tbl Req", [&](CProtocol& p) { return p.SendTBLAuthCodTblReq(0, 0x10, 5, zeros); },
         {0x2A, 0x01, 8, 0x00, 0x10, 0x00, 0x05, 0, 0, 0, 0}},
        // The length is 4 x (m div 3) + 2 whatever goes out.
        {"228 TBL CCR Cod Tbl Req", [&](CProtocol& p) { return p.SendTBLCCRCodTblReq(5, 0x00, noValues); },
         {0x2A, 0x03, 2, 5, 0x00}},
        {"228 TBL CCR Cod Tbl Req", [&](CProtocol& p) { return p.SendTBLCCRCodTblReq(7, 0x10, netNumber); },
         {0x2A, 0x03, 6, 7, 0x10, 0x03, 0x09, 0x05, 0x01, 0x02}},
        {"228 TBL CCR Cod Tbl Req", [&](CProtocol& p) { return p.SendTBLCCRCodTblReq(7, 0x10, station); },
         {0x2A, 0x03, 6, 7, 0x10, 0x03, 0x01, 0x12, 0x34}},
        {"228 TBL CCR Cod Tbl Req", [&](CProtocol& p) { return p.SendTBLCCRCodTblReq(70, 0x10, emptied); },
         {0x2A, 0x03, 6, 70, 0x10, 10, 0, 0, 0}},
        {"228 TBL CCR Cod Tbl Req", [&](CProtocol& p) { return p.SendTBLCCRCodTblReq(7, 0x11, station); },
         {0x2A, 0x03}},
        {"229 TBL EXE Sec Tbl Req", [&](CProtocol& p) { return p.SendTBLExeSecTblReq(3, 0x00, pairRead); },
         {0x2A, 0x05, 6, 3, 0x00, 0, 0, 0, 0}},
        {"229 TBL EXE Sec Tbl Req", [&](CProtocol& p) { return p.SendTBLExeSecTblReq(3, 0x10, fourValues); },
         {0x2A, 0x05, 10, 3, 0x10, 0x00, 0xC9, 0x00, 0xCA, 0x00, 0x01, 0x00, 0x02}},
        {"230 TBL DID Digit Tbl Req", [&](CProtocol& p) { return p.SendTBLDIDDigitTblReq(0, 0x00, readDid); },
         {0x2A, 0x07, 3, 0x00, 0x00, 0}},
        {"230 TBL DID Digit Tbl Req", [&](CProtocol& p) { return p.SendTBLDIDDigitTblReq(0, 0x10, did); },
         {0x2A, 0x07, 7, 0x00, 0x10, 3, 1, 2, 3, 4}},
    });
}

TEST_F(TblFixture, ACcrWriteOfFewerThanTwoValuesIsRefusedAndTraced) {
    CWordArray one{3};
    // Frames and trace lines are inspected directly below, so leftovers of earlier traffic must be
    // gone before the call.
    Clear();
    // The CCR layout depends on the second element, which an array of one does not have. The
    // refusal shows in the return value 0, in the absence of a frame and in the trace.
    EXPECT_EQ(host.protocol.SendTBLCCRCodTblReq(7, 0x10, one), 0);
    EXPECT_TRUE(lan->FramePayloads().empty()) << "nothing is sent";
    auto lines = TraceLines();
    // Reading lines[0] needs at least one line, hence the fatal check.
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(std::string(lines[0].c_str()).find("not sent"), std::string::npos) << lines[0].c_str();
}

TEST_F(TblFixture, EachRecordIsJudgedByItsOwnStatus) {
    // The place of the write result differs by code. In 227 the code number comes first, so the
    // result is in bytes 7 and 8 and a refusal posts {0, 0x10, 5, 1}. In 228, 229 and 230 it
    // follows the status directly, in bytes 5 and 6, and a refusal posts three values. Data
    // differs too: 229 posts words, so 02 01 is 0x0201, while 227 after its code number and 230
    // post one element per byte.
    CheckReplies({
        {"227 code 5", {0x2A, 0x02, 0x09, 0x00, 0x00, 0x00, 0x05, 1, 2, 3, 4, 5}, kReply, 0, {0, 0, 5, 1, 2, 3, 4, 5},
         "227 RECEIVE"},
        {"227 empty code 1000", {0x2A, 0x02, 0x04, 0x00, 0x00, 0x03, 0xE8}, kReply, 0, {0, 0, 1000}, "227 RECEIVE"},
        {"227 written", {0x2A, 0x02, 0x06, 0x00, 0x10, 0x00, 0x05, 0x00, 0x00}, kAck, 0, {}, "227 RECEIVE"},
        {"227 write refused", {0x2A, 0x02, 0x06, 0x00, 0x10, 0x00, 0x05, 0x00, 0x01}, kAck, 18, {0, 0x10, 5, 1},
         "227 RECEIVE"},
        // Below 7 bytes 227 has no code number; a write answer of 7 or 8 no result.
        {"227 of 6 bytes", {0x2A, 0x02, 0x03, 0x00, 0x00, 0x00}, 0, 0, {}, nullptr},
        {"227 write answer of 8 bytes", {0x2A, 0x02, 0x05, 0x00, 0x10, 0x00, 0x05, 0x00}, 0, 0, {}, nullptr},
        {"229 pair 3", {0x2A, 0x06, 0x06, 0x03, 0x00, 0x02, 0x01, 0x02, 0x02}, kReply, 0, {3, 0, 0x0201, 0x0202},
         "229 RECEIVE"},
        {"229 odd byte", {0x2A, 0x06, 0x05, 0x03, 0x00, 0x02, 0x01, 0x02}, kReply, 0, {3, 0, 0x0201}, "229 RECEIVE"},
        {"229 written", {0x2A, 0x06, 0x04, 0x03, 0x10, 0x00, 0x00}, kAck, 0, {}, "229 RECEIVE"},
        {"229 write refused", {0x2A, 0x06, 0x04, 0x03, 0x10, 0x00, 0x01}, kAck, 18, {3, 0x10, 1}, "229 RECEIVE"},
        {"230 record", {0x2A, 0x08, 0x07, 0x00, 0x00, 3, 1, 2, 3, 4}, kReply, 0, {0, 0, 3, 1, 2, 3, 4}, "230 RECEIVE"},
        {"230 refusal 3", {0x2A, 0x08, 0x02, 0x00, 0x03}, kReply, 3, {}, "230 RECEIVE"},
        {"230 write refused", {0x2A, 0x08, 0x04, 0x00, 0x10, 0x00, 0x01}, kAck, 18, {0, 0x10, 1}, "230 RECEIVE"},
        {"228 write refused", {0x2A, 0x04, 0x04, 0x07, 0x10, 0x00, 0x01}, kAck, 18, {7, 0x10, 1}, "228 RECEIVE"},
        {"228 written", {0x2A, 0x04, 0x04, 0x07, 0x10, 0x00, 0x00}, kAck, 0, {}, "228 RECEIVE"},
        // A write answer of 5 or 6 bytes has no room for its result: skipped untraced.
        {"228 write answer of 6 bytes", {0x2A, 0x04, 0x03, 0x07, 0x10, 0x00}, 0, 0, {}, nullptr},
        {"229 write answer of 5 bytes", {0x2A, 0x06, 0x02, 0x03, 0x10}, 0, 0, {}, nullptr},
        {"other status", {0x2A, 0x08, 0x03, 0x00, 0x07, 0x05}, 0, 0, {}, "230 RECEIVE"},
        {"shorter than its count", {0x2A, 0x08, 0x0A, 0x00, 0x00, 0x01}, 0, 0, {}, nullptr},
        {"not a reply code of the group", {0x2A, 0x01, 0x02, 0x00, 0x00}, 0, 0, {}, nullptr},
    });
}

TEST_F(TblFixture, CcrEntriesFromMpb2_2CaComeOneARecord) {
    // This is the first version with the newer layout, so the boundary itself is tested; the next
    // test takes one just below it.
    UseVersion("2.2Ca");
    // Kind 9 carries a digit count and then the digits. The count is used but not posted: 03 09 03
    // '1' '2' '3' gives 3, 9 and the three digits. Kinds 1 and 0 carry one word, and an empty
    // entry still posts its zero word as an element. A word with only one byte left is dropped,
    // leaving the two leading elements.
    CheckReplies({
        {"Net Number 123", {0x2A, 0x04, 0x08, 0x05, 0x00, 0x03, 0x09, 0x03, '1', '2', '3'}, kReply, 0,
         {5, 0, 3, 9, '1', '2', '3'}, "228 RECEIVE"},
        {"station 201", {0x2A, 0x04, 0x06, 0x05, 0x00, 0x02, 0x01, 0x02, 0x01}, kReply, 0, {5, 0, 2, 1, 0x0201},
         "228 RECEIVE"},
        {"empty entry", {0x2A, 0x04, 0x06, 0x05, 0x00, 0x0A, 0x00, 0x00, 0x00}, kReply, 0, {5, 0, 10, 0, 0},
         "228 RECEIVE"},
        // Digits counted past the record are delivered up to its end.
        {"digits past the record", {0x2A, 0x04, 0x07, 0x05, 0x00, 0x03, 0x09, 0x05, '1', '2'}, kReply, 0,
         {5, 0, 3, 9, '1', '2'}, "228 RECEIVE"},
        {"value cut by the record", {0x2A, 0x04, 0x05, 0x05, 0x00, 0x02, 0x01, 0x02}, kReply, 0, {5, 0, 2, 1},
         "228 RECEIVE"},
    });
}

TEST_F(TblFixture, CcrEntriesBelowMpb2_2CaComeAsGroupsOfFour) {
    // "2.2Bc" sorts before "2.2Ca" by its letter B, which is enough to select the older layout for
    // the same reply code.
    UseVersion("2.2Bc");
    // A group is two single bytes and one word, whatever the second byte says. In the Net Number
    // record the word is therefore the digit count 03 joined with '1' (0x31), giving 0x0331, and
    // '2' and '3' are left over. In the other record eight bytes make two groups, the last word 0D
    // AC being 3500.
    CheckReplies({
        // The same Net Number record as above is one group and two bytes that make none.
        {"Net Number record", {0x2A, 0x04, 0x08, 0x05, 0x00, 0x03, 0x09, 0x03, '1', '2', '3'}, kReply, 0,
         {5, 0, 3, 9, 0x0331}, "228 RECEIVE"},
        {"two entries", {0x2A, 0x04, 0x0A, 0x05, 0x00, 1, 1, 0x02, 0x01, 2, 5, 0x0D, 0xAC}, kReply, 0,
         {5, 0, 1, 1, 0x0201, 2, 5, 3500}, "228 RECEIVE"},
    });
}

TEST_F(TblFixture, TwoDidRecordsInOnePayloadPostTwoReplies) {
    auto messages = Dispatch({0x2A, 0x08, 0x07, 0x00, 0x00, 3, 1, 2, 3, 4,   // data
                              0x2A, 0x08, 0x04, 0x00, 0x10, 0x00, 0x01});   // a refused write
    // Two messages from one payload show that the walk reached the second record, which starts at
    // 3 + 7 = 10. Its failed result must not touch the data already posted for the first.
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].message, kReply);
    EXPECT_EQ(messages[0].Values(), (std::vector<DWORD>{0, 0, 3, 1, 2, 3, 4}));
    EXPECT_EQ(messages[1].message, kAck);
    EXPECT_EQ(messages[1].wParam, 18u);
    EXPECT_EQ(messages[1].Values(), (std::vector<DWORD>{0, 0x10, 1}));
}

// PGM 231, the flexible DID table: 0x2A09 in both forms, and its reply laid out by the
// record's own item.
TEST_F(TblFixture, FlexDidRequestsCarryTheirValuesThenTheirBytes) {
    // The name field has a fixed width of 11 bytes, so a shorter name is filled up with zeros and
    // those zeros are sent and counted.
    const Bytes name{'D', 'I', 'D', 0, 0, 0, 0, 0, 0, 0, 0};
    CWordArray two{0x0102, 0x03E7};
    CByteArray eleven(name);
    // The first value is the index, 999 or 03 E7, and eight more follow it. With the eleven name
    // bytes the count is 2 x (9 + 1) + 11 = 31.
    CWordArray nine{999, 1, 0x00C9, 0, 0, 0, 0, 0, 0};
    CByteArray noName(Bytes(11, 0));
    CByteArray read{0x03, 0xE7};
    CByteArray whole{0xFF, 0xEE, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    Bytes nineSent{0x2A, 0x09, 31, 0x00, 0x00, 0x03, 0xE7, 0x00, 0x01, 0x00, 0xC9};
    // Only three of the nine values are spelled out above. The other six are zero words, 12 bytes,
    // and the empty name adds 11 more.
    nineSent.insert(nineSent.end(), 12 + 11, 0);
    // The count 17 is 2 x (2 + 1) + 11: item and operation take the room of one extra word, then
    // come two values and the name.
    Bytes twoSent{0x2A, 0x09, 17, 0x00, 0x10, 0x01, 0x02, 0x03, 0xE7};
    twoSent.insert(twoSent.end(), name.begin(), name.end());
    // Two overloads share the code 0x2A09 and the argument list picks one: words followed by
    // bytes, or bytes alone. In the second the caller has already split the index into 03 and E7,
    // high byte first.
    CheckRequests({
        // 2 x (m + 1) + n: two values and eleven bytes make 17.
        {"231 TBL Flx DID Tbl Req", [&](CProtocol& p) { return p.SendTBLFlxDIDTblReq(0, 0x10, two, eleven); }, twoSent},
        {"231 TBL Flx DID Tbl Req", [&](CProtocol& p) { return p.SendTBLFlxDIDTblReq(0, 0x00, nine, noName); },
         nineSent},
        // n + 2, whatever the item and operation.
        {"231 TBL Flx DID Tbl Req", [&](CProtocol& p) { return p.SendTBLFlxDIDTblReq(0, 0x00, read); },
         {0x2A, 0x09, 4, 0x00, 0x00, 0x03, 0xE7}},
        {"231 TBL Flx DID Tbl Req", [&](CProtocol& p) { return p.SendTBLFlxDIDTblReq(2, 0x10, whole); },
         {0x2A, 0x09, 13, 0x02, 0x10, 0xFF, 0xEE, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"231 TBL Flx DID Tbl Req", [&](CProtocol& p) { return p.SendTBLFlxDIDTblReq(1, 0x11, read); },
         {0x2A, 0x09, 4, 0x01, 0x11, 0x03, 0xE7}},
    });
}

TEST_F(TblFixture, FlexDidRepliesAreLaidOutByTheirItem) {
    // Item 0: the index, eight 16-bit values, then the name a byte an element.
    Bytes whole{0x2A, 0x0A, 0, 0x00, 0x00, 0x03, 0xE7, 0x00, 0x01, 0x02, 0x01, 0x00, 0x02, 0x00, 0x01,
                0x00, 0x03, 0x00, 0x46, 0x00, 0x00, 0x00, 0x00, 'A', 'B', 0};
    // The count leaves out the two code bytes and itself. Here 26 - 3 = 23: item and status, two
    // bytes of index, sixteen of values and three of name.
    whole[2] = BYTE(whole.size() - 3);
    // Item 2: the index, then every byte: the reroute's kind and 8 bytes, the name.
    Bytes half{0x2A, 0x0A, 0, 0x02, 0x00, 0x00, 0x05, 9, 0x12, 0xC0, 0, 0, 0, 0, 0, 0, 'N', 0};
    // Here 18 - 3 = 15. A count larger than the bytes present would make the record unreadable, so
    // it is taken from the finished array.
    half[2] = BYTE(half.size() - 3);
    // The same bytes give different elements by item: in item 0 the pair 02 01 after the index is
    // one value, 0x0201, while in item 2 the bytes 12 and C0 stay two. The index stands before a
    // write result as well, so a refusal posts {2, 0x10, 5, 1}; a refused read carries the index
    // but posts no values.
    CheckReplies({
        {"item 0", whole, kReply, 0, {0, 0, 999, 1, 0x0201, 2, 1, 3, 70, 0, 0, 'A', 'B', 0}, "231 RECEIVE"},
        {"item 2", half, kReply, 0, {2, 0, 5, 9, 0x12, 0xC0, 0, 0, 0, 0, 0, 0, 'N', 0}, "231 RECEIVE"},
        {"item 1 of the index alone", {0x2A, 0x0A, 0x04, 0x01, 0x00, 0x00, 0x05}, kReply, 0, {1, 0, 5}, "231 RECEIVE"},
        // The values stop at the record's end; half a value is no element, nor a name byte.
        {"item 0 cut inside its values", {0x2A, 0x0A, 0x09, 0x00, 0x00, 0x00, 0x05, 0x00, 0x01, 0x00, 0x02, 0x00},
         kReply, 0, {0, 0, 5, 1, 2}, "231 RECEIVE"},
        {"written", {0x2A, 0x0A, 0x06, 0x01, 0x10, 0x00, 0x05, 0x00, 0x00}, kAck, 0, {}, "231 RECEIVE"},
        {"write refused", {0x2A, 0x0A, 0x06, 0x02, 0x10, 0x00, 0x05, 0x00, 0x01}, kAck, 18, {2, 0x10, 5, 1},
         "231 RECEIVE"},
        {"read refused", {0x2A, 0x0A, 0x04, 0x00, 0x03, 0x00, 0x05}, kReply, 3, {}, "231 RECEIVE"},
        // Below 7 bytes no index; a write answer of 7 or 8 has no room for its result.
        {"231 of 6 bytes", {0x2A, 0x0A, 0x03, 0x00, 0x00, 0x00}, 0, 0, {}, nullptr},
        {"write answer of 8 bytes", {0x2A, 0x0A, 0x05, 0x01, 0x10, 0x00, 0x05, 0x00}, 0, 0, {}, nullptr},
    });
}

// ---- PGM 232: the speed zones and their access lists ----

TEST_F(TblFixture, SpeedZoneRequestsCarryTheirValuesAsWords) {
    CWordArray zoneRead{0, 0, 0, 0, 0};
    // Six words give the count 14 where the read above has five and 12. 2200 goes out as 08 98 and
    // 2300 as 08 FC.
    CWordArray zoneWrite{2200, 2300, 0, 0, 1, 1};
    CWordArray none;
    // Stations are words, 201 as 00 C9, so two of them make the count 2 + 4 = 6.
    CWordArray stations{201, 0x0123};
    // 25 stations take 50 bytes and, with item and operation, the count 52. The value 300 is 01
    // 2C, two different nonzero bytes, so a swapped byte order would show.
    CWordArray part(std::vector<WORD>(25, 300));
    std::vector<BYTE> partBytes{0x2A, 0x13, 52, 4, 0x11};
    for (int i = 0; i < 25; ++i) partBytes.insert(partBytes.end(), {0x01, 0x2C});
    // Writes of the access list differ only in the operation: 0x10 for a whole list, 0x11 for a
    // part with more to come and 0x1F for the last part. An empty list written whole has the same
    // count as a read, 2, so the operation alone tells them apart.
    CheckRequests({
        {"232 TBL SYS Spd Zone Tbl Req", [&](CProtocol& p) { return p.SendTBLSysSpdZonTblReq(3, 0x00, zoneRead); },
         {0x2A, 0x0B, 12, 3, 0x00, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"232 TBL SYS Spd Zone Tbl Req", [&](CProtocol& p) { return p.SendTBLSysSpdZonTblReq(10, 0x10, zoneWrite); },
         {0x2A, 0x0B, 14, 10, 0x10, 0x08, 0x98, 0x08, 0xFC, 0, 0, 0, 0, 0, 1, 0, 1}},
        {"232_2 TBL SYS Spd Zone Tbl 2 Req",
         [&](CProtocol& p) { return p.SendTBLSysSpdZonAccessZoneReq(1, 0x00, none); }, {0x2A, 0x13, 2, 1, 0x00}},
        {"232_2 TBL SYS Spd Zone Tbl 2 Req",
         [&](CProtocol& p) { return p.SendTBLSysSpdZonAccessZoneReq(1, 0x10, none); }, {0x2A, 0x13, 2, 1, 0x10}},
        {"232_2 TBL SYS Spd Zone Tbl 2 Req",
         [&](CProtocol& p) { return p.SendTBLSysSpdZonAccessZoneReq(2, 0x1F, stations); },
         {0x2A, 0x13, 6, 2, 0x1F, 0x00, 0xC9, 0x01, 0x23}},
        // A full part of 25 stations still fits one frame.
        {"232_2 TBL SYS Spd Zone Tbl 2 Req", [&](CProtocol& p) { return p.SendTBLSysSpdZonAccessZoneReq(4, 0x11, part); },
         partBytes},
    });
}

// Every answer to a write of a zone or its access list, the parts of a split write too,
// carries its own result and is judged by it.
TEST_F(TblFixture, SpeedZoneRepliesAndTheAnswersToEveryPartOfAWrite) {
    // No version is set here: the number of words in a zone record follows from its count alone,
    // 0x0C giving five and 0x0A four. For the access list, 0x10, 0x11 and 0x1F are each
    // acknowledged by the result; for the zone only 0x10 is, and 0x11 is traced without a post. An
    // access list answer too short for its result is still traced, unlike those of the other
    // tables.
    CheckReplies({
        {"zone below 2.2Bh", {0x2A, 0x0C, 0x0C, 0x03, 0x00, 0x08, 0x98, 0x08, 0xFC, 0x02, 0x01, 0x02, 0x05, 0x00, 0x01},
         kReply, 0, {3, 0, 2200, 2300, 0x0201, 0x0205, 1}, "232 RECEIVE"},
        {"zone from 2.2Cb", {0x2A, 0x0C, 0x0A, 0x03, 0x00, 0x08, 0x98, 0x08, 0xFC, 0x00, 0x00, 0x00, 0x02}, kReply, 0,
         {3, 0, 2200, 2300, 0, 2}, "232 RECEIVE"},
        {"zone refused", {0x2A, 0x0C, 0x02, 0x03, 0x03}, kReply, 3, {}, "232 RECEIVE"},
        {"zone written", {0x2A, 0x0C, 0x04, 0x03, 0x10, 0x00, 0x00}, kAck, 0, {}, "232 RECEIVE"},
        {"zone write refused", {0x2A, 0x0C, 0x04, 0x03, 0x10, 0x00, 0x01}, kAck, 18, {3, 0x10, 1}, "232 RECEIVE"},
        {"access list whole", {0x2A, 0x14, 0x06, 0x02, 0x00, 0x02, 0x01, 0x02, 0x02}, kReply, 0, {2, 0, 0x0201, 0x0202},
         "232-2 RECEIVE"},
        {"empty access list", {0x2A, 0x14, 0x02, 0x02, 0x00}, kReply, 0, {2, 0}, "232-2 RECEIVE"},
        {"access list refused", {0x2A, 0x14, 0x02, 0x02, 0x02}, kReply, 2, {}, "232-2 RECEIVE"},
        {"access list written", {0x2A, 0x14, 0x04, 0x02, 0x10, 0x00, 0x00}, kAck, 0, {}, "232-2 RECEIVE"},
        {"access write refused", {0x2A, 0x14, 0x04, 0x02, 0x10, 0x00, 0x01}, kAck, 18, {2, 0x10, 1}, "232-2 RECEIVE"},
        {"part taken", {0x2A, 0x14, 0x04, 0x02, 0x11, 0x00, 0x00}, kAck, 0, {}, "232-2 RECEIVE"},
        {"part refused", {0x2A, 0x14, 0x04, 0x02, 0x11, 0x00, 0x01}, kAck, 18, {2, 0x11, 1}, "232-2 RECEIVE"},
        {"last part taken", {0x2A, 0x14, 0x04, 0x02, 0x1F, 0x00, 0x00}, kAck, 0, {}, "232-2 RECEIVE"},
        {"last part refused", {0x2A, 0x14, 0x04, 0x02, 0x1F, 0x00, 0x01}, kAck, 18, {2, 0x1F, 1}, "232-2 RECEIVE"},
        // Without a result an answer says nothing; only the access list is written in parts.
        {"part answer without a result", {0x2A, 0x14, 0x03, 0x02, 0x11, 0x00}, 0, 0, {}, "232-2 RECEIVE"},
        {"zone part answer", {0x2A, 0x0C, 0x04, 0x03, 0x11, 0x00, 0x01}, 0, 0, {}, "232 RECEIVE"},
        // A last part with no list open is the tail of one whose start was lost.
        {"last part alone", {0x2A, 0x14, 0x04, 0x02, 0x0F, 0x02, 0x01}, 0, 0, {}, "232-2 RECEIVE"},
    });
}

TEST_F(TblFixture, AccessListInPartsIsPostedOnceWhole) {
    // Status 0x01 marks a part with more to follow and 0x0F the last one. Stations from both are
    // kept in order of arrival.
    const Bytes first{0x2A, 0x14, 0x06, 0x05, 0x01, 0x02, 0x01, 0x02, 0x02};
    const Bytes middle{0x2A, 0x14, 0x04, 0x05, 0x01, 0x02, 0x03};
    const Bytes last{0x2A, 0x14, 0x06, 0x05, 0x0F, 0x02, 0x04, 0x02, 0x05};
    // The zone has the same item 5 as the list, so a receiver that matched parts by item without
    // looking at the code would mix its words into the list.
    const Bytes zone{0x2A, 0x0C, 0x08, 0x05, 0x00, 0x08, 0x98, 0x08, 0xFC, 0x00, 0x01};
    // Despite the name this record is of group 0x2A too, the DID reply 0x2A08. It reaches the same
    // group while the list is still open.
    const Bytes otherGroup{0x2A, 0x08, 0x07, 0x00, 0x00, 3, 1, 2, 3, 4};
    Clear();
    // Records of other codes between the parts are posted on their own and leave the
    // list under assembly as it was.
    for (const Bytes& record : {first, zone, middle, otherGroup, last}) {
        // Each record is dispatched as a payload of its own, so the open list has to survive from
        // one call to the next.
        host.Engine().DispatchReplies(CByteArray(record));
        EXPECT_TRUE(DrainPosted());
    }
    auto messages = host.mainWnd.messages;
    // Five records give three messages: the first and middle parts post nothing by themselves, and
    // the list comes last because its final part does.
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0].Values(), (std::vector<DWORD>{5, 0, 2200, 2300, 1}));
    EXPECT_EQ(messages[1].Values(), (std::vector<DWORD>{0, 0, 3, 1, 2, 3, 4}));
    EXPECT_EQ(messages[2].message, kReply);
    EXPECT_EQ(messages[2].wParam, 0u);
    EXPECT_EQ(messages[2].Values(), (std::vector<DWORD>{5, 1, 0x0201, 0x0202, 0x0203, 0x0204, 0x0205}))
        << "the item, the first part's status, then every part's stations";
    // Once posted, the list must be closed, or a part arriving later would be added to stations
    // already delivered.
    EXPECT_FALSE(host.Engine().GetReceiver(0x2A)->IsAssembling());
}

// ---- PGM 233 to 235 ----

TEST_F(TblFixture, WeekTimeVoiceMailAndTieRoutingRequestsCountWhatFollowsTheirLength) {
    // The parentheses matter: vector(6, 0) is six zero bytes, while braces would make two bytes, 6
    // and 0.
    CByteArray sixZeros(std::vector<BYTE>(6, 0));
    // Each time is a word given as two bytes, high byte first: 830 is 03 3E. 0xFFFF stands for no
    // time, so 0, a time of its own, must stay distinct from it.
    CByteArray times{0x03, 0x3E, 0x00, 0x00, 0xFF, 0xFF};  // 830, 0 and none
    CByteArray none;
    CByteArray digits{1, 2, 11, 13};
    // Twelve zero bytes are sent in full and give the count 15. The empty array with the same
    // operation gives 3, so the two writes are different on the wire.
    CByteArray removed(std::vector<BYTE>(12, 0));
    CWordArray noValues;
    CWordArray firstOnly{7, 0, 0, 0, 0, 0};
    // Lines go out as words, 400 as 01 90, and both 0 and 0xFFFF pass unchanged. Six lines give
    // the count 2 + 12 = 14.
    CWordArray sixLines{1, 400, 0, 0xFFFF, 40, 200};
    // 234 counts like 233, because its part number also leads the data: four digits give 4 + 3 =
    // 7. 235 has no such byte, so a read without values has the count 2.
    CheckRequests({
        // The weekday (sub) leads the data and is counted: n + 3.
        {"233 TBL Week Time Tbl Req", [&](CProtocol& p) { return p.SendTBLWeekTimeTblReq(0, 0x00, 2, sixZeros); },
         {0x2A, 0x0D, 9, 0x00, 0x00, 2, 0, 0, 0, 0, 0, 0}},
        {"233 TBL Week Time Tbl Req", [&](CProtocol& p) { return p.SendTBLWeekTimeTblReq(15, 0x10, 7, times); },
         {0x2A, 0x0D, 9, 15, 0x10, 7, 0x03, 0x3E, 0x00, 0x00, 0xFF, 0xFF}},
        {"234 TBL VM Tbl Req", [&](CProtocol& p) { return p.SendTBLVMTblReq(1, 0x00, 1, none); },
         {0x2A, 0x0F, 3, 1, 0x00, 1}},
        {"234 TBL VM Tbl Req", [&](CProtocol& p) { return p.SendTBLVMTblReq(9, 0x10, 0, digits); },
         {0x2A, 0x0F, 7, 9, 0x10, 0, 1, 2, 11, 13}},
        {"234 TBL VM Tbl Req", [&](CProtocol& p) { return p.SendTBLVMTblReq(1, 0x10, 1, none); },
         {0x2A, 0x0F, 3, 1, 0x10, 1}},
        {"234 TBL VM Tbl Req", [&](CProtocol& p) { return p.SendTBLVMTblReq(1, 0x10, 1, removed); },
         {0x2A, 0x0F, 15, 1, 0x10, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"235 TBL Tie Rout Tbl Req", [&](CProtocol& p) { return p.SendTBLTieRoutTblReq(30, 0x00, noValues); },
         {0x2A, 0x11, 2, 30, 0x00}},
        {"235 TBL Tie Rout Tbl Req", [&](CProtocol& p) { return p.SendTBLTieRoutTblReq(1, 0x10, firstOnly); },
         {0x2A, 0x11, 14, 1, 0x10, 0x00, 0x07, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"235 TBL Tie Rout Tbl Req", [&](CProtocol& p) { return p.SendTBLTieRoutTblReq(2, 0x10, sixLines); },
         {0x2A, 0x11, 14, 2, 0x10, 0x00, 0x01, 0x01, 0x90, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x28, 0x00, 0xC8}},
    });
}

TEST_F(TblFixture, WeekTimeVoiceMailAndTieRoutingRepliesByStatus) {
    // In 233 and 234 one byte, weekday or part, stands between status and data. It moves the write
    // result to bytes 6 and 7, so an answer needs 8 bytes, and a refusal posts four values such as
    // {3, 0x10, 2, 1}. 235 has no such byte: 7 bytes are enough and a refusal posts three. In 233
    // an odd trailing byte is dropped: 08 FC 09 gives 2300 alone.
    CheckReplies({
        // Item, status, the weekday, then the three start times as 16-bit elements.
        {"233 of 12 bytes", {0x2A, 0x0E, 0x09, 0x00, 0x00, 2, 0x03, 0x3E, 0x00, 0x00, 0xFF, 0xFF}, kReply, 0,
         {0, 0, 2, 830, 0, 0xFFFF}, "233 RECEIVE"},
        {"233 odd byte", {0x2A, 0x0E, 0x06, 0x0F, 0x00, 7, 0x08, 0xFC, 0x09}, kReply, 0, {15, 0, 7, 2300},
         "233 RECEIVE"},
        {"233 weekday alone", {0x2A, 0x0E, 0x03, 0x00, 0x00, 9}, kReply, 0, {0, 0, 9}, "233 RECEIVE"},
        {"233 written", {0x2A, 0x0E, 0x05, 0x03, 0x10, 2, 0x00, 0x00}, kAck, 0, {}, "233 RECEIVE"},
        {"233 write refused", {0x2A, 0x0E, 0x05, 0x03, 0x10, 2, 0x00, 0x01}, kAck, 18, {3, 0x10, 2, 1},
         "233 RECEIVE"},
        {"233 refusal 3", {0x2A, 0x0E, 0x03, 0x00, 0x03, 1}, kReply, 3, {}, "233 RECEIVE"},
        // Below 6 bytes nothing; a write answer of 6 or 7 bytes has no room for its result.
        {"233 of 5 bytes", {0x2A, 0x0E, 0x02, 0x00, 0x00}, 0, 0, {}, nullptr},
        {"233 write answer of 7 bytes", {0x2A, 0x0E, 0x04, 0x03, 0x10, 2, 0x00}, 0, 0, {}, nullptr},
        // Item, status, the part, then one element per digit code.
        {"234 prefix", {0x2A, 0x10, 0x07, 0x01, 0x00, 0, 1, 2, 11, 13}, kReply, 0, {1, 0, 0, 1, 2, 11, 13},
         "234 RECEIVE"},
        {"234 empty suffix", {0x2A, 0x10, 0x03, 0x09, 0x00, 1}, kReply, 0, {9, 0, 1}, "234 RECEIVE"},
        {"234 written", {0x2A, 0x10, 0x05, 0x01, 0x10, 1, 0x00, 0x00}, kAck, 0, {}, "234 RECEIVE"},
        {"234 write refused", {0x2A, 0x10, 0x05, 0x01, 0x10, 1, 0x00, 0x01}, kAck, 18, {1, 0x10, 1, 1},
         "234 RECEIVE"},
        {"234 write answer of 7 bytes", {0x2A, 0x10, 0x04, 0x01, 0x10, 1, 0x00}, 0, 0, {}, nullptr},
        {"234 write answer of 6 bytes", {0x2A, 0x10, 0x03, 0x01, 0x10, 1}, 0, 0, {}, nullptr},
        // Item, status, then the CO lines as 16-bit elements.
        {"235 six lines", {0x2A, 0x12, 0x0E, 0x1E, 0x00, 0x00, 0x01, 0x01, 0x90, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x28,
                           0x00, 0xC8},
         kReply, 0, {30, 0, 1, 400, 0, 0xFFFF, 40, 200}, "235 RECEIVE"},
        {"235 two lines", {0x2A, 0x12, 0x06, 0x01, 0x00, 0x00, 0x05, 0x00, 0x06}, kReply, 0, {1, 0, 5, 6},
         "235 RECEIVE"},
        {"235 written", {0x2A, 0x12, 0x04, 0x01, 0x10, 0x00, 0x00}, kAck, 0, {}, "235 RECEIVE"},
        {"235 write refused", {0x2A, 0x12, 0x04, 0x01, 0x10, 0x00, 0x01}, kAck, 18, {1, 0x10, 1}, "235 RECEIVE"},
        {"235 write answer of 6 bytes", {0x2A, 0x12, 0x03, 0x01, 0x10, 0x00}, 0, 0, {}, nullptr},
    });
}
