#pragma once
// Mertok's database transfer over ISDN: the call to the system's number, the negotiation
// of the upload (0x12) or download (0x13) service in control frames carried in B3 blocks,
// then per database block its confirmation and its DATA_PC packets, and the service end.
// Driven by a program-status loop; every wait for the system is a reply wait of the link.
#include <cstdio>
#include <memory>

#include "common/files/DbFile.h"
#include "common/isdn/IsdnSession.h"
#include "common/session/DbBlockConfirm.h"

class CIsdnDbSession : public CIsdnSession {
public:
    explicit CIsdnDbSession(CSessionContext& context);
    ~CIsdnDbSession() override;

    // The program-status loop: its result code.
    int RunIsdnProgram();
    // 1 when the system is of the chosen model (and its Version Type is kept), else the
    // refusal is shown and 0 given.
    int CheckSystemTypeIsdn(const CString& version);

protected:
    int RunProgram() override { return RunIsdnProgram(); }
    void CloseSessionFiles() override;

private:
    int Beginning();
    int Negotiating();
    int CheckUploadFile();
    int DbInformation();
    int ConfirmDatabaseInfo(DWORD address, DWORD size);
    int TransferBlock();
    int BlockTransfer();
    int EndBlockTransfer(int result);
    int ServiceEnd();
    int Exit();
    bool Download() const { return m_direction == 1; }

    struct FileCloser {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };

    CDbFile m_db;
    // The range's Flag1 marking and the download's saving and end of the shared block
    // walk: the blocks are confirmed here, through the waits of the ISDN link.
    CDbBlockConfirm m_rangeFlags;
    int m_direction;
    int m_range = 0;
    int m_blockCounter = 0;
    DWORD m_blockSize = 0;
    DWORD m_blockOffset = 0;
    std::unique_ptr<std::FILE, FileCloser> m_blockFile;
};

// The session of connection type 0.
int RunIsdnSession(CSessionContext& context);
