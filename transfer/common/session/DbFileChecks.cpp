#include "DbFileChecks.h"

#include <cstdio>
#include <vector>

#include "SessionLog.h"
#include "common/app/TransferProfile.h"

namespace {
// A download keeps the header of a file that already has one.
bool CopyHeader(const char* from, const char* to) {
    std::vector<BYTE> header(static_cast<size_t>(DbFileHeader::SIZE));
    FILE* in = std::fopen(from, "rb");
    if (!in) return false;
    const bool read = std::fread(header.data(), 1, header.size(), in) == header.size();
    std::fclose(in);
    if (!read) return false;
    FILE* out = std::fopen(to, "wb");
    if (!out) return false;
    const bool written = std::fwrite(header.data(), 1, header.size(), out) == header.size();
    return std::fclose(out) == 0 && written;
}

// The download goes into a working file beside the operator's, which takes its name only
// once the whole database is in.
bool PrepareDownloadFile(CDbFile& db, const CString& systemVersion, const DbFileChecks& checks) {
    const bool hasHeader = checks.keepHeader && db.CheckMagic() == 1;
    bool made = db.BeginDownload() == 1;
    if (made) {
        made = hasHeader ? CopyHeader(db.GetFileName(), db.GetWorkingFileName())
                         : db.MakeHeader(checks.creator, systemVersion, db.GetDbBase(), db.GetDbSize()) == 1;
    }
    LogStatus(made ? "Success to make DB header file" : "Fail to make DB header file");
    return made;
}
}  // namespace

bool CheckDbFile(const CSessionContext& context, CDbFile& db, bool download, const CString& systemVersion,
                 const DbFileChecks& checks) {
    const int systemType = TransferProfile::Get(TransferProfile::SystemType);
    if (const char* refusal =
            ModelChecks::ModelRefusal(ModelChecks::Tool::Mertok, checks.link, systemType, systemVersion)) {
        context.ShowRefusal(refusal);
        return false;
    }
    ModelChecks::StoreVersionType(systemVersion);
    if (download) return PrepareDownloadFile(db, systemVersion, checks);

    if (!db.CheckMagic()) {
        LogStatus("Selected DB file doesn't have valid header !!");
        return false;
    }
    LogStatus("Selected DB file has valid header...");
    // A file shorter than its database would send a short block: refused before any data go out.
    if (!db.CheckUploadLength()) {
        LogStatus("Selected DB file is shorter than its database !!");
        return false;
    }
    CString fileVersion;
    if (!db.ReadVersionText(fileVersion)) return true;
    if (const char* refusal = ModelChecks::UploadRefusal(systemType, fileVersion, systemVersion)) {
        context.ShowRefusal(refusal);
        return false;
    }
    return true;
}
