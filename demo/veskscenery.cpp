// Scenery: the mirrored wall background, wall edge blocks, columns, generic
// props (still, animated, with a dynamic or static body), platforms, neon
// signs and lamps, and their one state block. Nothing here takes damage.
#include <cmath>

#include "veskdemo.h"

#ifdef VESK_TESTING
#include "veskdemo_testaccess.h"
#endif

namespace {

// One quarter of a block from wallTileBlockCreate. The display manager is given the addresses of
// both the record and its rect, so a tile must not move in memory once it is added; tex points at
// one of the shared constants below.
struct WallTile {
    rynRect rect;
    const rynRect* tex;
    float angle;
};

struct WallEdge {
    float angle;
    rynRect rect;
};

// Carries no angle: a piece that has to appear turned gets a texture rectangle that runs backwards
// instead.
struct ColumnPiece {
    rynRect rect;
    const rynRect* tex;
};

const rynRect kTileStraight = {0.0f, 0.0f, 1.0f, 1.0f};
const rynRect kTileFlipped = {0.0f, 1.0f, 1.0f, -1.0f}; // upside down

const rynRect kColumnStraight = {0.0f, 0.0f, 1.0f, 1.0f};
// Half the image for the half-height piece on top, so its texture keeps the scale of the full
// segments.
const rynRect kColumnTopHalf = {0.0f, 0.0f, 1.0f, 0.5f};
// Both axes start at 1 and run back to 0, which shows the image turned by half a circle.
const rynRect kColumnTurned = {1.0f, 1.0f, -1.0f, -1.0f};

const rynColor kNeonDefault = {1.0f, 1.0f, 1.0f, 0.4f};

constexpr float kTileSize = 128.0f;
constexpr float kEdgeSize = 32.0f;
constexpr float kColumnWidth = 64.0f;
constexpr float kColumnSegment = 64.0f;
constexpr float kColumnBlockHeight = 44.0f;

// The display manager keeps these addresses: they must outlive every entry.
const bool kShown = true;
const int32_t kWallTileLayer = 0;
const int32_t kNeonLayer = 2;
const int32_t kColumnLayer = 8;
const int32_t kWallEdgeLayer = 9;

// Records are only ever added here. Display entries, physics listeners and blink steps hold
// pointers into them, so the lists must keep every element at its address while they grow.
struct SceneryState {
    RecordList<WallTile> wallTiles;
    RecordList<WallEdge> wallEdges;
    RecordList<ColumnPiece> columnPieces;
    RecordList<Prop> props;
    RecordList<Neon> neons;
    // Of the records above, how many of each kind were made.
    int columns = 0;
    int animatedProps = 0;
    int dynamicProps = 0;
    int platforms = 0;
    int blinkingNeons = 0;
    // A lamp is counted in blinkingNeons as well, because lampCreate builds on blinkingNeonCreate.
    int lamps = 0;
};
SceneryState state;

void addWallTile(float x, float y, const rynRect* tex, float angle) {
    WallTile* tile = recordAdd(state.wallTiles, WallTile{{x, y, kTileSize, kTileSize}, tex, angle});
    rynDispManagerAdd(wallTileDraw, tile, &kShown, &tile->rect, &kWallTileLayer);
}

// Truncation goes towards zero: x = 40.6 lands on 40 and x = -40.6 on -40.
void addWallEdge(float x, float y, float angle) {
    // Whole pixels keep neighbouring blocks from leaving hairline seams.
    WallEdge* block = recordAdd(
        state.wallEdges, WallEdge{angle, {std::trunc(x), std::trunc(y), kEdgeSize, kEdgeSize}});
    rynDispManagerAdd(wallEdgeDraw, block, &kShown, &block->rect, &kWallEdgeLayer);
}

// The draw callback decides which image the piece shows; segments and end blocks share the record
// type and the layer.
void addColumnPiece(rynDispCallback draw, float x, float y, float height, const rynRect* tex) {
    ColumnPiece* piece =
        recordAdd(state.columnPieces, ColumnPiece{{x, y, kColumnWidth, height}, tex});
    rynDispManagerAdd(draw, piece, &kShown, &piece->rect, &kColumnLayer);
}

// Flips at most once per call and restarts the period from the current time, so a late frame is
// not caught up. With a period of 0.5 and a toggle at 2.0, a call at 2.6 flips the neon and the
// next flip comes after 3.1.
void neonBlinkStep(void* data) {
    Neon* neon = static_cast<Neon*>(data);
    const float now = rynSystemGetElapsedSeconds();
    if (now - neon->lastToggle > neon->period) {
        // The display entry was given this flag's address, so flipping it is enough to hide or
        // show the neon.
        neon->visible = !neon->visible;
        neon->lastToggle = now;
    }
}

void neonStartBlink(void* data) {
    rynExecManagerAdd(neonBlinkStep, data, nullptr);
}

// A negative animator marks a still image, and frame is then ignored. The rectangle comes
// separately because the shadow pass draws the same prop in another one.
void drawProp(const Prop* prop, int frame, const rynRect* rect) {
    if (prop->animator < 0) {
        rynGraphicsRenderImg4(prop->image, rect, prop->angle, &kCorner);
    } else {
        rynGraphicsRenderSprite4(prop->image, frame, rect, prop->angle, &kCorner);
    }
}

} // namespace

