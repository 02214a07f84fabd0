#pragma once
// Items whose rule is "store these bytes, answer them back": one store for every
// command group, keyed by (request code, item, range key), with per-model defaults,
// and the handler that answers a group of such items from a table.
#include <map>
#include <mutex>
#include <optional>
#include <span>
#include <tuple>
#include <vector>

#include "core/SimModel.h"
#include "core/SimRecord.h"

struct SimItemKey {
    WORD code;  // the request's command code
    BYTE item;
    WORD key;   // the entry within the item (a station, a CO line); 0 where there is none
    auto operator<=>(const SimItemKey&) const = default;
};

// What the system keeps (SimSystem::GroupStore<SimItemStore>()); safe from any thread.
class SimItemStore {
public:
    using Bytes = std::vector<BYTE>;
    // The bytes an item holds before anything was written; none: the item is empty.
    using Defaults = Bytes (*)(const SimModel& model, const SimItemKey& key);

    explicit SimItemStore(const SimModel& model) : m_model(model) {}

    // The defaults of one request code (a row's, set when its handler first runs).
    void SetDefaults(WORD code, Defaults defaults);
    Bytes Get(const SimItemKey& key) const;
    void Set(const SimItemKey& key, Bytes bytes);

private:
    mutable std::mutex m_mutex;
    const SimModel& m_model;
    std::map<WORD, Defaults> m_defaults;
    std::map<SimItemKey, Bytes> m_items;
};

// One request code of a table-driven group, as the system reads and answers it. The
// first keyBytes data bytes name the entry (most significant first) and come back
// before the stored bytes; the rest is what is stored.
struct SimStoredItem {
    WORD requestCode;
    SimForm form;
    BYTE firstItem;
    BYTE lastItem;        // items outside are refused with status 2
    size_t keyBytes = 0;  // 0, 1 or 2
    size_t maxBytes = 16; // a longer write is refused (result 1)
    SimItemStore::Defaults defaults = nullptr;
    size_t fixedData = 2;  // data bytes of a fixed record
};

namespace SimStoredItems {
inline constexpr BYTE kStatusNoSuchItem = 2;
// Answers ctx's request from the row of its code; a code without a row, a malformed
// record and the parts of split writes get no answer. The reply code is the request
// code plus one.
void Handle(SimRequestContext& ctx, std::span<const SimStoredItem> rows);
}  // namespace SimStoredItems
