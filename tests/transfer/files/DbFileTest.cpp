// The *.USR database file: header bytes per model, magic and Flag1 handling, placement,
// the upload length check and downloads through a temporary file, also behind a link.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "common/files/DbFile.h"
#include "common/files/DownloadWrites.h"

namespace {

using Bytes = std::vector<BYTE>;

// GoogleTest builds a new fixture for each test, so each one starts in an empty temporary folder,
// which QTemporaryDir deletes with its contents at the end.
class DbFileTest : public ::testing::Test {
protected:
    std::string PathOf(const char* name) const { return (m_dir.path() + "/" + name).toStdString(); }
    // A file that can't be opened reads as empty, so callers can't tell a missing file from an
    // empty one by this result alone.
    static Bytes Read(const std::string& path) {
        QFile file(QString::fromStdString(path));
        if (!file.open(QIODevice::ReadOnly)) return {};
        const QByteArray all = file.readAll();
        return Bytes(all.begin(), all.end());
    }
    // ASSERT_TRUE leaves only this helper, not the calling test: a failed open is reported, but
    // the test runs on with the file as it was.
    static void Write(const std::string& path, const Bytes& bytes) {
        QFile file(QString::fromStdString(path));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
    }
    // ReadWrite without Truncate keeps the bytes around the patch. An offset past the end grows
    // the file, with the gap reading as zeros, so a single byte written far out is enough to set a
    // file's length.
    static void WriteAt(const std::string& path, long long offset, const Bytes& bytes) {
        QFile file(QString::fromStdString(path));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.seek(offset));
        file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
    }
    // Hidden is needed because a working file's name starts with a dot. Subfolders are not
    // counted, and neither are dangling links or special files, since QDir::System is not asked
    // for.
    int EntriesInFolder() const { return int(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden).size()); }

    QTemporaryDir m_dir;
};

// The expected header bytes are spelled out most significant byte first, as they must stand in the
// file: a size of 0x170000 is 00 17 00 00.
struct ModelCase {
    int systemType;
    Bytes address;
    Bytes size;
};

TEST_F(DbFileTest, TheHeaderOfEachModelHoldsItsFieldsAtTheirOffsets) {
    const ModelCase cases[] = {
        {0, {0x10, 0x00, 0x00, 0x00}, {0x00, 0x17, 0x00, 0x00}},
        {1, {0x10, 0x00, 0x00, 0x00}, {0x00, 0x28, 0x00, 0x00}},
        {2, {0x01, 0x00, 0x00, 0x00}, {0x00, 0x09, 0x00, 0x00}},
    };
    for (const ModelCase& c : cases) {
        // The three models share one path, so each MakeHeader must also fully replace the header
        // the previous one left.
        const std::string path = PathOf("model.usr");
        CDbFile db(path.c_str(), c.systemType);
        DWORD address = 0, size = 0;
        ASSERT_TRUE(db.GetBlockAddress(DB_RANGE_WHOLE, 0, address));
        ASSERT_TRUE(db.GetBlockSize(DB_RANGE_WHOLE, 0, size));
        // Address and size come from the block table rather than from literals, so the comparison
        // below checks the table and the header layout together.
        ASSERT_EQ(db.MakeHeader(DbFileHeader::CREATOR_SERIAL, "MP3000 2.2Ah", address, size), 1);
        EXPECT_EQ(db.GetError(), 0);

        // Comparing all 176 bytes also pins what is not filled in below: the padding after both
        // texts, Flag1 at 44, Flag2 at 45 and the remainder up to the end must be zero.
        Bytes expected(176, 0);
        const std::string creator = "WQMUD-B.0Bd", version = "MP3000 2.2Ah";
        std::copy(creator.begin(), creator.end(), expected.begin());
        std::copy(version.begin(), version.end(), expected.begin() + 16);
        const Bytes magic = {0xDE, 0xAD, 0xC0, 0xDE};
        std::copy(magic.begin(), magic.end(), expected.begin() + 32);
        std::copy(c.address.begin(), c.address.end(), expected.begin() + 36);
        std::copy(c.size.begin(), c.size.end(), expected.begin() + 40);
        EXPECT_EQ(Read(path), expected) << "System Type " << c.systemType;
        DWORD readAddress = 0, readSize = 0;
        // The placement is read back from the file and turned into a System Type again, so writing
        // and reading must agree on the byte order.
        ASSERT_TRUE(db.ReadPlacement(readAddress, readSize));
        EXPECT_EQ(CDbFile::SystemTypeOfPlacement(readAddress, readSize), c.systemType);
    }
    // A base of one model with the size of another is no model's.
    EXPECT_EQ(CDbFile::SystemTypeOfPlacement(0x01000000, 0x170000), -1);
}

