#pragma once
// The growable arrays that cross the protocol library's boundary: request data
// goes in as bytes or words, reply values come back as double words.
#include <algorithm>
#include <initializer_list>
#include <utility>
#include <vector>

#include "CString.h"
#include "WinTypes.h"

template <typename T>
class CTypedArray {
public:
    CTypedArray() = default;
    CTypedArray(std::initializer_list<T> values) : m_data(values) {}
    explicit CTypedArray(std::vector<T> values) : m_data(std::move(values)) {}

    int GetSize() const { return int(m_data.size()); }
    int GetCount() const { return GetSize(); }
    int GetUpperBound() const { return GetSize() - 1; }
    bool IsEmpty() const { return m_data.empty(); }
    void SetSize(int size) { m_data.resize(size < 0 ? 0 : size_t(size)); }
    void RemoveAll() { m_data.clear(); }

    T GetAt(int i) const { return m_data.at(size_t(i)); }
    void SetAt(int i, T v) { m_data.at(size_t(i)) = v; }
    // Grows the array as needed, as the framework's array does.
    void SetAtGrow(int i, T v) {
        if (i < 0) return;
        if (size_t(i) >= m_data.size()) m_data.resize(size_t(i) + 1);
        m_data[size_t(i)] = v;
    }
    int Add(T v) { m_data.push_back(std::move(v)); return GetSize() - 1; }
    int Append(const CTypedArray& other) {
        const size_t first = m_data.size(), count = other.m_data.size();
        // Grown, then copied: GCC 12 at -O2 takes an insert onto a few bytes for an overflow.
        // The count is taken first, so an array may append itself.
        m_data.resize(first + count);
        std::copy_n(other.m_data.begin(), count, m_data.begin() + std::ptrdiff_t(first));
        return int(first);
    }
    void Copy(const CTypedArray& other) { m_data = other.m_data; }
    void InsertAt(int i, T v, int count = 1) {
        if (i < 0) return;
        if (size_t(i) > m_data.size()) m_data.resize(size_t(i));
        m_data.insert(m_data.begin() + i, size_t(count), v);
    }
    void RemoveAt(int i, int count = 1) {
        if (i < 0 || size_t(i) >= m_data.size()) return;
        size_t end = std::min(m_data.size(), size_t(i) + size_t(std::max(count, 0)));
        m_data.erase(m_data.begin() + i, m_data.begin() + std::ptrdiff_t(end));
    }

    T& operator[](int i) { return m_data.at(size_t(i)); }
    T operator[](int i) const { return m_data.at(size_t(i)); }
    T* GetData() { return m_data.data(); }
    const T* GetData() const { return m_data.data(); }

    std::vector<T>& vec() { return m_data; }
    const std::vector<T>& vec() const { return m_data; }
    auto begin() { return m_data.begin(); }
    auto end() { return m_data.end(); }
    auto begin() const { return m_data.begin(); }
    auto end() const { return m_data.end(); }
    bool operator==(const CTypedArray&) const = default;

private:
    std::vector<T> m_data;
};

using CByteArray = CTypedArray<BYTE>;
using CWordArray = CTypedArray<WORD>;
using CDWordArray = CTypedArray<DWORD>;
using CUIntArray = CTypedArray<UINT>;
using CStringArray = CTypedArray<CString>;
