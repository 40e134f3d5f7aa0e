// ID-keyed linked lists: the registry of every live list, each list's nodes
// and its one traversal cursor.
#include "rynutil.h"

#include <cstdlib>
#include <unordered_map>

#include "common/rynassert.h"
#include "rynutil/rynlinkedlist_internal.h"

namespace {

struct Node {
    void* obj;
    Node* prev;
    Node* next;
};

struct List {
    int32_t id;
    int32_t count;
    Node head;    // holds no object; head.next is the first node
    Node* last;   // &head while empty
    Node* cursor; // nullptr is "none"; never &head
};

// The registry of lists. Lists are found through an index from ID to record,
// so a lookup costs the same whatever the number of live lists; the most
// recently used list is checked first.
struct State {
    std::unordered_map<int32_t, List*> byId;
    List* current = nullptr;
    int32_t lastIssuedId = 0;
};

// Created by the first use and never torn down, unlike other modules' state:
// lists have no Init or DeInit, so any list call is safe until the process
// ends, static destructors included.
State& state() {
    static State* s = new State;
    return *s;
}

// An ID that names no live list is reported rather than left undefined.
List* lookup(int listID) {
    State& reg = state();
    if (reg.current != nullptr && reg.current->id == listID) {
        return reg.current;
    }
    List* list = nullptr;
    auto it = reg.byId.find(listID);
    if (it != reg.byId.end()) {
        list = it->second;
    }
    RYN_ASSERT(list!=NULL);
    reg.current = list;
    return list;
}

Node* newNode(void* obj, Node* prev, Node* next) {
    Node* n = RYN_CHECK_ALLOC(static_cast<Node*>(std::malloc(sizeof(Node))));
    n->obj = obj;
    n->prev = prev;
    n->next = next;
    return n;
}

void* objAt(const Node* n) {
    return n != nullptr ? n->obj : nullptr;
}

void* first(List* list) {
    list->cursor = list->head.next;
    return objAt(list->cursor);
}

void* next(List* list) {
    if (list->cursor != nullptr) {
        list->cursor = list->cursor->next;
    }
    return objAt(list->cursor);
}

void* prev(List* list) {
    if (list->cursor != nullptr) {
        Node* p = list->cursor->prev;
        list->cursor = (p == &list->head) ? nullptr : p;
    }
    return objAt(list->cursor);
}

void clearNodes(List* list) {
    Node* n = list->head.next;
    while (n != nullptr) {
        Node* following = n->next;
        std::free(n);
        n = following;
    }
    list->count = 0;
    list->head.next = nullptr;
    list->head.prev = nullptr;
    list->last = &list->head;
    // The cursor no longer designates a node; a walk must restart.
    list->cursor = nullptr;
}

void unlink(List* list, Node* n) {
    n->prev->next = n->next;
    if (n->next != nullptr) {
        n->next->prev = n->prev;
    } else {
        list->last = n->prev;
    }
    std::free(n);
    list->count--;
    list->cursor = nullptr;
}

} // namespace

