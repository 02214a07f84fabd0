/*
 * Walks the blocks of one database range and keeps the download's file in step with what arrived.
 * A session calls Begin, then repeats Confirm, BlockToMove, the data phase and DataPhaseEnded
 * until no block is left, and finishes with EndSession. Two counters, blocks announced and blocks
 * arrived, decide whether a download may be saved, and DataSentFlag carries the outcome to the
 * rest of the session.
 */
#include "DbBlockConfirm.h"

#include "DbFileChecks.h"
#include "SessionLog.h"
#include "SessionState.h"
#include "TraceFile.h"

using ControlFrame::Message;

void CDbBlockConfirm::Begin(int range) {
    m_range = range;
    m_blockCounter = 0;
    m_blocksArrived = 0;
    m_saved = false;
    m_blockSize = 0;
    m_blockOffset = 0;
}

void CDbBlockConfirm::SetRangeFlag1() { ChangeRangeFlag1(true); }

void CDbBlockConfirm::ResetRangeFlag1() { ChangeRangeFlag1(false); }

void CDbBlockConfirm::ChangeRangeFlag1(bool set) {
    const BYTE bits = CDbFile::RangeFlag1Bits(m_range);
    const char* verb = set ? "set" : "reset";
    if (set ? m_db.SetFlag1Bits(bits) : m_db.ClearFlag1Bits(bits))
        LogStatus(CString::Formatted("----------------- Success to %s Flag1 : %x", verb, bits));
    else
        LogStatus(CString::Formatted("----------------- Fail to %s Flag1 : %x, GetError = %d", verb, bits,
                                     m_db.GetError()));
}

bool CDbBlockConfirm::BlockToMove(const CSessionContext& context, int more, bool download) {
    // False means only that no block is left to move; a failed save shows in DataSentFlag, which
    // otherwise keeps the last data phase's result.
    if (more) {
        DataSentFlag = 0;
        return true;
    }
    // The whole range is in: only now does the file take the operator's name.
    if (download && WholeRangeArrived() && !SaveDownload()) {
        LogStatus("Fail to save DB file");
        ReportDownloadRefusal(context, m_db);
        DataSentFlag = 0;
    }
    return false;
}

void CDbBlockConfirm::DataPhaseEnded(bool sent) {
    DataSentFlag = sent ? 1 : 0;
    // m_blocksArrived grows only here, so a block that was announced but broke off leaves it
    // behind m_blockCounter.
    if (sent) ++m_blocksArrived;
    else if (Download()) ResetRangeFlag1();
}

int CDbBlockConfirm::SaveDownload() {
    m_saved = m_db.CommitDownload() == 1;
    return m_saved ? 1 : 0;
}

bool CDbBlockConfirm::WholeRangeArrived() const {
    int count = 0;
    // With 3 blocks, the third Confirm brings m_blockCounter to 3 while m_blocksArrived is still
    // 2; the range is whole only after DataPhaseEnded(true). A count of 0 never passes.
    return m_db.GetBlockCount(m_range, count) && count > 0 && m_blockCounter >= count && m_blocksArrived >= count;
}

void CDbBlockConfirm::EndSession(const CSessionContext& context, bool keepWholeRange) {
    if (!Download()) return;
    if (keepWholeRange && m_db.IsDownloading() && WholeRangeArrived()) {
        // The bits are set before the save, so the file already carries them when it takes the
        // operator's name.
        SetRangeFlag1();
        if (!SaveDownload()) {
            LogStatus("Fail to save DB file");
            ReportDownloadRefusal(context, m_db);
        }
    }
    m_db.AbandonDownload();
    // m_saved also remembers a save made earlier by BlockToMove, so that success survives to the
    // end.
    DataSentFlag = m_saved ? 1 : 0;
}

int CDbBlockConfirm::Confirm(CSessionLink& link, const DbBlockTexts& texts, int& more) {
    int count = 0;
    if (!m_db.GetBlockCount(m_range, count)) {
        if (texts.countFailedTrace) WriteTrace(texts.countFailedTrace);
        return 0;
    }
    if (texts.countFormat) LogStatus(CString::Formatted(texts.countFormat, count));
    // A range of 2 blocks takes three calls: the first two announce blocks with more at 1, the
    // third sets the bits and returns more at 0.
    if (m_blockCounter >= count) {
        SetRangeFlag1();
        more = 0;
        return 1;
    }
    more = 1;
    LogStatus(CString::Formatted("-------- Block Number : %d/%d -------", m_blockCounter + 1, count));
    DWORD address = 0, size = 0;
    if (!m_db.GetBlockAddress(m_range, m_blockCounter, address) || !m_db.GetBlockSize(m_range, m_blockCounter, size)) {
        WriteTrace("Invalid DB Range chosen");
        return 0;
    }
    // Counted before the exchanges run: if one fails, the counter has still moved past this block.
    ++m_blockCounter;
    LogStatus(CString::Formatted(texts.addressFormat, unsigned(address), unsigned(size)));
    m_blockSize = size;
    SetTotalBytes(int(size));
    m_blockOffset = m_db.FileOffsetOf(address);
    LogStatus(CString::Formatted("DB File Offset = 0x%X, DB data Size = 0x%X", unsigned(m_blockOffset),
                                 unsigned(m_blockSize)));

    const LinkExchange exchanges[] = {
        {ControlFrame::BuildDatabaseInf(address, size), ".Send DB start address and size", Message::DatabaseRes,
         "Receive DB info ACK", ""},
        {ControlFrame::BuildStartReq(m_service), ".Start was requested", Message::StartAck, " : Ready to start", ""},
    };
    // The order matters: the system learns address and size before it is asked to start, and the
    // first exchange without its answer ends the confirmation.
    for (const LinkExchange& exchange : exchanges)
        if (RunLinkExchange(link, exchange) != LinkExchangeResult::Answered) return 0;
    return 1;
}
