// Math helpers in degrees, clamping and range tests, and the random generator.
#include "rynutil.h"

#include <cmath>

namespace {
// Converts angles, compares and clamps numbers, draws pseudo-random numbers and maps texture
// rectangles onto rotated targets. Angles cross the interface in degrees and become radians just
// before the library's sine and cosine. The one piece of shared state is the generator: seeding
// sets it and both random functions step it, so the order of their calls decides the sequence. The
// rest depends on arguments alone.
constexpr float kDegToRad = 0.017453292f; // pi / 180
constexpr float kRadToDeg = 57.29578f;    // 180 / pi
constexpr float kInv65535 = 0.000015259022f;

struct State {
    uint32_t generator = 0; // the random generator's state, set by rynMathSetSeed
} state;

uint32_t advance() {
    // Unsigned arithmetic wraps modulo 2^32, which the sequence relies on; from state 0 the first
    // step gives 2531011.
    state.generator = state.generator * 214013u + 2531011u;
    return state.generator;
}
} // namespace

extern "C" {

float rynMathDegreeToRadian(float degrees) {
    return degrees * kDegToRad;
}

float rynMathRadianToDegree(float radians) {
    return radians * kRadToDeg;
}

float rynMathSin(float degrees) {
    return std::sin(rynMathDegreeToRadian(degrees));
}

float rynMathCos(float degrees) {
    return std::cos(rynMathDegreeToRadian(degrees));
}

// Direction from the first point to the second, from 0 up to 360. atan only covers -90 to 90, so
// the signs of dx and dy choose the offset: dx = -1, dy = 1 gives -45 + 180 = 135. The axes are
// handled apart, which avoids dividing by a zero dx; coinciding points give 0.
float rynMathDegree(float x1, float y1, float x2, float y2) {
    const float dx = x2 - x1;
    const float dy = y2 - y1;
    if (dx > 0 && dy > 0) {
        return rynMathRadianToDegree(std::atan(dy / dx));
    }
    if (dx < 0 && dy > 0) {
        return rynMathRadianToDegree(std::atan(dy / dx)) + 180.0f;
    }
    if (dx < 0 && dy < 0) {
        return rynMathRadianToDegree(std::atan(dy / dx)) + 180.0f;
    }
    if (dx > 0 && dy < 0) {
        return rynMathRadianToDegree(std::atan(dy / dx)) + 360.0f;
    }
    if (dx > 0 && dy == 0) {
        return 0.0f;
    }
    if (dx == 0 && dy > 0) {
        return 90.0f;
    }
    if (dx < 0 && dy == 0) {
        return 180.0f;
    }
    if (dx == 0 && dy < 0) {
        return 270.0f;
    }
    return 0.0f;
}

float rynMathDistance(float x1, float y1, float x2, float y2) {
    const float dx = x2 - x1;
    const float dy = y2 - y1;
    return std::sqrt(dx * dx + dy * dy);
}

float rynMathSqrt(float value) {
    return std::sqrt(value);
}

float rynMathAbs(float value) {
    return value > 0 ? value : -value;
}

// Zero counts as positive.
float rynMathSign(float value) {
    return value < 0 ? -1.0f : 1.0f;
}

float rynMathMin(float a, float b) {
    return a < b ? a : b;
}

float rynMathMax(float a, float b) {
    return a > b ? a : b;
}

int rynMathClampInt(int value, int min, int max) {
    if (value < min) {
        return min;
    }
    if (value > max) {
        return max;
    }
    return value;
}

float rynMathClampFloat(float value, float min, float max) {
    if (value < min) {
        return min;
    }
    if (value > max) {
        return max;
    }
    return value;
}

// Both bounds are excluded, unlike the clamps, which can return them: 1 is not in range for 1 to
// 5.
bool rynMathIsInRangeInt(int value, int min, int max) {
    return min < value && value < max;
}

bool rynMathIsInRangeFloat(float value, float min, float max) {
    return min < value && value < max;
}

bool rynMathIsPowerTwo(float value) {
    float power = 1.0f;
    // Tests 1 up to 16384 (2^14); 0.5 and 32768 give false.
    for (int i = 0; i <= 14; i++) {
        if (value == power) {
            return true;
        }
        power *= 2.0f;
    }
    return false;
}

void rynMathSetSeed(uint32_t seed) {
    state.generator = seed;
}

int rynMathRandomInt(int min, int max) {
    const uint32_t state = advance();
    // Folds high bits into the low ones, which the remainder below depends on.
    const uint32_t r = (state >> 15) ^ state;
    // The span is formed in 32-bit unsigned arithmetic, so min..max may cover the whole int range.
    const uint32_t span = static_cast<uint32_t>(max) - static_cast<uint32_t>(min) + 1u;
    if (span == 0) {
        // min = INT_MIN and max = INT_MAX: every value is in range.
        return static_cast<int>(static_cast<uint32_t>(min) + r);
    }
    // Both ends can occur. After seed 0, r is 2530958, so 1 to 6 gives 1 + 2530958 % 6 = 3.
    return static_cast<int>(static_cast<uint32_t>(min) + r % span);
}

float rynMathRandomFloat(float min, float max) {
    // The upper 16 bits give 0 to 65535, hence at most 65536 distinct results.
    const uint32_t r = advance() >> 16;
    return ((static_cast<float>(r) * kInv65535) * (max - min)) + min;
}

// Column and row count from 0, and the counts must not be 0. Cell (3, 1) of 4 by 2 gives x 0.75, y
// 0.5, width 0.25, height 0.5.
void rynMathSourceCalculate(rynRect* source, int columns, int rows, int column, int row) {
    source->width = 1.0f / static_cast<float>(columns);
    source->height = 1.0f / static_cast<float>(rows);
    source->x = static_cast<float>(column) * source->width;
    source->y = static_cast<float>(row) * source->height;
}

void rynMathSource2Target(const rynPoint* point, rynPoint* result, const rynRect* target,
                          const rynRect* source, float angle, const rynPoint* origin) {
    const float s = rynMathSin(angle);
    const float c = rynMathCos(angle);
    const float u = source->x + source->width * point->x;
    const float v = source->y + source->height * point->y;
    // Offset from the pivot, which is the target's centre when origin is 0; origin x 0.5 puts it
    // on the left edge.
    const float a = origin->x * target->width + (u * target->width - target->width / 2.0f);
    const float b = origin->y * target->height + (v * target->height - target->height / 2.0f);
    // Rotates the offset, then adds the pivot's position. At angle 0 this reduces to target x + u
    // * width.
    result->x = (a * c - b * s) + target->x + target->width / 2.0f - origin->x * target->width;
    result->y = (a * s + b * c) + target->y + target->height / 2.0f - origin->y * target->height;
}

} // extern "C"
