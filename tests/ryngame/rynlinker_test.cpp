// Linkers: binding a child rectangle to its parent's link points.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <vector>

#include "ryngame.h"
#include "rynutil.h"
#include "testsupport.h"

namespace {

const char* kSource = "src/ryngame/rynlinker";

// A source rectangle that covers the whole picture, so a link point keeps its own coordinates when
// it is taken relative to the source.
const rynRect kFull = {0, 0, 1, 1};
const rynPoint kCentre = {0, 0}; // origin (0, 0): turn about the rectangle's centre

class LinkerTest : public ::testing::Test {
  protected:
    void SetUp() override { rynLinkerInit(); }
    void TearDown() override { rynLinkerDeInit(); }
};

// The position is computed and gets a tolerance; the size must come back untouched, so it is
// compared exactly.
void expectRect(const rynRect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 1e-3);
    EXPECT_NEAR(r.y, y, 1e-3);
    EXPECT_EQ(r.width, w) << "size is never changed";
    EXPECT_EQ(r.height, h) << "size is never changed";
}

TEST_F(LinkerTest, Bind0PutsChildPointZeroOnParentPointZero) {
    const rynPoint parentPoints[] = {{0.5f, 1}};
    const rynPoint childPoints[] = {{0.5f, 0}};
    int id = rynLinkerCreate(parentPoints, childPoints);
    // The parent's point lies at (100 + 0.5 * 40, 50 + 1 * 80) = (120, 130). The child's point is
    // 0.5 * 10 = 5 to the right of its corner, which puts the corner at (115, 130).
    const rynRect parent = {100, 50, 40, 80};
    rynRect child = {0, 0, 10, 20};
    rynLinkerBind0(id, &parent, &child);
    expectRect(child, 115, 130, 10, 20);
    // Binding again must not move the child further: the new corner follows from the parent and
    // the points, not from where the child stood.
    rynLinkerBind0(id, &parent, &child);
    expectRect(child, 115, 130, 10, 20);
}

struct BindCase {
    const char* name;
    rynRect parent;
    int parentIndex;
    rynRect child;
    int childIndex;
    float x, y; // expected child corner
};

void PrintTo(const BindCase& c, std::ostream* os) {
    *os << c.name;
}

// Tables with several entries, so the indices matter.
const rynPoint kParentTable[] = {{0.5f, 1}, {0, 0}, {1, 0.25f}, {0.369f, 0.785f}};
// Differs from the parent table in each entry the two share, so a point taken from the wrong table
// does not pass for the right one.
const rynPoint kChildTable[] = {{0.5f, 0}, {1, 1}, {0.44f, 0.645f}};

class LinkerBindings : public LinkerTest, public ::testing::WithParamInterface<BindCase> {};

TEST_P(LinkerBindings, Bind1MovesTheChildOntoTheChosenPoint) {
    const BindCase& c = GetParam();
    int id = rynLinkerCreate(kParentTable, kChildTable);
    rynRect child = c.child;
    // The second argument plays no part in the expected corner: it is 12345 here and 0 in the
    // comparison with Bind0.
    rynLinkerBind1(id, 12345, &c.parent, c.parentIndex, &child, c.childIndex);
    expectRect(child, c.x, c.y, c.child.width, c.child.height);
    // The chosen points now coincide.
    const rynPoint& p = kParentTable[c.parentIndex];
    const rynPoint& q = kChildTable[c.childIndex];
    // Checks the rule itself beside the tabled numbers: corner plus size times point must agree
    // for both rectangles, to within a few float steps.
    EXPECT_FLOAT_EQ(child.x + child.width * q.x, c.parent.x + c.parent.width * p.x);
    EXPECT_FLOAT_EQ(child.y + child.height * q.y, c.parent.y + c.parent.height * p.y);
}

