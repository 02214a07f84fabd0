/*
 * Stores version texts in the program-wide buffer and checks the at-least comparison, in which
 * major and minor numbers outweigh the letters after them.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/MpbVersion.h"

namespace {
void Store(const std::string& text) { SetMpbVersionBuffer(CByteArray(std::vector<BYTE>(text.begin(), text.end()))); }
}  // namespace

TEST(MpbVersionTest, StoredVersionComparedWithGivenOne) {
    // For "MP 90002.2Ah" the part compared is "2.2Ah": it is below "2.2Fb" because A comes before
    // F.
    const struct { std::string stored; const char* given; int atLeast; } cases[] = {
        {"MP 90002.2Ah", "2.2Fb", 0},
        {"MP 90002.2Ah", "2.2Ah", 1},
        {"MP 90002.2Ah", "2.2Aa", 1},
        {"MP 90002.2Ah", "2.0Ba", 1},
        {"MP 90002.2Ah", "2.2Ba", 0},
        {"MP 90002.0As", "2.2Aa", 0},
        {"MP 9000C.0Aa", "2.2Fb", 1},  // a letter major: 'C' counts as 3
        {"MP 9000A.9Zz", "2.0Aa", 0},  // 'A' counts as 1
        {"VR0\x10" "30002.2Ah", "2.2Ah", 1},  // digit at index 2 is not the tail's start
    };
    for (const auto& c : cases) {
        Store(c.stored);
        EXPECT_EQ(IsMpbVersionAtLeast(c.given), c.atLeast) << c.stored << " vs " << c.given;
    }
}

TEST(MpbVersionTest, NoTextOrTooShortATextIsNeverAtLeast) {
    // "MP 90002.2A" is just one character short.
    const std::string cases[] = {"", "MP", "MP 9000", "MP 90002.2A", "MPXabcdefghijk"};
    for (const auto& text : cases) {
        Store(text);
        EXPECT_EQ(IsMpbVersionAtLeast("0.0Aa"), 0) << '"' << text << '"';
    }
    // A complete text passes against the same "0.0Aa", so the zeros above come from the texts.
    Store("MP 90002.2Ah");
    EXPECT_EQ(IsMpbVersionAtLeast("0.0Aa"), 1);
    SetMpbVersionBuffer(CByteArray());
}
