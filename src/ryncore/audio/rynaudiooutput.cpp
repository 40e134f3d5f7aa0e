// The sound layer's output: an SDL audio device of 32-bit float stereo frames
// that mixes on SDL's own thread.
#include <SDL.h>

#include <algorithm>

#include "ryncore/audio/rynaudiomix_internal.h"

namespace {

// About 10 ms per device buffer at 48 kHz.
constexpr Uint16 kDeviceBufferFrames = 512;

void SDLCALL deviceCallback(void* user, Uint8* stream, int length) {
    auto* system = static_cast<ryn::audio::System*>(user);
    auto* out = reinterpret_cast<float*>(stream);
    int frames = length / static_cast<int>(2 * sizeof(float));
    while (frames > 0) {
        const int n = std::min(frames, ryn::audio::kBlockFrames);
        ryn::audio::mixBlock(system, out, n);
        // The device takes -1 to 1; beyond that, clip rather than wrap.
        for (int i = 0; i < 2 * n; i++) {
            out[i] = std::clamp(out[i], -1.0f, 1.0f);
        }
        out += 2 * n;
        frames -= n;
    }
}

} // namespace

namespace ryn::audio {

bool openDevice(System* system) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = kPreferredRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = kDeviceBufferFrames;
    want.callback = deviceCallback;
    want.userdata = system;
    SDL_AudioSpec have{};
    // The device's own rate saves a conversion, if it is one we mix at;
    // otherwise SDL converts from 48 kHz.
    SDL_AudioDeviceID device =
        SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device != 0 && have.freq != 44100 && have.freq != 48000) {
        SDL_CloseAudioDevice(device);
        device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    }
    if (device == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    system->audioSubsystem = true;
    system->device = device;
    system->rate = have.freq;
    return true;
}

void closeOutput(System* system) {
    if (system->device != 0) {
        SDL_CloseAudioDevice(system->device); // waits for the mixing thread
        system->device = 0;
    }
    if (system->audioSubsystem) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        system->audioSubsystem = false;
    }
}

} // namespace ryn::audio
