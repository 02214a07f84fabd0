/*
 * Answers requests for stored table entries from rows of rules, and keeps the bytes those entries
 * hold. Handle picks the row of the request's code, parses the record, lets a row with an answer
 * of its own take over, and otherwise asks EntriesOf which entries are named. A read then goes
 * through Get and Shown, a write through Fits, Written and Set. Get depends on SetDefaults or an
 * earlier Install to know what an unwritten entry holds. Installed rows are shared by all systems
 * behind one mutex, while each store guards its own entries with another.
 */
#include "SimItemStore.h"

#include <algorithm>

#include "core/SimNumbering.h"
#include "core/SimVersion.h"

namespace {
// The installed rows by request code. The tables are constants of the program, so one
// list serves every system.
std::mutex g_rowsMutex;
// Hands out the bare map, so callers hold g_rowsMutex for as long as they use it. The map holds
// pointers to the rows, not copies.
std::map<WORD, const SimStoredItem*>& InstalledRows() {
    static std::map<WORD, const SimStoredItem*> rows;
    return rows;
}

using Bytes = std::vector<BYTE>;

// High byte first: {0x01, 0x02} gives 0x0102. No bytes give 0, the key of rows whose items have a
// single entry.
WORD KeyOf(const Bytes& bytes) {
    WORD key = 0;
    for (BYTE b : bytes) key = WORD(key << 8 | b);
    return key;
}

// Every version has no more bytes than this one.
constexpr std::string_view kLatest = "9.9Zz";

// What an entry answers: the version's bytes, then its tail.
Bytes Shown(const SimModel& model, const SimStoredItem& row, BYTE item, Bytes stored, std::optional<size_t> count) {
    if (!count) return stored;
    // The tail starts after the longest layout, not after this version's bytes. With a longest
    // layout of 10, a count of 8 and 13 stored bytes, the answer is bytes 0 to 7 followed by 10 to
    // 12.
    const size_t most = row.bytesAt(model, kLatest, item);
    Bytes shown(stored.begin(), stored.begin() + long(std::min(stored.size(), *count)));
    shown.resize(*count, 0);
    if (row.tailBytes && stored.size() > most) shown.insert(shown.end(), stored.begin() + long(most), stored.end());
    return shown;
}

// Exactly and AtLeast refuse every write when the row has no bytesAt, since count is then empty.
bool Fits(const SimStoredItem& row, const Bytes& value, std::optional<size_t> count) {
    switch (row.writes) {
    case SimWrites::UpTo: return value.size() >= row.minBytes && value.size() <= row.maxBytes;
    case SimWrites::Exactly: return count && value.size() == *count;
    case SimWrites::AtLeast:
        // The size is compared with the count before the subtraction, which is unsigned and would
        // wrap for a shorter value.
        return count && *count > 0 && value.size() >= *count && (!row.tailBytes || value.size() - *count <= row.tailBytes);
    }
    return false;
}

// What an entry holds after a write that fits.
Bytes Written(const SimModel& model, std::string_view version, const SimStoredItem& row, BYTE item, Bytes stored,
              const Bytes& value, std::optional<size_t> count) {
    // Copied first because stored is changed in place and keptOver needs the old bytes.
    const Bytes before = stored;
    if (row.writes == SimWrites::UpTo) {
        stored = value;
    } else {
        const size_t most = row.bytesAt(model, kLatest, item);
        // Growing to the longest layout keeps the bytes this version doesn't carry: a write of 8
        // into a layout of 10 leaves bytes 8 and 9 as they were, or 0 if new.
        stored.resize(std::max(stored.size(), most), 0);
        std::copy(value.begin(), value.begin() + long(*count), stored.begin());
        if (row.tailBytes) {
            // The old tail is cut off before the new one is added, so a write that carries no tail
            // bytes clears it.
            stored.resize(most);
            stored.insert(stored.end(), value.begin() + long(*count), value.end());
        }
    }
    // The order matters: keptOver sees the entry as kept has already left it.
    if (row.kept) row.kept(stored);
    if (row.keptOver) row.keptOver(version, before, stored);
    return stored;
}

// A read answer past a frame: parts of valuesPerPart values, each after the key bytes.
void AnswerInParts(SimAnswer& answer, BYTE item, const Bytes& keyBytes, const Bytes& values, size_t perPart) {
    // 70 values at 30 a part go out as 30, 30 and 10, with status 0x01 twice and then 0x0F.
    // perPart must not be 0, or the loop would never advance.
    for (size_t at = 0; at < values.size(); at += perPart) {
        const size_t end = std::min(values.size(), at + perPart);
        Bytes data = keyBytes;
        data.insert(data.end(), values.begin() + long(at), values.begin() + long(end));
        answer.Refuse(item, end == values.size() ? SimStoredItems::kStatusLastPart : SimStoredItems::kStatusPart, data);
    }
}
}  // namespace

