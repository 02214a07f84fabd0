/*
 * Loads hand-made element arrays into a ReplyBuffer and checks two things for its readers: the
 * value returned and the read position left behind. All readers share that one position, so each
 * read starts where the previous one ended. Assign puts it back at the beginning, SkipReplyHeader
 * moves it past the first two elements, and ResetReplyCursor allows a second pass over the same
 * reply. Short replies and impossible counts must give zeros or empty texts and leave the position
 * inside the array.
 */
#include "shell/ReplyBuffer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
ReplyBuffer BufferOf(std::vector<DWORD> elements) {
    ReplyBuffer buffer;
    buffer.Assign(CDWordArray(std::move(elements)));
    return buffer;
}

// Each hex digit counts as one decimal digit, with A as 0, so 0x1AA is 1, 0, 0 and gives 100. B, C
// or F ends the number: 0x1B5 gives 1 and its 5 is dropped.
TEST(ReplyBufferTest, PackedDecimalReadsHexDigitsAsDecimalWithAStandingForZero) {
    struct Case {
        DWORD element;
        int expected;
    };
    const Case cases[] = {
        {0x25, 25},     {0x1A, 10},  {0x0A, 0},    {0x1234, 1234}, {0x0201, 201},         {0x1AA, 100},
        {0xA0A, 0},     {0x1B5, 1},  {0xFFFF, 0},  {0x0, 0},       {0x99999999, 99999999}, {0x12C4, 12},
    };
    for (const Case& c : cases) {
        // The second element, 0x77, shows that a number ended early or filled to eight digits
        // still leaves the next element unread.
        ReplyBuffer buffer = BufferOf({c.element, 0x77});
        EXPECT_EQ(buffer.ReadReplyBcd(), c.expected) << std::hex << "element 0x" << c.element;
        EXPECT_EQ(buffer.GetReplyPos(), 1) << "a packed number takes one element";
    }
}

// Element 10 is the digit 0, while a plain 0 adds no character. The open-ended reader stops in
// front of a 0; the counted one passes over it, so 1, 2, 14, 0, 5 gives 12E5 and ends at 5.
TEST(ReplyBufferTest, DigitReadersDifferOnFourteenAndFifteen) {
    struct Case {
        std::vector<DWORD> elements;
        bool fixedCount;  // ReadReplyDigitsN(size) instead of ReadReplyDigits
        const char* expected;
        int endPos;
    };
    const Case cases[] = {
        {{1, 2, 14, 0, 5}, false, "12D", 3},      // stops on the 0 without taking it
        {{1, 2, 14, 0, 5}, true, "12E5", 5},      // takes the 0 and goes on
        {{9, 15}, false, "9F", 2},
        {{9, 15}, true, "9?", 2},
        {{10, 11, 12, 13}, false, "0*#P", 4},
        {{10, 11, 12, 13}, true, "0*#P", 4},
        {{0, 3}, false, "", 0},
        {{0, 0, 0}, true, "", 3},
    };
    for (const Case& c : cases) {
        ReplyBuffer buffer = BufferOf(c.elements);
        const CString text =
            c.fixedCount ? buffer.ReadReplyDigitsN(int(c.elements.size())) : buffer.ReadReplyDigits();
        const char* reader = c.fixedCount ? "ReadReplyDigitsN" : "ReadReplyDigits";
        EXPECT_EQ(text, c.expected) << reader << " on case " << &c - cases;
        EXPECT_EQ(buffer.GetReplyPos(), c.endPos) << reader << " on case " << &c - cases;
    }
}

TEST(ReplyBufferTest, StringStopsAfterItsZeroAndTheNextReadGoesOn) {
    ReplyBuffer buffer = BufferOf({'A', 'B', 0, 'C'});
    EXPECT_EQ(buffer.ReadReplyString(), "AB");
    EXPECT_EQ(buffer.GetReplyPos(), 3);
    EXPECT_EQ(buffer.ReadReplyByte(), unsigned('C'));
}

// The header takes two elements, then 0x139 is cut to 0x39, the character 9. The x after the zero
// is left out of the text, yet the position still moves to 8.
TEST(ReplyBufferTest, TextTakesEveryRemainingElementAndEndsAtTheFirstZero) {
    ReplyBuffer buffer = BufferOf({1, 0, 'M', 'P', 0x139, 0, 'x', 0});
    buffer.SkipReplyHeader();
    EXPECT_EQ(buffer.ReadReplyText(), "MP9") << "each element gives its low byte";
    EXPECT_EQ(buffer.GetReplyPos(), 8);
}

