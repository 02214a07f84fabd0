#pragma once
// Where the monitor copies go (CopyReplyToMonitor, ReplyReceiver.h): into a queue that a
// sender of their own empties in order, so that the thread that receives the replies
// never waits for the monitor. The queue lives while an engine does.
#include <cstddef>

// Copies the queue keeps while the monitor takes none: several log-on chains' worth
// (VARO-L's has about 660 copies, each at most 128 bytes of text).
inline constexpr std::size_t kReplyMonitorQueueBound = 4096;

// An engine begins its use of the queue when made and ends it when gone, after its links
// stopped. The last to end it stops the sender: copies not yet sent are dropped, and a
// stopped monitor holds nothing up.
void BeginReplyMonitor();
void EndReplyMonitor();