extern "C" {

int rynLinkedListCreate(void) {
    State& reg = state();
    List* list = RYN_CHECK_ALLOC(static_cast<List*>(std::malloc(sizeof(List))));
    list->id = ++reg.lastIssuedId;
    list->count = 0;
    list->head.obj = nullptr;
    list->head.prev = nullptr;
    list->head.next = nullptr;
    list->last = &list->head;
    list->cursor = nullptr;
    reg.byId.emplace(list->id, list);
    return list->id;
}

void rynLinkedListDestroy(int listID) {
    RYN_ASSERT(listID>0);
    List* list = lookup(listID);
    clearNodes(list);
    State& reg = state();
    reg.byId.erase(list->id);
    if (reg.current == list) {
        reg.current = nullptr;
    }
    std::free(list);
}

void rynLinkedListClear(int listID) {
    clearNodes(lookup(listID));
}

void rynLinkedListAdd(int listID, void* obj) {
    RYN_ASSERT(listID>0);
    RYN_ASSERT(obj!=NULL);
    List* list = lookup(listID);
    Node* n = newNode(obj, list->last, nullptr);
    list->last->next = n;
    list->last = n;
    list->count++;
}

void rynLinkedListAddAfter(int listID, void* refObj, void* obj) {
    RYN_ASSERT(listID>0);
    // The membership test walks the list with its cursor, which the walk
    // below then sets again.
    const bool member = rynLinkedListContains(listID, refObj);
    if (!member) {
        RYN_ASSERT_FAIL("rynLinkedListContains(listID,refObj)");
    }
    RYN_ASSERT(obj!=NULL);
    List* list = lookup(listID);
    list->cursor = list->head.next;
    Node* n = list->head.next;
    while (n != nullptr) {
        if (n->obj == refObj) {
            Node* inserted = newNode(obj, n, n->next);
            if (n->next != nullptr) {
                n->next->prev = inserted;
            } else {
                list->last = inserted;
            }
            n->next = inserted;
            list->count++;
            n = inserted->next; // nodes inserted by this call are not examined
        } else {
            n = n->next;
        }
    }
}

void rynLinkedListDel(int listID, void* obj) {
    RYN_ASSERT(listID>0);
    // The membership test leaves the cursor on the front-most occurrence,
    // which is the node deleted.
    const bool member = rynLinkedListContains(listID, obj);
    if (!member) {
        RYN_ASSERT_FAIL("rynLinkedListContains(listID,obj)");
    }
    List* list = lookup(listID);
    unlink(list, list->cursor);
}

int rynLinkedListSize(int listID) {
    RYN_ASSERT(listID>0);
    return lookup(listID)->count;
}

void* rynLinkedListGet(int listID, int index) {
    RYN_ASSERT(listID>0);
    List* list = lookup(listID);
    if (!(index <= list->count)) {
        RYN_ASSERT_FAIL("index<=rynLinkedListSize(listID)");
    }
    void* obj = first(list);
    for (int i = 0; i < index; i++) {
        obj = next(list);
    }
    return obj;
}

void* rynLinkedListGetFirst(int listID) {
    RYN_ASSERT(listID>0);
    return first(lookup(listID));
}

void* rynLinkedListGetNext(int listID) {
    RYN_ASSERT(listID>0);
    return next(lookup(listID));
}

void* rynLinkedListGetPrev(int listID) {
    RYN_ASSERT(listID>0);
    return prev(lookup(listID));
}

void* rynLinkedListGetLast(int listID) {
    RYN_ASSERT(listID>0);
    List* list = lookup(listID);
    list->cursor = (list->last == &list->head) ? nullptr : list->last;
    return objAt(list->cursor);
}

void rynLinkedListIterate(int listID, rynLinkedListFunc func) {
    RYN_ASSERT(listID>0);
    RYN_ASSERT(func!=NULL);
    // The list is looked up at every step: func may use other lists, and the
    // shared cursor decides where the walk goes on.
    void* obj = first(lookup(listID));
    while (obj != nullptr) {
        func(obj);
        obj = next(lookup(listID));
    }
}

bool rynLinkedListContains(int listID, void* obj) {
    RYN_ASSERT(listID>0);
    RYN_ASSERT(obj!=NULL);
    List* list = lookup(listID);
    for (void* o = first(list); o != nullptr; o = next(list)) {
        if (o == obj) {
            return true;
        }
    }
    return false;
}

} // extern "C"

// Here rather than in the stack's source: its checks report this module's
// source name, as the list operation it stands in for does.
namespace ryn::util {

void listDelLast(int listID, void* obj) {
    RYN_ASSERT(listID>0);
    // The membership test moves the cursor to the front-most occurrence.
    const bool member = rynLinkedListContains(listID, obj);
    if (!member) {
        RYN_ASSERT_FAIL("rynLinkedListContains(listID,obj)");
    }
    List* list = lookup(listID);
    unlink(list, list->last);
}

} // namespace ryn::util