TEST(ReplyBufferTest, TextsLongerThan255CharactersComeWhole) {
    std::vector<DWORD> elements(2, 0);
    for (int i = 0; i < 600; ++i) elements.push_back('a' + i % 26);
    ReplyBuffer buffer = BufferOf(elements);
    buffer.SkipReplyHeader();
    const CString text = buffer.ReadReplyText();
    ASSERT_EQ(text.GetLength(), 600);
    EXPECT_EQ(text[599], char('a' + 599 % 26));

    // The second pass splits the same 600 characters: the counted read takes 300, and
    // ReadReplyString takes the other 300, ending at the array's end because no zero follows.
    buffer.ResetReplyCursor();
    buffer.SkipReplyHeader();
    EXPECT_EQ(buffer.ReadReplyChars(300).GetLength(), 300);
    EXPECT_EQ(buffer.ReadReplyString().GetLength(), 300);
}

TEST(ReplyBufferTest, CharsTakeExactlyNElements) {
    ReplyBuffer buffer = BufferOf({'a', 'b', 0, 0, 'c', 'd'});
    EXPECT_EQ(buffer.ReadReplyChars(4), "ab") << "zero padding ends the text";
    EXPECT_EQ(buffer.GetReplyPos(), 4);
    EXPECT_EQ(buffer.ReadReplyChars(1), "c");
}

// The length is the element count less the two of the header, and it stays at 0 for replies
// shorter than a header.
TEST(ReplyBufferTest, HeaderAndLength) {
    ReplyBuffer buffer = BufferOf({3, 0, 0x1234, 7});
    EXPECT_EQ(buffer.GetReplyLength(), 2);
    EXPECT_EQ(buffer.SkipReplyHeader(), -1);
    EXPECT_EQ(buffer.GetReplyPos(), 2);
    EXPECT_EQ(buffer.ReadReplyByte(), 0x1234u) << "a joined 16-bit value comes unchanged";
    EXPECT_EQ(buffer.GetReplyLength(), 2) << "the length does not depend on the position";
    EXPECT_EQ(BufferOf({5}).GetReplyLength(), 0);
    EXPECT_EQ(BufferOf({}).GetReplyLength(), 0);
}

TEST(ReplyBufferTest, ANewReplyReplacesTheOldOneAndStartsAtItsBeginning) {
    // Two reads put the position at 2, beyond the single element of the next reply, so reading 9
    // proves that Assign moved it back.
    ReplyBuffer buffer = BufferOf({1, 2, 3});
    buffer.ReadReplyByte();
    buffer.ReadReplyByte();
    buffer.Assign(CDWordArray{9});
    EXPECT_EQ(buffer.GetElements().GetSize(), 1);
    EXPECT_EQ(buffer.ReadReplyByte(), 9u);
    buffer.Empty();
    EXPECT_EQ(buffer.GetElements().GetSize(), 0);
    EXPECT_EQ(buffer.GetReplyPos(), 0);
}

// A page that reads more than the system sent gets zeros and empty texts,
// never memory beyond the reply.
TEST(ReplyBufferTest, ReadsPastTheEndGiveNothingAndStayAtTheEnd) {
    ReplyBuffer buffer = BufferOf({0x12, 'x'});
    EXPECT_EQ(buffer.ReadReplyBcd(), 12);
    EXPECT_EQ(buffer.ReadReplyChars(10), "x") << "a count beyond the end takes what remains";
    EXPECT_EQ(buffer.GetReplyPos(), 2);

    EXPECT_EQ(buffer.ReadReplyByte(), 0u);
    EXPECT_EQ(buffer.ReadReplyBcd(), 0);
    EXPECT_EQ(buffer.ReadReplyText(), "");
    EXPECT_EQ(buffer.ReadReplyString(), "");
    EXPECT_EQ(buffer.ReadReplyChars(3), "");
    EXPECT_EQ(buffer.ReadReplyDigits(), "");
    EXPECT_EQ(buffer.ReadReplyDigitsN(3), "");
    buffer.SkipReplyHeader();
    EXPECT_EQ(buffer.GetReplyPos(), 2) << "the position never passes the end";

    // With one element, skipping the header moves only to 1, the end of the reply.
    ReplyBuffer one = BufferOf({4});
    one.SkipReplyHeader();
    EXPECT_EQ(one.GetReplyPos(), 1);
    one.ResetReplyCursor();
    EXPECT_EQ(one.ReadReplyDigitsN(9), "4");
    EXPECT_EQ(one.GetReplyPos(), 1);

    ReplyBuffer empty;
    EXPECT_EQ(empty.ReadReplyByte(), 0u);
    EXPECT_EQ(empty.ReadReplyText(), "");
    EXPECT_EQ(empty.GetReplyPos(), 0);
}

// A negative count must not move the position backwards either.
TEST(ReplyBufferTest, NegativeCountsReadNothing) {
    ReplyBuffer buffer = BufferOf({1, 2, 3});
    EXPECT_EQ(buffer.ReadReplyChars(-1), "");
    EXPECT_EQ(buffer.ReadReplyDigitsN(-5), "");
    EXPECT_EQ(buffer.GetReplyPos(), 0);
}
}  // namespace