TEST_F(DbFileTest, TextsAreCutTo16CharactersAndAnExistingFileIsTruncated) {
    const std::string path = PathOf("texts.usr");
    // The old content is longer than a header and not zero, so a file opened without truncation
    // would show up as 500 bytes instead of 176.
    Write(path, Bytes(500, 0x77));
    CDbFile db(path.c_str(), 0);
    ASSERT_EQ(db.MakeHeader("WQMUD-1.0Ah and more text", "MP8000 2.2Ah-with-a-long-tail", 0x10000000, 0x170000), 1);
    const Bytes header = Read(path);
    ASSERT_EQ(header.size(), 176u);
    // The first text fills its field exactly: 11 characters of serial plus the 5 of " and " make
    // 16, leaving no room for a terminating NUL.
    EXPECT_EQ(std::string(header.begin(), header.begin() + 16), "WQMUD-1.0Ah and ");
    EXPECT_EQ(std::string(header.begin() + 16, header.begin() + 32), "MP8000 2.2Ah-wit");
    CString version;
    // The version field is full and the magic follows it directly at offset 32, so the reader has
    // to stop after 16 characters and can't rely on finding a NUL.
    ASSERT_TRUE(db.ReadVersionText(version));
    EXPECT_STREQ(version, "MP8000 2.2Ah-wit");

    // The second header goes over the first one, whose version filled the field. Reading back just
    // "MP9" shows that nothing of the longer text is left behind it.
    ASSERT_EQ(db.MakeHeader("WQMUD-B.0Bd", "MP9", 0x01000000, 0x90000), 1);
    ASSERT_TRUE(db.ReadVersionText(version));
    EXPECT_STREQ(version, "MP9") << "a short text was not NUL-padded";
}

TEST_F(DbFileTest, CheckMagicReportsEachFailure) {
    const std::string good = PathOf("good.usr"), shortFile = PathOf("short.usr"), wrong = PathOf("wrong.usr");
    CDbFile(good.c_str(), 0).MakeHeader("WQMUD-B.0Bd", "MP3", 0x10000000, 0x170000);
    Write(shortFile, Bytes(20, 0));
    // This file has the full header length and a magic that differs only in its last byte, DF for
    // DE, so the check must compare all four bytes and must not mistake this for a short file.
    Bytes other(176, 0);
    other[32] = 0xDE;
    other[33] = 0xAD;
    other[34] = 0xC0;
    other[35] = 0xDF;
    Write(wrong, other);
    struct Case {
        std::string path;
        int result;
        int error;
    };
    // The errors tell the failures apart: 1 for a file that can't be opened, 3 for one too short
    // to hold the header, 4 for a wrong magic. A good file resets the error to 0.
    for (const Case& c : {Case{good, 1, 0}, Case{PathOf("missing.usr"), 0, 1}, Case{shortFile, 0, 3}, Case{wrong, 0, 4}}) {
        CDbFile db(c.path.c_str(), 0);
        EXPECT_EQ(db.CheckMagic(), c.result) << c.path;
        EXPECT_EQ(db.GetError(), c.error) << c.path;
    }
    // A header's size field is not compared with the file's length.
    CDbFile db(good.c_str(), 0);
    EXPECT_EQ(db.CheckMagic(), 1);
}

