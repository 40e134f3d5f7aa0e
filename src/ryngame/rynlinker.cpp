// Linkers: place a child rectangle so that its link point meets the parent's.
#include "ryngame.h"

#include "rynutil.h"

#include <cstdlib>

#include "common/rynassert.h"
#include "common/rynregistry.h"

namespace {

struct Linker {
    int32_t id;
    const rynPoint* parentPoints; // the caller's arrays, neither copied nor freed
    const rynPoint* childPoints;
};

struct State {
    ryn::Registry<Linker> records;
    int32_t nextId = 0;
} state;

// Walks the list with its one cursor; an unknown ID is the caller's fault.
Linker* find(int linkerID) {
    return RYN_REGISTRY_REQUIRE(state.records, linkerID, "linker!=NULL");
}

// A point of a rectangle given as fractions of its size.
rynPoint pointOf(const rynRect& r, const rynPoint& p) {
    return rynPoint{r.width * p.x + r.x, r.height * p.y + r.y};
}

void moveBy(rynRect* child, const rynPoint& pPos, const rynPoint& cPos) {
    child->x = pPos.x - cPos.x + child->x;
    child->y = pPos.y - cPos.y + child->y;
}

} // namespace

extern "C" {

void rynLinkerInit(void) {
    state.records.open();
}

void rynLinkerDeInit(void) {
    // Frees the records only; the point arrays are the callers'.
    state.records.releaseAll();
}

int rynLinkerCreate(const rynPoint* parentPoints, const rynPoint* childPoints) {
    RYN_ASSERT(parentPoints!=NULL);
    RYN_ASSERT(childPoints!=NULL);
    Linker* l = state.records.create(state.nextId);
    l->parentPoints = parentPoints;
    l->childPoints = childPoints;
    state.nextId++;
    return l->id;
}

void rynLinkerDestroy(int linkerID) {
    Linker* l = find(linkerID);
    state.records.remove(l);
}

void rynLinkerBind0(int linkerID, const rynRect* parent, rynRect* child) {
    rynLinkerBind1(linkerID, 0, parent, 0, child, 0);
}

// The second argument is reserved: no binding needs it, and it is not read.
void rynLinkerBind1(int linkerID, int reserved, const rynRect* parent, int parentIndex,
                    rynRect* child, int childIndex) {
    (void)reserved;
    const Linker* l = find(linkerID);
    // The arrays carry no length; a negative index is always outside them.
    RYN_ASSERT(parentIndex>=0);
    RYN_ASSERT(childIndex>=0);
    const rynPoint pPos = pointOf(*parent, l->parentPoints[parentIndex]);
    const rynPoint cPos = pointOf(*child, l->childPoints[childIndex]);
    moveBy(child, pPos, cPos);
}

void rynLinkerBind2(int linkerID, const rynRect* parentSource, const rynRect* parentTarget,
                    const rynPoint* parentOrigin, float parentAngle, int parentIndex,
                    const rynRect* childSource, rynRect* childTarget, const rynPoint* childOrigin,
                    float childAngle, int childIndex) {
    const Linker* l = find(linkerID);
    RYN_ASSERT(parentIndex>=0);
    RYN_ASSERT(childIndex>=0);
    rynPoint pPos;
    rynPoint cPos;
    rynMathSource2Target(&l->parentPoints[parentIndex], &pPos, parentTarget, parentSource,
                         parentAngle, parentOrigin);
    rynMathSource2Target(&l->childPoints[childIndex], &cPos, childTarget, childSource, childAngle,
                         childOrigin);
    moveBy(childTarget, pPos, cPos);
}

} // extern "C"
