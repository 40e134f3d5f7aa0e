// ID-keyed lists: IDs, walks with the one cursor, insertion, deletion and
// the reports of broken contracts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "rynutil.h"
#include "testsupport.h"

namespace {

// Exercises the lists through their integer IDs, storing addresses of plain ints, so results are
// compared as pointers. The ListTest fixture gives each test a fresh list and destroys it
// afterwards. Each list has one cursor: GetFirst, GetLast, Get and Contains place it, GetNext and
// GetPrev step from it, so the order of calls within a test is part of what is checked. The
// Iterate test hands data to its callbacks through namespace-level variables, and the death tests
// match the failed condition together with kSource.
const char* kSource = "src/rynutil/rynlinkedlist";

// TearDown destroys the fixture's list, so tests that need a list to disappear create a second one
// for that.
class ListTest : public ::testing::Test {
  protected:
    void SetUp() override { list = rynLinkedListCreate(); }
    void TearDown() override { rynLinkedListDestroy(list); }

    // Objects are appended in the order given, and the same address may appear more than once.
    void add(std::initializer_list<int*> objs) {
        for (int* o : objs) {
            rynLinkedListAdd(list, o);
        }
    }

    // Contents from first to last; moves the cursor.
    std::vector<void*> contents() {
        // Null can end the loop without ambiguity because Add refuses null objects. Afterwards the
        // cursor is none, so a test that checks the cursor must place it again.
        std::vector<void*> out;
        for (void* o = rynLinkedListGetFirst(list); o; o = rynLinkedListGetNext(list)) {
            out.push_back(o);
        }
        return out;
    }

