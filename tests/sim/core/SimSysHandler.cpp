#include "SimSysHandler.h"

#include <algorithm>
#include <optional>
#include <string>

#include "core/SimItemStore.h"
#include "core/SimNumbering.h"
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

// The attendants: the system attendant (16 bits), then up to four entries, each 0xEE and
// a station (16 bits) or 0xEF and the characters of a number closed by 0; numbers kept
// in binary as they were written, answered in packed decimal. From 2.2Ba the answer is
// the attendant, the entries and 0xED; below it the attendant and four 16-bit stations,
// 0 for none (a number entry, which that layout cannot carry, is left out).
constexpr size_t kAttendants = 4;
constexpr BYTE kStationEntry = 0xEE, kNumberEntry = 0xEF, kEntriesEnd = 0xED;

struct AttendantEntry {
    WORD station = 0;     // a station entry's number
    std::string number;   // a number entry's characters
};
struct Attendants {
    WORD attendant = 0;
    std::vector<AttendantEntry> entries;
};

Attendants AttendantsOf(const std::vector<BYTE>& stored) {
    Attendants a;
    if (stored.size() < 2) return a;
    a.attendant = WORD(stored[0] << 8 | stored[1]);
    for (size_t at = 2; at < stored.size();) {
        AttendantEntry entry;
        if (stored[at] == kStationEntry && at + 2 < stored.size()) {
            entry.station = WORD(stored[at + 1] << 8 | stored[at + 2]);
            at += 3;
        } else if (stored[at] == kNumberEntry) {
            for (++at; at < stored.size() && stored[at] != 0; ++at) entry.number += char(stored[at]);
            ++at;
        } else {
            break;
        }
        a.entries.push_back(entry);
    }
    return a;
}

std::vector<BYTE> StoredAttendants(const Attendants& a) {
    std::vector<BYTE> stored{BYTE(a.attendant >> 8), BYTE(a.attendant)};
    for (const AttendantEntry& e : a.entries) {
        if (e.number.empty()) {
            stored.insert(stored.end(), {kStationEntry, BYTE(e.station >> 8), BYTE(e.station)});
        } else {
            stored.push_back(kNumberEntry);
            stored.insert(stored.end(), e.number.begin(), e.number.end());
            stored.push_back(0);
        }
    }
    return stored;
}

std::vector<BYTE> AttendantDefault(const SimModel&, const SimItemKey&) { return {0x00, 0xC9}; }  // 201, no entries

void AppendPacked(std::vector<BYTE>& bytes, WORD number) {
    const WORD packed = SimPackDecimal(number);
    bytes.insert(bytes.end(), {BYTE(packed >> 8), BYTE(packed)});
}

std::vector<BYTE> AttendantAnswer(const Attendants& a, bool markers) {
    std::vector<BYTE> data;
    AppendPacked(data, a.attendant);
    size_t stations = 0;
    for (const AttendantEntry& e : a.entries) {
        if (!markers) {
            if (!e.number.empty()) continue;
            AppendPacked(data, e.station);
            ++stations;
        } else if (e.number.empty()) {
            data.push_back(kStationEntry);
            AppendPacked(data, e.station);
        } else {
            data.push_back(kNumberEntry);
            data.insert(data.end(), e.number.begin(), e.number.end());
            data.push_back(0);
        }
    }
    if (markers) data.push_back(kEntriesEnd);
    for (; !markers && stations < kAttendants; ++stations) data.insert(data.end(), {0, 0});
    return data;
}

