#pragma once
// Pellan, the software upgrade tool.
#include "common/app/TransferTool.h"

const TransferTool& PellanTool();
