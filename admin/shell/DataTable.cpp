/*
 * Loads a tab-separated value table once, in the constructor, and answers look-ups from memory
 * afterwards. PathFor chooses the file for a model, Load turns its lines into records, and the
 * look-ups go either by record index, guarded by At, or by a linear scan for a name or value.
 * Nothing changes the records after loading, so an index stays valid for the life of the object.
 */
#include "DataTable.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "ProgramQuit.h"
#include "TabFields.h"
#include "core/MessageBox.h"
#include "core/Paths.h"

namespace {
constexpr const char* kCannotReadData = "내부 데이터를 읽어 들일 수 없습니다.";

// The tables that ship in dataM only and serve every model.
constexpr std::array<std::string_view, 4> kMiddleModelOnly = {"114", "180", "181", "182"};
}  // namespace

CDataTable::CDataTable(const char* path) { Load(platform::MapPath(path)); }

CDataTable::~CDataTable() = default;

CString CDataTable::ModelFolder(int systemCategory) {
    switch (systemCategory) {
    case 32:
    case 64: return ".\\dataS\\";
    case 96:
    case 112: return ".\\dataL\\";
    default: return ".\\dataM\\";
    }
}

CString CDataTable::PathFor(int systemCategory, const char* stem) {
    std::string_view s(stem ? stem : "");
    bool middleOnly = std::find(kMiddleModelOnly.begin(), kMiddleModelOnly.end(), s) != kMiddleModelOnly.end();
    // With category 32, stem 141 gives .\dataS\141.dat, but 180 gives .\dataM\180.dat.
    return (middleOnly ? CString(".\\dataM\\") : ModelFolder(systemCategory)) + CString(s) + ".dat";
}

void CDataTable::Load(const CString& path) {
    std::vector<std::string> lines;
    if (!tabfields::ReadLines(path, lines) || lines.empty()) {
        AfxMessageBox(kCannotReadData, MB_OK);
        PostQuitRequest();
        return;
    }
    // The first line holds the record count; a negative one counts as 0.
    int count = std::clamp(tabfields::LeadingInt(lines[0]), 0, kMaxRecords);
    // The announced count fixes the table size. Further lines are ignored, and records for which
    // no line follows keep an empty name and zeros.
    m_records.resize(size_t(count));

    size_t slot = 0;
    for (size_t i = 1; i < lines.size() && slot < m_records.size(); ++i) {
        auto fields = tabfields::Split(lines[i]);
        // A line with fewer than two fields is passed over without using up a slot, so the records
        // after it stay contiguous.
        if (fields.size() < 2) continue;
        DataTableRecord& r = m_records[slot++];
        r.name = tabfields::Cut(fields[0], kMaxNameLength);
        // Four fields are name, low, high and value.
        if (fields.size() >= 4) {
            r.low = tabfields::LeadingInt(fields[1]);
            r.high = tabfields::LeadingInt(fields[2]);
            r.value = tabfields::LeadingInt(fields[3]);
        } else {
            // Two fields, or three with the last one missing: a name and its value, no range.
            r.value = tabfields::LeadingInt(fields[1]);
        }
    }
}

const DataTableRecord* CDataTable::At(int index) const {
    return index >= 0 && index < GetCount() ? &m_records[size_t(index)] : nullptr;
}

void CDataTable::FillStringArray(CStringArray& array) const {
    // Names are appended, so whatever the array already holds stays in front of them.
    array.vec().reserve(array.vec().size() + m_records.size());
    for (const auto& r : m_records) array.Add(r.name);
}

int CDataTable::IndexOfName(const char* name) const {
    for (int i = 0; i < GetCount(); ++i)
        if (m_records[size_t(i)].name == name) return i;
    return -1;
}

int CDataTable::IndexOfValue(int value) const {
    for (int i = 0; i < GetCount(); ++i)
        if (m_records[size_t(i)].value == value) return i;
    return -1;
}

int CDataTable::ValueAt(int index) const {
    const DataTableRecord* r = At(index);
    // A record may itself hold -1, so the result alone does not prove that the index is outside
    // the table.
    return r ? r->value : -1;
}

int CDataTable::ValueOfName(const char* name) const {
    int i = IndexOfName(name);
    return i < 0 ? -1 : m_records[size_t(i)].value;
}

CString CDataTable::NameOfValue(int value) const {
    int i = IndexOfValue(value);
    return i < 0 ? CString() : m_records[size_t(i)].name;
}

bool CDataTable::IsInRange(int index, int value) const {
    const DataTableRecord* r = At(index);
    if (!r) return false;
    // A record with low and high both 0 accepts any value; otherwise both ends are included.
    return (r->low == 0 && r->high == 0) || (r->low <= value && value <= r->high);
}

int CDataTable::LowAt(int index) const {
    const DataTableRecord* r = At(index);
    return r ? r->low : 0;
}

int CDataTable::HighAt(int index) const {
    const DataTableRecord* r = At(index);
    return r ? r->high : 0;
}