// A write as the version lays it out; none when it breaks that layout or names more
// than four attendants.
std::optional<Attendants> WrittenAttendants(const std::vector<BYTE>& data, bool markers) {
    if (data.size() < 2) return std::nullopt;
    Attendants a;
    a.attendant = WORD(data[0] << 8 | data[1]);
    if (!markers) {
        if (data.size() % 2 != 0) return std::nullopt;
        for (size_t at = 2; at < data.size(); at += 2)
            if (const WORD station = WORD(data[at] << 8 | data[at + 1])) a.entries.push_back({station, {}});
        return a.entries.size() <= kAttendants ? std::optional(a) : std::nullopt;
    }
    // Entries until the end marker; the zero byte of a 16-bit end marker stands on either side of it.
    for (size_t at = 2; at < data.size(); ++at) {
        const BYTE b = data[at];
        if (b == 0) continue;
        if (b == kEntriesEnd) return a.entries.size() <= kAttendants ? std::optional(a) : std::nullopt;
        AttendantEntry entry;
        if (b == kStationEntry && at + 2 < data.size()) {
            entry.station = WORD(data[at + 1] << 8 | data[at + 2]);
            at += 2;
        } else if (b == kNumberEntry) {
            for (++at; at < data.size() && data[at] != 0; ++at) entry.number += char(data[at]);
            if (at == data.size() || entry.number.empty()) return std::nullopt;
        } else {
            return std::nullopt;
        }
        a.entries.push_back(entry);
    }
    return std::nullopt;  // no end marker
}

void AttendantAssign(SimRequestContext& ctx, const SimRequest& request, const SimStoredItem& row) {
    SimAnswer answer(ctx, WORD(row.requestCode + 1), row.form);
    const bool refused = SimRefuses(ctx.system, row.requestCode, request.op);
    const bool markers = SimVersionAtLeast(ctx.system, "2.2Ba");
    SimItemStore& store = ctx.system.GroupStore<SimItemStore>();
    const SimItemKey key{row.requestCode, 0, 0};
    if (request.op == kSimRead) {
        if (refused || request.item != 0)
            return answer.Refuse(request.item, refused ? kSimStatusRefused : SimStoredItems::kStatusNoSuchItem, {0, 0});
        return answer.Data(request.item, AttendantAnswer(AttendantsOf(store.Get(key)), markers));
    }
    if (request.op != kSimWrite) return;
    const std::optional<Attendants> written = WrittenAttendants(request.data, markers);
    const bool valid = !refused && request.item == 0 && written;
    if (valid) store.Set(key, StoredAttendants(*written));
    answer.Result(request.item, valid ? kSimResultOk : kSimResultRefused);
}

// The announcement (0 to 70) and the usage flag, item 0.
std::vector<BYTE> AnnouncementDefault(const SimModel&, const SimItemKey&) { return {5, 1}; }
bool AnnouncementAccepts(const SimModel&, BYTE, const std::vector<BYTE>& value) { return value[0] <= 70; }

// Four access codes, the code index as the item: two DigitCodes each, 0 0 for none.
std::vector<BYTE> AccessCodeDefault(const SimModel&, const SimItemKey& key) {
    switch (key.item) {
        case 1: return {0, 9};
        case 2: return {8, 10};
        default: return {0, 0};
    }
}
size_t AccessCodeAt(const SimModel&, std::string_view, BYTE) { return 2; }

// The priorities of the four call types (XFR, REC, INC, QUE), 1 to 4, read as item 0 all
// together; a write names its call type in the item and carries its priority.
constexpr WORD kPlaPriority = 0x241D;
std::vector<BYTE> PriorityDefault(const SimModel&, const SimItemKey&) { return {1, 2, 3, 4}; }

void PlaPriority(SimRequestContext& ctx, const SimRequest& request, const SimStoredItem& row) {
    SimAnswer answer(ctx, WORD(row.requestCode + 1), row.form);
    const bool refused = SimRefuses(ctx.system, row.requestCode, request.op);
    SimItemStore& store = ctx.system.GroupStore<SimItemStore>();
    const SimItemKey key{row.requestCode, 0, 0};
    if (request.op == kSimRead) {
        if (refused || request.item != 0)
            return answer.Refuse(request.item, refused ? kSimStatusRefused : SimStoredItems::kStatusNoSuchItem, {0, 0});
        return answer.Data(request.item, store.Get(key));
    }
    if (request.op != kSimWrite) return;
    const bool valid = !refused && request.item >= 1 && request.item <= 4 && request.data.size() == 1 &&
                       request.data[0] >= 1 && request.data[0] <= 4;
    if (valid) {
        std::vector<BYTE> priorities = store.Get(key);
        priorities.resize(4, 0);
        priorities[request.item - 1] = request.data[0];
        store.Set(key, priorities);
    }
    answer.Result(request.item, valid ? kSimResultOk : kSimResultRefused);
}

