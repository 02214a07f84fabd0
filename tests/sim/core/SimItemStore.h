#pragma once
// What the system keeps of every command group: one store keyed by (request code, item,
// entry), with per-model defaults, and the one handler that answers a group from its
// table of rows. A row says how its request is read (form, items, what names the entry),
// what an entry holds by model and MPB version, and how a write is taken; a row whose
// answer has a rule of its own names the function that answers it.
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <span>
#include <string_view>
#include <tuple>
#include <vector>

#include "core/SimModel.h"
#include "core/SimRecord.h"

struct SimItemKey {
    WORD code;  // the request's command code
    BYTE item;
    WORD key;   // the entry within the item (a station, a CO line, a slot, a port); 0 where there is none
    auto operator<=>(const SimItemKey&) const = default;
};

// What the system keeps (SimSystem::GroupStore<SimItemStore>()); safe from any thread.
class SimItemStore {
public:
    using Bytes = std::vector<BYTE>;
    // The bytes an entry holds before anything was written; none: the entry is empty.
    using Defaults = Bytes (*)(const SimModel& model, const SimItemKey& key);

    explicit SimItemStore(const SimModel& model) : m_model(model) {}

    // The defaults of one request code, in place of its registered row's.
    void SetDefaults(WORD code, Defaults defaults);
    Bytes Get(const SimItemKey& key) const;
    void Set(const SimItemKey& key, Bytes bytes);
    // Forgets what was written to the request codes `of` names: their entries hold
    // their defaults again (a database initialisation).
    void Forget(const std::function<bool(WORD code)>& of);

private:
    mutable std::mutex m_mutex;
    const SimModel& m_model;
    std::map<WORD, Defaults> m_defaults;
    std::map<SimItemKey, Bytes> m_items;
};

// What names the entry of a request: nothing or its first keyBytes data bytes (echoed
// before the stored bytes), or a range of two 16-bit bounds, first and last, naming
// every station number of the range that the station number table holds, or every CO
// line of the model inside it.
enum class SimKeys : BYTE { Leading, Stations, CoLines };

// How a write is taken. UpTo: the bytes replace the entry (minBytes to maxBytes of them).
// Exactly: bytesAt of them, no more, no fewer. AtLeast: bytesAt of them (0: the version
// has none and a write is refused), the bytes past them ignored, or kept as the entry's
// tail when the row has one. Exactly and AtLeast change only those leading bytes.
enum class SimWrites : BYTE { UpTo, Exactly, AtLeast };

struct SimStoredItem;
// A row's own answer, for items whose rule is not "store these bytes, answer them back".
using SimOwnAnswer = void (*)(SimRequestContext& ctx, const SimRequest& request, const SimStoredItem& row);
// The parts of a split write (operations 0x11 and 0x1F) of a row that has them, with
// the entries its range names.
using SimSplitWrite = void (*)(SimRequestContext& ctx, const SimRequest& request, const SimStoredItem& row,
                               const std::vector<WORD>& keys);

struct SimStoredItem {
    WORD requestCode;
    SimForm form;
    BYTE firstItem;
    BYTE lastItem;        // items outside are refused with status 2 (a write with result 1)
    size_t keyBytes = 0;  // SimKeys::Leading: 0, 1 or 2
    size_t maxBytes = 16;
    SimItemStore::Defaults defaults = nullptr;
    size_t fixedData = 2;  // data bytes of a fixed record
    // The data bytes an entry shows at a model and MPB version ("2.2Ah"), for items whose
    // layout grew with the version or differs by model: a read answers that many (the
    // stored bytes, cut or padded with 0). The defaults hold the most any version has.
    size_t (*bytesAt)(const SimModel& model, std::string_view version, BYTE item) = nullptr;
    SimWrites writes = SimWrites::UpTo;
    SimKeys keys = SimKeys::Leading;
    // SimKeys::Stations: the range is answered in packed decimal, as the system reports
    // station numbers; false: as the request sent it.
    bool packedRange = false;
    size_t minBytes = 0;
    // AtLeast: the most bytes a write may carry past bytesAt, kept as the entry's tail (a
    // CO line's name) and answered after the version's bytes.
    size_t tailBytes = 0;
    // Items that are not first to last (named ones only); null: first to last.
    bool (*hasItem)(BYTE item) = nullptr;
    // Whether the system has the item at its model and MPB version at all (a hotel system
    // lacks the networking items); one it lacks answers as an item outside first to
    // last. Null: every system.
    bool (*has)(const SimModel& model, std::string_view version) = nullptr;
    // Leading keys the system has (rack slots); null: every key. A read of another is
    // answered with noKeyStatus, as is a range without a station or CO line.
    bool (*hasKey)(const SimModel& model, WORD key) = nullptr;
    BYTE noKeyStatus = 2;
    // What else a write must satisfy (a multiple of 8, slots of the rack).
    bool (*accepts)(const SimModel& model, BYTE item, const std::vector<BYTE>& value) = nullptr;
    // How a written entry is kept (an MSN table written as 254 is kept empty).
    void (*kept)(std::vector<BYTE>& stored) = nullptr;
    // How a written entry keeps part of what it held before, at the MPB version (a tail
    // a shorter write only begins). Null: what the write carried alone.
    void (*keptOver)(std::string_view version, const std::vector<BYTE>& before, std::vector<BYTE>& stored) = nullptr;
    // A read answer longer than a frame comes in parts of this many values, each after
    // the range: status 1, the last 0x0F. 0: never in parts.
    size_t valuesPerPart = 0;
    // Refusals are padded with zeros after the key bytes up to this many data bytes.
    size_t refusalBytes = 2;
    SimOwnAnswer own = nullptr;
    SimSplitWrite splitWrite = nullptr;
};

namespace SimStoredItems {
inline constexpr BYTE kStatusNoSuchItem = 2;
inline constexpr BYTE kStatusPart = 0x01, kStatusLastPart = 0x0F;
inline constexpr BYTE kSplitFirst = 0x11, kSplitLast = 0x1F;
inline constexpr size_t kMaxPayload = 63;

// Answers ctx's request from the row of its code; a code without a row, a malformed
// record and the parts of split writes of rows without them get no answer. The reply
// code is the request code plus one.
void Handle(SimRequestContext& ctx, std::span<const SimStoredItem> rows);
// Makes rows the answer of group: its handler, the form of each request code
// (SimRequestFormOf) and the defaults of each code in every system's store.
void Install(SimSystem& system, BYTE group, std::span<const SimStoredItem> rows);
// The installed row of a request code; null when none.
const SimStoredItem* Find(WORD code);

// The entries ctx's request names: the key bytes and the entries (empty when none is
// the system's). Null when the request is too short to name one.
struct Entries {
    std::vector<BYTE> keyBytes;
    std::vector<WORD> keys;
};
std::optional<Entries> EntriesOf(SimSystem& system, const SimStoredItem& row, const SimRequest& request);
// The bytes an entry shows at the system's version (SimStoredItem::bytesAt); none for
// rows whose entries show what they hold.
std::optional<size_t> BytesShown(const SimSystem& system, const SimStoredItem& row, BYTE item);
}  // namespace SimStoredItems
