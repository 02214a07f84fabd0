#pragma once
// Mertok's walk over the database blocks of the chosen range: before each block's data
// phase the block is looked up in the DB file and announced to the system (DATABASE_INF,
// then START_REQ); once none is left the range's Flag1 bits are set. A link's session keeps
// one walker, calls Confirm with its own CSessionLink and the texts its link logs, and
// resets the Flag1 bits through it when a download's data phase fails.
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

    DWORD BlockSize() const { return m_blockSize; }
    DWORD BlockOffset() const { return m_blockOffset; }

private:
    void ChangeRangeFlag1(bool set);

    CDbFile& m_db;
    BYTE m_service;
    int m_range = 0;
    int m_blockCounter = 0;
    DWORD m_blockSize = 0;
    DWORD m_blockOffset = 0;
};
