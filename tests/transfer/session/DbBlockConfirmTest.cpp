// Mertok's walk over a range's blocks, as every database session ends through it: the
// operator is told a download succeeded only when the operator's file holds it, whichever
// step the session ends from, and a failed download leaves that file as it was.
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "transfer/ToolFixture.h"
#include "common/files/DbFileHeader.h"
#include "common/session/DbBlockConfirm.h"
#include "common/session/SessionState.h"

namespace {

constexpr const char* kVersion = "MP30002.2Ah";  // a VARO-M, System Type 0
const std::string kOld = "old content\n";

// A system that answers every request.
class AnsweringLink : public CSessionLink {
public:
    bool StillUp() override { return true; }
    int Send(const CByteArray&) override { return 1; }
    ControlFrame::Answer Receive(ControlFrame::Message, int, CByteArray*) override {
        return ControlFrame::Answer::Ack;
    }
};

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// How far the session got before it ended.
enum class Reached {
    DataPhaseFailed,    // the block's data phase failed
    LineLostBefore,     // the line went before the block's data phase
    LineLostAfter,      // the block arrived whole, the line went before the next step
    AllStepsDone,       // the step after the data phase found no block left
};

struct EndCase {
    const char* what;
    Reached reached;
    bool keepWholeRange;  // serial, modem and LAN sessions; ISDN saves only after its service end
    bool saved;           // the operator's file holds the download, and the session is a success
};

const EndCase kEnds[] = {
    {"the block's data phase failed", Reached::DataPhaseFailed, true, false},
    {"the line lost before the data phase", Reached::LineLostBefore, true, false},
    {"the line lost after the whole range arrived", Reached::LineLostAfter, true, true},
    {"every step done", Reached::AllStepsDone, true, true},
    {"over ISDN, the line lost before the service end", Reached::LineLostAfter, false, false},
    {"over ISDN, the data phase failed", Reached::DataPhaseFailed, false, false},
};

class DbBlockConfirmEnd : public ::testing::Test {
protected:
    std::string Path(const char* name) const { return m_tool.Folders().Path(name).toStdString(); }

    ToolFixture m_tool{MertokTool()};
    AnsweringLink m_link;
    SessionSettings m_settings;
    std::atomic<bool> m_stop{false};
    CSessionContext m_context{m_settings, m_stop, [](const std::function<int()>& dialog) { return dialog(); }};
    const DbBlockTexts m_texts{nullptr, nullptr, "DB Address = 0x%X, DB Size = 0x%X"};
};

TEST_F(DbBlockConfirmEnd, ADownloadIsASuccessOnlyWhenTheOperatorsFileHoldsIt) {
    for (const EndCase& c : kEnds) {
        SCOPED_TRACE(c.what);
        const std::string file = Path("SITE.USR");
        std::ofstream(file, std::ios::binary | std::ios::trunc) << kOld;
        DataSentFlag = 0;
        {
            CDbFile db(file.c_str(), 0);
            ASSERT_EQ(db.BeginDownload(), 1);
            ASSERT_EQ(db.MakeHeader(DbFileHeader::CREATOR_NETWORK, kVersion, db.GetDbBase(), db.GetDbSize()), 1);
            CDbBlockConfirm blocks(db, SERVICE_DB_DOWNLOAD);
            blocks.Begin(DB_RANGE_WHOLE);
            int more = 0;
            ASSERT_EQ(blocks.Confirm(m_link, m_texts, more), 1);
            ASSERT_TRUE(blocks.BlockToMove(m_context, more, true));
            if (c.reached != Reached::LineLostBefore) {
                // The data phase writes the block into the working file.
                std::fstream image(db.GetWorkingFileName().c_str(), std::ios::binary | std::ios::in | std::ios::out);
                image.seekp(std::streamoff(blocks.BlockOffset()));
                image << std::string(blocks.BlockSize(), 'D');
                image.close();
                blocks.DataPhaseEnded(c.reached != Reached::DataPhaseFailed);
            }
            if (c.reached == Reached::AllStepsDone) {
                ASSERT_EQ(blocks.Confirm(m_link, m_texts, more), 1);
                EXPECT_FALSE(blocks.BlockToMove(m_context, more, true));
            }
            blocks.EndSession(m_context, c.keepWholeRange);
            EXPECT_FALSE(db.IsDownloading()) << "the working file outlived the session";
        }

        EXPECT_EQ(DataSentFlag.load(), c.saved ? 1 : 0) << "the end box would not say what the file holds";
        const std::string held = ReadFile(file);
        if (!c.saved) {
            EXPECT_EQ(held, kOld) << "the operator's file was changed by a failed download";
            continue;
        }
        ASSERT_EQ(held.size(), DbFileHeader::SIZE + 0x170000u) << "the file does not hold the whole download";
        EXPECT_EQ(BYTE(held[DbFileHeader::FLAG1.offset]), DbFileHeader::FLAG1_WHOLE) << "the range is not marked whole";
        EXPECT_EQ(held.find_first_not_of('D', DbFileHeader::SIZE), std::string::npos);
    }
}

TEST_F(DbBlockConfirmEnd, AnUploadKeepsTheOutcomeOfItsDataPhase) {
    const std::string file = Path("UP.USR");
    CDbFile db(file.c_str(), 0);
    ASSERT_EQ(db.MakeHeader(DbFileHeader::CREATOR_NETWORK, kVersion, db.GetDbBase(), db.GetDbSize()), 1);
    for (const bool sent : {true, false}) {
        SCOPED_TRACE(sent ? "sent" : "not sent");
        CDbBlockConfirm blocks(db, SERVICE_DB_UPLOAD);
        blocks.Begin(DB_RANGE_WHOLE);
        int more = 0;
        ASSERT_EQ(blocks.Confirm(m_link, m_texts, more), 1);
        ASSERT_TRUE(blocks.BlockToMove(m_context, more, false));
        blocks.DataPhaseEnded(sent);
        blocks.EndSession(m_context, true);
        EXPECT_EQ(DataSentFlag.load(), sent ? 1 : 0);
    }
}

}  // namespace
