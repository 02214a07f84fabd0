#pragma once
// Pellan's software upgrade over ISDN: the call, the negotiation of the upgrade service
// (0x11), the image in DATA_PC packets, the system's check of the image sum (the image
// sent again after a mismatch, six times at most) and the flash. Built on the same frame
// as Mertok's ISDN session.
#include <cstdio>
#include <memory>

#include "common/isdn/IsdnSession.h"

class CIsdnUpgrade : public CIsdnSession {
public:
    // Restarts after a sum mismatch: the image goes six times at most.
    static constexpr int kMostRestarts = 5;

    explicit CIsdnUpgrade(CSessionContext& context);
    ~CIsdnUpgrade() override;

    // The program-status loop: its result code.
    int RunIsdnUpgrade();

protected:
    int RunProgram() override { return RunIsdnUpgrade(); }
    int CheckBeforeCapi() override;
    void CloseSessionFiles() override { m_image.reset(); }

private:
    int Beginning();
    int Negotiating();
    int SendImage();
    int ImageTransfer();
    int ImageSumCheck();
    int Restart();
    int Flash();
    int EndOfService();

    struct FileCloser {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };

    WORD m_imageSum = 0;
    DWORD m_imageSize = 0;
    int m_restarts = 0;
    std::unique_ptr<std::FILE, FileCloser> m_image;
};

// The session of connection type 0.
int RunIsdnUpgrade(CSessionContext& context);
