#include "DbFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "DownloadWrites.h"
#include "core/WinApp.h"

namespace {

// Where the database lies in the MPB, by System Type (Mertok's numbering).
struct Placement {
    int systemType;
    DWORD base;
    DWORD size;
};

constexpr Placement kPlacements[] = {
    {0, 0x10000000, 0x170000},  // VARO-M
    {1, 0x10000000, 0x280000},  // VARO-MX
    {2, 0x01000000, 0x90000},   // VARO-S
};

constexpr BYTE kRangeFlag1Bits[] = {DbFileHeader::FLAG1_WHOLE, DbFileHeader::FLAG1_LCR, DbFileHeader::FLAG1_SPD};
constexpr int kRangeCount = int(std::size(kRangeFlag1Bits));

// An open file descriptor, closed with its scope.
class FileDescriptor {
public:
    FileDescriptor(const char* path, int flags, mode_t mode = 0) : m_fd(path && *path ? ::open(path, flags, mode) : -1) {}
    ~FileDescriptor() {
        if (m_fd >= 0) ::close(m_fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    bool IsOpen() const { return m_fd >= 0; }
    long long Length() const {
        struct stat st;
        return ::fstat(m_fd, &st) == 0 ? static_cast<long long>(st.st_size) : -1;
    }
    bool ReadAt(long long offset, void* out, int length) const {
        return ::pread(m_fd, out, size_t(length), off_t(offset)) == length;
    }
    bool WriteAt(long long offset, const void* bytes, int length) const {
        return ::pwrite(m_fd, bytes, size_t(length), off_t(offset)) == length;
    }
    // Bytes the file did not hold before: they need room on the disk.
    bool WriteNew(long long offset, const void* bytes, int length) const {
        return DownloadWrites::WriteAt(m_fd, offset, bytes, size_t(length));
    }

private:
    int m_fd;
};

void PutDword(BYTE* out, DWORD value) {
    out[0] = BYTE(value >> 24);
    out[1] = BYTE(value >> 16);
    out[2] = BYTE(value >> 8);
    out[3] = BYTE(value);
}

DWORD GetDword(const BYTE* in) { return DWORD(in[0]) << 24 | DWORD(in[1]) << 16 | DWORD(in[2]) << 8 | in[3]; }

void PutText(BYTE* header, const DbFileHeader::Field& field, const char* text) {
    std::memset(header + field.offset, 0, size_t(field.size));
    if (text) std::memcpy(header + field.offset, text, strnlen(text, size_t(field.size)));
}

// The fields that say which system a header's database came from.
void PutSystem(BYTE* header, const char* versionText, DWORD address, DWORD size) {
    PutText(header, DbFileHeader::VERSION_TEXT, versionText);
    PutDword(header + DbFileHeader::DB_ADDRESS.offset, address);
    PutDword(header + DbFileHeader::DB_SIZE.offset, size);
}

std::string ErrorText(int error) {
    char buffer[256];
    return ::strerror_r(error, buffer, sizeof buffer);
}

// Where the file behind an open descriptor lies, as the kernel resolved its name; empty
// when that cannot be told or the name no longer leads to the same file.
std::string PlaceOf(int fd) {
    char place[PATH_MAX + 1];
    const ssize_t length = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), place, PATH_MAX);
    struct stat opened, named;
    if (length <= 0 || ::fstat(fd, &opened) != 0) return {};
    place[length] = '\0';
    if (::lstat(place, &named) != 0 || named.st_dev != opened.st_dev || named.st_ino != opened.st_ino) return {};
    return place;
}

CString LoopRefusal(const std::string& name) {
    return CString::Formatted("Selected DB file %s is a loop of symbolic links. Select another file", name.c_str());
}

// What a download cannot replace, by its kind.
struct FileKind {
    mode_t type;
    const char* kind;
};
constexpr FileKind kOtherKinds[] = {
    {S_IFCHR, "a character device"}, {S_IFBLK, "a block device"}, {S_IFIFO, "a FIFO"},
    {S_IFDIR, "a folder"},           {S_IFSOCK, "a socket"},
};

CString NotARegularFileRefusal(const std::string& name, mode_t mode) {
    const char* kind = "a special file";
    for (const FileKind& other : kOtherKinds)
        if ((mode & S_IFMT) == other.type) kind = other.kind;
    return CString::Formatted("Selected DB file %s is %s, not a regular file. Select another file", name.c_str(),
                              kind);
}

// The pattern of a working file's name: hidden, beside the file it replaces, unique by
// mkstemp's six letters, and cut to the longest name the folder takes, which the file's
// own name may already be.
std::string WorkingNamePattern(const std::string& folder, const std::string& base) {
    static constexpr char kMark[] = ".XXXXXX";
    long nameMax = ::pathconf(folder.empty() ? "." : folder.c_str(), _PC_NAME_MAX);
    if (nameMax <= 0) nameMax = NAME_MAX;
    const size_t added = 1 + std::strlen(kMark);
    size_t kept = base.size();
    if (kept + added > size_t(nameMax)) {
        kept = size_t(nameMax) > added ? size_t(nameMax) - added : 0;
        // Never inside a character of several bytes.
        while (kept > 0 && (static_cast<unsigned char>(base[kept]) & 0xC0) == 0x80) --kept;
    }
    return folder + "." + base.substr(0, kept) + kMark;
}

// Read without changing it: umask() itself would race with other threads creating files.
mode_t CurrentUmask() {
    FILE* status = std::fopen("/proc/self/status", "r");
    unsigned mask = 022;
    if (status) {
        char line[128];
        while (std::fgets(line, sizeof line, status)) {
            if (std::sscanf(line, "Umask: %o", &mask) == 1) break;
        }
        std::fclose(status);
    }
    return mode_t(mask);
}

int SystemTypeFromProfile() {
    CWinApp* app = AfxGetApp();
    return app ? int(app->GetProfileInt("Information", "System Type", 0)) : 0;
}

}  // namespace