TEST_F(DbFileTest, Flag1BitsAreSetAndClearedWithoutTouchingFlag2) {
    const std::string path = PathOf("flags.usr");
    CDbFile db(path.c_str(), 2);
    ASSERT_EQ(db.MakeHeader("WQMUD-B.0Bd", "MP9000", 0x01000000, 0x90000), 1);
    // Flag2 is the byte right after Flag1. A value other than zero makes it visible if a flag
    // update writes more than one byte.
    WriteAt(path, 45, {0x5A});
    // Starting from 0xFF proves that ReadFlag1 stores the byte it read, because the expected value
    // is 0.
    BYTE flag1 = 0xFF;
    ASSERT_TRUE(db.ReadFlag1(flag1));
    EXPECT_EQ(flag1, 0x00);
    ASSERT_TRUE(db.SetFlag1Bits(CDbFile::RangeFlag1Bits(DB_RANGE_SPD)));
    // The second call must add to the bits of the first: the two masks together give 0x60, which a
    // plain overwrite would not.
    ASSERT_TRUE(db.SetFlag1Bits(CDbFile::RangeFlag1Bits(DB_RANGE_LCR)));
    ASSERT_TRUE(db.ReadFlag1(flag1));
    EXPECT_EQ(flag1, 0x60);
    ASSERT_TRUE(db.ClearFlag1Bits(CDbFile::RangeFlag1Bits(DB_RANGE_WHOLE)));
    ASSERT_TRUE(db.ReadFlag1(flag1));
    EXPECT_EQ(flag1, 0x00);
    EXPECT_EQ(Read(path)[45], 0x5A);
    EXPECT_EQ(Read(path).size(), 176u) << "the file was truncated or grown";

    const std::string shortFile = PathOf("short-flags.usr");
    // With 44 bytes the last offset is 43, so Flag1 at 44 is the first byte missing. The update
    // must fail with error 3 and not grow the file to make room for it.
    Write(shortFile, Bytes(44, 0));
    CDbFile tooShort(shortFile.c_str(), 2);
    EXPECT_EQ(tooShort.SetFlag1Bits(0x40), 0);
    EXPECT_EQ(tooShort.GetError(), 3);
    EXPECT_EQ(Read(shortFile).size(), 44u);
    CDbFile missing(PathOf("none.usr").c_str(), 2);
    EXPECT_EQ(missing.ClearFlag1Bits(0x40), 0);
    EXPECT_EQ(missing.GetError(), 1);
}

TEST_F(DbFileTest, EveryRangeIsTheWholeDatabaseOfItsSystemType) {
    // Block lookups depend on the range and the System Type alone, so no file name is needed.
    CDbFile db(nullptr, 1);
    for (int range : {0, 1, 2}) {
        int count = 0;
        DWORD address = 0, size = 0;
        ASSERT_TRUE(db.GetBlockCount(range, count));
        EXPECT_EQ(count, 1);
        ASSERT_TRUE(db.GetBlockAddress(range, 0, address));
        ASSERT_TRUE(db.GetBlockSize(range, 0, size));
        EXPECT_EQ(address, 0x10000000u);
        EXPECT_EQ(size, 0x280000u);
        EXPECT_FALSE(db.GetBlockAddress(range, 1, address)) << "a second block was found";
    }
    int count = 0;
    DWORD value = 0;
    EXPECT_FALSE(db.GetBlockCount(3, count));
    EXPECT_FALSE(db.GetBlockCount(-1, count));
    EXPECT_FALSE(db.GetBlockAddress(3, 0, value));
    // The block count depends only on the range, so it succeeds even for an unknown System Type.
    // Address and size need the model and fail.
    CDbFile unknownModel(nullptr, 3);
    EXPECT_TRUE(unknownModel.GetBlockCount(0, count));
    EXPECT_FALSE(unknownModel.GetBlockAddress(0, 0, value));
    EXPECT_FALSE(unknownModel.GetBlockSize(0, 0, value));
    // The offset is the address less the model's base, plus the header: 0x01000010 - 0x01000000 +
    // 176 = 192.
    EXPECT_EQ(CDbFile(nullptr, 2).FileOffsetOf(0x01000010), 176u + 0x10);
    EXPECT_EQ(CDbFile::RangeFlag1Bits(0), 0xE0);
    // An unknown range yields an empty mask, which would set or clear no bits.
    EXPECT_EQ(CDbFile::RangeFlag1Bits(3), 0);
}