// The LCD time mode, date mode and language, as they came (a language no table lists included).
std::vector<BYTE> LcdDefault(const SimModel&, const SimItemKey&) { return {0, 0, 0}; }
size_t LcdAt(const SimModel&, std::string_view, BYTE) { return 3; }

// The modem's association: the kind and its number, 16 bits each, kept as written. A
// write names a CO line of the model (kind 2) or a station of the numbering plan (kind
// 4, binary); a read answers the kind and the CO line, or the station in packed decimal.
constexpr WORD kModemCoLine = 2, kModemStation = 4;
std::vector<BYTE> ModemDefault(const SimModel&, const SimItemKey&) { return {0, kModemCoLine, 0, 1}; }

void Modem(SimRequestContext& ctx, const SimRequest& request, const SimStoredItem& row) {
    SimAnswer answer(ctx, WORD(row.requestCode + 1), row.form);
    const bool refused = SimRefuses(ctx.system, row.requestCode, request.op);
    SimItemStore& store = ctx.system.GroupStore<SimItemStore>();
    const SimItemKey key{row.requestCode, 0, 0};
    if (request.op == kSimRead) {
        if (refused || request.item != 0)
            return answer.Refuse(request.item, refused ? kSimStatusRefused : SimStoredItems::kStatusNoSuchItem, {0, 0});
        std::vector<BYTE> stored = store.Get(key);
        stored.resize(4, 0);
        const WORD kind = WORD(stored[0] << 8 | stored[1]), number = WORD(stored[2] << 8 | stored[3]);
        std::vector<BYTE> data{stored[0], stored[1]};
        if (kind == kModemCoLine) data.insert(data.end(), {stored[2], stored[3]});
        else AppendPacked(data, number);
        return answer.Data(request.item, data);
    }
    if (request.op != kSimWrite) return;
    const std::vector<BYTE>& d = request.data;
    const WORD kind = d.size() == 4 ? WORD(d[0] << 8 | d[1]) : 0, number = d.size() == 4 ? WORD(d[2] << 8 | d[3]) : 0;
    const bool known = (kind == kModemCoLine && number >= 1 && number <= SimCoLinesOf(ctx.system.Model())) ||
                       (kind == kModemStation && SimIsStation(ctx.system, number));
    const bool valid = !refused && request.item == 0 && known;
    if (valid) store.Set(key, d);
    answer.Result(request.item, valid ? kSimResultOk : kSimResultRefused);
}

// The BGM and MOH sources and the ICM box channel, a byte each, then five SLT MOH
// stations (16 bits, binary, 0 for none). A read answers the stations in packed decimal;
// a write carries the three bytes and up to five stations of the numbering plan.
constexpr size_t kMusicSources = 3, kMohStations = 5;
std::vector<BYTE> MusicDefault(const SimModel&, const SimItemKey&) { return std::vector<BYTE>(13, 0); }

void Music(SimRequestContext& ctx, const SimRequest& request, const SimStoredItem& row) {
    SimAnswer answer(ctx, WORD(row.requestCode + 1), row.form);
    const bool refused = SimRefuses(ctx.system, row.requestCode, request.op);
    SimItemStore& store = ctx.system.GroupStore<SimItemStore>();
    const SimItemKey key{row.requestCode, 0, 0};
    if (request.op == kSimRead) {
        if (refused || request.item != 0)
            return answer.Refuse(request.item, refused ? kSimStatusRefused : SimStoredItems::kStatusNoSuchItem, {0, 0});
        std::vector<BYTE> stored = store.Get(key);
        stored.resize(kMusicSources + 2 * kMohStations, 0);
        std::vector<BYTE> data(stored.begin(), stored.begin() + kMusicSources);
        for (size_t at = kMusicSources; at < stored.size(); at += 2) AppendPacked(data, WORD(stored[at] << 8 | stored[at + 1]));
        return answer.Data(request.item, data);
    }
    if (request.op != kSimWrite) return;
    const std::vector<BYTE>& d = request.data;
    bool valid = !refused && request.item == 0 && d.size() >= kMusicSources && (d.size() - kMusicSources) % 2 == 0 &&
                 d.size() <= kMusicSources + 2 * kMohStations;
    for (size_t at = kMusicSources; valid && at + 1 < d.size(); at += 2) {
        const WORD station = WORD(d[at] << 8 | d[at + 1]);
        valid = station == 0 || SimIsStation(ctx.system, station);
    }
    if (valid) {
        std::vector<BYTE> stored = d;
        stored.resize(kMusicSources + 2 * kMohStations, 0);
        store.Set(key, stored);
    }
    answer.Result(request.item, valid ? kSimResultOk : kSimResultRefused);
}

