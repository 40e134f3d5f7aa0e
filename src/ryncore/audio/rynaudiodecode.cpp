// The sound layer's decoder: a whole sound file into float frames, through
// libsndfile.
#include <sndfile.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ryncore/audio/rynaudiomix_internal.h"

namespace {

// Frames asked of libsndfile per read. The read buffer holds this many frames of all the file's
// channels, so a stereo file takes 65536 * 2 floats, 512 KiB.
constexpr int64_t kChunkFrames = 65536;

// libsndfile reads the file's descriptor and leaves it open for the caller.
class SoundFile {
  public:
    explicit SoundFile(std::FILE* file)
        : handle_(sf_open_fd(fileno(file), SFM_READ, &info_, SF_FALSE)) {}
    ~SoundFile() {
        if (handle_ != nullptr) {
            sf_close(handle_);
        }
    }
    SoundFile(const SoundFile&) = delete;
    SoundFile& operator=(const SoundFile&) = delete;

    SNDFILE* handle() const { return handle_; }
    const SF_INFO& info() const { return info_; }

  private:
    // Must stay declared before handle_: members are initialised in this order, and handle_'s
    // initialiser has sf_open_fd fill info_. The other way round, the {} would wipe the channels
    // and rate just read.
    SF_INFO info_{};
    SNDFILE* handle_;
};

void refuse(const char* label, const std::string& reason) {
    std::fprintf(stderr, "Cannot load the sound %s: %s\n", label != nullptr ? label : "a sound",
                 reason.c_str());
    std::fflush(stderr);
}

} // namespace

namespace ryn::audio {

// Reads every frame, keeping the first two channels (the front pair of a
// surround file).
Result decodeFile(std::FILE* file, const char* label, Decoded* decoded) {
    const SoundFile sound(file);
    if (sound.handle() == nullptr) {
        // No handle exists to ask, so the error of the failed open is read with a null handle.
        const int error = sf_error(nullptr);
        // Its own words: for an MP3 stream without a frame they speak of a
        // missing file, hence "libsndfile says".
        refuse(label, std::string("libsndfile cannot decode it; it says \"") +
                          sf_strerror(nullptr) + "\"");
        return error == SF_ERR_SYSTEM ? Result::FileBad : Result::Format;
    }
    const SF_INFO& info = sound.info();
    if (info.channels < 1) {
        refuse(label, "it has no channels");
        return Result::Format;
    }
    if (info.samplerate < kMinFileRate || info.samplerate > kMaxFileRate) {
        refuse(label, "its sample rate, " + std::to_string(info.samplerate) + " Hz, is outside " +
                          std::to_string(kMinFileRate) + " to " + std::to_string(kMaxFileRate) +
                          " Hz");
        return Result::Format;
    }
    const int fileChannels = info.channels;
    const int kept = std::min(fileChannels, 2);
    std::vector<float> chunk(static_cast<size_t>(kChunkFrames) * fileChannels);
    float* out = nullptr;
    int64_t count = 0;
    int64_t capacity = 0;
    for (;;) {
        // Returns whole frames, and 0 both at the end of the file and after a failure; the
        // sf_error check below the loop tells the two apart.
        const sf_count_t got = sf_readf_float(sound.handle(), chunk.data(), kChunkFrames);
        if (got <= 0) {
            break;
        }
        // Checked before the buffer grows, so an oversized file is refused without the memory for
        // it. In stereo the limit is 33554432 frames, 512 full chunks; one frame more is refused.
        if ((count + got) * kept > kMaxWholeSamples) {
            refuse(label, "its header gives no length to stream it by, and it holds more than " +
                              std::to_string(kMaxWholeSamples) + " samples to decode whole");
            std::free(out);
            return Result::Format;
        }
        if (count + got > capacity) {
            // Doubling keeps the copying down: with full chunks the capacity goes 65536, 131072,
            // then 262144 frames for the third chunk.
            capacity = std::max<int64_t>(2 * capacity, count + got);
            auto* grown = static_cast<float*>(
                std::realloc(out, static_cast<size_t>(capacity) * kept * sizeof(float)));
            // A failed realloc leaves the old block allocated, so it still has to be freed here.
            if (grown == nullptr) {
                std::free(out);
                return Result::Memory;
            }
            out = grown;
        }
        for (sf_count_t i = 0; i < got; i++) {
            for (int c = 0; c < kept; c++) {
                // The input steps by the file's channels, the output by those kept: in a
                // six-channel file, frame 1 of the chunk is read from chunk[6] and chunk[7].
                out[(count + i) * kept + c] = chunk[i * fileChannels + c];
            }
        }
        count += got;
    }
    if (sf_error(sound.handle()) != SF_ERR_NO_ERROR) {
        refuse(label, "decoding stopped at frame " + std::to_string(count) + " of " +
                          std::to_string(info.frames) +
                          " (libsndfile: " + sf_strerror(sound.handle()) + ")");
        std::free(out);
        return Result::Format;
    }
    // A file without frames gets here with out still null and count 0, and is a success: it makes
    // a sound that ends as soon as it is mixed.
    decoded->samples = out;
    decoded->channels = kept;
    decoded->frames = count;
    decoded->rate = info.samplerate;
    return Result::Ok;
}

} // namespace ryn::audio
