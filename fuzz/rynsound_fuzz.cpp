// Fuzzes sound files: every input is a file handed to the sound layer on its
// silent output, as rynAudioCreate would (its name says nothing: libsndfile
// tells WAV, Ogg Vorbis, FLAC and MP3 apart by their bytes). A sound that is
// taken plays for a moment, streamed ones through their worker, and is freed.
// What the layer says about refused files is left to standard error.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>

#include "ryncore/audio/rynaudio_internal.h"
#include "rynfuzz_platform.h"

namespace {

ryn::audio::System* sound() {
    static ryn::audio::System* system = [] {
        ryn::audio::setTestingForceSilent(true);
        ryn::audio::setTestingManualClock(true);
        ryn::audio::System* made = nullptr;
        if (ryn::audio::createSystem(&made) != ryn::audio::Result::Ok ||
            ryn::audio::initSystem(made, 4) != ryn::audio::Result::Ok) {
            __builtin_trap();
        }
        return made;
    }();
    return system;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ryn::audio::System* system = sound();
    // A real descriptor: the layer measures the file and a stream keeps a
    // duplicate of it.
    const int fd = memfd_create("fuzz.sound", 0);
    if (fd < 0) {
        __builtin_trap();
    }
    if (size > 0 && write(fd, data, size) != static_cast<ssize_t>(size)) {
        __builtin_trap();
    }
    lseek(fd, 0, SEEK_SET);
    std::FILE* file = fdopen(fd, "rb");
    if (file == nullptr) {
        __builtin_trap();
    }
    ryn::audio::Sound* made = nullptr;
    const uint32_t mode = size % 2 == 0 ? ryn::audio::kModeLoop : ryn::audio::kModeDefault;
    const ryn::audio::Result created =
        ryn::audio::createSound(system, file, "\"fuzz.sound\"", mode, &made);
    std::fclose(file);
    if (created == ryn::audio::Result::Ok && made != nullptr) {
        ryn::audio::Channel channel = ryn::audio::kNoChannel;
        ryn::audio::playSound(system, made, &channel);
        ryn::audio::advanceSilentOutput(system, 4096);
        ryn::audio::updateSystem(system);
        ryn::audio::releaseSound(made);
        ryn::audio::updateSystem(system);
    }
    return 0;
}