// The pulse dial ratio: the list's position, 0 to 2.
std::vector<BYTE> PulseRatioDefault(const SimModel&, const SimItemKey&) { return {0}; }
size_t PulseRatioAt(const SimModel&, std::string_view, BYTE) { return 1; }
bool PulseRatioAccepts(const SimModel&, BYTE, const std::vector<BYTE>& value) { return value[0] <= 2; }

// The SMDR record, 25 bytes: seven flags and lists, the digit counter 7 to 15 (byte 4),
// the start timer 0 to 250 (byte 10), the currency, the cost's six digits and five
// long-distance codes.
constexpr size_t kSmdrBytes = 25;
std::vector<BYTE> SmdrDefault(const SimModel&, const SimItemKey&) {
    return {1, 1, 0, 7, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, '0', '0', '0', '1', '0', '0', 0, 0, 0, 0, 0};
}
size_t SmdrAt(const SimModel&, std::string_view, BYTE) { return kSmdrBytes; }
bool SmdrAccepts(const SimModel&, BYTE, const std::vector<BYTE>& value) {
    return value[3] >= 7 && value[3] <= 15 && value[9] <= 250;
}

// The time and date: hour, minute, month, day and year of the century.
std::vector<BYTE> TimeDateDefault(const SimModel&, const SimItemKey&) { return {0, 0, 1, 1, 7}; }
size_t TimeDateAt(const SimModel&, std::string_view, BYTE) { return 5; }
bool TimeDateAccepts(const SimModel&, BYTE, const std::vector<BYTE>& v) {
    return v[0] <= 23 && v[1] <= 59 && v[2] >= 1 && v[2] <= 12 && v[3] >= 1 && v[3] <= 31 && v[4] <= 99;
}
// The seven external control contacts, the contact as the item: its kind and a 16-bit
// value, kept in binary as written (a kind other than 1 writes the value's low byte and
// 0); the value of a station contact (kind 1) is answered in packed decimal. Contact 1
// starts as a station contact of 201, contact 2 as kind 2; the others are unassigned.
constexpr WORD kExtContact = 0x2413;
constexpr BYTE kStationContact = 1;
constexpr size_t kContactBytes = 3;

std::vector<BYTE> ContactDefault(const SimModel&, const SimItemKey& key) {
    switch (key.item) {
        case 1: return {kStationContact, 0x00, 0xC9};
        case 2: return {2, 0, 0};
        default: return {0, 0, 0};
    }
}

void ExtContact(SimRequestContext& ctx, const SimRequest& request, const SimStoredItem& row) {
    SimAnswer answer(ctx, WORD(row.requestCode + 1), row.form, kContactBytes);
    const bool refused = SimRefuses(ctx.system, row.requestCode, request.op);
    const bool known = request.item >= row.firstItem && request.item <= row.lastItem;
    SimItemStore& store = ctx.system.GroupStore<SimItemStore>();
    const SimItemKey key{row.requestCode, request.item, 0};
    if (request.op == kSimRead) {
        if (refused || !known) return answer.Refuse(request.item, refused ? kSimStatusRefused : SimStoredItems::kStatusNoSuchItem);
        std::vector<BYTE> contact = store.Get(key);
        contact.resize(kContactBytes, 0);
        if (contact[0] == kStationContact) {
            const WORD packed = SimPackDecimal(WORD(contact[1] << 8 | contact[2]));
            contact[1] = BYTE(packed >> 8);
            contact[2] = BYTE(packed);
        }
        return answer.Data(request.item, contact);
    }
    if (request.op != kSimWrite) return;
    const bool valid = !refused && known && request.data.size() == kContactBytes;
    if (valid) {
        // A kind other than a station carries its value in the first byte.
        const std::vector<BYTE>& d = request.data;
        store.Set(key, d[0] == kStationContact ? d : std::vector<BYTE>{d[0], 0, d[1]});
    }
    answer.Result(request.item, valid ? kSimResultOk : kSimResultRefused, {request.data.empty() ? BYTE(0) : request.data[0]});
}