TEST_F(DbFileTest, AnUploadOfAFileShorterThanHeaderAndDatabaseIsRefused) {
    const std::string path = PathOf("upload.usr");
    CDbFile db(path.c_str(), 2);
    ASSERT_EQ(db.MakeHeader("WQMUD-B.0Bd", "MP9000", 0x01000000, 0x90000), 1);
    // A full file is 176 + 0x90000 = 590000 bytes. One byte at offset 589998 makes the length
    // 589999, just one short.
    WriteAt(path, 176 + 0x90000 - 2, {0x00});
    EXPECT_EQ(db.CheckUploadLength(), 0);
    EXPECT_EQ(db.GetError(), 3);
    // Offset 589999 is the last byte of a full file, so the length is now exactly 590000 and the
    // check must accept it.
    WriteAt(path, 176 + 0x90000 - 1, {0x00});
    EXPECT_EQ(db.CheckUploadLength(), 1);
    EXPECT_EQ(db.GetError(), 0);
}

TEST_F(DbFileTest, ADownloadReplacesTheOperatorsFileOnlyWhenTheImageIsWhole) {
    const std::string path = PathOf("site.usr");
    // The operator's file came from another system and carries its header.
    CDbFile old(path.c_str(), 2);
    ASSERT_EQ(old.MakeHeader("WQMUD-B.0Bd", "MP9100 OLD", 0x01000000, 0x90000), 1);
    ASSERT_TRUE(old.SetFlag1Bits(0xE0));
    // This snapshot is a header with Flag1 at 0xE0 and no data. The failed downloads below must
    // leave exactly these bytes.
    const Bytes original = Read(path);

    {
        // A download that fails half-way leaves the file as it was, and no temporary file.
        CDbFile db(path.c_str(), 2);
        // From here until the commit or the end of the object, MakeHeader and the flag calls work
        // on the temporary file, while GetFileName still gives the operator's path.
        ASSERT_TRUE(db.BeginDownload());
        EXPECT_NE(db.GetWorkingFileName(), db.GetFileName());
        ASSERT_EQ(db.MakeHeader("WQMUD-B.0Bd", "MP9000 NEW", 0x01000000, 0x90000), 1);
        // The image is now 1176 bytes of the 590000 needed, so CommitDownload must fail its length
        // check with error 3.
        WriteAt(db.GetWorkingFileName().str(), 176, Bytes(1000, 0xAB));
        EXPECT_EQ(Read(path), original) << "the operator's file was written in place";
        EXPECT_EQ(db.CommitDownload(), 0) << "an incomplete image replaced the file";
        EXPECT_EQ(db.GetError(), 3);
        EXPECT_EQ(Read(path), original);
        // The object is still alive here, so it is the failed commit itself, not the destructor,
        // that removed the working file.
        EXPECT_EQ(EntriesInFolder(), 1);
    }
    {
        // Given up, or left unfinished when the object ends: the same.
        CDbFile db(path.c_str(), 2);
        ASSERT_TRUE(db.BeginDownload());
        ASSERT_EQ(db.MakeHeader("WQMUD-B.0Bd", "MP9000 NEW", 0x01000000, 0x90000), 1);
        // The operator's file and the working file stand side by side. The closing brace then
        // destroys the object without a commit, which must remove the second one.
        EXPECT_EQ(EntriesInFolder(), 2);
    }
    EXPECT_EQ(EntriesInFolder(), 1);
    EXPECT_EQ(Read(path), original);

    CDbFile db(path.c_str(), 2);
    ASSERT_TRUE(db.BeginDownload());
    ASSERT_EQ(db.MakeHeader("WQMUD-B.0Bd", "MP9000 NEW", 0x01000000, 0x90000), 1);
    WriteAt(db.GetWorkingFileName().str(), 176, Bytes(0x90000, 0xAB));
    // The flag goes into the working file and reaches the operator's file with the commit.
    ASSERT_TRUE(db.SetFlag1Bits(0x40));
    ASSERT_EQ(db.CommitDownload(), 1);
    EXPECT_FALSE(db.IsDownloading());
    EXPECT_EQ(EntriesInFolder(), 1);
    const Bytes received = Read(path);
    ASSERT_EQ(received.size(), 176u + 0x90000);
    EXPECT_EQ(std::string(received.begin() + 16, received.begin() + 26), "MP9000 NEW")
        << "the file does not carry the header of the system its data came from";
    // Only the bit set during this download is there. The old file's 0xE0 must not carry over,
    // because MakeHeader starts with a Flag1 of zero.
    EXPECT_EQ(received[44], 0x40);
    EXPECT_EQ(received[176 + 0x8FFFF], 0xAB);
    CString version;
    // After the commit the object reads from the operator's path again, as the working file no
    // longer exists under its own name.
    ASSERT_TRUE(db.ReadVersionText(version));
    EXPECT_STREQ(version, "MP9000 NEW");
}