void SimItemStore::SetDefaults(WORD code, Defaults defaults) {
    std::lock_guard lock(m_mutex);
    m_defaults[code] = defaults;
}

// Written bytes come first, even when empty, then defaults given to this store, then those of the
// installed row. The store's lock is released before Find takes the rows' mutex, so the two are
// never held together here.
SimItemStore::Bytes SimItemStore::Get(const SimItemKey& key) const {
    Defaults defaults = nullptr;
    {
        std::lock_guard lock(m_mutex);
        if (auto it = m_items.find(key); it != m_items.end()) return it->second;
        if (auto d = m_defaults.find(key.code); d != m_defaults.end()) defaults = d->second;
    }
    if (!defaults)
        if (const SimStoredItem* row = SimStoredItems::Find(key.code)) defaults = row->defaults;
    return defaults ? defaults(m_model, key) : Bytes{};
}

void SimItemStore::Set(const SimItemKey& key, Bytes bytes) {
    std::lock_guard lock(m_mutex);
    m_items[key] = std::move(bytes);
}

// The predicate runs under the store's lock and must not call back into the store. Defaults that
// were set stay in place.
void SimItemStore::Forget(const std::function<bool(WORD code)>& of) {
    std::lock_guard lock(m_mutex);
    std::erase_if(m_items, [&](const auto& entry) { return of(entry.first.code); });
}