CDbFile::CDbFile() : CDbFile(nullptr) {}

CDbFile::CDbFile(const char* fileName) : CDbFile(fileName, SystemTypeFromProfile()) {}

CDbFile::CDbFile(const char* fileName, int systemType) : m_fileName(fileName), m_systemType(systemType) {
    for (const Placement& placement : kPlacements) {
        if (placement.systemType != systemType) continue;
        m_placementKnown = true;
        m_dbBase = placement.base;
        m_dbSize = placement.size;
    }
}

CDbFile::~CDbFile() {
    if (m_downloading) AbandonDownload();
}

int CDbFile::MakeHeader(const char* creatorText, const char* versionText, DWORD address, DWORD size) {
    using namespace DbFileHeader;
    m_error = DB_ERROR_NONE;
    BYTE header[SIZE] = {};
    PutText(header, CREATOR_TEXT, creatorText);
    std::memcpy(header + MAGIC.offset, MAGIC_BYTES, sizeof MAGIC_BYTES);
    PutSystem(header, versionText, address, size);
    return WriteHeader(header);
}

int CDbFile::KeepHeader(const char* versionText, DWORD address, DWORD size) {
    using namespace DbFileHeader;
    BYTE header[SIZE];
    if (!ReadBytes(m_fileName, Field{0, SIZE}, header)) return 0;
    if (std::memcmp(header + MAGIC.offset, MAGIC_BYTES, sizeof MAGIC_BYTES) != 0) {
        m_error = DB_ERROR_MAGIC;
        return 0;
    }
    PutSystem(header, versionText, address, size);
    return WriteHeader(header);
}

int CDbFile::WriteHeader(const BYTE* header) {
    m_error = DB_ERROR_NONE;
    // A download's working file is the one made for it: never reached through a link put in its place.
    FileDescriptor file(GetWorkingFileName(), O_WRONLY | O_CREAT | O_TRUNC | (m_downloading ? O_NOFOLLOW : 0), 0666);
    if (!file.IsOpen()) {
        if (m_downloading) DownloadWriteFailed(errno);
        m_error = DB_ERROR_OPEN;
        return 0;
    }
    if (!file.WriteNew(0, header, DbFileHeader::SIZE)) {
        if (m_downloading) DownloadWriteFailed(errno);
        m_error = DB_ERROR_POSITION;
        return 0;
    }
    return 1;
}