// i and j count whole blocks of two by two tiles: block (2, 1) covers x from 512 to 768 and y from
// 256 to 512.
void wallTileBlockCreate(int i, int j) {
    const float x = 256.0f * static_cast<float>(i);
    const float y = 256.0f * static_cast<float>(j);
    // Four turned and flipped copies make the block mirror-symmetric.
    addWallTile(x, y, &kTileStraight, 90.0f);
    addWallTile(x, y + kTileSize, &kTileFlipped, 270.0f);
    addWallTile(x + kTileSize, y, &kTileFlipped, 90.0f);
    // Diagonal partners share a texture rectangle and differ by half a turn, here 270 degrees
    // against the first tile's 90.
    addWallTile(x + kTileSize, y + kTileSize, &kTileStraight, 270.0f);
}

// Blocks run towards larger x: three from x = 10 stand at 10, 42 and 74. A count of zero or less
// adds none.
void wallEdgeRowCreate(float x, float y, int count) {
    for (int k = 0; k < count; ++k) {
        addWallEdge(x + kEdgeSize * static_cast<float>(k), y, 0.0f);
    }
}

void wallEdgeColumnCreate(float x, float y, int count) {
    for (int k = 0; k < count; ++k) {
        addWallEdge(x, y + kEdgeSize * static_cast<float>(k), 90.0f);
    }
}

// Builds count full segments, a half segment above them and a block at each end. With y = 100 and
// count = 3 the segments start at 100, 164 and 228, and the half piece fills 292 to 324. A count
// of 0 still leaves the half piece and both blocks.
void columnCreate(float x, float y, int count) {
    for (int k = 0; k < count; ++k) {
        addColumnPiece(columnPartDraw, x, y + kColumnSegment * static_cast<float>(k),
                       kColumnSegment, &kColumnStraight);
    }
    const float top = y + kColumnSegment * static_cast<float>(count);
    addColumnPiece(columnPartDraw, x, top, kColumnSegment / 2.0f, &kColumnTopHalf);
    addColumnPiece(columnBlockDraw, x, y, kColumnBlockHeight, &kColumnTurned);
    // The 12 is the block's height of 44 less the half piece's 32, so both end at the same height:
    // from 292, the block spans 280 to 324.
    addColumnPiece(columnBlockDraw, x, top - 12.0f, kColumnBlockHeight, &kColumnStraight);
    ++state.columns;
}

