// The sound layer's spectra: magnitudes of a group's most recent output
// through a real FFT (kissfft).
#include <kissfft/kiss_fftr.h>

#include <cmath>
#include <cstdint>
#include <new>
#include <vector>

#include "ryncore/audio/rynaudiomix_internal.h"

namespace {

constexpr int kMinSpectrum = 64;
constexpr int kMaxSpectrum = ryn::audio::kHistoryFrames / 2;

} // namespace

namespace ryn::audio {

// Sized for the last count asked for.
struct SpectrumWork {
    int size = 0;
    kiss_fftr_cfg fft = nullptr;
    std::vector<float> timeData;
    std::vector<kiss_fft_cpx> freqData;
};

void freeSpectrumWork(SpectrumWork* work) {
    if (work != nullptr) {
        kiss_fftr_free(work->fft);
        delete work;
    }
}

Result groupSpectrum(Group* group, float* spectrum, int count, int channelOffset,
                     SpectrumWindow window) {
    if (group == nullptr || spectrum == nullptr || count < kMinSpectrum || count > kMaxSpectrum ||
        (count & (count - 1)) != 0 || channelOffset < 0 || channelOffset > 1 ||
        (window != SpectrumWindow::Rectangle && window != SpectrumWindow::Triangle)) {
        return Result::InvalidParam;
    }
    if (group->spectrum == nullptr) {
        group->spectrum = new (std::nothrow) SpectrumWork();
        if (group->spectrum == nullptr) {
            return Result::Memory;
        }
    }
    SpectrumWork& work = *group->spectrum;
    const int size = 2 * count;
    if (work.size != size) {
        kiss_fftr_free(work.fft);
        work.fft = kiss_fftr_alloc(size, 0, nullptr, nullptr);
        if (work.fft == nullptr) {
            work.size = 0;
            return Result::Memory;
        }
        work.size = size;
        work.timeData.resize(size);
        work.freqData.resize(count + 1);
    }
    {
        // Oldest first: the most recent size frames, zeros before the first.
        DeviceLock lock(group->system);
        const float* ring = group->history[channelOffset];
        for (int i = 0; i < size; i++) {
            const int64_t frame = group->written - size + i;
            work.timeData[i] = frame < 0 ? 0.0f : ring[frame & (kHistoryFrames - 1)];
        }
    }
    double windowSum = size;
    if (window == SpectrumWindow::Triangle) {
        // Zero at both ends, 1 in the middle; its sum is size / 2.
        const double half = size / 2.0;
        windowSum = 0.0;
        for (int i = 0; i < size; i++) {
            const double w = 1.0 - std::fabs(i - half) / half;
            work.timeData[i] = static_cast<float>(work.timeData[i] * w);
            windowSum += w;
        }
    }
    kiss_fftr(work.fft, work.timeData.data(), work.freqData.data());
    // A sine of amplitude A centred on its bin gives A (the window's gain
    // divided out); the DC bin has no mirror image, so it is not doubled.
    for (int i = 0; i < count; i++) {
        const double re = work.freqData[i].r;
        const double im = work.freqData[i].i;
        const double scale = (i == 0 ? 1.0 : 2.0) / windowSum;
        spectrum[i] = static_cast<float>(std::sqrt(re * re + im * im) * scale);
    }
    return Result::Ok;
}

} // namespace ryn::audio