void CDbFile::DownloadWriteFailed(int error) {
    m_downloadRefusal = CString::Formatted("Cannot write the downloaded database into %s: %s. The file stays as it was",
                                           m_fileName.c_str(), ErrorText(error).c_str());
}

int CDbFile::ReadHeaderBytes(const DbFileHeader::Field& field, BYTE* out) {
    return ReadBytes(GetWorkingFileName(), field, out);
}

int CDbFile::ReadBytes(const char* path, const DbFileHeader::Field& field, BYTE* out) {
    m_error = DB_ERROR_NONE;
    FileDescriptor file(path, O_RDONLY);
    if (!file.IsOpen()) {
        m_error = DB_ERROR_OPEN;
        return 0;
    }
    if (file.Length() < field.offset + field.size) {
        m_error = DB_ERROR_SHORT;
        return 0;
    }
    if (!file.ReadAt(field.offset, out, field.size)) {
        m_error = DB_ERROR_POSITION;
        return 0;
    }
    return 1;
}

int CDbFile::CheckMagic() {
    BYTE magic[4];
    if (!ReadHeaderBytes(DbFileHeader::MAGIC, magic)) return 0;
    if (std::memcmp(magic, DbFileHeader::MAGIC_BYTES, sizeof magic) != 0) {
        m_error = DB_ERROR_MAGIC;
        return 0;
    }
    return 1;
}

int CDbFile::ReadFlag1(BYTE& flag1) { return ReadHeaderBytes(DbFileHeader::FLAG1, &flag1); }

int CDbFile::ReadVersionText(CString& text) {
    char bytes[DbFileHeader::VERSION_TEXT.size];
    if (!ReadHeaderBytes(DbFileHeader::VERSION_TEXT, reinterpret_cast<BYTE*>(bytes))) return 0;
    text = CString(bytes, int(strnlen(bytes, sizeof bytes)));
    return 1;
}

int CDbFile::ReadPlacement(DWORD& address, DWORD& size) {
    BYTE bytes[8];
    if (!ReadHeaderBytes(DbFileHeader::Field{DbFileHeader::DB_ADDRESS.offset, 8}, bytes)) return 0;
    address = GetDword(bytes);
    size = GetDword(bytes + 4);
    return 1;
}

int CDbFile::ReadImageLength(long long& length) {
    m_error = DB_ERROR_NONE;
    FileDescriptor file(GetWorkingFileName(), O_RDONLY);
    if (!file.IsOpen()) {
        m_error = DB_ERROR_OPEN;
        return 0;
    }
    const long long fileLength = file.Length();
    if (fileLength < static_cast<long long>(DbFileHeader::SIZE)) {
        m_error = DB_ERROR_SHORT;
        return 0;
    }
    length = fileLength - DbFileHeader::SIZE;
    return 1;
}

int CDbFile::ChangeFlag1(BYTE orBits, BYTE andBits) {
    const int offset = DbFileHeader::FLAG1.offset;
    m_error = DB_ERROR_NONE;
    FileDescriptor file(GetWorkingFileName(), O_RDWR);
    if (!file.IsOpen()) {
        m_error = DB_ERROR_OPEN;
        return 0;
    }
    if (file.Length() < offset + 1) {
        m_error = DB_ERROR_SHORT;
        return 0;
    }
    BYTE flag1 = 0;
    if (!file.ReadAt(offset, &flag1, 1)) {
        m_error = DB_ERROR_POSITION;
        return 0;
    }
    flag1 = BYTE((flag1 | orBits) & andBits);
    if (!file.WriteAt(offset, &flag1, 1)) {
        m_error = DB_ERROR_POSITION;
        return 0;
    }
    return 1;
}

