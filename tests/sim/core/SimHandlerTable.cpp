// The one list of what the simulated system answers: console words and the
// handler of each command group. A new group's handler is one line here.
#include "core/SimBoardHandler.h"
#include "core/SimLinkFrameStream.h"
#include "core/SimLogHandler.h"
#include "core/SimPpiHandler.h"
#include "core/SimRecord.h"
#include "core/SimStnHandler.h"
#include "core/SimSystem.h"
#include "transfer/SimTransferStream.h"

void InstallSimHandlers(SimSystem& system) {
    system.AddConsoleWord(SimLinkFrameStream::kConsoleWord,
                          [](SimSystem& s) { return std::make_unique<SimLinkFrameStream>(s); });
    system.AddConsoleWord(SimTransferStream::kConsoleWord, SimTransferStream::Factory());

    system.SetGroupHandler(0x20, SimLogHandler::Handle);
    system.SetGroupHandler(0x21, SimPpiHandler::Handle);
    system.SetGroupHandler(0x22, SimStnHandler::Handle);
    system.SetGroupHandler(0x31, SimBoardHandler::Handle);
}

std::optional<SimForm> SimRequestFormOf(WORD code) {
    switch (code >> 8) {
    case 0x20: return code == 0x2015 ? std::optional(SimForm::Counted) : std::nullopt;
    case 0x21: return SimPpiHandler::FormOf(code);
    case 0x22: return SimStnHandler::FormOf(code);
    case 0x31: return code == 0x3101 ? std::optional(SimForm::Counted) : std::nullopt;
    default: return std::nullopt;
    }
}