// Unrotated, full-picture images place the same way through Bind2.
TEST_P(LinkerBindings, Bind2WithoutRotationMatchesBind1) {
    const BindCase& c = GetParam();
    int id = rynLinkerCreate(kParentTable, kChildTable);
    // With both angles 0 the pivot has nothing to turn, so the centre, a corner and an arbitrary
    // point must give the same result.
    for (const rynPoint& origin : {kCentre, rynPoint{0.5f, 0.5f}, rynPoint{-0.25f, 0.1f}}) {
        rynRect child = c.child;
        rynLinkerBind2(id, &kFull, &c.parent, &origin, 0, c.parentIndex, &kFull, &child, &origin, 0,
                       c.childIndex);
        expectRect(child, c.x, c.y, c.child.width, c.child.height);
    }
}

// ArmOntoBody, across: the body's point is at 200 + 0.369 * 256 = 294.464 and the arm's is 0.44 *
// 256 = 112.64 from its corner, so x = 181.824. AlreadyInPlace: the parent's point (100, 25) minus
// the child's offset (50, 100) is (50, -75), where the child already stands.
INSTANTIATE_TEST_SUITE_P(
    Points, LinkerBindings,
    ::testing::Values(
        BindCase{"FirstPoints", {100, 50, 40, 80}, 0, {0, 0, 10, 20}, 0, 115, 130},
        BindCase{"CornerOnCorner", {10, 20, 30, 40}, 1, {-5, 7, 6, 8}, 1, 4, 12},
        BindCase{"AlreadyInPlace", {0, 0, 100, 100}, 2, {50, -75, 50, 100}, 1, 50, -75},
        BindCase{
            "ArmOntoBody", {200, 100, 256, 256}, 3, {400, 200, 256, 256}, 2, 181.824f, 135.84f}),
    [](const ::testing::TestParamInfo<BindCase>& info) { return info.param.name; });

TEST_F(LinkerTest, Bind1WithIndicesZeroIsBind0) {
    int id = rynLinkerCreate(kParentTable, kChildTable);
    const rynRect parent = {13, -4, 21, 9};
    rynRect byBind0 = {3, 5, 7, 11};
    rynRect byBind1 = byBind0;
    rynLinkerBind0(id, &parent, &byBind0);
    rynLinkerBind1(id, 0, &parent, 0, &byBind1, 0);
    // Exact comparison: with both indices 0 the two calls must end on the same floats, not merely
    // close together.
    EXPECT_EQ(byBind0.x, byBind1.x);
    EXPECT_EQ(byBind0.y, byBind1.y);
}

// One full call of Bind2: source, target, pivot, angle and link point for each side. The pivot is
// relative to the target's size, with (0, 0) at its centre and (0.5, 0.5) at the corner that x and
// y name.
struct RotatedCase {
    const char* name;
    rynRect parentSource, parentTarget;
    rynPoint parentOrigin;
    float parentAngle;
    rynPoint parentPoint;
    rynRect childSource, childTarget;
    rynPoint childOrigin;
    float childAngle;
    rynPoint childPoint;
    float x, y; // expected child corner
};

void PrintTo(const RotatedCase& c, std::ostream* os) {
    *os << c.name;
}

class LinkerRotated : public LinkerTest, public ::testing::WithParamInterface<RotatedCase> {};

// Expected corners worked out by turning the points by hand.
TEST_P(LinkerRotated, Bind2MeetsTheRotatedPoints) {
    const RotatedCase& c = GetParam();
    // The real points sit at index 1 for the parent and 2 for the child, behind zero points, so a
    // binding that ignored its indices would use (0, 0) instead.
    const rynPoint parentPoints[] = {{0, 0}, c.parentPoint};
    const rynPoint childPoints[] = {{0, 0}, {0, 0}, c.childPoint};
    int id = rynLinkerCreate(parentPoints, childPoints);
    rynRect child = c.childTarget;
    rynLinkerBind2(id, &c.parentSource, &c.parentTarget, &c.parentOrigin, c.parentAngle, 1,
                   &c.childSource, &child, &c.childOrigin, c.childAngle, 2);
    EXPECT_NEAR(child.x, c.x, 1e-4);
    EXPECT_NEAR(child.y, c.y, 1e-4);
    EXPECT_EQ(child.width, c.childTarget.width);
    EXPECT_EQ(child.height, c.childTarget.height);

    // The child's rotated point now lies on the parent's rotated point.
    rynPoint pPos;
    rynPoint cPos;
    // Works out both points anew from the finished rectangles, so this check does not lean on the
    // corners in the table. The child goes in as bound, since the binding has moved it.
    rynMathSource2Target(&c.parentPoint, &pPos, &c.parentTarget, &c.parentSource, c.parentAngle,
                         &c.parentOrigin);
    rynMathSource2Target(&c.childPoint, &cPos, &child, &c.childSource, c.childAngle,
                         &c.childOrigin);
    EXPECT_NEAR(cPos.x, pPos.x, 1e-4);
    EXPECT_NEAR(cPos.y, pPos.y, 1e-4);
}