// The five serial ports, the port as the item: baud value, CTS/RTS, P-Break and lines per
// page, each port with settings of its own to start with.
std::vector<BYTE> PortDefault(const SimModel&, const SimItemKey& key) {
    return {BYTE(key.item == 3 ? 6 : 5), BYTE(key.item % 2), 0, BYTE(60 + key.item)};
}
size_t PortAt(const SimModel&, std::string_view, BYTE) { return 4; }
bool PortAccepts(const SimModel&, BYTE, const std::vector<BYTE>& value) {
    return value[1] <= 1 && value[2] <= 1 && value[3] >= 1 && value[3] <= 199;
}

// The serial port of each of twelve kinds of output, item 0.
std::vector<BYTE> PortSelectDefault(const SimModel&, const SimItemKey&) {
    return {1, 1, 2, 255, 1, 3, 4, 5, 1, 255, 2, 255};
}
size_t PortSelectAt(const SimModel&, std::string_view, BYTE) { return 12; }

// The linked station pairs: each station keeps its partner (16 bits, binary; 0xFFFF
// none), so that a link is held from both sides. A read answers one record per station
// port, the station and its partner in packed decimal (0xFFFF for none); a write of a
// master and a slave links both, leaving their old partners unlinked, and a write of a
// master and 0xFFFF unlinks it and its partner.
constexpr WORD kLinkedPairs = 0x2429;
constexpr WORD kNoPartner = 0xFFFF;
std::vector<BYTE> PartnerDefault(const SimModel&, const SimItemKey&) { return {0xFF, 0xFF}; }

WORD PartnerOf(SimItemStore& store, WORD station) {
    const std::vector<BYTE> held = store.Get({kLinkedPairs, 0, station});
    return held.size() >= 2 ? WORD(held[0] << 8 | held[1]) : kNoPartner;
}
void SetPartner(SimItemStore& store, WORD station, WORD partner) {
    store.Set({kLinkedPairs, 0, station}, {BYTE(partner >> 8), BYTE(partner)});
}
// Unlinks station and the station that names it as its partner.
void Unlink(SimItemStore& store, WORD station) {
    const WORD partner = PartnerOf(store, station);
    if (partner != kNoPartner && PartnerOf(store, partner) == station) SetPartner(store, partner, kNoPartner);
    SetPartner(store, station, kNoPartner);
}

void LinkedPairs(SimRequestContext& ctx, const SimRequest& request, const SimStoredItem& row) {
    SimAnswer answer(ctx, WORD(row.requestCode + 1), row.form);
    const bool refused = SimRefuses(ctx.system, row.requestCode, request.op);
    SimItemStore& store = ctx.system.GroupStore<SimItemStore>();
    if (request.op == kSimRead) {
        const std::vector<WORD> ports = SimStationNumbers(ctx.system);
        for (WORD station : ports) {
            if (refused || request.item != 0) {
                answer.Refuse(request.item, refused ? kSimStatusRefused : SimStoredItems::kStatusNoSuchItem, {0, 0});
                continue;
            }
            const WORD partner = station ? PartnerOf(store, station) : kNoPartner;
            const WORD shownStation = station ? SimPackDecimal(station) : kNoPartner;
            const WORD shownPartner = partner == kNoPartner ? kNoPartner : SimPackDecimal(partner);
            answer.Data(request.item, {BYTE(shownStation >> 8), BYTE(shownStation), BYTE(shownPartner >> 8),
                                       BYTE(shownPartner)});
        }
        return;
    }
    if (request.op != kSimWrite) return;
    const std::vector<BYTE>& d = request.data;
    const WORD master = d.size() == 4 ? WORD(d[0] << 8 | d[1]) : 0;
    const WORD slave = d.size() == 4 ? WORD(d[2] << 8 | d[3]) : 0;
    const bool valid = !refused && request.item == 0 && SimIsStation(ctx.system, master) &&
                       (slave == kNoPartner || (slave != master && SimIsStation(ctx.system, slave)));
    if (valid) {
        Unlink(store, master);
        if (slave != kNoPartner) {
            Unlink(store, slave);
            SetPartner(store, master, slave);
            SetPartner(store, slave, master);
        }
    }
    answer.Result(request.item, valid ? kSimResultOk : kSimResultRefused);
}