// The base of all props. It registers the record's own visible, rect and layer, so the other
// creators can complete the prop afterwards through the returned pointer. -1 stands for no body
// and no animator.
Prop* propCreate(int image, int32_t layer, float x, float y, float w, float h, bool shadow) {
    Prop* prop = recordAdd(state.props);
    prop->image = image;
    prop->body = -1;
    prop->layer = layer;
    prop->visible = true;
    prop->castsShadow = shadow;
    prop->rect = {x, y, w, h};
    prop->angle = 0.0f;
    prop->animator = -1;
    rynDispManagerAdd(propDraw, prop, &prop->visible, &prop->rect, &prop->layer);
    return prop;
}

Prop* animatedPropCreate(int sprite, int32_t layer, float x, float y, float w, float h,
                         float frameDelay, bool shadow) {
    Prop* prop = propCreate(sprite, layer, x, y, w, h, shadow);
    // From here on drawProp takes the sprite path, as the animator is no longer negative.
    prop->animator = spriteAnimatorCreate(sprite, frameDelay, RYN_ANIMATOR_FORWARD_LOOP);
    ++state.animatedProps;
    return prop;
}

Prop* dynamicPropCreate(int image, int32_t layer, float x, float y, float w, float h, bool shadow) {
    Prop* prop = propCreate(image, layer, x, y, w, h, shadow);
    rynPhysBodyDefSetPos(x, y);
    rynPhysBodyDefSetRectShapeType(w, h);
    rynPhysBodyDefSetDensity(1.0f);
    // The body reports its position and angle straight into the record, so propDraw follows it
    // without any step of its own.
    rynPhysBodyDefSetPosListener(&prop->rect.x, &prop->rect.y);
    rynPhysBodyDefSetAngleListener(&prop->angle);
    // Has to come after the setters above, which describe the body it creates.
    prop->body = rynPhysBodyCreate();
    ++state.dynamicProps;
    return prop;
}

Prop* platformCreate(int image, int32_t layer, float x, float y, float w, float h, bool shadow) {
    Prop* prop = propCreate(image, layer, x, y, w, h, shadow);
    rynPhysBodyDefSetPos(x, y);
    rynPhysBodyDefSetRectShapeType(w, h);
    // Zero density makes the body static; dynamicPropCreate uses 1.
    rynPhysBodyDefSetDensity(0.0f);
    // The vehicle and its bullets share group -4, so they fly through.
    rynPhysBodyDefSetFilterGroupIndex(kGroupPlayer);
    rynPhysBodyDefSetPosListener(&prop->rect.x, &prop->rect.y);
    rynPhysBodyDefSetAngleListener(&prop->angle);
    prop->body = rynPhysBodyCreate();
    ++state.platforms;
    return prop;
}

// The barrels stand 25 apart and start 2 below the platform's top edge: for y = 100 the platform
// ends at 124 and they are placed at 122.
void platformWithBarrelsCreate(float x, float y) {
    platformCreate(demoResources().platform, 1, x, y, 128.0f, 24.0f, false);
    barrelCreate(1, x + 30.0f, y + 22.0f, false);
    barrelCreate(1, x + 55.0f, y + 22.0f, false);
    barrelCreate(1, x + 80.0f, y + 22.0f, false);
}

Neon* neonCreate(int image, float x, float y, float w, float h) {
    Neon* neon = recordAdd(state.neons);
    neon->image = image;
    neon->rect = {x, y, w, h};
    neon->color = kNeonDefault;
    neon->visible = true;
    neon->lastToggle = 0.0f;
    // Unused by a steady neon, since only blinkingNeonCreate schedules the blinking.
    neon->period = 0.0f;
    rynDispManagerAdd(neonDraw, neon, &neon->visible, &neon->rect, &kNeonLayer);
    return neon;
}

