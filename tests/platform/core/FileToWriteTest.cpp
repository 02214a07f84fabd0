// The files the programs write into are opened never through a link and only when they
// are regular files of the user's own with one name: what a link names, another user's
// file, a file another name shares and whatever else stands at the path are left as they
// were; a mode asked for is set on the file opened or nothing is written.
#include <QTemporaryDir>
#include <cstdio>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "core/FileToWrite.h"

namespace {
namespace fs = std::filesystem;
using platform::FileOpening;
using platform::WriteMode;

std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void Write(const std::string& path, const std::string& text, mode_t mode) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    ::chmod(path.c_str(), mode);
}

mode_t ModeOf(const std::string& path) {
    struct stat st{};
    return ::lstat(path.c_str(), &st) == 0 ? st.st_mode : 0;
}

// Writes text through what was opened; the outcome.
FileOpening WriteThrough(const std::string& path, WriteMode how, mode_t mode, bool setMode, const char* text,
                         std::string* problem = nullptr) {
    platform::FileToWrite opened = platform::OpenFileToWrite(path.c_str(), how, mode, setMode);
    if (problem) *problem = opened.problem.str();
    if (std::FILE* file = opened.TakeStream(how == WriteMode::Append ? "a" : "w")) {
        std::fputs(text, file);
        std::fclose(file);
    }
    return opened.outcome;
}

// Every way of writing, with and without the mode, is refused at path with this reason.
void ExpectRefusedEveryWay(const std::string& path, const std::string& reason) {
    for (const WriteMode how : {WriteMode::Empty, WriteMode::Append, WriteMode::Update})
        for (const bool setMode : {false, true}) {
            std::string problem;
            EXPECT_EQ(WriteThrough(path, how, 0600, setMode, "new", &problem), FileOpening::Refused);
            EXPECT_EQ(problem, reason);
        }
}

class FileToWriteTest : public ::testing::Test {
protected:
    std::string PathOf(const char* name) const { return (fs::path(m_dir.path().toStdString()) / name).string(); }
    QTemporaryDir m_dir;
};
}  // namespace

TEST_F(FileToWriteTest, ARegularFileIsEmptiedAppendedToOrKeptAndAMissingOneMade) {
    const struct {
        const char* name;
        WriteMode how;
        const char* before;  // null: no file
        const char* after;
    } cases[] = {
        {"emptied", WriteMode::Empty, "old text", "new"},
        {"appended to", WriteMode::Append, "old ", "old new"},
        {"kept", WriteMode::Update, "old text", "new text"},
        {"made", WriteMode::Empty, nullptr, "new"},
    };
    for (const auto& c : cases) {
        const std::string path = PathOf(c.name);
        if (c.before) Write(path, c.before, 0644);
        EXPECT_EQ(WriteThrough(path, c.how, 0640, false, "new"), FileOpening::Opened) << c.name;
        EXPECT_EQ(Read(path), c.after) << c.name;
        // A file found keeps its mode; a new one gets the mode asked for, less the umask.
        const mode_t umask = ::umask(0);
        ::umask(umask);
        EXPECT_EQ(ModeOf(path) & 0777, c.before ? 0644u : (0640u & ~umask)) << c.name;
    }
}

TEST_F(FileToWriteTest, ALinkOrAnythingButARegularFileIsRefusedAndLeftAsItWas) {
    const std::string own = PathOf("own.txt");
    Write(own, "mine", 0644);
    ASSERT_EQ(::mkfifo(PathOf("fifo").c_str(), 0644), 0);
    fs::create_directory(PathOf("folder"));
    fs::create_symlink(own, PathOf("link"));
    fs::create_symlink(PathOf("fifo"), PathOf("fifo.link"));
    fs::create_symlink(PathOf("nothing-yet"), PathOf("dangling"));
    const struct {
        const char* name;
        const char* problem;
    } cases[] = {
        {"link", "is a link, not a regular file"},
        {"fifo.link", "is a link, not a regular file"},
        {"dangling", "is a link, not a regular file"},
        {"fifo", "is not a regular file"},
        {"folder", "is not a regular file"},
    };
    for (const WriteMode how : {WriteMode::Empty, WriteMode::Append, WriteMode::Update}) {
        for (const auto& c : cases) {
            const std::string path = PathOf(c.name);
            const mode_t before = ModeOf(path);
            std::string problem;
            EXPECT_EQ(WriteThrough(path, how, 0600, true, "new", &problem), FileOpening::Refused) << c.name;
            EXPECT_EQ(problem, path + " " + c.problem);
            EXPECT_EQ(ModeOf(path), before) << c.name << " was changed";
        }
    }
    EXPECT_EQ(Read(own), "mine") << "the file a link names is not written";
    EXPECT_EQ(ModeOf(own) & 0777, 0644u) << "nor given a mode";
    EXPECT_FALSE(fs::exists(fs::symlink_status(PathOf("nothing-yet")))) << "nor made";
}