namespace SimStoredItems {
void Install(SimSystem& system, BYTE group, std::span<const SimStoredItem> rows) {
    {
        std::lock_guard lock(g_rowsMutex);
        for (const SimStoredItem& row : rows) InstalledRows()[row.requestCode] = &row;
    }
    // The handler captures the span, not the rows, so the array behind it must outlive the
    // system's use of it.
    system.SetGroupHandler(group, [rows](SimRequestContext& ctx) { Handle(ctx, rows); });
}

const SimStoredItem* Find(WORD code) {
    std::lock_guard lock(g_rowsMutex);
    auto it = InstalledRows().find(code);
    return it == InstalledRows().end() ? nullptr : it->second;
}

// A request too short for its key gives nullopt, and Handle stays silent; one that names nothing
// the system has gives an empty key list, which is answered with a refusal.
std::optional<Entries> EntriesOf(SimSystem& system, const SimStoredItem& row, const SimRequest& request) {
    const size_t keyLength = row.keys == SimKeys::Leading ? row.keyBytes : 4;
    if (request.data.size() < keyLength) return std::nullopt;
    Entries entries{Bytes(request.data.begin(), request.data.begin() + long(keyLength)), {}};
    const Bytes& k = entries.keyBytes;
    switch (row.keys) {
    case SimKeys::Leading: {
        const WORD key = KeyOf(k);
        if (!row.hasKey || row.hasKey(system.Model(), key)) entries.keys.push_back(key);
        break;
    }
    case SimKeys::Stations: {
        const WORD from = WORD(k[0] << 8 | k[1]), to = WORD(k[2] << 8 | k[3]);
        entries.keys = SimStationsIn(system, from, to);
        if (row.packedRange) {
            const WORD first = SimPackDecimal(from), last = SimPackDecimal(to);
            // Still four bytes, as Handle relies on this length to find where a write's value
            // starts.
            entries.keyBytes = {BYTE(first >> 8), BYTE(first), BYTE(last >> 8), BYTE(last)};
        }
        break;
    }
    case SimKeys::CoLines: {
        // Bounds are clipped to the model's lines: 0 to 65535 on a model with 8 lines names 1 to
        // 8, and a reversed range names none.
        const int last = std::min(k[2] << 8 | k[3], SimCoLinesOf(system.Model()));
        for (int line = std::max(k[0] << 8 | k[1], 1); line <= last; ++line) entries.keys.push_back(WORD(line));
        break;
    }
    }
    return entries;
}

std::optional<size_t> BytesShown(const SimSystem& system, const SimStoredItem& row, BYTE item) {
    if (!row.bytesAt) return std::nullopt;
    return row.bytesAt(system.Model(), SimMpbVersion(system.VersionText()), item);
}

void Handle(SimRequestContext& ctx, std::span<const SimStoredItem> rows) {
    const SimStoredItem* row = nullptr;
    for (const SimStoredItem& r : rows)
        if (r.requestCode == ctx.Code()) row = &r;
    if (!row) return;
    const std::optional<SimRequest> request = ParseSimRequest(ctx.payload, row->form, row->fixedData);
    if (!request) return;
    if (row->own) return row->own(ctx, *request, *row);
    const std::optional<Entries> entries = EntriesOf(ctx.system, *row, *request);
    if (!entries) return;

    SimItemStore& store = ctx.system.GroupStore<SimItemStore>();
    // Must come before the first Get, so that unwritten entries start from this row's defaults.
    if (row->defaults) store.SetDefaults(row->requestCode, row->defaults);
    const BYTE item = request->item;
    const bool known = (row->hasItem ? row->hasItem(item) : item >= row->firstItem && item <= row->lastItem) &&
                       (!row->has || row->has(ctx.system.Model(), SimMpbVersion(ctx.system.VersionText())));
    const bool refused = SimRefuses(ctx.system, row->requestCode, request->op);
    const std::optional<size_t> count = BytesShown(ctx.system, *row, item);
    const SimModel& model = ctx.system.Model();
    SimAnswer answer(ctx, WORD(row->requestCode + 1), row->form, row->fixedData);

    if (request->op == kSimRead) {
        // Refusals are padded to the least record the host reads.
        Bytes padding = entries->keyBytes;
        if (padding.size() < row->refusalBytes) padding.resize(row->refusalBytes, 0);
        // The empty check guards front(), as a range may name no entry.
        const bool entryRefused = !entries->keys.empty() &&
                                  ctx.system.Faults().refuseReadOfEntry.count({row->requestCode, entries->keys.front()});
        if (refused || entryRefused) return answer.Refuse(item, kSimStatusRefused, padding);
        if (!known) return answer.Refuse(item, kStatusNoSuchItem, padding);
        if (entries->keys.empty()) return answer.Refuse(item, row->noKeyStatus, padding);
        // One record for the request, from the entry it names first: a range's first
        // station or CO line, each of which keeps its own.
        const Bytes values = Shown(model, *row, item, store.Get({row->requestCode, item, entries->keys.front()}), count);
        // 54 value bytes still go out whole; from 55 on the answer is split, if the row allows
        // parts.
        if (row->valuesPerPart && 9 + values.size() > kMaxPayload)
            return AnswerInParts(answer, item, entries->keyBytes, values, row->valuesPerPart);
        Bytes data = entries->keyBytes;
        data.insert(data.end(), values.begin(), values.end());
        answer.Data(item, data);
    } else if (request->op == kSimWrite) {
        const Bytes value(request->data.begin() + long(entries->keyBytes.size()), request->data.end());
        // Fits runs before accepts, so a row's own check only sees values of a permitted length.
        const bool valid = !refused && known && !entries->keys.empty() && Fits(*row, value, count) &&
                           (!row->accepts || row->accepts(model, item, value));
        // Every entry the request names takes the value, each kept apart.
        if (valid)
            for (WORD key : entries->keys) {
                const SimItemKey at{row->requestCode, item, key};
                // Each entry is merged with its own earlier bytes, so entries of one range can
                // still differ in what the write doesn't carry.
                store.Set(at, Written(model, SimMpbVersion(ctx.system.VersionText()), *row, item, store.Get(at), value,
                                      count));
            }
        answer.Result(item, valid ? kSimResultOk : kSimResultRefused, entries->keyBytes);
    } else if (row->splitWrite && (request->op == kSplitFirst || request->op == kSplitLast)) {
        row->splitWrite(ctx, *request, *row, entries->keys);
    }
}
}  // namespace SimStoredItems
