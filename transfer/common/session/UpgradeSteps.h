#pragma once
// Pellan's steps once the image is in the MPB, over any link: the image's sum checked by
// the system (CHECKSUM_INF for the image), a restart of the upgrade after a mismatch
// (RESTART_REQ) and the write into flash (FLASH_UP_REQ). A link's session passes its own
// CSessionLink and the texts, tries and rereads its link uses for each step; the steps
// put in the request and the answer awaited.
#include "SessionLink.h"
#include "core/WinTypes.h"

struct UpgradeStepTexts {
    LinkExchange verify;
    LinkExchange restart;
    LinkExchange flash;
};

// Each 1 when the system answered with its ACK, else 0.
int VerifyImage(CSessionLink& link, const UpgradeStepTexts& texts, WORD imageSum);
int RequestRestart(CSessionLink& link, const UpgradeStepTexts& texts);
int RequestFlash(CSessionLink& link, const UpgradeStepTexts& texts);