TEST_F(FileToWriteTest, AModeAskedForIsSetOnTheFileFound) {
    const std::string path = PathOf("earlier-run.log");
    Write(path, "readable by all", 0666);
    EXPECT_EQ(WriteThrough(path, WriteMode::Empty, 0600, true, "new"), FileOpening::Opened);
    EXPECT_EQ(ModeOf(path) & 07777, 0600u);
    EXPECT_EQ(Read(path), "new");

    EXPECT_EQ(WriteThrough(PathOf("no-such-folder/x"), WriteMode::Empty, 0600, true, "new"), FileOpening::Failed);
}

TEST_F(FileToWriteTest, AFileWithAnotherNameIsRefusedAndLeftAsItWas) {
    // A hard link to a file elsewhere: writing at this name would change that file too.
    const std::string other = PathOf("someone-elses.txt");
    const std::string path = PathOf("trace.log");
    Write(other, "kept", 0644);
    ASSERT_EQ(::link(other.c_str(), path.c_str()), 0);
    ExpectRefusedEveryWay(path, path + " has 2 names (hard links), not one");
    EXPECT_EQ(Read(other), "kept");
    EXPECT_EQ(ModeOf(other) & 07777, 0644u);
}

TEST_F(FileToWriteTest, AFileOfAnotherUserIsRefusedAndLeftAsItWas) {
    // Only root can make such a file and become another user.
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to play another user";
    constexpr uid_t kOtherUser = 65534;
    auto ownerOf = [](const std::string& path) {
        struct stat st{};
        return ::lstat(path.c_str(), &st) == 0 ? st.st_uid : uid_t(-1);
    };

    // Root finds another user's file open to all: written, it would keep that owner, who
    // could then read what root wrote.
    const std::string theirs = PathOf("their.log");
    Write(theirs, "theirs", 0666);
    ASSERT_EQ(::chown(theirs.c_str(), kOtherUser, kOtherUser), 0);
    ExpectRefusedEveryWay(theirs, theirs + " belongs to another user (uid 65534)");
    EXPECT_EQ(Read(theirs), "theirs");
    EXPECT_EQ(ModeOf(theirs) & 07777, 0666u);
    EXPECT_EQ(ownerOf(theirs), kOtherUser);

    // Another user finds root's file. In the system's temporary folder, which the other
    // user can reach: the test program's own temporary folder is its owner's alone.
    QTemporaryDir sharedDir(QStringLiteral(P_tmpdir "/file-to-write-XXXXXX"));
    ASSERT_TRUE(sharedDir.isValid());
    const std::string shared = (fs::path(sharedDir.path().toStdString()) / "shared.log").string();
    Write(shared, "old", 0666);
    ::chmod(sharedDir.path().toLocal8Bit().constData(), 0777);
    // Forked where it stands, so that the child works on this test's files.
    GTEST_FLAG_SET(death_test_style, "fast");
    EXPECT_EXIT(
        {
            if (::setuid(kOtherUser) != 0) std::_Exit(2);
            std::string problem;
            const FileOpening outcome = WriteThrough(shared, WriteMode::Empty, 0600, true, "new", &problem);
            std::fputs(problem.c_str(), stderr);
            std::_Exit(outcome == FileOpening::Refused ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "shared.log belongs to another user \\(uid 0\\)");
    EXPECT_EQ(Read(shared), "old");
    EXPECT_EQ(ModeOf(shared) & 07777, 0666u);
}
