// Help by keyword: our own help text shown for the keyword a program asks for.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "ui/HelpViewer.h"

namespace {

// Writes a small help file into a temporary directory and asks for its topics the way a program
// does, through WinHelp, then reads the answer from the one current CHelpViewer. A line starting
// with "# " names a topic and the lines after it are its text. The viewer is shared by the whole
// process, so each test ends by closing it.
class HelpViewerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath("caldra.hlp");
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The first topic ends its lines with CR LF and the second with LF alone, so both endings
        // are read. The blank line after the first text must not show up in its topic.
        f.write("# Station Attribute I(PGM 111)\r\nSets the attributes of a range of stations.\r\n\r\n"
                "# LCR Assignment(PGM 220)\nChooses how outgoing calls are routed.\n");
    }
    void TearDown() override { CHelpViewer::CloseCurrent(); }
    QTemporaryDir dir;
    QString path;
};

TEST_F(HelpViewerTest, KeywordOpensItsTopic) {
    // Keeps the bytes of the path alive for as long as the constData() pointers are in use.
    QByteArray file = path.toUtf8();
    const char* keyword = "station attribute i(pgm 111)";
    // With HELP_KEY the last argument is the address of the keyword, passed as an integer.
    ASSERT_TRUE(WinHelp(nullptr, file.constData(), HELP_KEY, reinterpret_cast<UINT_PTR>(keyword)));
    CHelpViewer* v = CHelpViewer::Current();
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(v->TopicFound()) << "keywords match ignoring case";
    EXPECT_EQ(v->TopicText(), "Sets the attributes of a range of stations.");
    EXPECT_EQ(platform::LastHelpRequest().keyword, keyword);

    // Matches only the start of "LCR Assignment(PGM 220)", so an exact comparison would not find
    // it.
    const char* other = "LCR";
    WinHelp(nullptr, file.constData(), HELP_KEY, reinterpret_cast<UINT_PTR>(other));
    EXPECT_EQ(CHelpViewer::Current(), v) << "one viewer serves every request";
    EXPECT_EQ(v->TopicText(), "Chooses how outgoing calls are routed.") << "a part of a keyword finds its topic";

    WinHelp(nullptr, file.constData(), HELP_QUIT, 0);
    EXPECT_EQ(CHelpViewer::Current(), nullptr);
}

// A help text written in lines of any length reads as paragraphs the viewer wraps itself.
TEST_F(HelpViewerTest, LinesOfAParagraphRunTogetherAndBlankLinesAndListEntriesBreak) {
    QFile f(path);
    // WriteOnly empties the file, so the two topics from SetUp are gone and just one is expected.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("# Range\nChoose a range with Setting; the\n  tab then reads it.\n\n\nApply writes:\n- the statuses\n"
            "- the name\nto the range shown.\n");
    // Closing flushes the text to disk before ReadHelpFile opens the same path.
    f.close();
    const std::vector<platform::HelpTopic> topics = platform::ReadHelpFile(path.toUtf8().constData());
    ASSERT_EQ(topics.size(), 1u);
    // A single line break becomes one space and the indent before "tab" is dropped; two blank
    // lines shrink to one. A line starting with "- " begins a new line, while "to the range
    // shown." has no dash and joins the entry before it.
    EXPECT_EQ(topics[0].text,
              "Choose a range with Setting; the tab then reads it.\n\nApply writes:\n- the statuses\n- the name to the "
              "range shown.")
        << "the help text keeps the file's line breaks in mid-sentence";
}

TEST_F(HelpViewerTest, UnknownKeywordOrMissingFileShowsTheTopicList) {
    QByteArray file = path.toUtf8();
    const char* keyword = "Hotel Attribute(PGM 300)";
    WinHelp(nullptr, file.constData(), HELP_KEY, reinterpret_cast<UINT_PTR>(keyword));
    ASSERT_NE(CHelpViewer::Current(), nullptr);
    // A keyword without a topic still opens the viewer; only TopicFound tells the difference.
    EXPECT_FALSE(CHelpViewer::Current()->TopicFound());
    EXPECT_EQ(platform::ReadHelpFile(file.constData()).size(), 2u);
    EXPECT_TRUE(platform::ReadHelpFile("/nonexistent/caldra.hlp").empty());
}

}  // namespace
