// The one list of what the simulated system answers: console words and the
// handler of each command group. A new group is its table of rows and one line here.
#include "core/SimBoardHandler.h"
#include "core/SimColHandler.h"
#include "core/SimHtlHandler.h"
#include "core/SimIsdnHandler.h"
#include "core/SimItemStore.h"
#include "core/SimLcrHandler.h"
#include "core/SimLinkFrameStream.h"
#include "core/SimLogHandler.h"
#include "core/SimMaintenanceHandler.h"
#include "core/SimNetworkHandler.h"
#include "core/SimNsHandler.h"
#include "core/SimPpiHandler.h"
#include "core/SimRecord.h"
#include "core/SimStnHandler.h"
#include "core/SimStngHandler.h"
#include "core/SimSysHandler.h"
#include "core/SimSysTimerHandler.h"
#include "core/SimTblHandler.h"
#include "core/SimVoipHandler.h"
#include "core/SimSystem.h"
#include "core/SimTtHandler.h"
#include "transfer/SimTransferStream.h"

// Registers with the system the two console words, each with a factory for its stream, then one
// handler for each command group from 0x20 to 0x31. Group 0x20 gets a handler function; the others
// hand over a table of rows. The group number given here has to match the high byte of the rows'
// request codes: 0x23 goes with 0x2301 to 0x2313.
void InstallSimHandlers(SimSystem& system) {
    // The lambda captures nothing and takes the system as its argument, so each call builds a new
    // stream on the system it is given.
    system.AddConsoleWord(SimLinkFrameStream::kConsoleWord,
                          [](SimSystem& s) { return std::make_unique<SimLinkFrameStream>(s); });
    system.AddConsoleWord(SimTransferStream::kConsoleWord, SimTransferStream::Factory());

    system.SetGroupHandler(0x20, SimLogHandler::Handle);
    SimStoredItems::Install(system, 0x21, SimPpiHandler::Items());
    SimStoredItems::Install(system, 0x22, SimStnHandler::Items());
    SimStoredItems::Install(system, 0x23, SimColHandler::Items());
    SimStoredItems::Install(system, 0x24, SimSysHandler::Items());
    SimStoredItems::Install(system, 0x25, SimStngHandler::Items());
    SimStoredItems::Install(system, 0x26, SimIsdnHandler::Items());
    SimStoredItems::Install(system, 0x27, SimSysTimerHandler::Items());
    SimStoredItems::Install(system, 0x2C, SimNetworkHandler::Items());
    SimStoredItems::Install(system, 0x2D, SimVoipHandler::Items());
    SimStoredItems::Install(system, 0x2E, SimNsHandler::Items());
    // Installed whatever the model: an office system is told apart row by row, through each row's
    // OnHotel check.
    SimStoredItems::Install(system, 0x2B, SimHtlHandler::Items());
    SimStoredItems::Install(system, 0x28, SimLcrHandler::Items());
    SimStoredItems::Install(system, 0x29, SimTtHandler::Items());
    SimStoredItems::Install(system, 0x2A, SimTblHandler::Items());
    // Groups 0x2F and 0x30 share one handler namespace but keep separate tables.
    SimStoredItems::Install(system, 0x2F, SimMaintenanceHandler::InitItems());
    SimStoredItems::Install(system, 0x30, SimMaintenanceHandler::PrintItems());
    SimStoredItems::Install(system, 0x31, SimBoardHandler::Items());
}

std::optional<SimForm> SimRequestFormOf(WORD code) {
    // Group 0x20 is installed as a function, not as rows, so this form is stated by hand.
    if (code == 0x2015) return SimForm::Counted;  // the special command of group 0x20
    const SimStoredItem* row = SimStoredItems::Find(code);
    // A code without a row gives nullopt. The explicit optional is needed because a bare SimForm
    // and nullopt have no common type.
    return row ? std::optional(row->form) : std::nullopt;
}
