#pragma once
// The state one transfer shares between the session thread, its workers and the
// dialogs. The flags are atomic; the texts and counters sit behind one lock and are read
// as a whole snapshot, so the progress timer never sees a half-written text.
#include <atomic>

#include "core/CString.h"

// Result code of the last session; -1 while none has reported. Written by the session
// thread before it posts its end message.
extern std::atomic<int> SessionResult;
// 1 when the operator confirmed a quit during an ISDN transfer.
extern std::atomic<int> UserAbortRequested;
// 1 while a transfer runs.
extern std::atomic<int> TransferRunning;
// 1 when the last data phase succeeded.
extern std::atomic<int> DataSentFlag;
// Mertok: 1 once this transfer's SERVICE_END_INF asking the system to reset itself has
// gone out on the line; set by the session that wrote it, nowhere else.
extern std::atomic<int> ResetRequestSent;
// 1 when the session's own box has told the operator why it ended (an image that is no
// image): the end box, which would only say that it failed, is left out.
extern std::atomic<int> EndAlreadyReported;
// Mertok: 1 while a ZMODEM data phase runs on a serial, modem or LAN link; received
// bytes then go through the ring buffer.
extern std::atomic<int> DataPhaseFlag;
// The modem call (one at a time): 1 while the call is connected, and 1 while a call is
// being placed and waited for. Written on the user-interface thread, read by the sessions.
extern std::atomic<int> ModemLineUp;
extern std::atomic<int> ModemCallPending;

// What the operator chose for the transfer, filled by the user information step.
struct SessionSettings {
    int connectionType = 0;
    int direction = 0;  // Mertok: 0 upload, 1 download
    CString fileName;
    CString address;     // IP address or dial number
    CString systemName;  // the model text
    int portIndex = 0;
    int baudIndex = 0;
    CString adminPassword;  // four characters, or empty
    int resetAfterUpload = 0;
    int modemHandle = -1;  // the serial line of the modem call (ModemComHandle)
};

// The values the progress dialog shows while a session runs.
struct SessionProgress {
    CString statusName;
    CString versionText;
    int retryCount = 0;
    int currentBytes = 0;
    int totalBytes = 0;
    int progressTotal = 0;  // the bar's 100 %; 0 leaves the bar alone
};

void SetSessionSettings(const SessionSettings& settings);
SessionSettings GetSessionSettings();

// The progress dialog's reset when it opens: "BEGINNING", "Unknown", counters 0.
void ResetSessionProgress();
SessionProgress GetSessionProgress();
void SetStatusName(const char* name);
void SetSystemVersionText(const char* text);
void SetRetryCount(int count);
void AddRetryCount(int more);
void SetCurrentBytes(int bytes);
void SetTotalBytes(int bytes);
void SetProgressTotal(int bytes);

// The bar's position for current of total bytes, 0 to 100.
int ProgressPercent(int currentBytes, int totalBytes);
