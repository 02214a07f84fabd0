// A download's file as the kernel resolves its name: what it refuses to open, a loop of
// links, what is no regular file and a folder where no working file can be made are
// refused with their reason, in the log (after "Fail to make DB header file" once the
// check has passed) and in a box.
#include <gtest/gtest.h>

#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "transfer/ToolFixture.h"
#include "common/files/DbFileHeader.h"
#include "common/files/DownloadWrites.h"
#include "common/session/DbFileChecks.h"
#include "common/session/SessionLog.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kVersion = "MP30002.2Ah";  // a VARO-M, System Type 0

class DownloadTarget : public ::testing::Test {
protected:
    // Makes a download's header for the file name as the LAN session does; true when it may go on.
    bool Prepare(const std::string& name) {
        m_tool.Boxes().Clear();
        CDbFile db(name.c_str(), 0);
        return CheckDbFile(m_context, db, true, kVersion,
                           DbFileChecks{ModelChecks::Link::Lan, DbFileHeader::CREATOR_NETWORK, true});
    }
    std::vector<std::string> BoxTexts() {
        std::vector<std::string> texts;
        for (const auto& box : m_tool.Boxes().Records()) texts.push_back(box.text.str());
        return texts;
    }
    static std::string LastLogLines(int count) {
        std::string lines;
        const int newest = SessionLog().NewestIndex();
        for (int i = count - 1; i >= 0; --i)
            lines += SessionLog().Slot((newest - i + CSessionLog::SLOTS) % CSessionLog::SLOTS).str() + "\n";
        return lines;
    }
    // Resolved, as the kernel names the folder of a file it opened.
    std::string Dir() const { return (fs::canonical(m_tool.Folders().Path("").toStdString()) / "files").string(); }
    static void WriteFile(const std::string& path, size_t size) { std::ofstream(path) << std::string(size, 'Z'); }

    ToolFixture m_tool{MertokTool()};
    SessionSettings m_settings;
    std::atomic<bool> m_stop{false};
    CSessionContext m_context{m_settings, m_stop, [](const std::function<int()>& dialog) { return dialog(); }};
};

struct RefusalCase {
    const char* what;
    const char* name;          // in the test's folder
    const char* linkText;      // the link's text when name is a link, else null
    const char* refusal;       // %s: the folder's path
    bool refusedBeforeHeader;  // refused by the check, before "Fail to make DB header file"
};

TEST_F(DownloadTarget, ARefusedFileIsReportedWithItsReason) {
    ASSERT_TRUE(fs::create_directory(Dir()));
    WriteFile(Dir() + "/SITE.USR", 300);

    const RefusalCase cases[] = {
        {"a loop of links", "LOOP.USR", "LOOP.USR",
         "Selected DB file %s/LOOP.USR is a loop of symbolic links. Select another file", true},
        {"a link through a file", "THROUGH.USR", "SITE.USR/SITE.USR",
         "Selected DB file %s/THROUGH.USR cannot be opened: Not a directory. Select another file", true},
        {"a link into a missing folder", "LOST.USR", "missing/SITE.USR",
         "Cannot make the file missing/SITE.USR that the link %s/LOST.USR names: No such file or directory. "
         "Select another file",
         false},
        {"a new file in a missing folder", "missing/SITE.USR", nullptr,
         "Cannot write a file in the folder %s/missing of the selected DB file: No such file or directory. "
         "Select another file",
         false},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name = Dir() + "/" + c.name;
        if (c.linkText) fs::create_symlink(c.linkText, name);
        char refusal[1024];
        std::snprintf(refusal, sizeof refusal, c.refusal, Dir().c_str());

        EXPECT_FALSE(Prepare(name));
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{refusal});
        EXPECT_EQ(LastLogLines(c.refusedBeforeHeader ? 1 : 2),
                  c.refusedBeforeHeader ? std::string(refusal) + "\n"
                                        : "Fail to make DB header file\n" + std::string(refusal) + "\n");
        if (c.linkText) { EXPECT_EQ(fs::read_symlink(name), fs::path(c.linkText)) << "the link was changed"; }
    }
    // Nothing was made: no working file, no file behind a link, the files as they were.
    std::vector<std::string> left;
    for (const auto& entry : fs::recursive_directory_iterator(Dir())) left.push_back(entry.path().filename());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"LOOP.USR", "LOST.USR", "SITE.USR", "THROUGH.USR"}));
    EXPECT_EQ(fs::file_size(Dir() + "/SITE.USR"), 300u);
}

// A device, a FIFO or a folder, named or behind a link, is refused by the check, naming the
// file and what it is; nothing is written into it.
TEST_F(DownloadTarget, WhatIsNoRegularFileIsRefusedNamingItsKind) {
    ASSERT_TRUE(fs::create_directory(Dir()));
    ASSERT_EQ(::mkfifo((Dir() + "/FIFO.USR").c_str(), 0600), 0);
    ASSERT_TRUE(fs::create_directory(Dir() + "/FOLDER.USR"));
    fs::create_symlink("/dev/null", Dir() + "/NULL.USR");
    fs::create_symlink("FIFO.USR", Dir() + "/TO-FIFO.USR");
    struct KindCase {
        const char* name;
        const char* kind;
    };
    const KindCase cases[] = {
        {"NULL.USR", "a character device"}, {"FIFO.USR", "a FIFO"}, {"TO-FIFO.USR", "a FIFO"},
        {"FOLDER.USR", "a folder"},
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = Dir() + "/" + c.name;
        const std::string refusal =
            "Selected DB file " + name + " is " + c.kind + ", not a regular file. Select another file";
        EXPECT_FALSE(Prepare(name));
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{refusal});
        EXPECT_EQ(LastLogLines(1), refusal + "\n");
    }
    EXPECT_TRUE(fs::is_empty(Dir() + "/FOLDER.USR"));
    EXPECT_EQ(std::distance(fs::directory_iterator(Dir()), fs::directory_iterator()), 4) << "a working file was made";
}

