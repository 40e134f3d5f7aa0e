// Effects of what breaks: the explosions' pool (with the chain reaction of
// barrels) and the pool of flying debris; their one state block.
#include <algorithm>
#include <iterator>

#include "veskdemo.h"

#ifdef VESK_TESTING
#include "veskdemo_testaccess.h"
#endif

namespace {

// Display layers are read through their address, so they live here.
const int32_t kEffectsLayer = 5;
const int32_t kDebrisLayer = 6;

// A hit closer than this sets a barrel off. It lies well inside kExplosionRadius, so a barrel at
// distance 100 is within the push but not the chain, while one at 31 is in both.
constexpr float kChainReach = 32.0f;
constexpr float kChainDelay = 0.1f;
constexpr float kExplosionRadius = 150.0f;
constexpr float kExplosionStrength = 0.4f;
constexpr float kExplosionSize = 150.0f;
constexpr float kExplosionFrameDelay = 0.02f;

// One running explosion. The slot owns its animator from explosionSpawn until explosionsStep
// destroys it. The color is only borrowed, so what it points to must outlive the animation.
struct ExplosionSlot {
    int sprite;
    int animator;
    rynRect rect;
    bool inUse;
    const rynColor* color;
};

struct EffectsState {
    ExplosionSlot explosions[kExplosionSlots] = {};
    DebrisPiece debris[kDebrisPieces] = {};
};
EffectsState state;

} // namespace

// ---- Explosions ---------------------------------------------------------------------

void explosionsInit(void) {
    // Clearing the flags is enough, since explosionSpawn fills all the other fields before
    // anything reads them.
    for (ExplosionSlot& slot : state.explosions) {
        slot.inUse = false;
    }
    rynDispManagerAdd(explosionsDraw, nullptr, nullptr, nullptr, &kEffectsLayer);
    rynExecManagerAdd(explosionsStep, nullptr, nullptr);
}

// Claims a slot, starts a one-shot animation and pushes the bodies nearby. The picture is
// kExplosionSize square whatever the size of rect, and a sprite of 25 frames at
// kExplosionFrameDelay runs for about half a second.
void explosionSpawn(int sprite, const rynRect* rect, float, const rynColor* color) {
    ExplosionSlot* slot = poolFreeSlot(state.explosions);
    if (slot == nullptr) {
        return; // a full pool drops the explosion, push and chain included
    }
    slot->inUse = true;
    slot->sprite = sprite;
    slot->color = color;
    slot->rect = {rect->x, rect->y, kExplosionSize, kExplosionSize};
    slot->animator = spriteAnimatorCreate(sprite, kExplosionFrameDelay, RYN_ANIMATOR_FORWARD_ONCE);
    // The callback gets the bodies the push reaches, which is how one explosion can lead to the
    // next.
    rynPhysModelExplosion(rynRectMidX(rect), rect->y, kExplosionRadius, kExplosionStrength,
                          explosionChainReact);
}

void explosionsDraw(void*) {
    for (ExplosionSlot& slot : state.explosions) {
        if (!slot.inUse) {
            continue;
        }
        rynGraphicsSetBlendingMode(kBlendAlpha);
        rynGraphicsSetColor1(slot.color);
        rynGraphicsRenderSprite0(slot.sprite, rynAnimatorGetIndex(slot.animator), &slot.rect);
    }
}

// Gives slots back. Destroying the animator together with clearing the flag means each one is
// destroyed once, and the slot is free for explosionSpawn again.
void explosionsStep(void*) {
    for (ExplosionSlot& slot : state.explosions) {
        if (slot.inUse && rynAnimatorIsLastFrameActive(slot.animator)) {
            slot.inUse = false;
            rynAnimatorDestroy(slot.animator);
            slot.animator = -1;
        }
    }
}

void explosionChainReact(const rynPhysExplosionHit* hit) {
    if (hit == nullptr || hit->userData == nullptr) {
        return; // untagged bodies take part in no rule
    }
    const contactTag* tag = static_cast<const contactTag*>(hit->userData);
    // The detonation is scheduled, not called here, so no barrel goes off while the push is still
    // reporting its hits, and a row of barrels goes off one after another.
    if (tag->kind == kTagBarrel && hit->distance < kChainReach) {
        rynScheduledManagerAdd1(barrelDetonate, tag->owner, kChainDelay);
    }
}

// ---- Debris -------------------------------------------------------------------------

