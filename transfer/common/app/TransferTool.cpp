/*
 * Keeps just the address of the current tool, so the description must outlive its use.
 */
#include "TransferTool.h"

#include <atomic>

namespace {
const TransferTool g_none{};
std::atomic<const TransferTool*> g_tool{&g_none};
}  // namespace

const TransferTool& CurrentTool() { return *g_tool.load(); }

void SetCurrentTool(const TransferTool& tool) { g_tool = &tool; }
