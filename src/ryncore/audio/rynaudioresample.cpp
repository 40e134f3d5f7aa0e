// The sound layer's resampler: windowed-sinc conversion to the output's rate,
// of whole sounds here and, frame by frame through the same kernel, of streams.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "ryncore/audio/rynaudiomix_internal.h"

namespace {

// Windowed-sinc resampling: a Blackman-windowed kernel with its cutoff a
// little below the lower Nyquist frequency, tabulated at kPhases fractional
// positions and interpolated between them. A looping sound is read as
// periodic, so its seam stays clean.
constexpr int kPhases = 512;
constexpr double kZeroCrossings = 12.0;
constexpr double kCutoff = 0.9; // of the lower Nyquist frequency
constexpr double kPi = 3.14159265358979323846;

} // namespace

namespace ryn::audio {

Kernel::Kernel(int fromRate, int toRate) : fromRate(fromRate), toRate(toRate) {
    // Kernel in input samples: band limit fc (cycles per input sample), half width.
    const double fc = 0.5 * kCutoff * std::min(1.0, static_cast<double>(toRate) / fromRate);
    const double halfWidth = kZeroCrossings / (2.0 * fc);
    reach = static_cast<int>(std::ceil(halfWidth)); // taps m = 1 - reach .. reach
    taps = 2 * reach;
    table.resize(static_cast<size_t>(kPhases + 1) * taps);
    for (int p = 0; p <= kPhases; p++) {
        float* row = &table[static_cast<size_t>(p) * taps];
        double sum = 0.0;
        for (int t = 0; t < taps; t++) {
            const double x = static_cast<double>(p) / kPhases - (t + 1 - reach);
            double h = 0.0;
            if (std::fabs(x) < halfWidth) {
                const double u = 2.0 * fc * x;
                const double sinc = u == 0.0 ? 1.0 : std::sin(kPi * u) / (kPi * u);
                const double w = x / halfWidth; // -1 .. 1
                const double window = 0.42 + 0.5 * std::cos(kPi * w) + 0.08 * std::cos(2 * kPi * w);
                h = 2.0 * fc * sinc * window;
            }
            row[t] = static_cast<float>(h);
            sum += h;
        }
        for (int t = 0; t < taps; t++) {
            row[t] = static_cast<float>(row[t] / sum); // unity gain at every phase
        }
    }
}

int64_t Kernel::outputFrames(int64_t inFrames) const {
    return outputFrames(inFrames, fromRate, toRate);
}

int64_t Kernel::outputFrames(int64_t inFrames, int fromRate, int toRate) {
    return (inFrames * toRate + fromRate - 1) / fromRate;
}

int64_t Kernel::coefficients(int64_t j, float* coeffs) const {
    const int64_t numerator = j * fromRate;
    const int64_t base = numerator / toRate;
    const double phase = static_cast<double>(numerator % toRate) / toRate * kPhases;
    const int p = std::min(static_cast<int>(phase), kPhases - 1);
    const float a = static_cast<float>(phase - p);
    const float* row0 = &table[static_cast<size_t>(p) * taps];
    const float* row1 = row0 + taps;
    for (int t = 0; t < taps; t++) {
        coeffs[t] = row0[t] + a * (row1[t] - row0[t]);
    }
    return base + 1 - reach;
}

Result resample(const float* in, int64_t inFrames, int channels, int fromRate, int toRate,
                bool periodic, float** out, int64_t* outFrames) {
    const Kernel kernel(fromRate, toRate);
    const int64_t frames = kernel.outputFrames(inFrames);
    auto* result = static_cast<float*>(
        std::malloc(static_cast<size_t>(std::max<int64_t>(frames, 1)) * channels * sizeof(float)));
    if (result == nullptr) {
        return Result::Memory;
    }
    const int taps = kernel.taps;
    std::vector<float> coeffs(taps);
    for (int64_t j = 0; j < frames; j++) {
        const int64_t first = kernel.coefficients(j, coeffs.data());
        for (int c = 0; c < channels; c++) {
            float acc = 0.0f;
            if (first >= 0 && first + taps <= inFrames) {
                const float* src = in + first * channels + c;
                for (int t = 0; t < taps; t++) {
                    acc += coeffs[t] * src[t * channels];
                }
            } else {
                for (int t = 0; t < taps; t++) {
                    int64_t k = first + t;
                    if (periodic) {
                        k = ((k % inFrames) + inFrames) % inFrames;
                    } else if (k < 0 || k >= inFrames) {
                        continue;
                    }
                    acc += coeffs[t] * in[k * channels + c];
                }
            }
            result[j * channels + c] = acc;
        }
    }
    *out = result;
    *outFrames = frames;
    return Result::Ok;
}

} // namespace ryn::audio
