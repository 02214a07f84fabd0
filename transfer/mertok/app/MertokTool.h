#pragma once
// Mertok, the database transfer tool.
#include "common/app/TransferTool.h"

const TransferTool& MertokTool();
