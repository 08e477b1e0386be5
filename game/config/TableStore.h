#pragma once
// The static storage behind a record class (used by the generated code only).
//
// Every Load first replaces the containers with empty ones (a lookup made while the file is
// awaited finds an empty table), then fills them row by row. The row objects themselves live
// in an arena that a reload does not free, so a row pointer that a lookup handed out stays
// valid; the process reset (between tests) empties everything.

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/ProcessReset.h"
#include "game/config/TableContainers.h"

namespace game {

inline int RegisterTableReset(std::function<void()> reset) { return engine::RegisterProcessReset(std::move(reset)); }

// Appends "<list> <length>, ..." to `faults` (after a "; " when it holds a group already) when
// the lists of one numbered group, paired by position, differ in length.
inline void AppendUnevenGroup(std::string& faults, std::initializer_list<std::pair<std::string_view, size_t>> lists) {
    bool even = true;
    for (const auto& list : lists) even = even && list.second == lists.begin()->second;
    if (even) return;
    if (!faults.empty()) faults += "; ";
    bool first = true;
    for (const auto& [name, length] : lists) {
        if (!first) faults += ", ";
        faults.append(name).append(" ").append(std::to_string(length));
        first = false;
    }
}

template <class Row>
class StoreBase {
public:
    StoreBase() {
        RegisterTableReset([this] { ResetAll(); });
    }
    StoreBase(const StoreBase&) = delete;
    StoreBase& operator=(const StoreBase&) = delete;

    // The index list of `value`, created empty on first use.
    RowList<Row>& IndexOf(int32_t value) {
        RowList<Row>* list = index.Find(value);
        if (!list) {
            RowList<Row> fresh;
            fresh.reserve(4);  // an index value mostly has a few rows: no growth from one
            index.Set(value, std::move(fresh));
            list = index.Find(value);
        }
        return *list;
    }
    const RowList<Row>& GetBy(int32_t value) const {
        static const RowList<Row> kEmpty;
        const RowList<Row>* list = index.Find(value);
        return list ? *list : kEmpty;
    }

    RowArena<Row> rows;

protected:
    virtual ~StoreBase() = default;
    virtual void RenewData() = 0;
    void RenewIndex() { index = {}; }

private:
    void ResetAll() {
        RenewData();
        RenewIndex();
        rows.Clear();
    }
    OrderedMap<int32_t, RowList<Row>> index;
};

template <class Row>
class MapStore : public StoreBase<Row> {
public:
    void Renew() {
        RenewData();
        this->RenewIndex();
    }
    // Room for the `rows` rows a load is about to store (an estimate), and after the load the
    // room beyond what the rows need given back.
    void Reserve(size_t rows) { data.Reserve(rows); }
    void Fit() { data.Fit(); }
    const Row* Get(int32_t key) const {
        const Row* const* row = data.Find(key);
        return row ? *row : nullptr;
    }
    TableMap<Row> data;

private:
    void RenewData() override { data = {}; }
};

template <class Row>
class ListStore : public StoreBase<Row> {
public:
    void Renew() {
        RenewData();
        this->RenewIndex();
    }
    void Reserve(size_t rows) { data.reserve(rows); }
    void Fit() {
        if (data.capacity() / 2 > data.size()) data.shrink_to_fit();
    }
    const Row* Get(int32_t position) const {
        if (position < 0 || static_cast<size_t>(position) >= data.size()) return nullptr;
        return data[static_cast<size_t>(position)];
    }
    RowList<Row> data;

private:
    void RenewData() override { data = {}; }
};

template <class Row>
class DoubleStore : public StoreBase<Row> {
public:
    void Renew() { RenewData(); }
    // How the rows spread over the first keys is known only when read: nothing to size.
    void Reserve(size_t) {}
    void Fit() {}
    const Row* Get(int32_t k1, int32_t k2) const {
        const Row* const* row = data.Get(k1, k2);
        return row ? *row : nullptr;
    }
    TableDoubleMap<Row> data;

private:
    void RenewData() override { data = {}; }
};

}  // namespace game