int CDbFile::SetFlag1Bits(BYTE bits) { return ChangeFlag1(bits, 0xFF); }

int CDbFile::ClearFlag1Bits(BYTE bits) { return ChangeFlag1(0, BYTE(~bits)); }

int CDbFile::GetBlockCount(int range, int& count) const {
    if (range < 0 || range >= kRangeCount) return 0;
    count = 1;
    return 1;
}

int CDbFile::GetBlockAddress(int range, int block, DWORD& address) const {
    int count = 0;
    if (!GetBlockCount(range, count) || block < 0 || block >= count || !m_placementKnown) return 0;
    address = m_dbBase;
    return 1;
}

int CDbFile::GetBlockSize(int range, int block, DWORD& size) const {
    int count = 0;
    if (!GetBlockCount(range, count) || block < 0 || block >= count || !m_placementKnown) return 0;
    size = m_dbSize;
    return 1;
}

BYTE CDbFile::RangeFlag1Bits(int range) {
    return range >= 0 && range < kRangeCount ? kRangeFlag1Bits[range] : 0;
}

int CDbFile::SystemTypeOfPlacement(DWORD address, DWORD size) {
    for (const Placement& placement : kPlacements)
        if (placement.base == address && placement.size == size) return placement.systemType;
    return -1;
}

int CDbFile::SystemTypeOfSize(long long size) {
    for (const Placement& placement : kPlacements)
        if (placement.size == size) return placement.systemType;
    return -1;
}

int CDbFile::CheckUploadLength() {
    m_error = DB_ERROR_NONE;
    FileDescriptor file(GetWorkingFileName(), O_RDONLY);
    if (!file.IsOpen()) {
        m_error = DB_ERROR_OPEN;
        return 0;
    }
    if (file.Length() < static_cast<long long>(DbFileHeader::SIZE) + m_dbSize) {
        m_error = DB_ERROR_SHORT;
        return 0;
    }
    return 1;
}

// The kernel follows the links of the name, as for any file the program opens, so that a
// link it refuses to follow (one planted in a shared sticky folder, a loop) is refused here
// too. A link that names nothing yet has its file made through it when create is set.
int CDbFile::OpenDownloadTarget(bool create, DownloadTarget& target) {
    const std::string name = m_fileName.str();
    m_downloadRefusal.Empty();
    target = DownloadTarget{};
    // A path only: a device is not opened and a FIFO does not wait for a writer.
    int fd = name.empty() ? -1 : ::open(name.c_str(), O_PATH | O_CLOEXEC);
    const int error = fd >= 0 ? 0 : name.empty() ? ENOENT : errno;
    struct stat st;
    if (error == ENOENT && !name.empty() && (::lstat(name.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))) {
        // A new file: it is made beside its name.
        target.place = name;
        return 1;
    }
    if (error == ENOENT && !name.empty()) {
        // A link that names no file yet: the kernel makes the file where the link leads.
        if (!create) return 1;
        fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
        if (fd < 0) {
            const int made = errno;
            // The link's own text, only to show where the file was to be made.
            std::error_code unread;
            const std::string named = std::filesystem::read_symlink(name, unread).string();
            m_downloadRefusal = made == ELOOP ? LoopRefusal(name)
                                              : CString::Formatted("Cannot make the file %s that the link %s names: "
                                                                   "%s. Select another file",
                                                                   named.c_str(), name.c_str(),
                                                                   ErrorText(made).c_str());
            return 0;
        }
        target.made = true;
    } else if (fd < 0) {
        m_downloadRefusal = error == ELOOP ? LoopRefusal(name)
                                           : CString::Formatted("Selected DB file %s cannot be opened: %s. Select "
                                                                "another file",
                                                                name.c_str(), ErrorText(error).c_str());
        return 0;
    }
    target.fd = fd;
    if (::fstat(fd, &st) != 0) {
        m_downloadRefusal = CString::Formatted("Selected DB file %s cannot be opened: %s. Select another file",
                                               name.c_str(), ErrorText(errno).c_str());
        CloseDownloadTarget(target, false);
        return 0;
    }
    if (!S_ISREG(st.st_mode)) {
        m_downloadRefusal = NotARegularFileRefusal(name, st.st_mode);
        CloseDownloadTarget(target, false);
        return 0;
    }
    target.place = PlaceOf(fd);
    if (target.place.empty()) {
        m_downloadRefusal = CString::Formatted("Selected DB file %s moved while it was opened. Select another file",
                                               name.c_str());
        CloseDownloadTarget(target, false);
        return 0;
    }
    return 1;
}

