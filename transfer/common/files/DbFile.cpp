#include "DbFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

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

// The file a path names once its symbolic links are followed; the last link may name a
// file that does not exist yet. Empty when the links go round in a loop.
std::string FollowLinks(std::string path) {
    namespace fs = std::filesystem;
    constexpr int kMostLinks = 40;
    for (int hops = 0; hops < kMostLinks; ++hops) {
        std::error_code error;
        if (!fs::is_symlink(fs::symlink_status(path, error))) return path;
        const fs::path target = fs::read_symlink(path, error);
        if (error) return {};
        path = target.is_absolute() ? target.string() : (fs::path(path).parent_path() / target).string();
    }
    return {};
}

// What a download may replace: nothing yet, or a regular file.
bool UsableDownloadTarget(const std::string& target) {
    struct stat st;
    return !target.empty() && (::stat(target.c_str(), &st) != 0 || S_ISREG(st.st_mode));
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
    FileDescriptor file(GetWorkingFileName(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (!file.IsOpen()) {
        m_error = DB_ERROR_OPEN;
        return 0;
    }
    if (!file.WriteAt(0, header, DbFileHeader::SIZE)) {
        m_error = DB_ERROR_POSITION;
        return 0;
    }
    return 1;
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

int CDbFile::CheckDownloadTarget() const { return UsableDownloadTarget(FollowLinks(m_fileName.str())) ? 1 : 0; }

int CDbFile::BeginDownload() {
    if (m_downloading) AbandonDownload();
    m_error = DB_ERROR_NONE;
    const std::string target = FollowLinks(m_fileName.str());
    if (!UsableDownloadTarget(target)) {
        m_error = DB_ERROR_OPEN;
        return 0;
    }
    // A hidden name in the target's own folder, so that the final rename stays on one file system.
    const size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    std::string pattern = folder + "." + base + ".XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = ::mkstemp(name.data());
    if (fd < 0) {
        m_error = DB_ERROR_OPEN;
        return 0;
    }
    ::close(fd);
    m_workingName = CString(name.data());
    m_targetName = target;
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
    mode_t mode;
    if (::stat(m_targetName.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
        mode = st.st_mode & 07777;
    } else {
        mode = 0666 & ~CurrentUmask();
    }
    ::chmod(m_workingName, mode);
    if (std::rename(m_workingName, m_targetName.c_str()) != 0) {
        m_error = DB_ERROR_OPEN;
        AbandonDownload();
        return 0;
    }
    m_downloading = false;
    m_workingName.Empty();
    m_targetName.clear();
    return 1;
}

void CDbFile::AbandonDownload() {
    if (!m_downloading) return;
    std::remove(m_workingName);
    m_downloading = false;
    m_workingName.Empty();
    m_targetName.clear();
}
