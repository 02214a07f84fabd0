#include "SimSysHandler.h"

#include <string>

#include "core/SimItemStore.h"
#include "core/SimVersion.h"

namespace SimSysHandler {
namespace {
// Every item as the system holds it at its latest version; older versions show the
// leading bytes. Each value stands for an entry of its list on the page.
std::vector<BYTE> Attribute1Default(const SimModel&, const SimItemKey&) {
    // 13 switches, the DISA retry count 3; from 2.2Be voice path and transfer tone, from
    // 2.2Fb the transfer CPT detection.
    return {1, 0, 1, 3, 1, 0, 1, 1, 0, 1, 1, 0, 1, 1, 1, 0};
}
std::vector<BYTE> Attribute2Default(const SimModel&, const SimItemKey&) {
    // ACD print timer 30, VMIB prompt gain 12, timer unit 0; from 2.0Ce the SMDI type
    // and toll check, from 2.2Ah the DSS indication.
    return {1, 0, 1, 1, 0, 1, 1, 0, 1, 30, 0, 12, 1, 0, 1, 1, 1};
}

size_t Attribute1At(const SimModel&, std::string_view version, BYTE) {
    if (SimVersionAtLeast(version, "2.2Fb")) return 16;
    return SimVersionAtLeast(version, "2.2Be") ? 15 : 13;
}
size_t Attribute2At(const SimModel&, std::string_view version, BYTE) {
    if (SimVersionAtLeast(version, "2.2Ah")) return 17;
    return SimVersionAtLeast(version, "2.0Ce") ? 16 : 14;
}

std::vector<BYTE> AlarmDefault(const SimModel&, const SimItemKey&) { return {1, 1, 0, 1}; }
size_t AlarmAt(const SimModel&, std::string_view, BYTE) { return 4; }

// The day and the night class, as they came (a class no page lists included).
std::vector<BYTE> CoToCoDefault(const SimModel&, const SimItemKey&) { return {1, 1}; }

// Each destination a type and a 16-bit station group, three of them, four from 2.2Fb,
// then the five prompts. Every destination starts as a tone, so that the leading bytes
// below 2.2Fb end with the same prompts (busy and no answer on) as all of them do.
std::vector<BYTE> DidDisaDefault(const SimModel&, const SimItemKey&) {
    return {1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0};
}
size_t DidDisaAt(const SimModel&, std::string_view version, BYTE) {
    return SimVersionAtLeast(version, "2.2Fb") ? 17 : 14;
}

// The administration password is the system's log-on password. A read answers the
// characters of its dial codes, padded with 0 to four; a write of four DigitCodes sets
// it, one without data removes it (any log-on is then taken).
void AdminPassword(SimRequestContext& ctx, const SimRequest& request, const SimStoredItem& row) {
    SimAnswer answer(ctx, WORD(row.requestCode + 1), row.form);
    const bool refused = SimRefuses(ctx.system, row.requestCode, request.op);
    if (request.op == kSimRead) {
        if (refused || request.item != 0) return answer.Refuse(request.item, refused ? kSimStatusRefused : SimStoredItems::kStatusNoSuchItem);
        const std::string password = ctx.system.Password();
        std::vector<BYTE> characters(password.begin(), password.end());
        characters.resize(4, 0);
        return answer.Data(request.item, characters);
    }
    if (request.op != kSimWrite) return;
    std::string password;
    for (BYTE code : request.data) {
        if (code >= 1 && code <= 9) password += char('0' + code);
        else if (code == 10) password += '0';
        else if (code == 11) password += '*';
        else if (code == 12) password += '#';
    }
    const bool valid = !refused && request.item == 0 && password.size() == request.data.size() &&
                       (password.empty() || password.size() == 4);
    if (valid) ctx.system.SetPassword(password);
    answer.Result(request.item, valid ? kSimResultOk : kSimResultRefused);
}

// Items that grew with the MPB version hold all their bytes, answer as many as the
// version makes them, and take a write of exactly that many.
constexpr SimStoredItem kItems[] = {
    {.requestCode = 0x2401, .form = SimForm::LaidOut, .firstItem = 0, .lastItem = 0,
     .defaults = Attribute1Default, .bytesAt = Attribute1At, .writes = SimWrites::Exactly},
    {.requestCode = 0x2403, .form = SimForm::LaidOut, .firstItem = 0, .lastItem = 0,
     .defaults = Attribute2Default, .bytesAt = Attribute2At, .writes = SimWrites::Exactly},
    {.requestCode = 0x2405, .form = SimForm::LaidOut, .firstItem = 0, .lastItem = 0, .own = AdminPassword},
    {.requestCode = 0x2407, .form = SimForm::LaidOut, .firstItem = 0, .lastItem = 0, .defaults = AlarmDefault,
     .bytesAt = AlarmAt, .writes = SimWrites::Exactly},
    // Item, operation and the two classes for every operation; answered six bytes long.
    {.requestCode = 0x240D, .form = SimForm::Fixed, .firstItem = 0, .lastItem = 0, .maxBytes = 2,
     .defaults = CoToCoDefault, .minBytes = 2},
    {.requestCode = 0x2411, .form = SimForm::LaidOut, .firstItem = 0, .lastItem = 0, .defaults = DidDisaDefault,
     .bytesAt = DidDisaAt, .writes = SimWrites::Exactly},
};
}  // namespace

size_t Attribute1Bytes(const SimSystem& system) {
    return Attribute1At(system.Model(), SimMpbVersion(system.VersionText()), 0);
}

size_t Attribute2Bytes(const SimSystem& system) {
    return Attribute2At(system.Model(), SimMpbVersion(system.VersionText()), 0);
}

std::span<const SimStoredItem> Items() { return kItems; }
}  // namespace SimSysHandler