// The DCOB attributes, 13 bytes: the CO type, metering, five R2 timers (the ready timer,
// 0 to 500, 16 bits), the dial tone delay, line status, calling category, DNIS service
// and CLI digits, each within its list.
std::vector<BYTE> DcobDefault(const SimModel&, const SimItemKey&) { return {0, 0, 5, 5, 5, 3, 0, 100, 3, 1, 1, 1, 5}; }
size_t DcobAt(const SimModel&, std::string_view, BYTE) { return 13; }
bool DcobAccepts(const SimModel&, BYTE, const std::vector<BYTE>& v) {
    const auto within = [&](size_t at, int low, int high) { return v[at] >= low && v[at] <= high; };
    return within(0, 0, 2) && within(1, 0, 1) && within(2, 1, 50) && within(3, 1, 50) && within(4, 1, 50) &&
           within(5, 1, 30) && (v[6] << 8 | v[7]) <= 500 && within(8, 1, 30) && within(9, 1, 9) &&
           within(10, 1, 9) && within(11, 0, 1) && within(12, 1, 10);
}

// The DCOB settings of each CO line: IN and OUT digit type, number of CLI digits, and
// from 2.2Ah the DCOB type.
std::vector<BYTE> DcobLineDefault(const SimModel&, const SimItemKey&) { return {1, 1, 10, 2}; }
size_t DcobLineAt(const SimModel&, std::string_view version, BYTE) {
    return SimVersionAtLeast(version, "2.2Ah") ? 4 : 3;
}
bool DcobLineAccepts(const SimModel&, BYTE, const std::vector<BYTE>& v) {
    return v[0] <= 2 && v[1] <= 2 && v[2] >= 1 && v[2] <= 15 && (v.size() < 4 || v[3] <= 2);
}

// The CIDU: its attributes (CID usage, name display, serial port, and from 2.0As the
// type II usage) and its map, a 16-bit CO number per port of the model's CO line count
// (0 for none). A write of item 0xFF without data initialises both.
constexpr WORD kCiduBasic = 0x242F, kCiduMap = 0x2431;
constexpr BYTE kCiduInitialise = 0xFF;
// The map's write parts and its read answer carry this many ports each.
constexpr size_t kCiduPortsPerPart = 25;

std::vector<BYTE> CiduBasicDefault(const SimModel&, const SimItemKey&) { return {1, 0, 1, 0}; }
std::vector<BYTE> CiduMapDefault(const SimModel& model, const SimItemKey&) {
    std::vector<BYTE> map(2 * size_t(SimCoLinesOf(model)), 0);
    map[1] = 1;  // ports 0 and 1 on CO lines 1 and 2
    map[3] = 2;
    return map;
}

void CiduBasic(SimRequestContext& ctx, const SimRequest& request, const SimStoredItem& row) {
    SimAnswer answer(ctx, WORD(row.requestCode + 1), row.form);
    const bool refused = SimRefuses(ctx.system, row.requestCode, request.op);
    SimItemStore& store = ctx.system.GroupStore<SimItemStore>();
    const SimItemKey key{row.requestCode, 0, 0};
    const size_t count = SimVersionAtLeast(ctx.system, "2.0As") ? 4 : 3;
    if (request.op == kSimRead) {
        if (refused || request.item != 0)
            return answer.Refuse(request.item, refused ? kSimStatusRefused : SimStoredItems::kStatusNoSuchItem);
        std::vector<BYTE> basic = store.Get(key);
        basic.resize(count, 0);
        return answer.Data(request.item, basic);
    }
    if (request.op != kSimWrite) return;
    if (request.item == kCiduInitialise) {
        const bool valid = !refused && request.data.empty();
        if (valid) store.Forget([](WORD code) { return code == kCiduBasic || code == kCiduMap; });
        return answer.Result(request.item, valid ? kSimResultOk : kSimResultRefused);
    }
    const std::vector<BYTE>& d = request.data;
    const bool valid = !refused && request.item == 0 && d.size() == count && d[0] <= 1 && d[1] <= 1 && d[2] <= 4 &&
                       (count < 4 || d[3] <= 1);
    if (valid) {
        std::vector<BYTE> basic = store.Get(key);
        basic.resize(4, 0);
        std::copy(d.begin(), d.end(), basic.begin());
        store.Set(key, basic);
    }
    answer.Result(request.item, valid ? kSimResultOk : kSimResultRefused);
}

