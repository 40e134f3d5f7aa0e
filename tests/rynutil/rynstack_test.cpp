// The stack on top of the lists: order, emptiness and the report of an empty pop.
#include <gtest/gtest.h>

#include "rynutil.h"
#include "testsupport.h"

namespace {

// Gives each test its own stack and destroys it afterwards. A stack is a linked list whose end is
// the top, so its ID works with the list functions and misuse is reported from the list code.
class StackTest : public ::testing::Test {
  protected:
    void SetUp() override { stack = rynStackCreate(); }
    void TearDown() override { rynStackDestroy(stack); }
    int stack = 0;
    int a = 1, b = 2;
};

TEST_F(StackTest, LastInFirstOut) {
    rynStackPush(stack, &a);
    rynStackPush(stack, &b);
    EXPECT_EQ(rynStackSize(stack), 2);
    EXPECT_EQ(rynStackPeek(stack), &b);
    EXPECT_EQ(rynStackPop(stack), &b);
    EXPECT_EQ(rynStackPop(stack), &a);
    EXPECT_TRUE(rynStackIsEmpty(stack));
}

TEST_F(StackTest, PopRemovesTheTopEvenWhenTheObjectLiesLowerToo) {
    rynStackPush(stack, &a);
    rynStackPush(stack, &b);
    rynStackPush(stack, &a);
    // Deleting by object would take the front-most a and leave b, a, so the next pop would give a
    // instead of b.
    EXPECT_EQ(rynStackPop(stack), &a);
    EXPECT_EQ(rynStackPop(stack), &b);
    EXPECT_EQ(rynStackPop(stack), &a);
}

TEST_F(StackTest, EmptyStack) {
    // Peeking at an empty stack gives null, while popping one is a reported error.
    EXPECT_EQ(rynStackPeek(stack), nullptr);
    EXPECT_TRUE(rynStackIsEmpty(stack));
    EXPECT_EQ(rynStackSize(stack), 0);
}

TEST_F(StackTest, StacksAreListsFromTheSameSequence) {
    int list = rynLinkedListCreate();
    int next = rynStackCreate();
    // Holds only while nothing else creates a list or stack between the two calls.
    EXPECT_EQ(next, list + 1);
    rynStackPush(next, &a);
    EXPECT_EQ(rynLinkedListGetLast(next), &a);
    rynStackDestroy(next);
    EXPECT_EQ(a, 1);
    rynLinkedListDestroy(list);
}

TEST_F(StackTest, PoppingAnEmptyStackIsReported) {
    EXPECT_DEATH(rynStackPop(stack),
                 rynTest::assertReport("obj!=NULL", "src/rynutil/rynlinkedlist"));
    EXPECT_DEATH(rynStackPush(stack, nullptr),
                 rynTest::assertReport("obj!=NULL", "src/rynutil/rynlinkedlist"));
}

} // namespace