    // Valid IDs start at 1, so 0 marks "no list yet".
    int list = 0;
    int a = 1, b = 2, c = 3, d = 4;
};

TEST(ListIds, FirstListIsOneAndIdsAreNeverReused) {
    // A fresh process, so the sequence starts at its beginning.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child reports through its exit code, since a failed expectation inside it would not
    // reach the parent. Destroying list 1 before the third creation tells a running counter, which
    // gives 3, from reuse, which would give 1.
    EXPECT_EXIT(
        {
            int first = rynLinkedListCreate();
            int second = rynLinkedListCreate();
            rynLinkedListDestroy(first);
            int third = rynLinkedListCreate();
            std::exit(first == 1 && second == 2 && third == 3 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(ListTest, EmptyList) {
    // Must come first: the later calls move the cursor and would hide its initial state.
    EXPECT_EQ(rynLinkedListGetNext(list), nullptr) << "a new list's cursor is none";
    EXPECT_EQ(rynLinkedListGetFirst(list), nullptr);
    EXPECT_EQ(rynLinkedListGetLast(list), nullptr);
    EXPECT_EQ(rynLinkedListGetPrev(list), nullptr);
    EXPECT_EQ(rynLinkedListSize(list), 0);
    // An index equal to the size is allowed and gives null, here 0 on an empty list.
    EXPECT_EQ(rynLinkedListGet(list, 0), nullptr);
}

TEST_F(ListTest, WalkForwardAndBack) {
    add({&a, &b, &c});
    EXPECT_EQ(rynLinkedListGetFirst(list), &a);
    EXPECT_EQ(rynLinkedListGetPrev(list), nullptr) << "the head node is never a position";
    EXPECT_EQ(rynLinkedListGetNext(list), nullptr) << "once none, GetNext stays none";
    EXPECT_EQ(rynLinkedListGetLast(list), &c);
    EXPECT_EQ(rynLinkedListGetPrev(list), &b);
    EXPECT_EQ(rynLinkedListGetPrev(list), &a);
    EXPECT_EQ(rynLinkedListGetFirst(list), &a);
    EXPECT_EQ(rynLinkedListGetNext(list), &b);
    EXPECT_EQ(rynLinkedListGetNext(list), &c);
    EXPECT_EQ(rynLinkedListGetNext(list), nullptr);
    EXPECT_EQ(rynLinkedListGetNext(list), nullptr);
    // Having run off the end, the cursor does not step back onto c.
    EXPECT_EQ(rynLinkedListGetPrev(list), nullptr);
}

TEST_F(ListTest, GetLeavesTheCursorAtTheResult) {
    add({&a, &b, &c});
    // A negative index acts like 0. Index 3 equals the size, so the result is null and the cursor
    // becomes none.
    struct Case {
        int index;
        void* expected;
        void* following; // what GetNext returns afterwards
    } cases[] = {
        {-5, &a, &b}, {0, &a, &b}, {1, &b, &c}, {2, &c, nullptr}, {3, nullptr, nullptr},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.index);
        EXPECT_EQ(rynLinkedListGet(list, k.index), k.expected);
        EXPECT_EQ(rynLinkedListGetNext(list), k.following);
    }
}

TEST_F(ListTest, DelRemovesOnlyTheFrontMostOccurrence) {
    add({&a, &b, &a, &c});
    rynLinkedListDel(list, &a);
    EXPECT_EQ(rynLinkedListSize(list), 3);
    EXPECT_EQ(contents(), (std::vector<void*>{&b, &a, &c}));
    // Removing the last node must also move the list's end back to a, or GetLast and later
    // additions would use a dead node.
    rynLinkedListDel(list, &c);
    EXPECT_EQ(rynLinkedListGetLast(list), &a);
    rynLinkedListDel(list, &b);
    rynLinkedListDel(list, &a);
    EXPECT_EQ(rynLinkedListSize(list), 0);
    EXPECT_EQ(rynLinkedListGetLast(list), nullptr);
    // An emptied list must accept additions again from a clean start.
    add({&d});
    EXPECT_EQ(contents(), (std::vector<void*>{&d}));
}

TEST_F(ListTest, AddAfterInsertsBehindEveryOccurrence) {
    add({&a, &b, &a});
    // Both a nodes get a c behind them, so the size goes from 3 to 5.
    rynLinkedListAddAfter(list, &a, &c);
    EXPECT_EQ(rynLinkedListSize(list), 5);
    EXPECT_EQ(rynLinkedListGetLast(list), &c) << "behind the last node it becomes the last";
    EXPECT_EQ(contents(), (std::vector<void*>{&a, &c, &b, &a, &c}));
    // GetPrev from the node after an inserted one returns the inserted object.
    rynLinkedListGet(list, 2);
    EXPECT_EQ(rynLinkedListGetPrev(list), &c);
}

TEST_F(ListTest, AddAfterLeavesTheCursorOnTheFirstNode) {
    add({&a, &b, &c});
    // Starts the cursor on c, where GetNext would give null. Getting b afterwards therefore shows
    // that AddAfter itself moved the cursor to a.
    rynLinkedListGetLast(list);
    rynLinkedListAddAfter(list, &b, &d);
    EXPECT_EQ(rynLinkedListGetNext(list), &b);
}

TEST_F(ListTest, AddAfterDoesNotExamineWhatItInserts) {
    add({&a});
    // The inserted object equals the reference object. If the walk looked at the new node, it
    // would match again and the insertion would never end.
    rynLinkedListAddAfter(list, &a, &a);
    EXPECT_EQ(contents(), (std::vector<void*>{&a, &a}));
}

TEST_F(ListTest, ContainsMovesTheCursor) {
    add({&a, &b, &c});
    // A successful search stops on the match, so GetNext continues with c. A failed one runs off
    // the end and leaves the cursor at none.
    EXPECT_TRUE(rynLinkedListContains(list, &b));
    EXPECT_EQ(rynLinkedListGetNext(list), &c);
    EXPECT_FALSE(rynLinkedListContains(list, &d));
    EXPECT_EQ(rynLinkedListGetNext(list), nullptr);
}

TEST_F(ListTest, AddDuringAWalkIsReachedByIt) {
    add({&a, &b});
    std::vector<void*> seen;
    for (void* o = rynLinkedListGetFirst(list); o; o = rynLinkedListGetNext(list)) {
        seen.push_back(o);
        if (o == &b) {
            // The cursor stands on the last node when c is appended. GetNext follows the link only
            // afterwards and so finds c.
            rynLinkedListAdd(list, &c);
        }
    }
    EXPECT_EQ(seen, (std::vector<void*>{&a, &b, &c}));
}

TEST_F(ListTest, ClearAndDestroyLeaveObjectsAlone) {
    // The test owns this block and frees it below, which would be a double free if Clear or
    // Destroy released stored objects.
    int* heap = static_cast<int*>(std::malloc(sizeof(int)));
    *heap = 77;
    add({heap, &a});
    rynLinkedListClear(list);
    EXPECT_EQ(rynLinkedListSize(list), 0);
    EXPECT_EQ(rynLinkedListGetFirst(list), nullptr);
    EXPECT_EQ(*heap, 77);
    int other = rynLinkedListCreate();
    rynLinkedListAdd(other, heap);
    rynLinkedListDestroy(other);
    EXPECT_EQ(*heap, 77);
    std::free(heap);
    add({&b});
    EXPECT_EQ(contents(), (std::vector<void*>{&b}));
}

TEST_F(ListTest, ListsAreIndependent) {
    int other = rynLinkedListCreate();
    add({&a, &b});
    rynLinkedListAdd(other, &c);
    EXPECT_EQ(rynLinkedListGetFirst(list), &a);
    EXPECT_EQ(rynLinkedListGetFirst(other), &c);
    EXPECT_EQ(rynLinkedListGetNext(list), &b) << "each list keeps its own cursor";
    rynLinkedListDestroy(other);
    EXPECT_EQ(rynLinkedListSize(list), 2);
}

// Iterate shares the one cursor with whatever the visited function does.
int iterList;
// Callbacks receive only the visited object, so the list ID, this record and the object to add
// travel through these variables. They must be set before Iterate runs.
std::vector<void*> visited;
void* iterAdd;

// Exhausts the shared cursor, so Iterate finds no next object after the first visit.
void walkToEnd(void* obj) {
    visited.push_back(obj);
    while (rynLinkedListGetNext(iterList)) {
    }
}

void addOnce(void* obj) {
    visited.push_back(obj);
    if (iterAdd) {
        rynLinkedListAdd(iterList, iterAdd);
        // Without this reset each visit would append another node and the walk would never finish.
        iterAdd = nullptr;
    }
}

void lookBack(void* obj) {
    // Looking up the first object sends the walk back to the second.
    visited.push_back(obj);
    // Tests for exactly 3, the first visit to c. With "3 or more" every later visit would send the
    // walk back again and it would not end.
    if (visited.size() == 3) {
        rynLinkedListGetFirst(iterList);
    }
}

// After the deletion the cursor no longer leads to the next object, so b, c and d stay unvisited.
void delSelf(void* obj) {
    visited.push_back(obj);
    rynLinkedListDel(iterList, obj);
}

TEST_F(ListTest, IterateFollowsTheSharedCursor) {
    iterList = list;
    struct Case {
        const char* name;
        rynLinkedListFunc func;
        std::vector<void*> expected;
    } cases[] = {
        {"inner walk to the end", walkToEnd, {&a}},
        {"add while iterating", addOnce, {&a, &b, &c, &d, &d}},
        {"inner lookup earlier in the list", lookBack, {&a, &b, &c, &b, &c, &d}},
        {"delete ends the walk", delSelf, {&a}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Earlier cases leave the list changed: addOnce leaves an extra d and delSelf removes a.
        // Each case therefore refills it.
        rynLinkedListClear(list);
        add({&a, &b, &c, &d});
        visited.clear();
        // Set again for each case because addOnce clears it.
        iterAdd = &d;
        rynLinkedListIterate(list, k.func);
        EXPECT_EQ(visited, k.expected);
    }
}

using ListDeathTest = ListTest;

// Each statement dies in a child process, so the list here still holds just a for the next check.
TEST_F(ListDeathTest, ContractViolationsAreReported) {
    add({&a});
    EXPECT_DEATH(rynLinkedListDestroy(0), rynTest::assertReport("listID>0", kSource));
    EXPECT_DEATH(rynLinkedListAdd(-1, &a), rynTest::assertReport("listID>0", kSource));
    EXPECT_DEATH(rynLinkedListAdd(list, nullptr), rynTest::assertReport("obj!=NULL", kSource));
    EXPECT_DEATH(rynLinkedListDel(list, &b),
                 rynTest::assertReport("rynLinkedListContains(listID,obj)", kSource));
    EXPECT_DEATH(rynLinkedListAddAfter(list, &b, &c),
                 rynTest::assertReport("rynLinkedListContains(listID,refObj)", kSource));
    EXPECT_DEATH(rynLinkedListAddAfter(list, &a, nullptr),
                 rynTest::assertReport("obj!=NULL", kSource));
    // The size is 1, so index 1 would still be accepted and 2 is the first one refused.
    EXPECT_DEATH(rynLinkedListGet(list, 2),
                 rynTest::assertReport("index<=rynLinkedListSize(listID)", kSource));
    EXPECT_DEATH(rynLinkedListIterate(list, nullptr), rynTest::assertReport("func!=NULL", kSource));
    EXPECT_DEATH(rynLinkedListContains(list, nullptr), rynTest::assertReport("obj!=NULL", kSource));
    EXPECT_DEATH(rynLinkedListGetFirst(-3), rynTest::assertReport("listID>0", kSource));
}

TEST_F(ListDeathTest, UnknownIdsAreReported) {
    // Both IDs below are positive and pass the listID>0 check. They fail at the lookup instead,
    // one because its list was destroyed, the other because it was not handed out.
    int gone = rynLinkedListCreate();
    rynLinkedListDestroy(gone);
    EXPECT_DEATH(rynLinkedListSize(gone), rynTest::assertReport("list!=NULL", kSource));
    EXPECT_DEATH(rynLinkedListClear(gone + 1000), rynTest::assertReport("list!=NULL", kSource));
}

} // namespace