// A file made through a link for a download that did not complete is taken away again,
// as long as it is still the empty file that was made.
void CDbFile::CloseDownloadTarget(DownloadTarget& target, bool removeMade) {
    if (target.fd < 0) return;
    struct stat opened, named;
    if (removeMade && target.made && ::fstat(target.fd, &opened) == 0 && opened.st_size == 0 &&
        ::lstat(target.place.c_str(), &named) == 0 && named.st_dev == opened.st_dev &&
        named.st_ino == opened.st_ino) {
        ::unlink(target.place.c_str());
    }
    ::close(target.fd);
    target = DownloadTarget{};
}

int CDbFile::CheckDownloadTarget() {
    DownloadTarget target;
    const int usable = OpenDownloadTarget(false, target);
    CloseDownloadTarget(target, false);
    return usable;
}

int CDbFile::BeginDownload() {
    if (m_downloading) AbandonDownload();
    m_error = DB_ERROR_NONE;
    DownloadTarget target;
    if (!OpenDownloadTarget(true, target)) {
        m_error = DB_ERROR_OPEN;
        return 0;
    }
    // A hidden name in the target's own folder, so that the final rename stays on one file system.
    const std::string& place = target.place;
    const size_t slash = place.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : place.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? place : place.substr(slash + 1);
    const std::string pattern = WorkingNamePattern(folder, base);
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = ::mkstemp(name.data());
    if (fd < 0) {
        const int error = errno;
        m_error = DB_ERROR_OPEN;
        const std::string shown =
            folder.size() > 1 ? folder.substr(0, folder.size() - 1) : folder.empty() ? "." : folder;
        m_downloadRefusal = CString::Formatted(
            "Cannot write a file in the folder %s of the selected DB file: %s. Select another file", shown.c_str(),
            ErrorText(error).c_str());
        CloseDownloadTarget(target, true);
        return 0;
    }
    ::close(fd);
    m_workingName = CString(name.data());
    m_target = std::move(target);
    m_downloading = true;
    return 1;
}

int CDbFile::CommitDownload() {
    if (!m_downloading) return 0;
    BYTE sizeBytes[4];
    if (!CheckMagic() || !ReadHeaderBytes(DbFileHeader::DB_SIZE, sizeBytes)) {
        AbandonDownload();
        return 0;
    }
    {
        FileDescriptor file(m_workingName, O_RDONLY);
        if (file.Length() < static_cast<long long>(DbFileHeader::SIZE) + GetDword(sizeBytes)) {
            m_error = DB_ERROR_SHORT;
            AbandonDownload();
            return 0;
        }
    }
    // The received file takes the place of the operator's with its permissions, or with
    // those a new file gets.
    struct stat st;
    const mode_t mode =
        m_target.fd >= 0 && ::fstat(m_target.fd, &st) == 0 ? st.st_mode & 07777 : 0666 & ~CurrentUmask();
    ::chmod(m_workingName, mode);
    if (!DownloadWrites::Rename(m_workingName, m_target.place.c_str())) {
        DownloadWriteFailed(errno);
        m_error = DB_ERROR_OPEN;
        AbandonDownload();
        return 0;
    }
    CloseDownloadTarget(m_target, false);
    m_downloading = false;
    m_workingName.Empty();
    return 1;
}

void CDbFile::AbandonDownload() {
    if (!m_downloading) return;
    std::remove(m_workingName);
    CloseDownloadTarget(m_target, true);
    m_downloading = false;
    m_workingName.Empty();
}
