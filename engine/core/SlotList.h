#pragma once
// An ordered list of pointers that forgets one in constant time. Each item keeps its own position
// (through Slot), so removal leaves a hole instead of searching; the holes are squeezed out, and the
// positions renumbered, the next time the list is read as a whole. A walk that must survive removals
// uses Raw() and skips nulls.
#include <cstddef>
#include <vector>

namespace engine {

// Slot: a functor type with `size_t& operator()(T*) const` giving the item's stored position.
template <class T, class Slot>
class SlotList {
public:
    static constexpr size_t kNone = static_cast<size_t>(-1);

    void PushBack(T* item) {
        Slot()(item) = items_.size();
        items_.push_back(item);
    }

    // False when the item is not in this list.
    bool Remove(T* item) {
        size_t& slot = Slot()(item);
        if (slot >= items_.size() || items_[slot] != item) return false;
        items_[slot] = nullptr;
        slot = kNone;
        ++holes_;
        // A hole at the end costs nothing to close.
        while (!items_.empty() && items_.back() == nullptr) {
            items_.pop_back();
            --holes_;
        }
        return true;
    }

    size_t Size() const { return items_.size() - holes_; }
    bool Empty() const { return Size() == 0; }

    // Without holes; positions are current.
    const std::vector<T*>& Items() const {
        Compact();
        return items_;
    }
    T* At(size_t i) const { return i < Size() ? Items()[i] : nullptr; }
    // The item's position, or kNone when it is not in this list.
    size_t IndexOf(T* item) const {
        Compact();
        size_t slot = Slot()(item);
        return slot < items_.size() && items_[slot] == item ? slot : kNone;
    }

    // Moves an item of the list to a position (clamped), keeping the others' order.
    void Move(T* item, size_t index) {
        size_t from = IndexOf(item);
        if (from == kNone) return;
        if (index >= items_.size()) index = items_.size() - 1;
        if (from < index) {
            for (size_t i = from; i < index; ++i) Place(items_[i + 1], i);
        } else {
            for (size_t i = from; i > index; --i) Place(items_[i - 1], i);
        }
        Place(item, index);
    }

    // Puts `replacement` where `item` is.
    void Replace(T* item, T* replacement) {
        size_t slot = Slot()(item);
        if (slot >= items_.size() || items_[slot] != item) return;
        Place(replacement, slot);
        Slot()(item) = kNone;
    }

    // With holes (null); stable while a walk removes items.
    const std::vector<T*>& Raw() const { return items_; }

    void Compact() const {
        if (holes_ == 0) return;
        size_t out = 0;
        for (T* item : items_) {
            if (!item) continue;
            Slot()(item) = out;
            items_[out++] = item;
        }
        items_.resize(out);
        holes_ = 0;
    }

    void Clear() {
        for (T* item : items_)
            if (item) Slot()(item) = kNone;
        items_.clear();
        holes_ = 0;
    }

private:
    void Place(T* item, size_t at) {
        items_[at] = item;
        Slot()(item) = at;
    }

    mutable std::vector<T*> items_;
    mutable size_t holes_ = 0;
};

}  // namespace engine
