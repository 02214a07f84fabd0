#include "DbFileChecks.h"

#include "SessionLog.h"
#include "common/app/TransferProfile.h"
#include "common/app/TransferTool.h"
#include "common/wizard/WizardRules.h"

namespace {
// The download goes into a working file beside the operator's, which takes its name only
// once the whole database is in. A header it keeps is made to name the system the data
// come from, so that an upload can tell where they belong.
bool PrepareDownloadFile(const CSessionContext& context, CDbFile& db, const CString& systemVersion,
                         const DbFileChecks& checks) {
    if (!DownloadTargetUsable(context, db)) return false;
    const bool hasHeader = checks.keepHeader && db.CheckMagic() == 1;
    bool made = db.BeginDownload() == 1;
    if (made) {
        made = hasHeader ? db.KeepHeader(systemVersion, db.GetDbBase(), db.GetDbSize()) == 1
                         : db.MakeHeader(checks.creator, systemVersion, db.GetDbBase(), db.GetDbSize()) == 1;
    }
    LogStatus(made ? "Success to make DB header file" : "Fail to make DB header file");
    if (!made) ReportDownloadRefusal(context, db);
    return made;
}

const char* ModelTextOfSystemType(int systemType) {
    return ModelText(ModelOfSystemType(CurrentTool(), systemType));
}
}  // namespace

bool DownloadTargetUsable(const CSessionContext& context, CDbFile& db) {
    if (db.CheckDownloadTarget()) return true;
    ReportDownloadRefusal(context, db);
    return false;
}

void ReportDownloadRefusal(const CSessionContext& context, const CDbFile& db) {
    const CString& refusal = db.GetDownloadRefusal();
    if (refusal.IsEmpty()) return;
    LogStatus(refusal);
    context.ShowRefusal(refusal);
}

void ReportDownloadWriteFailure(const CSessionContext& context, CDbFile& db, int error) {
    if (error == 0) return;
    db.DownloadWriteFailed(error);
    ReportDownloadRefusal(context, db);
}

CString ForeignDatabaseRefusal(CDbFile& db) {
    DWORD address = 0, size = 0;
    if (!db.ReadPlacement(address, size)) return CString();
    const char* chosen = ModelTextOfSystemType(TransferProfile::Get(TransferProfile::SystemType));
    int fileType = -1;
    if (address == db.GetDbBase() && size == db.GetDbSize()) {
        // A header kept over a larger system's image: only the image's first part would go.
        long long image = 0;
        if (!db.ReadImageLength(image) || image <= static_cast<long long>(size)) return CString();
        fileType = CDbFile::SystemTypeOfSize(image);
        if (fileType < 0) {
            return CString::Formatted("Selected DB file is longer than its database (DB Size = 0x%X, 0x%llX bytes "
                                      "after the header). Select a %s file again",
                                      unsigned(size), static_cast<unsigned long long>(image), chosen);
        }
    } else {
        fileType = CDbFile::SystemTypeOfPlacement(address, size);
        if (fileType < 0) {
            return CString::Formatted("Selected DB file holds the database of an unknown system (DB Address = 0x%X, "
                                      "DB Size = 0x%X). Select a %s file again",
                                      unsigned(address), unsigned(size), chosen);
        }
    }
    return CString::Formatted("Selected DB file holds the database of a %s system. Select a %s file again",
                              ModelTextOfSystemType(fileType), chosen);
}

bool CheckDbFile(const CSessionContext& context, CDbFile& db, bool download, const CString& systemVersion,
                 const DbFileChecks& checks) {
    const int systemType = TransferProfile::Get(TransferProfile::SystemType);
    if (const char* refusal =
            ModelChecks::ModelRefusal(ModelChecks::Tool::Mertok, checks.link, systemType, systemVersion)) {
        context.ShowRefusal(refusal);
        return false;
    }
    ModelChecks::StoreVersionType(systemVersion);
    if (download) return PrepareDownloadFile(context, db, systemVersion, checks);

    if (!db.CheckMagic()) {
        LogStatus("Selected DB file doesn't have valid header !!");
        return false;
    }
    LogStatus("Selected DB file has valid header...");
    // Another system's database would be cut or padded to this one's size.
    if (const CString refusal = ForeignDatabaseRefusal(db); !refusal.IsEmpty()) {
        LogStatus(refusal);
        context.ShowRefusal(refusal);
        return false;
    }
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