// A file whose name is as long as its folder takes still gets its working file beside it:
// hidden, named after it within that length (never inside a character) and another for
// each download.
TEST_F(DbFileTest, AFileOfTheLongestNameItsFolderTakesIsDownloadedInto) {
    namespace fs = std::filesystem;
    std::string accented;
    for (int i = 0; i < 125; ++i) accented += "\xC3\xA9";  // 250 bytes of two-byte characters
    // A working name adds 8 bytes to what it keeps of the file's name: a dot in front and seven at
    // the end. Within 255 bytes that leaves 247, so the 247-byte name fits whole, while those of
    // 248, 255 and 254 bytes must be cut.
    const std::string names[] = {std::string(243, 'L') + ".USR", std::string(244, 'L') + ".USR",
                                 std::string(251, 'L') + ".USR", accented + ".USR"};
    for (const std::string& name : names) {
        SCOPED_TRACE(name.size());
        const std::string path = PathOf(name.c_str());
        Write(path, Bytes(300, 0x5A));
        // Two downloads into the same file are open at once, so their working files must get
        // different names and must not disturb each other.
        CDbFile db(path.c_str(), 2), other(path.c_str(), 2);
        ASSERT_EQ(db.BeginDownload(), 1) << db.GetDownloadRefusal().c_str();
        ASSERT_EQ(other.BeginDownload(), 1) << other.GetDownloadRefusal().c_str();
        EXPECT_NE(db.GetWorkingFileName(), other.GetWorkingFileName());
        const fs::path working(db.GetWorkingFileName().str());
        EXPECT_EQ(working.parent_path(), fs::path(m_dir.path().toStdString()));
        const std::string workingName = working.filename().string();
        EXPECT_LE(workingName.size(), 255u);
        ASSERT_EQ(workingName[0], '.') << "the working file is not hidden";
        // Dropping the leading dot and the last seven bytes leaves the part taken from the file's
        // own name. For the accented name the room of 247 bytes is odd, so only 246 bytes, or 123
        // whole characters, can be kept.
        const QByteArray kept = QByteArray::fromStdString(workingName.substr(1, workingName.size() - 8));
        EXPECT_TRUE(name.starts_with(kept.toStdString())) << "the working file is not named after the file";
        // Half a character decodes to a replacement character, which encodes to other bytes, so
        // the round trip is equal only if the cut fell between characters.
        EXPECT_EQ(QString::fromUtf8(kept).toUtf8(), kept) << "a character was cut";

        ASSERT_EQ(db.MakeHeader("WQMUD-1.0Ah", "MP9000", 0x01000000, 0x90000), 1);
        WriteAt(working.string(), 176, Bytes(0x90000, 0xAB));
        ASSERT_EQ(db.CommitDownload(), 1);
        // The second download is given up after the first was committed. It must remove its own
        // working file only, leaving the new content in place.
        other.AbandonDownload();
        EXPECT_EQ(Read(path).size(), 176u + 0x90000);
        ASSERT_TRUE(fs::remove(path));
        EXPECT_EQ(EntriesInFolder(), 0) << "a working file was left";
    }
}

