#pragma once
// One request record on its way out: the builder of an exported request appends the
// record's bytes, SendRequest traces it and sends it in one link frame. The builders
// of each command group are declared in the group's own header in groups/ and come in
// as a base; all of them share the one record of CRequestEncoder.
#include "groups/BoardRequests.h"
#include "groups/ColRequests.h"
#include "groups/HtlRequests.h"
#include "groups/InitRequests.h"
#include "groups/IsdnRequests.h"
#include "groups/LcrRequests.h"
#include "groups/LogRequests.h"
#include "groups/NetworkRequests.h"
#include "groups/NsRequests.h"
#include "groups/PpiRequests.h"
#include "groups/PrtdRequests.h"
#include "groups/StnRequests.h"
#include "groups/StngRequests.h"
#include "groups/SysRequests.h"
#include "groups/SysTimerRequests.h"
#include "groups/TblRequests.h"
#include "groups/VoipRequests.h"
#include "groups/TtRequests.h"

class CPacketBuffer final : public CLogBuilders,
                            public CPpiBuilders,
                            public CStnBuilders,
                            public CColBuilders,
                            public CSysBuilders,
                            public CStngBuilders,
                            public CIsdnBuilders,
                            public CSysTimerBuilders,
                            public CNetworkBuilders,
                            public CVoipBuilders,
                            public CNsBuilders,
                            public CHtlBuilders,
                            public CLcrBuilders,
                            public CTtBuilders,
                            public CInitBuilders,
                            public CPrtdBuilders,
                            public CTblBuilders,
                            public CBoardBuilders {};
