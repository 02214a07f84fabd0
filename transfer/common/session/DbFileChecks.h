#pragma once
// Mertok's checks once the system has told its version, on a serial, modem or LAN link:
// the system's model, its Version Type, and then the DB file. A download's working file
// gets its header; an upload's file must carry a valid header, hold the chosen system's
// whole database and no more, and come from a system of the same kind. A refusal is shown
// to the operator.
#include "ModelChecks.h"
#include "SessionContext.h"
#include "common/files/DbFile.h"

struct DbFileChecks {
    ModelChecks::Link link;
    const char* creator;  // the tool text of a header made for a download
    // A download into a file that already has a header keeps it (LAN); else it is made afresh.
    bool keepHeader;
};

// True when the transfer may go on.
bool CheckDbFile(const CSessionContext& context, CDbFile& db, bool download, const CString& systemVersion,
                 const DbFileChecks& checks);

// A download replaces a regular file or makes a new one; anything else is refused, logged
// and shown with its reason. True when the download may go on.
bool DownloadTargetUsable(const CSessionContext& context, CDbFile& db);
// Logs and shows why the download's file was refused or could not be written, when CDbFile
// can tell.
void ReportDownloadRefusal(const CSessionContext& context, const CDbFile& db);
// The received data could not be written into the download's working file (error: errno,
// a full disk say): logged and shown with the file and the reason. 0 reports nothing.
void ReportDownloadWriteFailure(const CSessionContext& context, CDbFile& db, int error);

// An upload's file whose header places its database elsewhere, or makes it of another size,
// than the chosen System Type holds another system's database, and so does a file longer
// than its header's database: the refusal naming that system (under the chosen system's
// header, by the image's length), or empty when the file is the chosen system's (or its
// header cannot be read).
CString ForeignDatabaseRefusal(CDbFile& db);
