// The stack: a list whose last node is the top.
#include "rynutil.h"

#include "rynutil/rynlinkedlist_internal.h"

// Bottom is the first node, top the last; the stack keeps no state of its own.
extern "C" {

int rynStackCreate(void) {
    return rynLinkedListCreate();
}

void rynStackDestroy(int stackID) {
    rynLinkedListDestroy(stackID);
}

void rynStackPush(int stackID, void* obj) {
    rynLinkedListAdd(stackID, obj);
}

void* rynStackPop(int stackID) {
    void* obj = rynLinkedListGetLast(stackID);
    // Removes the top node itself, also when obj lies further down as well.
    ryn::util::listDelLast(stackID, obj);
    return obj;
}

void* rynStackPeek(int stackID) {
    return rynLinkedListGetLast(stackID);
}

bool rynStackIsEmpty(int stackID) {
    return rynLinkedListSize(stackID) == 0;
}

int rynStackSize(int stackID) {
    return rynLinkedListSize(stackID);
}

} // extern "C"
