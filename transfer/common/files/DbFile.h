#pragma once
// A *.USR database file: makes and checks its header, keeps the ranges' completion bits
// (Flag1) and tells where each database block lies in the MPB and in the file.
//
// A download never writes into the operator's file in place: BeginDownload opens a
// temporary file beside it, every write of the download goes there (header, blocks by
// GetWorkingFileName, Flag1), and CommitDownload renames it over the operator's file once
// the whole image is in; otherwise the temporary file is removed and the original stays.
// The kernel resolves a file name that is a symbolic link, as for any file the program
// opens: the download goes into the file the link names and the link stays, and a link the
// kernel refuses to follow (fs.protected_symlinks, a loop) refuses the download.
#include <string>

#include "DbFileHeader.h"
#include "core/CString.h"
#include "core/WinTypes.h"

// DBRange: the part of the database a transfer moves.
enum DbRange { DB_RANGE_WHOLE = 0, DB_RANGE_LCR = 1, DB_RANGE_SPD = 2 };

class CDbFile {
public:
    enum Error {
        DB_ERROR_NONE = 0,
        DB_ERROR_OPEN = 1,       // the file could not be opened
        DB_ERROR_POSITION = 2,   // a seek or read missed its position or length
        DB_ERROR_SHORT = 3,      // the file is shorter than the field's (or the image's) end
        DB_ERROR_MAGIC = 4,      // the magic does not match
    };

    // The placement comes from Information/System Type of the program's profile.
    CDbFile();
    explicit CDbFile(const char* fileName);
    CDbFile(const char* fileName, int systemType);
    virtual ~CDbFile();
    CDbFile(const CDbFile&) = delete;
    CDbFile& operator=(const CDbFile&) = delete;

    const CString& GetFileName() const { return m_fileName; }
    // The file the operations work on: the temporary file while a download runs.
    const CString& GetWorkingFileName() const { return m_downloading ? m_workingName : m_fileName; }

    // Builds the header (texts cut to 16 characters, NUL-padded), creates or truncates
    // the file and writes it. 1 written, 0 failed (error 1).
    int MakeHeader(const char* creatorText, const char* versionText, DWORD address, DWORD size);
    // A download into a file that has a header keeps it, with the system the data come
    // from written in: the operator's header with this version text, address and size
    // becomes the working file's. 1 written, 0 failed (error 1 to 4).
    int KeepHeader(const char* versionText, DWORD address, DWORD size);
    // 1 when bytes 32 to 35 are DE AD C0 DE; errors 1 to 4.
    int CheckMagic();
    int ReadFlag1(BYTE& flag1);
    int SetFlag1Bits(BYTE bits);
    int ClearFlag1Bits(BYTE bits);
    // The version text of the system the file came from (16 characters at offset 16).
    int ReadVersionText(CString& text);
    // Where the header says the database lies in the MPB, and its size.
    int ReadPlacement(DWORD& address, DWORD& size);
    // How many bytes of image follow the header; 1 read (error 1 or 3 otherwise).
    int ReadImageLength(long long& length);
    int GetError() const { return m_error; }

    // Placement of the database by System Type and range. 1 found, 0 not.
    int GetBlockCount(int range, int& count) const;
    int GetBlockAddress(int range, int block, DWORD& address) const;
    int GetBlockSize(int range, int block, DWORD& size) const;
    DWORD GetDbBase() const { return m_dbBase; }
    DWORD GetDbSize() const { return m_dbSize; }
    // Where the byte at an MPB address lies in the file.
    DWORD FileOffsetOf(DWORD address) const { return DWORD(DbFileHeader::SIZE) + address - m_dbBase; }
    // Flag1 bits of a range (0xE0 whole, 0x40 LCR, 0x20 SPD), 0 for an unknown range.
    static BYTE RangeFlag1Bits(int range);
    // The System Type whose database lies at address with size, -1 none.
    static int SystemTypeOfPlacement(DWORD address, DWORD size);
    // The System Type whose database is size bytes long, -1 none.
    static int SystemTypeOfSize(long long size);

    // An upload sends the header's database as a whole: refuses (error 3) a file shorter
    // than the header and the database size of the System Type; 1 long enough.
    int CheckUploadLength();

    // A download may go into a file that does not exist yet or is a regular file; a
    // device, a FIFO, a folder or a socket (also behind a link) is refused, by its kind. 1 usable.
    int CheckDownloadTarget();
    // Starts a download into a new temporary file beside the file it replaces, hidden and
    // named after it (within the longest name its folder takes); 1 started. A link that
    // names no file yet gets its file made through it.
    int BeginDownload();
    // Renames the temporary file over the operator's file when it holds a valid header and
    // the whole image; 1 committed. On failure the download is abandoned.
    int CommitDownload();
    // Removes the temporary file; the operator's file stays as it was.
    void AbandonDownload();
    bool IsDownloading() const { return m_downloading; }
    // A write into the download's working file failed with error (a full disk, say), here or
    // where the data are received: the refusal then says so.
    void DownloadWriteFailed(int error);
    // Why the last CheckDownloadTarget or BeginDownload refused, or why the download's file
    // could not be written, in words for the operator (the name, and the kernel's reason);
    // empty when neither happened.
    const CString& GetDownloadRefusal() const { return m_downloadRefusal; }

private:
    // The file a download replaces, held open while the download runs.
    struct DownloadTarget {
        int fd = -1;        // -1 for a name that names no file yet
        std::string place;  // where the file lies, its links resolved; the name itself for a new file
        bool made = false;  // made for this download through a link that named nothing yet
    };
    int OpenDownloadTarget(bool create, DownloadTarget& target);
    static void CloseDownloadTarget(DownloadTarget& target, bool removeMade);
    int ReadHeaderBytes(const DbFileHeader::Field& field, BYTE* out);
    int ReadBytes(const char* path, const DbFileHeader::Field& field, BYTE* out);
    int WriteHeader(const BYTE* header);
    int ChangeFlag1(BYTE orBits, BYTE andBits);

    CString m_fileName;
    CString m_workingName;
    DownloadTarget m_target;
    CString m_downloadRefusal;
    bool m_downloading = false;
    int m_systemType = 0;
    bool m_placementKnown = false;
    DWORD m_dbBase = 0;
    DWORD m_dbSize = 0;
    int m_error = DB_ERROR_NONE;
};