void debrisInit(void) {
    rynDispManagerAdd(debrisDraw, nullptr, nullptr, nullptr, &kDebrisLayer);
    rynExecManagerAdd(debrisStep, nullptr, nullptr);
    for (DebrisPiece& piece : state.debris) {
        piece.inUse = false;
    }
}

// Cuts rect into columns by rows pieces, each with its own part of the picture, and hands them to
// debrisStep to move. A frame of -1 means that image is a plain image; otherwise it is a sprite.
void debrisShatter(const rynRect* rect, int columns, int rows, int image, int frame, float angle,
                   float speed, float shrink, float spin) {
    if (columns <= 0 || rows <= 0) {
        return; // no grid to cut
    }
    const float w = rect->width / static_cast<float>(columns);
    const float h = rect->height / static_cast<float>(rows);
    int next = 0;
    for (int i = 0; i < rows; ++i) {
        for (int j = 0; j < columns; ++j) {
            // The search goes on from the last slot taken instead of starting again for each
            // piece, so one call passes over the pool at most once.
            while (next < kDebrisPieces && state.debris[next].inUse) {
                ++next;
            }
            if (next == kDebrisPieces) {
                return; // pool used up: the pieces taken so far still fly
            }
            DebrisPiece& p = state.debris[next];
            p.inUse = true;
            p.angle = angle;
            p.speed = speed;
            p.shrink = shrink;
            p.spin = spin;
            p.image = image;
            p.frame = frame;
            p.rect = {rect->x + static_cast<float>(j) * w, rect->y + static_cast<float>(i) * h, w,
                      h};
            // Texture coordinates are fractions of the whole picture: with 10 columns, column 3
            // starts at 0.3 and is 0.1 wide.
            p.tex = {static_cast<float>(j) / static_cast<float>(columns),
                     static_cast<float>(i) / static_cast<float>(rows),
                     1.0f / static_cast<float>(columns), 1.0f / static_cast<float>(rows)};
            // Pieces fly away from the middle; the middle column and row get
            // 0.9 in place of 0 so that they move too.
            float fx = static_cast<float>(j - columns / 2);
            float fy = static_cast<float>(i - rows / 2);
            if (fx == 0.0f) {
                fx = 0.9f;
            }
            if (fy == 0.0f) {
                fy = 0.9f;
            }
            // The inverse makes pieces near the middle the fastest. With 10 columns, column 0 gets
            // 1 / -5 = -0.2, column 4 gets -1 and column 5, the middle, gets 1 / 0.9 or about
            // 1.11. A zero left in fx or fy would divide by zero here.
            p.dirX = 1.0f / fx;
            p.dirY = 1.0f / fy;
        }
    }
}

void debrisStep(void*) {
    for (DebrisPiece& p : state.debris) {
        if (!p.inUse) {
            continue;
        }
        p.rect.x += p.dirX * p.speed;
        p.rect.y += p.dirY * p.speed;
        p.rect.width -= p.shrink;
        p.rect.height -= p.shrink;
        // Shrinking is what ends a piece, so its lifetime follows from its smaller side: 5 high
        // with a shrink of 0.1 lasts about 50 steps. Only a positive shrink ever frees the slot.
        if (p.rect.width < 0.0f || p.rect.height < 0.0f) {
            p.inUse = false;
        }
        p.angle += p.spin;
    }
}

// Blending and color are the same for the whole pool, so they are set once before the loop.
void debrisDraw(void*) {
    rynGraphicsSetBlendingMode(kBlendAlpha);
    rynGraphicsSetColor1(&kWhite);
    for (const DebrisPiece& p : state.debris) {
        // However a piece turns, it stays within 1.5 of its larger side.
        if (!p.inUse || !demoIsVisible(p.rect, 1.5f * std::max(p.rect.width, p.rect.height))) {
            continue;
        }
        if (p.frame == -1) {
            rynGraphicsRenderImg3(p.image, &p.rect, &p.tex, p.angle);
        } else {
            rynGraphicsRenderSprite3(p.image, p.frame, &p.rect, &p.tex, p.angle);
        }
    }
}

#ifdef VESK_TESTING
int veskTest::explosionsInUse() {
    return static_cast<int>(std::count_if(std::begin(state.explosions), std::end(state.explosions),
                                          [](const ExplosionSlot& s) { return s.inUse; }));
}

int veskTest::debrisInUse() {
    return static_cast<int>(std::count_if(std::begin(state.debris), std::end(state.debris),
                                          [](const DebrisPiece& p) { return p.inUse; }));
}

const DebrisPiece* veskTest::debrisPool() {
    return state.debris;
}
#endif
