// The registry kit: heap records kept in one ID-keyed Ryn list, as every
// module that hands out identifiers keeps them (compiled into each library,
// never exported).
//
// A record is a plain struct from malloc/calloc whose first field is its
// int32_t identifier; once added it belongs to the registry, which frees it
// on remove() and on releaseAll(). Identifiers come from the module's own
// counter: the kit never issues them.
//
// Lookups by identifier either walk the list with its one cursor, as the
// list's users are promised where the cursor can be seen (Walk), or go
// through an index and a last-found cache for registries drawn from many
// times a frame (Indexed). Lookups by anything else always walk.
//
// What an identifier that names nothing does is the caller's choice, one of:
//   find()                      null, the caller ignores or reports it;
//   RYN_REGISTRY_REQUIRE(...)   an assertion report with the caller's text,
//                               source and line.
#ifndef RYN_COMMON_REGISTRY_H
#define RYN_COMMON_REGISTRY_H

#include <cstdint>
#include <cstdlib>
#include <unordered_map>

#include "rynutil.h"

#include "common/rynassert.h"

namespace ryn {

// The list identifier of a registry that is not open. Lists are numbered
// from 1, so 0 never names one and fails the list module's "listID>0".
constexpr int kNoList = 0;

enum class RegistryLookup { Walk, Indexed };

template <typename Record, RegistryLookup kLookup = RegistryLookup::Walk> class Registry {
  public:
    // Creates the list; records of an earlier list must have been released.
    void open() {
        list_ = rynLinkedListCreate();
        forget();
    }

    bool isOpen() const { return list_ != kNoList; }

    // The list's identifier (kNoList when closed), for the list functions a
    // module's own walks need.
    int list() const { return list_; }

    // A zeroed record with the given identifier, appended to the list.
    Record* create(int32_t id) {
        Record* record = RYN_CHECK_ALLOC(static_cast<Record*>(std::calloc(1, sizeof(Record))));
        record->id = id;
        add(record);
        return record;
    }

    // Appends a record the caller allocated and filled in.
    void add(Record* record) {
        rynLinkedListAdd(list_, record);
        if (kLookup == RegistryLookup::Indexed) {
            index_.emplace(record->id, record); // the first with an identifier wins
        }
    }

    // Takes the record out of the list (the list checks that it is there)
    // and frees it.
    void remove(Record* record) {
        if (last_ == record) {
            last_ = nullptr;
        }
        if (kLookup == RegistryLookup::Indexed) {
            const auto it = index_.find(record->id);
            if (it != index_.end() && it->second == record) {
                index_.erase(it);
            }
        }
        rynLinkedListDel(list_, record);
        std::free(record);
    }

    // The first record with that identifier, or null. A closed registry
    // finds nothing when indexed; a walk fails the list's own "listID>0", as
    // a module's walk of its list always has.
    Record* find(int id) {
        if (kLookup == RegistryLookup::Indexed) {
            if (list_ == kNoList) {
                return nullptr;
            }
            if (last_ != nullptr && last_->id == id) {
                return last_;
            }
            const auto it = index_.find(id);
            if (it == index_.end()) {
                return nullptr;
            }
            last_ = it->second;
            return last_;
        }
        return findIf([id](const Record& r) { return r.id == id; });
    }

    // Walks from the first record and returns the first that matches, with
    // the cursor left on it; null (cursor at the end) when none does.
    template <typename Predicate> Record* findIf(Predicate matches) {
        for (void* p = rynLinkedListGetFirst(list_); p != nullptr;
             p = rynLinkedListGetNext(list_)) {
            Record* record = static_cast<Record*>(p);
            if (matches(*record)) {
                return record;
            }
        }
        return nullptr;
    }

    // find(), failing the assertion `expression` of the caller when nothing
    // matches. Used through RYN_REGISTRY_REQUIRE.
    Record* require(int id, const char* expression, const char* source, int line) {
        Record* record = find(id);
        if (record == nullptr) {
            assertFailed(expression, source, line);
        }
        return record;
    }

    // Frees every record as the walk reaches it (a freed record's node stays
    // valid until the list goes), destroys the list and closes the registry.
    // Like every walk, it fails the list's "listID>0" on a closed registry:
    // callers for whom a second release is harmless test isOpen() first.
    void releaseAll() {
        for (void* p = rynLinkedListGetFirst(list_); p != nullptr;
             p = rynLinkedListGetNext(list_)) {
            std::free(p);
        }
        rynLinkedListDestroy(list_);
        list_ = kNoList;
        forget();
    }

  private:
    void forget() {
        index_.clear();
        last_ = nullptr;
    }

    int list_ = kNoList;
    std::unordered_map<int, Record*> index_; // Indexed only
    Record* last_ = nullptr;                 // Indexed only
};

} // namespace ryn

// The record with that identifier; when there is none, the assertion report
// quotes `expression` with the calling source and line.
#define RYN_REGISTRY_REQUIRE(registry, id, expression)                                             \
    (registry).require((id), expression, RYN_SOURCE, __LINE__)

#endif
