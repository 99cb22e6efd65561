#pragma once
#include <cstddef>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

namespace platform {

/// A list in insertion order whose entries leave in constant time: a leaving entry's slot is emptied (walks skip
/// empty slots) and the holes are closed, order kept, once they are half the list. So removing costs what is
/// removed, amortised, and never what stays. Each entry records its place; the caller says where with `indexOf`,
/// a callable giving the std::uint32_t& of an entry.
template <class Slot>
class HoledList {
public:
    static constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();

    const std::vector<Slot>& items() const { return items_; }
    std::size_t size() const { return items_.size(); }
    const Slot& operator[](std::size_t i) const { return items_[i]; }

    template <class IndexOf>
    void push(Slot s, IndexOf indexOf) {
        indexOf(*s) = static_cast<std::uint32_t>(items_.size());
        items_.push_back(std::move(s));
    }
    /// Empties the slot at `index` (an owning slot deletes what it held). The entry's record is not touched.
    void emptyAt(std::uint32_t index) {
        items_[index] = Slot{};
        ++holes_;
    }
    /// Takes the entry out if it is in the list.
    template <class Entry, class IndexOf>
    void remove(Entry& entry, IndexOf indexOf) {
        std::uint32_t& at = indexOf(entry);
        if (at == kNone) return;
        const std::uint32_t index = at;
        at = kNone;
        emptyAt(index);
    }
    /// Closes the holes, order kept, once they are half the list (so each pass is paid for by as many removals).
    template <class IndexOf>
    void closeHolesIfSparse(IndexOf indexOf) {
        if (holes_ * 2 <= items_.size()) return;
        std::size_t w = 0;
        for (std::size_t i = 0; i < items_.size(); ++i) {
            if (!items_[i]) continue;
            if (w != i) items_[w] = std::move(items_[i]);
            indexOf(*items_[w]) = static_cast<std::uint32_t>(w);
            ++w;
        }
        items_.resize(w);
        holes_ = 0;
    }
    void clear() {
        items_.clear();
        holes_ = 0;
    }

private:
    std::vector<Slot> items_;
    std::size_t holes_ = 0;
};

}  // namespace platform
