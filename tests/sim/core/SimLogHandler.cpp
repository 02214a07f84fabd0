#include "SimLogHandler.h"

#include <string>

#include "core/SimItemStore.h"

namespace SimLogHandler {
namespace {
void LogOn(SimRequestContext& ctx) {
    const auto& p = ctx.payload;
    if (p.size() < 3 || size_t(p[2]) != p.size() - 3) {
        ctx.Reply({0x20, 0x05, kReasonMalformed});
        return;
    }
    std::vector<BYTE> keys(p.begin() + 3, p.end());
    // A system whose password was removed (PGM 162) asks for none.
    if (!ctx.system.Password().empty() && keys != ctx.system.PasswordKeys()) {
        ctx.Reply({0x20, 0x05, kReasonWrongPassword});
        return;
    }
    ctx.link.loggedOn = true;
    ctx.Reply({0x20, 0x04});
}

void LogOff(SimRequestContext& ctx) {
    if (!ctx.link.loggedOn) {
        ctx.Reply({0x20, 0x08});
        return;
    }
    ctx.link.loggedOn = false;
    ctx.Reply({0x20, 0x07});
}

void Version(SimRequestContext& ctx) {
    std::string text = ctx.system.VersionText();
    if (text.size() > 60) text.resize(60);
    std::vector<BYTE> record{0x20, 0x14, BYTE(text.size())};
    record.insert(record.end(), text.begin(), text.end());
    ctx.Reply(std::move(record));
}

// 20 15 length first op value data...; answered 20 16 n first status op value [data]:
// a write (op 0x10) stores the data, any other op reads what was stored; kept in the
// keyed store under 20 15 by first (the item) and value (the entry).
void Special(SimRequestContext& ctx) {
    const auto& p = ctx.payload;
    if (p.size() < 6 || size_t(p[2]) != p.size() - 3) return;
    BYTE first = p[3], op = p[4], value = p[5];
    std::vector<BYTE> data;
    SimItemStore& store = ctx.system.GroupStore<SimItemStore>();
    if (op == 0x10) store.Set({0x2015, first, value}, std::vector<BYTE>(p.begin() + 6, p.end()));
    else data = store.Get({0x2015, first, value});
    if (data.size() > 56) data.resize(56);
    std::vector<BYTE> record{0x20, 0x16, BYTE(4 + data.size()), first, 0x00, op, value};
    record.insert(record.end(), data.begin(), data.end());
    ctx.Reply(std::move(record));
}
}  // namespace

void Handle(SimRequestContext& ctx) {
    switch (ctx.Code()) {
    case 0x2001: LogOn(ctx); break;
    case 0x2006: LogOff(ctx); break;
    case 0x2009: ctx.Reply({0x20, BYTE(ctx.link.loggedOn ? 0x0A : 0x0B)}); break;
    case 0x2013: Version(ctx); break;
    case 0x2015: Special(ctx); break;
    default: break;  // 0x200C, 0x2010 and unknown codes: the system stays silent
    }
}
}  // namespace SimLogHandler
