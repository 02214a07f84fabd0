/*
 * Checks the input validators and digit conversions behind the setting pages: what each returns,
 * and the exact text shown on a refusal. The checks answer 1 for accepted and 0 for refused, and a
 * scripted message box object, created before the first check, records the texts. The conversions
 * are compared with literal bytes, and one case takes a reply to its shown text and back to bytes.
 */
#include "shell/Validators.h"

#include <gtest/gtest.h>

#include <limits>

#include "core/MessageBox.h"
#include "shell/ReplyBuffer.h"

namespace {
// The refused characters every page starts with: only 0 to 9 pass.
CStringArray DefaultRefused() { return {"P", "p", "#", "E", "e", "*", "D", "d"}; }

// Both ends belong to the range, so 1 and 48 pass for 1 to 48 and 49 is the first value refused.
TEST(ValidatorsTest, CheckRangeNamesTheRangeWhenExceeded) {
    platform::ScriptedMessageBoxes boxes;
    EXPECT_EQ(CheckRange(1, 1, 48), 1);
    EXPECT_EQ(CheckRange(48, 1, 48), 1);
    EXPECT_EQ(boxes.Count(), 0);
    EXPECT_EQ(CheckRange(49, 1, 48), 0);
    EXPECT_EQ(boxes.LastText(), "Exceed Limitation! (Range : 1 ~ 48)");
    // A value below the range is refused too, with the same text built from the bounds passed in.
    EXPECT_EQ(CheckRange(-1, 0, 9999), 0);
    EXPECT_EQ(boxes.LastText(), "Exceed Limitation! (Range : 0 ~ 9999)");
}

TEST(ValidatorsTest, CheckMaxLength) {
    platform::ScriptedMessageBoxes boxes;
    // A length equal to the limit passes, so empty text fits a limit of 0.
    EXPECT_EQ(CheckMaxLength("", 0), 1);
    EXPECT_EQ(CheckMaxLength("ABCDEFGH", 8), 1);
    EXPECT_EQ(boxes.Count(), 0);
    EXPECT_EQ(CheckMaxLength("ABCDEFGHI", 8), 0);
    EXPECT_EQ(boxes.LastText(), "Maximum String length exceeded! (Maximum length : 8)");
}

TEST(ValidatorsTest, CheckDigitsMessages) {
    struct Case {
        const char* text;
        bool defaultRefused;
        int expected;
        const char* message;  // nullptr: no message box
    };
    // A bad character found in the refused list is named in the message; one that is not gets the
    // general text. "X#" gets the general text because X comes first. An empty list lets # * D E P
    // d e p through, but still not F.
    const Case cases[] = {
        {"", true, 1, nullptr},
        {"0123456789", true, 1, nullptr},
        {"12#", true, 0, "'#' is not valid digit"},
        {"*1", true, 0, "'*' is not valid digit"},
        {"1p", true, 0, "'p' is not valid digit"},
        {"1X", true, 0, "Input value is not valid digit"},
        {"12 3", true, 0, "Input value is not valid digit"},
        {"X#", true, 0, "Input value is not valid digit"},
        {"#1", true, 0, "'#' is not valid digit"},  // the first bad character decides
        {"#*0123456789DEPdep", false, 1, nullptr},
        {"F", false, 0, "Input value is not valid digit"},
    };
    for (const Case& c : cases) {
        // A new recorder for each case makes the count start at 0.
        platform::ScriptedMessageBoxes boxes;
        const CStringArray refused = c.defaultRefused ? DefaultRefused() : CStringArray();
        EXPECT_EQ(CheckDigits(c.text, refused), c.expected) << "text \"" << c.text << "\"";
        if (c.message) {
            ASSERT_EQ(boxes.Count(), 1) << "text \"" << c.text << "\"";
            EXPECT_EQ(boxes.LastText(), c.message) << "text \"" << c.text << "\"";
        } else {
            EXPECT_EQ(boxes.Count(), 0) << "text \"" << c.text << "\" showed " << boxes.LastText().c_str();
        }
    }
}

TEST(ValidatorsTest, CheckDigitsLooksInsideLongerRefusedEntries) {
    platform::ScriptedMessageBoxes boxes;
    // Each entry counts as a set of characters: 1 is in neither entry, 5 is in "59", and the
    // message names the character, not the entry.
    EXPECT_EQ(CheckDigits("15", CStringArray{"#*", "59"}), 0);
    EXPECT_EQ(boxes.LastText(), "'5' is not valid digit");
}

TEST(ValidatorsTest, EncodeDigitsAppendsOneDigitCodePerCharacter) {
    CByteArray bytes{0x77};
    EncodeDigits("0*#D", bytes);
    EXPECT_EQ(bytes, (CByteArray{0x77, 10, 11, 12, 14})) << "appends after what is there";

    CByteArray all;
    // P and p share 13, while D, d, E and e share 14, so the original letter cannot be recovered
    // from the code.
    EncodeDigits("123456789PpdEe", all);
    EXPECT_EQ(all, (CByteArray{1, 2, 3, 4, 5, 6, 7, 8, 9, 13, 13, 14, 14, 14}));
}

TEST(ValidatorsTest, ADigitShownAsDIsWrittenBackAsFourteen) {
    ReplyBuffer reply;
    // 14 shows as D and 10 as 0, while the closing 0 adds no character and so is not written back.
    reply.Assign(CDWordArray{4, 14, 10, 0});
    const CString shown = reply.ReadReplyDigits();
    ASSERT_EQ(shown, "4D0");
    CByteArray written;
    EncodeDigits(shown, written);
    EXPECT_EQ(written, (CByteArray{4, 14, 10}));
}

TEST(ValidatorsTest, AppendFillBytes) {
    CByteArray bytes{1};
    AppendFillBytes(3, bytes);
    EXPECT_EQ(bytes, (CByteArray{1, 0xFF, 0xFF, 0xFF}));
    // Zero and negative counts add nothing: the size stays 1 + 3 = 4.
    AppendFillBytes(0, bytes);
    AppendFillBytes(-2, bytes);
    EXPECT_EQ(bytes.GetSize(), 4);
}

TEST(ValidatorsTest, NumberConversions) {
    EXPECT_EQ(IntToText(0), "0");
    EXPECT_EQ(IntToText(-15), "-15");
    EXPECT_EQ(IntToText(2147483647), "2147483647");

    struct Case {
        int value;
        int expected;
    };
    // Each decimal digit becomes one hex digit, so 1234 gives 0x1234, which is 4660. A negative
    // value keeps its sign.
    const Case cases[] = {{0, 0}, {5, 0x05}, {1000, 0x1000}, {1234, 0x1234}, {9999, 0x9999}, {-1, -1}};
    for (const Case& c : cases) EXPECT_EQ(DecimalDigitsAsHex(c.value), c.expected) << "value " << c.value;
    // Out of any station's range, but it must not overflow.
    EXPECT_EQ(unsigned(DecimalDigitsAsHex(99999999)), 0x99999999u);
    // The magnitude 2147483648 has ten digits but 32 bits hold eight hex digits, so the leading 21
    // drops out and 47483648 remains, negated.
    EXPECT_EQ(DecimalDigitsAsHex(std::numeric_limits<int>::min()), -0x47483648);
}
}  // namespace
