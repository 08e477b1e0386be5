#pragma once
// The containers behind the table lookups.
//
// OrderedMap: a map from an integer key that walks its entries in the order in which their
// keys first appeared; storing a key again replaces the value in place, so a replaced row
// keeps the position of the row it replaced. DoubleKeyMap: a two-level map of such maps.
// RowArena: owns the row objects of one table; rows are never moved or freed while the
// process runs (a reload adds a new generation beside the old one), so a row pointer handed
// out by a lookup stays valid.

#include <algorithm>
#include <concepts>
#include <cstdint>
#include <deque>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

namespace game {

template <std::integral K, class V>
class OrderedMap {
public:
    using Entry = std::pair<K, V>;
    using const_iterator = typename std::vector<Entry>::const_iterator;

    // Makes room for `count` entries in all, so that storing them moves nothing.
    void Reserve(size_t count) {
        entries.reserve(count);
        if (count > kLinear && SlotsFor(count) > slots.size()) Rehash(SlotsFor(count));
    }
    // Gives back room far beyond the entries held (room reserved from an estimate that came
    // out too high), keeping no more than twice what they need.
    void Fit() {
        if (entries.capacity() / 2 > entries.size()) entries.shrink_to_fit();
        const size_t need = entries.size() > kLinear ? SlotsFor(entries.size()) : 0;
        if (slots.size() / 2 > need) {
            if (need == 0)
                slots = {};
            else
                Rehash(need);
        }
    }

    // Stores `value` under `key`, replacing an earlier value in place.
    [[gnu::always_inline]] void Set(K key, V value) {
        if (slots.empty() || (entries.size() + 1) * 4 > slots.size() * 3) return SetSlow(key, std::move(value));
        const size_t hash = Hash(key);
        const size_t slot = FindSlot(key, hash);
        if (slots[slot] != kEmpty) {
            entries[PositionIn(slots[slot])].second = std::move(value);
            return;
        }
        slots[slot] = SlotOf(entries.size(), hash);
        entries.emplace_back(key, std::move(value));
        // Keys mostly come in a steady stride (ascending ids): the slot of the key that would
        // come next is fetched now, while the caller reads its next row.
        using U = std::make_unsigned_t<K>;
        const K next = static_cast<K>(static_cast<U>(key) + (static_cast<U>(key) - static_cast<U>(lastKey)));
        lastKey = key;
        __builtin_prefetch(&slots[Hash(next) & (slots.size() - 1)]);
    }

    // The value of `key`, or null.
    const V* Find(K key) const { return FindIn(*this, key); }
    V* Find(K key) { return FindIn(*this, key); }
    bool Contains(K key) const { return Find(key) != nullptr; }

    size_t Size() const { return entries.size(); }
    bool Empty() const { return entries.empty(); }
    const_iterator begin() const { return entries.begin(); }
    const_iterator end() const { return entries.end(); }
    const Entry& At(size_t position) const { return entries[position]; }

private:
    static constexpr uint32_t kEmpty = 0xFFFFFFFFu;
    // Maps up to this size have no slots: their few entries are searched in order (the inner
    // maps of a two-level table are mostly this small).
    static constexpr size_t kLinear = 8;

    // The 64-bit finaliser of MurmurHash3: ids that run in strides (1001, 2001 ...) still
    // spread over the slots.
    static size_t Hash(K key) {
        uint64_t x = static_cast<uint64_t>(key);
        x ^= x >> 33;
        x *= 0xff51afd7ed558ccdULL;
        x ^= x >> 33;
        return static_cast<size_t>(x);
    }
    template <class Self>
    static auto FindIn(Self& self, K key) -> decltype(&self.entries[0].second) {
        if (self.slots.empty()) {
            for (auto& entry : self.entries)
                if (entry.first == key) return &entry.second;
            return nullptr;
        }
        const uint32_t slot = self.slots[self.FindSlot(key, Hash(key))];
        return slot == kEmpty ? nullptr : &self.entries[PositionIn(slot)].second;
    }
    // A slot holds the entry's position and, in its top byte, the top byte of the key's hash:
    // a probe passes over most other keys' slots without reading their entries.
    static constexpr uint32_t kPositionBits = 24;
    static constexpr uint32_t kPositionMask = (1u << kPositionBits) - 1;
    static uint32_t SlotOf(size_t position, size_t hash) {
        return static_cast<uint32_t>(hash >> (8 * sizeof(size_t) - 8)) << kPositionBits | static_cast<uint32_t>(position);
    }
    static size_t PositionIn(uint32_t slot) { return slot & kPositionMask; }
    // The slot of `key`, or the empty slot where it would go.
    size_t FindSlot(K key, size_t hash) const {
        const size_t mask = slots.size() - 1;
        const uint32_t tag = SlotOf(0, hash);
        size_t slot = hash & mask;
        while (slots[slot] != kEmpty &&
               ((slots[slot] & ~kPositionMask) != tag || entries[PositionIn(slots[slot])].first != key))
            slot = (slot + 1) & mask;
        return slot;
    }
    // The slots that hold `count` entries at most three quarters full (a power of two).
    static size_t SlotsFor(size_t count) {
        size_t size = 16;
        while (size * 3 < count * 4) size *= 2;
        return size;
    }
    // A store into a map without slots, or one that needs more of them.
    [[gnu::noinline]] void SetSlow(K key, V value) {
        if (slots.empty()) {
            if (V* known = Find(key)) {
                *known = std::move(value);
                return;
            }
            if (entries.size() < kLinear) {
                if (entries.capacity() == 0) entries.reserve(4);
                entries.emplace_back(key, std::move(value));
                return;
            }
        }
        Rehash(SlotsFor(entries.size() + 1));
        Set(key, std::move(value));
    }
    void Rehash(size_t size) {
        if (size / 4 * 3 >= kPositionMask) throw std::length_error("a table map holds fewer than 16777215 entries");
        slots = std::vector<uint32_t>(size, kEmpty);  // a new vector: a smaller size also frees room
        for (uint32_t i = 0; i < entries.size(); ++i) {
            const size_t hash = Hash(entries[i].first);
            slots[FindSlot(entries[i].first, hash)] = SlotOf(i, hash);
        }
    }