// A turn by 90 sends an offset (dx, dy) from the pivot to (-dy, dx): in the first case (20, 0)
// becomes (0, 20), in the second (40, 10) becomes (-10, 40). In the mirrored case the point is
// taken relative to the source, (0.25 - 1) / -1 = 0.75, and 0.75 * 100 = 75.
INSTANTIATE_TEST_SUITE_P(
    Rotations, LinkerRotated,
    ::testing::Values(
        // Parent turned a quarter about its centre (120, 110): its right-middle
        // point (140, 110) goes to (120, 130).
        RotatedCase{"ParentQuarterTurnAboutCentre",
                    kFull,
                    {100, 100, 40, 20},
                    kCentre,
                    90,
                    {1, 0.5f},
                    kFull,
                    {0, 0, 10, 10},
                    kCentre,
                    0,
                    {0, 0},
                    120,
                    130},
        // Pivot at the parent's bottom-left corner (100, 100): (140, 110) goes to (90, 140).
        RotatedCase{"ParentQuarterTurnAboutCorner",
                    kFull,
                    {100, 100, 40, 20},
                    {0.5f, 0.5f},
                    90,
                    {1, 0.5f},
                    kFull,
                    {0, 0, 10, 10},
                    kCentre,
                    0,
                    {0, 0},
                    90,
                    140},
        // Child half turned about its centre: its bottom-left point shows at
        // its top-right, so the corner ends 10 below and left of (120, 130).
        RotatedCase{"BothTurned",
                    kFull,
                    {100, 100, 40, 20},
                    kCentre,
                    90,
                    {1, 0.5f},
                    kFull,
                    {-50, 70, 10, 10},
                    kCentre,
                    180,
                    {0, 0},
                    110,
                    120},
        // Child turned 90 about its corner pivot: its point (1, 0) at
        // (corner.x + 20, corner.y) shows at (corner.x, corner.y + 20).
        RotatedCase{"ChildQuarterTurnAboutCorner",
                    kFull,
                    {0, 0, 100, 100},
                    kCentre,
                    0,
                    {0.5f, 0.5f},
                    kFull,
                    {7, 7, 20, 40},
                    {0.5f, 0.5f},
                    90,
                    {1, 0},
                    50,
                    30},
        // A mirrored parent picture (texture width -1): its point (0.25, 0.5)
        // shows three quarters across the target.
        RotatedCase{"MirroredParent",
                    {1, 0, -1, 1},
                    {0, 0, 100, 40},
                    kCentre,
                    0,
                    {0.25f, 0.5f},
                    kFull,
                    {0, 0, 10, 10},
                    kCentre,
                    0,
                    {0, 0},
                    75,
                    20}),
    [](const ::testing::TestParamInfo<RotatedCase>& info) { return info.param.name; });

TEST_F(LinkerTest, TheCallersArraysAreReadAtEachBinding) {
    rynPoint parentPoints[] = {{0, 0}};
    rynPoint childPoints[] = {{0, 0}};
    int id = rynLinkerCreate(parentPoints, childPoints);
    const rynRect parent = {10, 10, 10, 10};
    rynRect child = {0, 0, 4, 4};
    rynLinkerBind0(id, &parent, &child);
    expectRect(child, 10, 10, 4, 4);
    // The linker reads the caller's array, so this change shows at the next binding without a new
    // linker. It also means the arrays must outlive the linker's last binding.
    parentPoints[0] = {1, 1};
    rynLinkerBind0(id, &parent, &child);
    expectRect(child, 20, 20, 4, 4);
}