// A disk without room for the download: the header's write, or the rename that gives the
// received file the operator's name, fails; the refusal names the file and the disk's
// reason, and the operator's file stays as it was, with no working file beside it.
TEST_F(DbFileTest, ADiskWithoutRoomForTheDownloadLeavesTheFileAndSaysWhy) {
    // The simulated room is shared state of DownloadWrites and would outlast this test. Resetting
    // it in a destructor also covers the early return of a failing ASSERT.
    struct RealDisk {
        ~RealDisk() { DownloadWrites::SetRoomForTesting(-1); }
    } realDiskAfter;
    const std::string path = PathOf("site.usr");
    const Bytes original(300, 0x5A);
    Write(path, original);
    struct Case {
        const char* what;
        long long room;
        int error;
        int headerMade;
        const char* reason;
    };
    // The header takes 176 bytes: a room of 100 fails in MakeHeader, while 176 lets the header
    // through and leaves nothing for the rename in CommitDownload. The two error codes differ to
    // show that the reason is passed on and not fixed.
    const Case cases[] = {
        {"no room for the header", 100, ENOSPC, 0, "No space left on device"},
        {"no room left for the rename", 176, EDQUOT, 1, "Disk quota exceeded"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DownloadWrites::SetRoomForTesting(c.room, c.error);
        CDbFile db(path.c_str(), 2);
        ASSERT_EQ(db.BeginDownload(), 1);
        EXPECT_EQ(db.MakeHeader("WQMUD-1.0Ah", "MP9000", 0x01000000, 0x90000), c.headerMade);
        if (c.headerMade) {
            // This helper writes through QFile, outside DownloadWrites, so the image becomes whole
            // despite the simulated limit. The commit then passes its length check and fails at
            // the rename.
            WriteAt(db.GetWorkingFileName().str(), 176, Bytes(0x90000, 0xAB));
            EXPECT_EQ(db.CommitDownload(), 0);
            EXPECT_FALSE(db.IsDownloading());
        }
        EXPECT_EQ(db.GetDownloadRefusal().str(),
                  "Cannot write the downloaded database into " + path + ": " + c.reason + ". The file stays as it was");
        // After the failed commit no download is open any more, so this call must also be harmless
        // then, leaving the operator's file alone.
        db.AbandonDownload();
        EXPECT_EQ(Read(path), original);
        EXPECT_EQ(EntriesInFolder(), 1) << "a working file was left";
    }
}

TEST_F(DbFileTest, ADownloadKeepsTheHeaderOfItsFileWithTheSystemItsDataComeFrom) {
    const std::string path = PathOf("site.usr");
    // The file was last used for a VARO-S; some of its ranges were done, and its other bytes are its own.
    CDbFile old(path.c_str(), 2);
    ASSERT_EQ(old.MakeHeader("WQMUD-B.0Bd", "MP9100 2.2Ah-long-text", 0x01000000, 0x90000), 1);
    ASSERT_TRUE(old.SetFlag1Bits(0x40));
    // Flag1 at 0x40, this Flag2 and the three bytes at offset 100 are the marks that must survive
    // in the kept header.
    WriteAt(path, 45, {0x5A});
    WriteAt(path, 100, {1, 2, 3});
    WriteAt(path, 176, Bytes(0x90000, 0x11));
    Bytes expected = Read(path);
    // Only the header is expected in the working file. The old file's 0x11 data must not be copied
    // along.
    expected.resize(176);

    // The new data come from System Type 0, with another base and size than the file's type 2, so
    // KeepHeader has to rewrite the placement as well as the version.
    CDbFile db(path.c_str(), 0);
    ASSERT_TRUE(db.BeginDownload());
    ASSERT_EQ(db.KeepHeader("MP3000 2.2Ah", 0x10000000, 0x170000), 1);
    const std::string version = "MP3000 2.2Ah";
    // The old version text filled all 16 bytes and the new one has 12, so the field is cleared
    // first: the last four must be NUL and not a rest of the old text.
    std::fill(expected.begin() + 16, expected.begin() + 32, 0);
    std::copy(version.begin(), version.end(), expected.begin() + 16);
    const Bytes address = {0x10, 0x00, 0x00, 0x00}, size = {0x00, 0x17, 0x00, 0x00};
    std::copy(address.begin(), address.end(), expected.begin() + 36);
    std::copy(size.begin(), size.end(), expected.begin() + 40);
    EXPECT_EQ(Read(db.GetWorkingFileName().str()), expected);
    db.AbandonDownload();

    // Only a header is kept: a file without one is left for a new header.
    WriteAt(path, 32, {0x00});
    CDbFile noHeader(path.c_str(), 0);
    ASSERT_TRUE(noHeader.BeginDownload());
    EXPECT_EQ(noHeader.KeepHeader("MP3000 2.2Ah", 0x10000000, 0x170000), 0);
    EXPECT_EQ(noHeader.GetError(), 4);
}

// A link put where the working file stands, once the download has made it, is not written
// through: the header, the received data and the blocks of a later session all refuse it,
// and the file it names keeps its bytes.
TEST_F(DbFileTest, ALinkInThePlaceOfTheWorkingFileIsNotWrittenThrough) {
    namespace fs = std::filesystem;
    const std::string path = PathOf("site.usr");
    const std::string other = PathOf("other.bin");
    Write(other, Bytes(40, 0x11));
    CDbFile db(path.c_str(), 2);
    ASSERT_EQ(db.BeginDownload(), 1) << db.GetDownloadRefusal().c_str();
    const std::string working = db.GetWorkingFileName().str();
    // The swap happens after BeginDownload, so a check made only when the working file is created
    // would not notice it. Each later open has to refuse a link by itself.
    ASSERT_TRUE(fs::remove(working));
    fs::create_symlink(other, working);

    EXPECT_EQ(db.MakeHeader("WQMUD-1.0Ah", "MP9000", 0x01000000, 0x90000), 0) << "the header went through the link";
    // Clearing errno ties the ELOOP below to this open. It is the error that open gives when told
    // not to follow a link and the last part of the path is one.
    errno = 0;
    std::FILE* data = DownloadWrites::OpenWorkingFile(working.c_str());
    EXPECT_EQ(data, nullptr) << "the received data would go through the link";
    if (data) std::fclose(data);
    EXPECT_EQ(errno, ELOOP);
    EXPECT_EQ(Read(other), Bytes(40, 0x11)) << "the file the link names was changed";
    // The link must still be there: the refused writes may neither follow it nor replace it with a
    // new file.
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(working)));
    db.AbandonDownload();
}

