// The display manager: drawing callbacks run layer by layer, back to front,
// skipping those whose rectangle lies off the cull region.
#include "rynservices.h"

#include <algorithm>

#include "common/rynassert.h"
#include "rynservices/rynentrylist_internal.h"

namespace {

struct DispEntry {
    rynDispCallback callback;
    void* userData;
    const bool* flag;
    const rynRect* rect;
};

constexpr int32_t defaultLayerCount = 10;

struct CullRegion {
    bool active = false; // nothing is culled before the game sets a region
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

struct State {
    // Keyed by layer, so one pass over the list draws back to front.
    ryn::services::EntryList<DispEntry> entries;
    int32_t layerCount = defaultLayerCount;
    CullRegion cull;
} state;

// A negative size extends left of (below) x (y), as for a mirrored rectangle.
void span(float origin, float size, float& low, float& high) {
    low = std::min(origin, origin + size);
    high = std::max(origin, origin + size);
}

// Off when wholly outside; rectangles that share only an edge still draw.
bool isOffRegion(const rynRect& r) {
    float rx0, rx1, ry0, ry1, cx0, cx1, cy0, cy1;
    span(r.x, r.width, rx0, rx1);
    span(r.y, r.height, ry0, ry1);
    span(state.cull.x, state.cull.width, cx0, cx1);
    span(state.cull.y, state.cull.height, cy0, cy1);
    return rx1 < cx0 || rx0 > cx1 || ry1 < cy0 || ry0 > cy1;
}

} // namespace

extern "C" {

void rynDispManagerInit(void) {
    state.entries.clear();
    state.layerCount = defaultLayerCount;
    state.cull = CullRegion{};
}

void rynDispManagerDeInit(void) {
    rynDispManagerInit();
}

int32_t rynDispManagerAdd(rynDispCallback callback, void* userData, const bool* flag,
                          const rynRect* rect, const int32_t* layer) {
    RYN_ASSERT(callback != NULL);
    RYN_ASSERT(layer != NULL);
    const int32_t layerCount = state.layerCount; // the name the report quotes
    RYN_ASSERT(*layer >= 0 && *layer <= layerCount);
    return state.entries.add(DispEntry{callback, userData, flag, rect}, *layer);
}

void rynDispManagerRemove(int32_t entry) {
    const bool registered = state.entries.remove(entry);
    RYN_ASSERT(registered);
}

void rynDispManagerSetLayerCount(int32_t count) {
    RYN_ASSERT(count >= 0);
    state.layerCount = count;
}

void rynDispManagerSetCullRegion(float x, float y, float width, float height) {
    state.cull.active = true;
    state.cull.x = x;
    state.cull.y = y;
    state.cull.width = width;
    state.cull.height = height;
}

void rynDispManagerSetCullRegionPos(float x, float y) {
    state.cull.x = x;
    state.cull.y = y;
}

bool rynDispManagerIsVisible(const rynRect* rect) {
    RYN_ASSERT(rect != NULL);
    return !state.cull.active || !isOffRegion(*rect);
}

void rynDispManagerExecute(void) {
    state.entries.walk([](const DispEntry& e) {
        if (!ryn::services::flagAllows(e.flag)) {
            return;
        }
        // Read now: an earlier callback of this pass may have moved the
        // region or the rectangle.
        if (e.rect != nullptr && state.cull.active && isOffRegion(*e.rect)) {
            return;
        }
        e.callback(e.userData);
    });
}

} // extern "C"
