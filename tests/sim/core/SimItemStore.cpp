#include "SimItemStore.h"

void SimItemStore::SetDefaults(WORD code, Defaults defaults) {
    std::lock_guard lock(m_mutex);
    m_defaults[code] = defaults;
}

SimItemStore::Bytes SimItemStore::Get(const SimItemKey& key) const {
    std::lock_guard lock(m_mutex);
    if (auto it = m_items.find(key); it != m_items.end()) return it->second;
    auto d = m_defaults.find(key.code);
    return d != m_defaults.end() && d->second ? d->second(m_model, key) : Bytes{};
}

void SimItemStore::Set(const SimItemKey& key, Bytes bytes) {
    std::lock_guard lock(m_mutex);
    m_items[key] = std::move(bytes);
}

namespace SimStoredItems {
void Handle(SimRequestContext& ctx, std::span<const SimStoredItem> rows) {
    const SimStoredItem* row = nullptr;
    for (const SimStoredItem& r : rows)
        if (r.requestCode == ctx.Code()) row = &r;
    if (!row) return;
    const std::optional<SimRequest> request = ParseSimRequest(ctx.payload, row->form, row->fixedData);
    if (!request || request->data.size() < row->keyBytes) return;

    SimItemStore& store = ctx.system.GroupStore<SimItemStore>();
    if (row->defaults) store.SetDefaults(row->requestCode, row->defaults);
    const std::vector<BYTE> keyBytes(request->data.begin(), request->data.begin() + long(row->keyBytes));
    WORD key = 0;
    for (BYTE b : keyBytes) key = WORD(key << 8 | b);
    const SimItemKey itemKey{row->requestCode, request->item, key};
    const bool known = request->item >= row->firstItem && request->item <= row->lastItem;
    const bool refused = SimRefuses(ctx.system, row->requestCode, request->op);
    SimAnswer answer(ctx, WORD(row->requestCode + 1), row->form, row->fixedData);

    if (request->op == kSimRead) {
        // A refusal is padded to the seven bytes the host reads of a short record.
        if (refused) return answer.Refuse(request->item, kSimStatusRefused, {0, 0});
        if (!known) return answer.Refuse(request->item, kStatusNoSuchItem, {0, 0});
        std::vector<BYTE> data = keyBytes;
        const std::vector<BYTE> stored = store.Get(itemKey);
        data.insert(data.end(), stored.begin(), stored.end());
        answer.Data(request->item, data);
    } else if (request->op == kSimWrite) {
        std::vector<BYTE> value(request->data.begin() + long(row->keyBytes), request->data.end());
        const bool valid = !refused && known && value.size() <= row->maxBytes;
        if (valid) store.Set(itemKey, std::move(value));
        answer.Result(request->item, valid ? kSimResultOk : kSimResultRefused, keyBytes);
    }
}
}  // namespace SimStoredItems