TEST_F(LinkerTest, LinkersAreFoundByTheirOwnIds) {
    const rynPoint zero[] = {{0, 0}};
    const rynPoint one[] = {{1, 1}};
    int a = rynLinkerCreate(zero, zero);
    int gone = rynLinkerCreate(one, zero);
    int b = rynLinkerCreate(one, zero);
    // Removing the middle linker must leave its neighbours reachable: b still uses the point (1,
    // 1) and lands at (10, 10), a uses (0, 0) and lands at (0, 0).
    rynLinkerDestroy(gone);
    const rynRect parent = {0, 0, 10, 10};
    rynRect child = {5, 5, 1, 1};
    rynLinkerBind0(b, &parent, &child);
    expectRect(child, 10, 10, 1, 1);
    rynLinkerBind0(a, &parent, &child);
    expectRect(child, 0, 0, 1, 1);
}

TEST_F(LinkerTest, ContractViolationsAreReported) {
    const rynPoint points[] = {{0, 0}};
    // Each death test runs its statement in a child process, so the aborted call leaves this
    // process and its linkers as they were.
    EXPECT_DEATH(rynLinkerCreate(nullptr, points),
                 rynTest::assertReport("parentPoints!=NULL", kSource));
    EXPECT_DEATH(rynLinkerCreate(points, nullptr),
                 rynTest::assertReport("childPoints!=NULL", kSource));

    int id = rynLinkerCreate(points, points);
    const rynRect parent = {0, 0, 1, 1};
    rynRect child = {0, 0, 1, 1};
    EXPECT_DEATH(rynLinkerBind1(id, 0, &parent, -1, &child, 0),
                 rynTest::assertReport("parentIndex>=0", kSource));
    EXPECT_DEATH(rynLinkerBind1(id, 0, &parent, 0, &child, -2),
                 rynTest::assertReport("childIndex>=0", kSource));
    EXPECT_DEATH(
        rynLinkerBind2(id, &kFull, &parent, &kCentre, 0, -1, &kFull, &child, &kCentre, 0, 0),
        rynTest::assertReport("parentIndex>=0", kSource));
    EXPECT_DEATH(
        rynLinkerBind2(id, &kFull, &parent, &kCentre, 0, 0, &kFull, &child, &kCentre, 0, -1),
        rynTest::assertReport("childIndex>=0", kSource));

    const std::string unknown = rynTest::assertReport("linker!=NULL", kSource);
    // id is the latest identifier handed out, so id + 1 belongs to no linker; after the Destroy
    // below, id itself must fail in the same way.
    EXPECT_DEATH(rynLinkerBind0(id + 1, &parent, &child), unknown);
    rynLinkerDestroy(id);
    EXPECT_DEATH(rynLinkerBind0(id, &parent, &child), unknown);
    EXPECT_DEATH(
        rynLinkerBind2(id, &kFull, &parent, &kCentre, 0, 0, &kFull, &child, &kCentre, 0, 0),
        unknown);
    EXPECT_DEATH(rynLinkerDestroy(id), unknown);
}

// Uses no fixture, because that would call Init first. The list check fires before Init, and again
// after DeInit even for an identifier that was valid until then.
TEST(LinkerLifecycle, UseOutsideInitAndDeInitFailsTheListCheck) {
    const rynPoint points[] = {{0, 0}};
    const std::string listCheck = rynTest::assertReport("listID>0", "src/rynutil/rynlinkedlist");
    EXPECT_DEATH(rynLinkerCreate(points, points), listCheck);
    rynLinkerInit();
    int id = rynLinkerCreate(points, points);
    rynLinkerDeInit();
    const rynRect parent = {0, 0, 1, 1};
    rynRect child = {0, 0, 1, 1};
    EXPECT_DEATH(rynLinkerBind0(id, &parent, &child), listCheck);
}

} // namespace
