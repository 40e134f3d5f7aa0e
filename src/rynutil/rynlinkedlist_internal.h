// Hidden helpers of the list module for other RynUtil modules.
#ifndef RYN_RYNUTIL_LINKEDLIST_INTERNAL_H
#define RYN_RYNUTIL_LINKEDLIST_INTERNAL_H

namespace ryn::util {

// Removes the last node of the list, which must hold obj (the stack's pop).
// Checks as rynLinkedListDel does, with the same reports.
void listDelLast(int listID, void* obj);

} // namespace ryn::util

#endif
