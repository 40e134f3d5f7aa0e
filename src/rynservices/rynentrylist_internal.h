// The registry behind the display, exec and interaction managers and the
// keyboard and mouse behaviours (never exported).
#ifndef RYN_SERVICES_ENTRYLIST_INTERNAL_H
#define RYN_SERVICES_ENTRYLIST_INTERNAL_H

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace ryn::services {

// A flag is a byte the game owns; any non-zero byte counts as set, whatever
// type the game stored through it.
inline bool flagAllows(const bool* flag) {
    return flag == nullptr || *reinterpret_cast<const unsigned char*>(flag) != 0;
}

// Entries in run order: ascending key, then order of adding. Callbacks run
// from a walk may add and remove entries of the same list:
// - an entry added during a walk waits in a side list until the outermost
//   walk ends, so the walk neither reaches it nor sees positions shift;
// - an entry removed during a walk is only marked, skipped from then on, and
//   erased when the outermost walk ends.
template <typename Entry> class EntryList {
  public:
    int32_t add(const Entry& entry, int32_t key = 0) {
        const Slot slot{nextId++, key, false, entry};
        if (depth > 0) {
            pending.push_back(slot);
        } else {
            insert(slot);
        }
        return slot.id;
    }

    // False when no entry with this ID is registered.
    bool remove(int32_t id) {
        for (std::size_t i = 0; i < slots.size(); ++i) {
            if (slots[i].id == id && !slots[i].removed) {
                if (depth > 0) {
                    slots[i].removed = true;
                    dirty = true;
                } else {
                    slots.erase(slots.begin() + static_cast<std::ptrdiff_t>(i));
                }
                return true;
            }
        }
        for (std::size_t i = 0; i < pending.size(); ++i) {
            if (pending[i].id == id) {
                pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(i));
                return true;
            }
        }
        return false;
    }

    // Drops every entry and its memory; IDs keep counting. Safe inside a walk,
    // which then simply ends.
    void clear() {
        std::vector<Slot>().swap(slots);
        std::vector<Slot>().swap(pending);
        dirty = false;
    }

    // A walk may span several passes (one per key change, for instance):
    // enter, any number of forEach, leave.
    void enter() { ++depth; }
    void leave() {
        if (--depth == 0) {
            settle();
        }
    }

    // Calls f with a copy of every live entry in run order, so f may grow or
    // free the list. Only between enter and leave.
    template <typename F> void forEach(F&& f) {
        for (std::size_t i = 0; i < slots.size(); ++i) {
            if (slots[i].removed) {
                continue;
            }
            const Entry entry = slots[i].entry;
            f(entry);
        }
    }

    template <typename F> void walk(F&& f) {
        enter();
        forEach(f);
        leave();
    }

  private:
    struct Slot {
        int32_t id;
        int32_t key;
        bool removed;
        Entry entry;
    };

    // Behind every entry whose key is not greater: a new entry ends its key's run.
    void insert(const Slot& slot) {
        auto at = std::upper_bound(slots.begin(), slots.end(), slot.key,
                                   [](int32_t key, const Slot& s) { return key < s.key; });
        slots.insert(at, slot);
    }

    void settle() {
        if (dirty) {
            slots.erase(
                std::remove_if(slots.begin(), slots.end(), [](const Slot& s) { return s.removed; }),
                slots.end());
            dirty = false;
        }
        for (const Slot& slot : pending) {
            insert(slot);
        }
        pending.clear();
    }

    std::vector<Slot> slots;
    std::vector<Slot> pending;
    int32_t nextId = 0;
    int depth = 0;
    bool dirty = false;
};

} // namespace ryn::services

#endif