    std::vector<Entry> entries;
    K lastKey{};  // the key stored last, for the guess of the next one
    std::vector<uint32_t> slots;  // open addressing, linear probing; see SlotOf
};

// A table's map from key to row.
template <class Row>
using TableMap = OrderedMap<int32_t, const Row*>;

// The list of one index value (or of a list-shaped table), in file order.
template <class Row>
using RowList = std::vector<const Row*>;

template <std::integral K1, std::integral K2, class V>
class DoubleKeyMap {
public:
    using Inner = OrderedMap<K2, V>;

    // Creates the inner map of `k1` when there is none, then stores `v` under `k2` in it. A
    // new inner map starts with room for as many entries as the one made before it holds (the
    // rows of a first key mostly come together, and groups are alike in size); all that room
    // together never exceeds the entries stored.
    void Set(K1 k1, K2 k2, V v) {
        Inner** inner = outer.Find(k1);
        if (!inner) {
            const size_t room = inners.empty() ? 0 : inners.back().Size();
            Inner& made = inners.emplace_back();
            made.Reserve(room);
            outer.Set(k1, &made);
            inner = outer.Find(k1);
        }
        (*inner)->Set(k2, std::move(v));
    }
    // The value, or null when `k1` has no inner map or it has no `k2`.
    const V* Get(K1 k1, K2 k2) const {
        const Inner* inner = GetSubMap(k1);
        return inner ? inner->Find(k2) : nullptr;
    }
    // The inner map of `k1` itself, or null.
    const Inner* GetSubMap(K1 k1) const {
        Inner* const* inner = outer.Find(k1);
        return inner ? *inner : nullptr;
    }
    // The first keys in order of first appearance, with their inner maps.
    const OrderedMap<K1, Inner*>& Outer() const { return outer; }
    size_t Size() const { return outer.Size(); }

private:
    OrderedMap<K1, Inner*> outer;
    std::deque<Inner> inners;  // made in blocks; an inner map never moves
};

template <class Row>
using TableDoubleMap = DoubleKeyMap<int32_t, int32_t, const Row*>;

template <class Row>
class RowArena {
public:
    RowArena() = default;
    RowArena(const RowArena&) = delete;
    RowArena& operator=(const RowArena&) = delete;
    ~RowArena() { Clear(); }

    // The row that `make` returns, built in place at a stable address (`make` returns the row
    // by value, so it is never copied or moved). Rows are made in blocks that double in size
    // (16 up to 256 rows), so a big table does not allocate once per row. When `make` throws,
    // no row is made.
    template <class Make>
    Row& Add(Make&& make) {
        if (next == limit) NewBlock();
        Row* row = ::new (static_cast<void*>(next)) Row(make());
        ++next;
        ++blocks.back().used;
        ++count;
        return *row;
    }
    void Clear() {
        for (Block& block : blocks) {
            std::destroy_n(block.rows, block.used);
            std::allocator<Row>().deallocate(block.rows, block.size);
        }
        blocks.clear();
        next = limit = nullptr;
        count = 0;
    }
    size_t Size() const { return count; }

private:
    struct Block {
        Row* rows;    // room for `size` rows, the first `used` constructed
        size_t size;
        size_t used;
    };

    [[gnu::noinline]] void NewBlock() {
        const size_t size = blocks.empty() ? 16 : std::min<size_t>(blocks.back().size * 2, 256);
        blocks.reserve(blocks.size() + 1);  // so that the push below cannot fail and lose the block
        Row* rows = std::allocator<Row>().allocate(size);
        blocks.push_back(Block{rows, size, 0});
        next = rows;
        limit = rows + size;
    }

    std::vector<Block> blocks;
    Row* next = nullptr;   // the next free row of the last block
    Row* limit = nullptr;  // the end of the last block
    size_t count = 0;
};

}  // namespace game
