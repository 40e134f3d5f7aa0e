// Hidden helpers of the list module for other RynUtil modules.
#ifndef RYN_RYNUTIL_LINKEDLIST_INTERNAL_H
#define RYN_RYNUTIL_LINKEDLIST_INTERNAL_H

// Removes the last node of the list, which must hold obj (the stack's pop).
// Checks as rynLinkedListDel does.
extern "C" void rynLinkedListDelLast(int listID, void* obj);

#endif