TEST_F(DbFileTest, ADownloadThroughALinkGoesIntoTheFileTheLinkNames) {
    namespace fs = std::filesystem;
    const std::string folder = PathOf("data");
    ASSERT_TRUE(fs::create_directory(folder));
    const std::string target = folder + "/site.usr";
    Write(target, Bytes(300, 0x5A));
    // A mode of 0640 is set explicitly so that the check after the download can tell kept
    // permissions from those of a newly made file.
    ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
    const std::string link = PathOf("link.usr");
    // The link's target is relative and counts from the folder the link is in, not from the
    // current directory, so resolving it must take that folder into account.
    fs::create_symlink("data/site.usr", link);
    const std::string dangling = PathOf("new.usr");
    fs::create_symlink("data/new.usr", dangling);
    // Every entry of a folder, links and special files included.
    const auto entries = [](const std::string& in) {
        return std::distance(fs::directory_iterator(in), fs::directory_iterator());
    };

    const std::string plain = folder + "/plain.usr";
    // The three cases are a link to an existing file, a link to a file not made yet, and a plain
    // path without a file, which must work the same without any link.
    for (const std::string& name : {link, dangling, plain}) {
        SCOPED_TRACE(name);
        CDbFile db(name.c_str(), 2);
        EXPECT_EQ(db.CheckDownloadTarget(), 1);
        ASSERT_TRUE(db.BeginDownload());
        // The working file belongs in the target's folder, not the link's: a rename can't cross
        // file systems, and a link may lead to another one.
        EXPECT_EQ(fs::path(db.GetWorkingFileName().str()).parent_path(), fs::path(folder))
            << "the working file is not beside the file it replaces";
        ASSERT_EQ(db.MakeHeader("WQMUD-1.0Ah", "MP9000", 0x01000000, 0x90000), 1);
        WriteAt(db.GetWorkingFileName().str(), 176, Bytes(0x90000, 0xAB));
        ASSERT_EQ(db.CommitDownload(), 1);
        // symlink_status looks at the entry itself without following it, so both links must still
        // be links after the commit, while the plain name must be a regular file.
        EXPECT_EQ(fs::is_symlink(fs::symlink_status(name)), name != plain) << "the link was replaced";
        EXPECT_EQ(Read(name).size(), 176u + 0x90000) << "the file the link names did not get the download";
    }
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::all, fs::perms(0640))
        << "the replaced file's permissions were not kept";
    // The three entries are the data folder and the two links. The three in the data folder are
    // site.usr, new.usr and plain.usr.
    EXPECT_EQ(entries(m_dir.path().toStdString()), 3) << "the links' folder holds more than the links";
    EXPECT_EQ(entries(folder), 3);

    // A link to a file not made yet has it made through the link; a download that does not
    // complete takes it away again.
    const std::string later = PathOf("later.usr");
    fs::create_symlink("data/later.usr", later);
    {
        CDbFile db(later.c_str(), 2);
        ASSERT_TRUE(db.BeginDownload());
        // BeginDownload already makes the missing target, empty, through the link. The object
        // therefore has to remember that it made it, so as to remove it together with the working
        // file when no commit follows.
        EXPECT_TRUE(fs::is_regular_file(folder + "/later.usr"));
        ASSERT_EQ(db.MakeHeader("WQMUD-1.0Ah", "MP9000", 0x01000000, 0x90000), 1);
    }
    EXPECT_EQ(entries(folder), 3) << "an unfinished download left a file behind the link";

    // What is no regular file is never replaced, behind a link or not.
    const std::string fifo = PathOf("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string loop = PathOf("loop.usr");
    // This link names itself, so resolving it never reaches a file and must end in a refusal.
    fs::create_symlink("loop.usr", loop);
    for (const std::string& name : {std::string("/dev/null"), fifo, folder}) {
        // Each link is named after the last part of its target, giving null.link, fifo.link and
        // data.link in the test folder.
        const std::string viaLink = name + ".link";
        fs::create_symlink(name, PathOf(fs::path(viaLink).filename().c_str()));
    }
    const std::string refused[] = {"/dev/null", fifo, folder, PathOf("null.link"), PathOf("fifo.link"),
                                   PathOf("data.link"), loop};
    for (const std::string& name : refused) {
        SCOPED_TRACE(name);
        CDbFile db(name.c_str(), 2);
        EXPECT_EQ(db.CheckDownloadTarget(), 0);
        EXPECT_EQ(db.BeginDownload(), 0);
        EXPECT_FALSE(db.IsDownloading());
    }
    // A rename onto the path would turn the device into a regular file, so its type is checked
    // again after the refusals.
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    // The nine entries are the data folder, the links link.usr, new.usr, later.usr and loop.usr,
    // the fifo and the three .link names. A tenth would be a leftover working file.
    EXPECT_EQ(entries(m_dir.path().toStdString()), 9) << "a working file was made for a refused download";
    EXPECT_EQ(entries(folder), 3);
}

}  // namespace