// A read answers every port, in parts; a part of the split write (0x11, 0x1F) names its
// part number as the item and carries the ports from (item - 1) x 25 on, each part
// answered with its operation as the status and its result. Ports past the model's map
// are taken only as 0.
void CiduMap(SimRequestContext& ctx, const SimRequest& request, const SimStoredItem& row) {
    SimAnswer answer(ctx, WORD(row.requestCode + 1), row.form);
    const bool refused = SimRefuses(ctx.system, row.requestCode, request.op);
    SimItemStore& store = ctx.system.GroupStore<SimItemStore>();
    const SimItemKey key{row.requestCode, 0, 0};
    const int lines = SimCoLinesOf(ctx.system.Model());
    std::vector<BYTE> map = store.Get(key);
    map.resize(2 * size_t(lines), 0);
    if (request.op == kSimRead) {
        if (refused || request.item != 0)
            return answer.Refuse(request.item, refused ? kSimStatusRefused : SimStoredItems::kStatusNoSuchItem);
        const size_t perPart = 2 * kCiduPortsPerPart;
        for (size_t at = 0; at < map.size(); at += perPart) {
            const size_t end = std::min(map.size(), at + perPart);
            const BYTE status = end == map.size() ? SimStoredItems::kStatusLastPart : SimStoredItems::kStatusPart;
            answer.Refuse(request.item, status, std::vector<BYTE>(map.begin() + long(at), map.begin() + long(end)));
        }
        return;
    }
    const bool part = request.op == SimStoredItems::kSplitFirst || request.op == SimStoredItems::kSplitLast;
    if (!part) {
        if (request.op == kSimWrite) answer.Result(request.item, refused ? kSimResultRefused : kSimResultOk);
        return;
    }
    const std::vector<BYTE>& d = request.data;
    const size_t first = request.item >= 1 ? (request.item - 1) * kCiduPortsPerPart : 0;
    bool valid = !refused && request.item >= 1 && request.item <= 3 && d.size() % 2 == 0 &&
                 d.size() <= 2 * kCiduPortsPerPart;
    for (size_t i = 0; valid && i < d.size() / 2; ++i) {
        const int line = d[2 * i] << 8 | d[2 * i + 1];
        valid = first + i < size_t(lines) ? line <= lines : line == 0;
    }
    if (valid) {
        for (size_t i = 0; i < d.size() / 2 && first + i < size_t(lines); ++i) {
            map[2 * (first + i)] = d[2 * i];
            map[2 * (first + i) + 1] = d[2 * i + 1];
        }
        store.Set(key, map);
    }
    const WORD result = valid ? kSimResultOk : kSimResultRefused;
    answer.Refuse(request.item, request.op, {BYTE(result >> 8), BYTE(result)});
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
    {.requestCode = 0x2409, .form = SimForm::LaidOut, .firstItem = 0, .lastItem = 0, .defaults = AttendantDefault,
     .own = AttendantAssign},
    // Item, operation, announcement and usage for every operation; answered six bytes long.
    {.requestCode = 0x240B, .form = SimForm::Fixed, .firstItem = 0, .lastItem = 0, .maxBytes = 2,
     .defaults = AnnouncementDefault, .minBytes = 2, .accepts = AnnouncementAccepts},
    {.requestCode = 0x240D, .form = SimForm::Fixed, .firstItem = 0, .lastItem = 0, .maxBytes = 2,
     .defaults = CoToCoDefault, .minBytes = 2},
    {.requestCode = 0x2411, .form = SimForm::LaidOut, .firstItem = 0, .lastItem = 0, .defaults = DidDisaDefault,
     .bytesAt = DidDisaAt, .writes = SimWrites::Exactly},
    {.requestCode = 0x2415, .form = SimForm::LaidOut, .firstItem = 0, .lastItem = 0, .defaults = LcdDefault,
     .bytesAt = LcdAt, .writes = SimWrites::Exactly},
    {.requestCode = 0x2417, .form = SimForm::LaidOut, .firstItem = 0, .lastItem = 0, .defaults = ModemDefault,
     .own = Modem},
    {.requestCode = 0x2419, .form = SimForm::LaidOut, .firstItem = 0, .lastItem = 0, .defaults = MusicDefault,
     .own = Music},
    // Item, operation, kind and two value bytes for every operation; answered seven bytes long.
    {.requestCode = kExtContact, .form = SimForm::Fixed, .firstItem = 1, .lastItem = 7, .defaults = ContactDefault,
     .fixedData = kContactBytes, .own = ExtContact},
    {.requestCode = 0x241B, .form = SimForm::LaidOut, .firstItem = 1, .lastItem = 4, .defaults = AccessCodeDefault,
     .bytesAt = AccessCodeAt, .writes = SimWrites::Exactly},
    {.requestCode = kPlaPriority, .form = SimForm::LaidOut, .firstItem = 0, .lastItem = 4, .defaults = PriorityDefault,
     .own = PlaPriority},
    // The read carries the ratio too, as 0.
    {.requestCode = 0x2423, .form = SimForm::LaidOut, .firstItem = 0, .lastItem = 0, .defaults = PulseRatioDefault,
     .bytesAt = PulseRatioAt, .writes = SimWrites::Exactly, .accepts = PulseRatioAccepts},
    {.requestCode = 0x2425, .form = SimForm::LaidOut, .firstItem = 0, .lastItem = 0, .defaults = SmdrDefault,
     .bytesAt = SmdrAt, .writes = SimWrites::Exactly, .accepts = SmdrAccepts},
    // The read carries five zeros.
    {.requestCode = 0x2427, .form = SimForm::LaidOut, .firstItem = 0, .lastItem = 0, .defaults = TimeDateDefault,
     .bytesAt = TimeDateAt, .writes = SimWrites::Exactly, .accepts = TimeDateAccepts},
    // A read carries four zero bytes, answered with the port's four.
    {.requestCode = 0x241F, .form = SimForm::LaidOut, .firstItem = 1, .lastItem = 5, .defaults = PortDefault,
     .bytesAt = PortAt, .writes = SimWrites::Exactly, .accepts = PortAccepts},
    {.requestCode = 0x2421, .form = SimForm::LaidOut, .firstItem = 0, .lastItem = 0, .defaults = PortSelectDefault,
     .bytesAt = PortSelectAt, .writes = SimWrites::Exactly},
    {.requestCode = kLinkedPairs, .form = SimForm::Counted, .firstItem = 0, .lastItem = 0, .defaults = PartnerDefault,
     .own = LinkedPairs},
    {.requestCode = 0x242B, .form = SimForm::Counted, .firstItem = 0, .lastItem = 0, .defaults = DcobDefault,
     .bytesAt = DcobAt, .writes = SimWrites::Exactly, .accepts = DcobAccepts},
    // A range of CO lines: a write sets every line of it, a read answers the first line's.
    {.requestCode = 0x242D, .form = SimForm::Counted, .firstItem = 0, .lastItem = 0, .defaults = DcobLineDefault,
     .bytesAt = DcobLineAt, .writes = SimWrites::Exactly, .keys = SimKeys::CoLines, .accepts = DcobLineAccepts},
    {.requestCode = kCiduBasic, .form = SimForm::Counted, .firstItem = 0, .lastItem = 0, .defaults = CiduBasicDefault,
     .own = CiduBasic},
    {.requestCode = kCiduMap, .form = SimForm::Counted, .firstItem = 0, .lastItem = 3, .defaults = CiduMapDefault,
     .own = CiduMap},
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