Neon* blinkingNeonCreate(int image, float x, float y, float w, float h, float startDelay,
                         float period) {
    Neon* neon = neonCreate(image, x, y, w, h);
    // The last toggle is a time on the engine clock, so a neon created after
    // that time flips on its first blinking frame.
    neon->lastToggle = startDelay;
    neon->period = period;
    // The neon stays lit until blinking starts. Created at time 0 with a delay of 2 and a period
    // of 1, it starts blinking at about 2 and first goes dark just after 3.
    rynScheduledManagerAdd0(neonStartBlink, neon, startDelay);
    ++state.blinkingNeons;
    return neon;
}

Neon* lampCreate(int image, float x, float y, float w, float h, float r, float g, float b, float a,
                 float startDelay, float period) {
    Neon* lamp = blinkingNeonCreate(image, x, y, w, h, startDelay, period);
    // Replaces the default colour that neonCreate has set.
    lamp->color = {r, g, b, a};
    ++state.lamps;
    return lamp;
}

void wallTileDraw(void* data) {
    const WallTile* tile = static_cast<const WallTile*>(data);
    // No blending mode of its own: the frame's (none) stays in force.
    rynGraphicsSetColor1(&kWhite);
    rynGraphicsRenderImg3(demoResources().wallBg, &tile->rect, tile->tex, tile->angle);
}

void wallEdgeDraw(void* data) {
    const WallEdge* block = static_cast<const WallEdge*>(data);
    // Blending mode and colour persist between draws, so both are set here instead of relying on
    // the previous entry.
    rynGraphicsSetBlendingMode(kBlendOff);
    rynGraphicsSetColor1(&kWhite);
    rynGraphicsRenderImg1(demoResources().wallEdge, &block->rect, block->angle);
}

void columnPartDraw(void* data) {
    const ColumnPiece* piece = static_cast<const ColumnPiece*>(data);
    rynGraphicsSetBlendingMode(kBlendAlpha);
    rynGraphicsSetColor1(&kWhite);
    rynGraphicsRenderImg2(demoResources().columnPart, &piece->rect, piece->tex);
}

void columnBlockDraw(void* data) {
    const ColumnPiece* piece = static_cast<const ColumnPiece*>(data);
    rynGraphicsSetBlendingMode(kBlendAlpha);
    rynGraphicsSetColor1(&kWhite);
    // No angle is passed: the lower block appears turned purely through its texture rectangle.
    rynGraphicsRenderImg2(demoResources().columnBlock, &piece->rect, piece->tex);
}

void propDraw(void* data) {
    const Prop* prop = static_cast<const Prop*>(data);
    // Read the frame once so that the shadow and the prop show the same one.
    const int frame = prop->animator < 0 ? 0 : rynAnimatorGetIndex(prop->animator);
    drawWithShadow(prop->castsShadow, [prop, frame](bool shadow) {
        // The shadow changes only the rectangle; image, frame and angle stay those of the prop.
        const rynRect rect = shadow ? shadowRect(prop->rect, kShadowGrown) : prop->rect;
        drawProp(prop, frame, &rect);
    });
}

void neonDraw(void* data) {
    const Neon* neon = static_cast<const Neon*>(data);
    rynGraphicsSetBlendingMode(kBlendAdd);
    // Taken from the record, which is how each lamp shows its own colour through this shared
    // callback.
    rynGraphicsSetColor1(&neon->color);
    rynGraphicsRenderImg0(neon->image, &neon->rect);
}

#ifdef VESK_TESTING
// The values are matched to the result's fields by position, so their order matters. Columns and
// pieces differ: one column of count 3 adds 1 to the former and 6 to the latter.
veskTest::SceneryCounts veskTest::sceneryCounts() {
    const auto size = [](const auto& list) { return static_cast<int>(list.size()); };
    return {
        size(state.wallTiles), size(state.wallEdges), state.columns,      size(state.columnPieces),
        size(state.props),     state.animatedProps,   state.dynamicProps, state.platforms,
        size(state.neons),     state.blinkingNeons,   state.lamps};
}
#endif
