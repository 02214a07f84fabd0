#pragma once
// Mertok's walk over the database blocks of the chosen range: before each block's data
// phase the block is looked up in the DB file and announced to the system (DATABASE_INF,
// then START_REQ); once none is left the range's Flag1 bits are set. A link's session keeps
// one walker, calls Confirm with its own CSessionLink and the texts its link logs, tells it
// how each data phase ended, and ends through it: what the operator is then told of a
// download is what the operator's file holds.
#include "SessionContext.h"
#include "SessionLink.h"
#include "SessionState.h"
#include "common/files/DbFile.h"

// What a link logs around the block lookup. A null text is not logged.
struct DbBlockTexts {
    const char* countFormat;       // the range's block count, "%d"
    const char* countFailedTrace;  // traced when the range has no block count
    const char* addressFormat;     // the block's address and size, "0x%X" twice
};

class CDbBlockConfirm {
public:
    CDbBlockConfirm(CDbFile& db, BYTE service) : m_db(db), m_service(service) {}

    // Starts the walk over a range anew.
    void Begin(int range);
    // 1 done, 0 failed; more is 1 when a block was confirmed, 0 when none is left (the
    // range's Flag1 bits are then set).
    int Confirm(CSessionLink& link, const DbBlockTexts& texts, int& more);
    // The range's Flag1 bits set or cleared in the file, with the log line of either.
    void SetRangeFlag1();
    void ResetRangeFlag1();
    // After a confirmation that succeeded: true when a block is to be moved (DataSentFlag is
    // cleared for it); false when none is left, and then a download that went through has
    // its working file take the operator's name (a rename the disk refuses is told).
    bool BlockToMove(const CSessionContext& context, int more, bool download);
    // The data phase of the confirmed block ended: DataSentFlag says how, and a download's
    // block that did not arrive whole clears the range's Flag1 bits.
    void DataPhaseEnded(bool sent);
    // A download's working file takes the operator's name; 1 when it held the whole image.
    int SaveDownload();
    // The session's end, from whatever step it ends. A download the operator's file does not
    // hold by now is abandoned (the file stays as it was) and is no success: DataSentFlag 0.
    // With keepWholeRange, a range whose every block arrived whole is saved first, also when
    // the line went before the step that saves it (a rename the disk refuses is told). An
    // upload is left as it is.
    void EndSession(const CSessionContext& context, bool keepWholeRange);

    DWORD BlockSize() const { return m_blockSize; }
    DWORD BlockOffset() const { return m_blockOffset; }

private:
    void ChangeRangeFlag1(bool set);
    bool Download() const { return m_service == SERVICE_DB_DOWNLOAD; }
    bool WholeRangeArrived() const;

    CDbFile& m_db;
    BYTE m_service;
    int m_range = 0;
    int m_blockCounter = 0;
    int m_blocksArrived = 0;
    bool m_saved = false;
    DWORD m_blockSize = 0;
    DWORD m_blockOffset = 0;
};