// A disk without room even for the header: the download stops there, saying so with the
// file and the disk's reason, and the file stays as it was.
TEST_F(DownloadTarget, ADiskWithoutRoomForTheHeaderStopsTheDownloadSayingSo) {
    ASSERT_TRUE(fs::create_directory(Dir()));
    const std::string name = Dir() + "/SITE.USR";
    WriteFile(name, 300);
    DownloadWrites::SetRoomForTesting(100);
    const bool prepared = Prepare(name);
    DownloadWrites::SetRoomForTesting(-1);

    const std::string refusal =
        "Cannot write the downloaded database into " + name + ": No space left on device. The file stays as it was";
    EXPECT_FALSE(prepared);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{refusal});
    EXPECT_EQ(LastLogLines(2), "Fail to make DB header file\n" + refusal + "\n");
    EXPECT_EQ(fs::file_size(name), 300u);
    EXPECT_EQ(std::distance(fs::directory_iterator(Dir()), fs::directory_iterator()), 1) << "a working file was left";
}

// The working file goes beside the file the link names, so a folder that cannot be written
// refuses the download even when the link's own folder could take it. Root writes any
// folder: it is played by another user there.
TEST_F(DownloadTarget, AFolderThatCannotBeWrittenTakesNoWorkingFile) {
    // In the system's temporary folder, which another user can reach: the test program's own
    // temporary folder is its owner's alone.
    QTemporaryDir shared(QStringLiteral(P_tmpdir "/download-target-XXXXXX"));
    ASSERT_TRUE(shared.isValid());
    const std::string top = fs::canonical(shared.path().toStdString()).string();
    ASSERT_EQ(::chmod(top.c_str(), 0777), 0);
    const std::string data = top + "/data";
    ASSERT_TRUE(fs::create_directory(data));
    WriteFile(data + "/SITE.USR", 300);
    ASSERT_EQ(::chmod((data + "/SITE.USR").c_str(), 0666), 0);
    ASSERT_EQ(::chmod(data.c_str(), 0555), 0);
    const std::string link = top + "/SITE.USR";
    fs::create_symlink("data/SITE.USR", link);

    bool prepared = true;
    if (::geteuid() == 0) {
        // This thread alone works on files as nobody, without root's right to write anywhere.
        const uid_t uid = ::setfsuid(65534);
        const gid_t gid = ::setfsgid(65534);
        prepared = Prepare(link);
        ::setfsgid(gid);
        ::setfsuid(uid);
    } else {
        prepared = Prepare(link);
    }
    ::chmod(data.c_str(), 0755);  // for the folder's removal

    const std::string refusal = "Cannot write a file in the folder " + data +
                                " of the selected DB file: Permission denied. Select another file";
    EXPECT_FALSE(prepared);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{refusal});
    EXPECT_EQ(LastLogLines(2), "Fail to make DB header file\n" + refusal + "\n");
    EXPECT_EQ(fs::file_size(data + "/SITE.USR"), 300u);
    EXPECT_EQ(std::distance(fs::directory_iterator(top), fs::directory_iterator()), 2) << "a working file was made";
    EXPECT_EQ(std::distance(fs::directory_iterator(data), fs::directory_iterator()), 1);
}

// A link another user planted in a sticky folder open to all is one the kernel does not
// follow for anyone but its owner (fs.protected_symlinks): the download is refused, and
// the file the link names stays as it was.
TEST_F(DownloadTarget, ALinkTheKernelRefusesToFollowRefusesTheDownload) {
    std::ifstream sysctl("/proc/sys/fs/protected_symlinks");
    int protectedSymlinks = 0;
    sysctl >> protectedSymlinks;
    if (protectedSymlinks != 1) GTEST_SKIP() << "fs.protected_symlinks is off on this machine";
    if (::geteuid() != 0) GTEST_SKIP() << "only root can give a link another owner";

    ASSERT_TRUE(fs::create_directory(Dir()));
    const std::string shared = Dir() + "/shared";
    ASSERT_TRUE(fs::create_directory(shared));
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    const std::string notes = Dir() + "/notes.txt";
    WriteFile(notes, 10);
    ASSERT_EQ(::chmod(notes.c_str(), 0600), 0);
    const std::string planted = shared + "/SITE.USR";
    fs::create_symlink(notes, planted);
    // Owned by nobody: neither the follower nor the folder's owner.
    ASSERT_EQ(::lchown(planted.c_str(), 65534, 65534), 0);

    EXPECT_FALSE(Prepare(planted));
    const std::string refusal =
        "Selected DB file " + planted + " cannot be opened: Permission denied. Select another file";
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{refusal});
    EXPECT_EQ(fs::file_size(notes), 10u) << "the file behind the planted link was replaced";
    EXPECT_EQ(std::distance(fs::directory_iterator(shared), fs::directory_iterator()), 1)
        << "a working file was made beside the link";
}

}  // namespace
