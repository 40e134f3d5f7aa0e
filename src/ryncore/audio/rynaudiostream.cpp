// The sound layer's streams: long sounds read from their header at creation
// and decoded through libsndfile a little ahead of each play, on one worker
// thread per system (see rynaudiostream_internal.h).
#include <sndfile.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "ryncore/platform/rynplatform_internal.h"
#include "ryncore/audio/rynaudiomix_internal.h"
#include "ryncore/audio/rynaudiostream_internal.h"

namespace ryn::audio {

// The worker and the streams it fills; everything here is under mutex.
struct StreamWorker {
    std::mutex mutex;
    std::condition_variable wake;     // the worker waits on it for work
    std::condition_variable progress; // the main thread waits on it for a chunk
    std::thread thread;
    bool stop = false;
    bool held = false;
    std::vector<Stream*> streams;
    Stream* busy = nullptr; // the stream the worker decodes outside the lock
    size_t cursor = 0;      // round robin, so that no stream starves
};

} // namespace ryn::audio

namespace {

using namespace ryn::audio;

constexpr int64_t kRingMask = kStreamRingFrames - 1;
// Input frames read from the decoder at a time.
constexpr int64_t kReadFrames = 4096;
// Output frames one turn of the worker makes for one stream at most.
constexpr int64_t kChunkFrames = 8192;
// Decoded before the end when seeking there for a looping sound's last
// frames: lossy decoders need a run-in after a seek to settle.
constexpr int64_t kSeekRunIn = 8192;
// While streams play the worker looks at their rings this often: the mixer
// may not wake it (that could block the device's thread).
constexpr auto kPollPeriod = std::chrono::milliseconds(5);

struct State {
    double testingThreshold = -1.0;
} state;

// libsndfile reads a stream's file at the stream's own offset, never moving
// the descriptor's, so every play can read the one descriptor at once.
struct FileView {
    int fd = -1;
    sf_count_t size = 0;
    sf_count_t offset = 0;
};

sf_count_t viewLength(void* user) {
    return static_cast<FileView*>(user)->size;
}

// A read at an offset that leaves nothing to share between reads: the
// streams of one file read its descriptor at their own offsets.
using ryn::platform::readAt;

sf_count_t viewSeek(sf_count_t offset, int whence, void* user) {
    auto* view = static_cast<FileView*>(user);
    const sf_count_t base = whence == SEEK_CUR ? view->offset : whence == SEEK_END ? view->size : 0;
    if (base + offset < 0) {
        return -1;
    }
    view->offset = base + offset;
    return view->offset;
}

sf_count_t viewRead(void* data, sf_count_t bytes, void* user) {
    auto* view = static_cast<FileView*>(user);
    const int64_t got = readAt(view->fd, data, static_cast<size_t>(bytes), view->offset);
    if (got <= 0) {
        return 0;
    }
    view->offset += got;
    return got;
}

sf_count_t viewWrite(const void*, sf_count_t, void*) {
    return 0;
}

sf_count_t viewTell(void* user) {
    return static_cast<FileView*>(user)->offset;
}

SF_VIRTUAL_IO viewIo = {viewLength, viewSeek, viewRead, viewWrite, viewTell};

SNDFILE* openView(FileView* view, SF_INFO* info) {
    view->offset = 0;
    *info = SF_INFO{};
    return sf_open_virtual(&viewIo, SFM_READ, info, view);
}

double thresholdSeconds() {
    return state.testingThreshold >= 0.0 ? state.testingThreshold : kStreamThresholdSeconds;
}

} // namespace

namespace ryn::audio {

struct Stream {
    Stream(System* system, std::shared_ptr<const StreamSource> source)
        : system(system), source(std::move(source)) {}
    ~Stream() { closeDecoder(); }
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;

    // ---- Shared with the mixer ----
    std::vector<float> ring; // kStreamRingFrames frames of source->channels
    // Frames of the play made (worker) and passed (mixer), counted from its
    // start across loops: frame t of the play sits in ring slot t & kRingMask.
    std::atomic<int64_t> written{0};
    std::atomic<int64_t> consumed{0};
    std::atomic<bool> failed{false};

    // ---- The worker's (the main thread's until handed over) ----
    System* system;
    std::shared_ptr<const StreamSource> source;
    FileView view;
    SNDFILE* decoder = nullptr;
    int64_t readPos = 0;           // the input frame the decoder reads next
    int64_t next = 0;              // the sound's frame (at the output's rate) made next
    std::vector<float> readBuffer; // kReadFrames frames of every file channel
    // Resampling: decoded input frames [windowStart, windowStart + windowCount),
    // and for a looping sound the first and last input frames, which the
    // frames next to the loop point reach across it for.
    std::vector<float> window;
    int64_t windowStart = 0;
    int64_t windowCount = 0;
    int64_t windowCapacity = 0;
    std::vector<float> head;
    int64_t headFrames = 0;
    std::vector<float> tail;
    int64_t tailStart = 0;
    std::vector<float> coeffs;

    void closeDecoder() {
        if (decoder != nullptr) {
            sf_close(decoder);
            decoder = nullptr;
        }
    }

    int64_t bytes() const {
        return static_cast<int64_t>((ring.capacity() + readBuffer.capacity() + window.capacity() +
                                     head.capacity() + tail.capacity() + coeffs.capacity()) *
                                        sizeof(float) +
                                    sizeof(Stream));
    }
};

} // namespace ryn::audio

namespace {

// ---- Decoding (the worker, or the main thread while priming) ---------------

// Says once, on standard error, why the play stops, and lets the mixer end it.
void fail(Stream& stream, const std::string& reason) {
    if (stream.failed.load(std::memory_order_relaxed)) {
        return;
    }
    std::fprintf(stderr, "Cannot stream %s: %s; the sound stops\n", stream.source->label.c_str(),
                 reason.c_str());
    std::fflush(stderr);
    stream.closeDecoder();
    stream.failed.store(true, std::memory_order_release);
}

// The decoder at the file's first frame, freshly opened: reading on from here
// gives exactly the frames a whole decode gives (a seek back to 0 need not).
bool restartDecoder(Stream& stream) {
    stream.closeDecoder();
    const StreamSource& source = *stream.source;
    SF_INFO info;
    // The file as it is now: one cut short since shows as changed at once.
    stream.view.fd = source.fd;
    const int64_t size = ryn::platform::fileSize(source.fd);
    stream.view.size = size >= 0 ? size : source.fileBytes;
    stream.decoder = openView(&stream.view, &info);
    if (stream.decoder == nullptr) {
        fail(stream, std::string("its file cannot be read again (") + sf_strerror(nullptr) + ")");
        return false;
    }
    if (info.frames != source.inFrames || info.channels != source.fileChannels ||
        info.samplerate != source.fileRate) {
        fail(stream, "its file has changed");
        return false;
    }
    stream.readPos = 0;
    stream.windowStart = 0;
    stream.windowCount = 0;
    return true;
}

bool seekDecoder(Stream& stream, int64_t frame) {
    if (frame == 0) {
        return restartDecoder(stream);
    }
    if (stream.decoder == nullptr && !restartDecoder(stream)) {
        return false;
    }
    if (sf_seek(stream.decoder, frame, SEEK_SET) != frame) {
        fail(stream, "its file cannot be sought to frame " + std::to_string(frame));
        return false;
    }
    stream.readPos = frame;
    stream.windowStart = frame;
    stream.windowCount = 0;
    return true;
}

// Reads count input frames (the first two channels) into out; false, with
// the play failed, when the file gives fewer.
bool readInput(Stream& stream, float* out, int64_t count) {
    const StreamSource& source = *stream.source;
    const int fileChannels = source.fileChannels;
    const int kept = source.channels;
    while (count > 0) {
        const int64_t want = std::min(count, kReadFrames);
        const sf_count_t got = sf_readf_float(stream.decoder, stream.readBuffer.data(), want);
        const int64_t frames = std::max<sf_count_t>(got, 0);
        for (int64_t i = 0; i < frames; i++) {
            for (int c = 0; c < kept; c++) {
                out[i * kept + c] = stream.readBuffer[i * fileChannels + c];
            }
        }
        stream.system->decodedFrames.fetch_add(frames, std::memory_order_relaxed);
        stream.readPos += frames;
        out += frames * kept;
        count -= frames;
        if (frames < want) {
            const int error = sf_error(stream.decoder);
            fail(stream, error != SF_ERR_NO_ERROR
                             ? "decoding stopped at frame " + std::to_string(stream.readPos) +
                                   " of " + std::to_string(source.inFrames) +
                                   " (libsndfile: " + sf_strerror(stream.decoder) + ")"
                             : "its file ends at frame " + std::to_string(stream.readPos) + " of " +
                                   std::to_string(source.inFrames));
            return false;
        }
    }
    return true;
}

// Decodes until input frame last is in the window, dropping what lies
// before keepFrom when the window is full.
bool ensureInput(Stream& stream, int64_t last, int64_t keepFrom) {
    const int kept = stream.source->channels;
    while (stream.windowStart + stream.windowCount <= last) {
        if (stream.windowCount + kReadFrames > stream.windowCapacity) {
            const int64_t drop =
                std::clamp<int64_t>(keepFrom - stream.windowStart, 0, stream.windowCount);
            std::copy(stream.window.begin() + drop * kept,
                      stream.window.begin() + stream.windowCount * kept, stream.window.begin());
            stream.windowStart += drop;
            stream.windowCount -= drop;
        }
        const int64_t want = std::min({kReadFrames, stream.windowCapacity - stream.windowCount,
                                       stream.source->inFrames - stream.readPos});
        if (want <= 0 || !readInput(stream, &stream.window[stream.windowCount * kept], want)) {
            if (want <= 0) {
                fail(stream, "its file cannot be read in order");
            }
            return false;
        }
        stream.windowCount += want;
    }
    return true;
}

float inputAt(const Stream& stream, int64_t k, int c) {
    const int kept = stream.source->channels;
    if (k >= stream.windowStart && k < stream.windowStart + stream.windowCount) {
        return stream.window[(k - stream.windowStart) * kept + c];
    }
    if (k < stream.headFrames) {
        return stream.head[k * kept + c];
    }
    return stream.tail[(k - stream.tailStart) * kept + c];
}

// Output frame j through the kernel, term by term as resample() adds them.
bool resampledFrame(Stream& stream, int64_t j, float* out) {
    const StreamSource& source = *stream.source;
    const Kernel& kernel = *source.kernel;
    const int64_t inFrames = source.inFrames;
    const int64_t first = kernel.coefficients(j, stream.coeffs.data());
    const int64_t last = std::min<int64_t>(first + kernel.taps - 1, inFrames - 1);
    if (last >= 0 && !ensureInput(stream, last, std::max<int64_t>(first, 0))) {
        return false;
    }
    const int kept = source.channels;
    if (first >= stream.windowStart &&
        first + kernel.taps <= stream.windowStart + stream.windowCount) {
        // Every term in the window, none wrapped: the common case, made quick.
        for (int c = 0; c < kept; c++) {
            const float* src = &stream.window[(first - stream.windowStart) * kept + c];
            float acc = 0.0f;
            for (int t = 0; t < kernel.taps; t++) {
                acc += stream.coeffs[t] * src[t * kept];
            }
            out[c] = acc;
        }
        return true;
    }
    for (int c = 0; c < kept; c++) {
        float acc = 0.0f;
        for (int t = 0; t < kernel.taps; t++) {
            int64_t k = first + t;
            if (source.loop) {
                k = ((k % inFrames) + inFrames) % inFrames;
            } else if (k < 0 || k >= inFrames) {
                continue;
            }
            acc += stream.coeffs[t] * inputAt(stream, k, c);
        }
        out[c] = acc;
    }
    return true;
}

// Makes up to count frames of the play into the ring from slot written on;
// returns how many.
int64_t produce(Stream& stream, int64_t written, int64_t count) {
    const StreamSource& source = *stream.source;
    const int kept = source.channels;
    int64_t made = 0;
    while (made < count && !stream.failed.load(std::memory_order_relaxed)) {
        if (stream.next >= source.frames) {
            if (!source.loop || !restartDecoder(stream)) {
                break;
            }
            stream.next = 0;
        }
        const int64_t slot = (written + made) & kRingMask;
        // Up to the ring's end, the sound's end and the count.
        const int64_t run =
            std::min({count - made, kStreamRingFrames - slot, source.frames - stream.next});
        float* out = &stream.ring[slot * kept];
        if (source.kernel == nullptr) {
            if (!readInput(stream, out, run)) {
                break;
            }
        } else {
            for (int64_t i = 0; i < run; i++) {
                if (!resampledFrame(stream, stream.next + i, out + i * kept)) {
                    return made + i;
                }
            }
        }
        stream.next += run;
        made += run;
    }
    return made;
}

// For a looping resampled sound: its last input frames, which its first
// output frames reach back for, read through a seek near the end (with a
// run-in), then the decoder back at the start; and its first input frames.
bool readLoopEdges(Stream& stream) {
    const StreamSource& source = *stream.source;
    const int kept = source.channels;
    const int64_t edge = std::min<int64_t>(source.kernel->taps, source.inFrames);
    stream.tailStart = source.inFrames - edge;
    stream.tail.resize(static_cast<size_t>(edge * kept));
    const int64_t from = std::max<int64_t>(0, stream.tailStart - kSeekRunIn);
    if (!seekDecoder(stream, from)) {
        return false;
    }
    std::vector<float> runIn(static_cast<size_t>((stream.tailStart - from) * kept));
    if (!readInput(stream, runIn.data(), stream.tailStart - from) ||
        !readInput(stream, stream.tail.data(), edge) || !restartDecoder(stream)) {
        return false;
    }
    stream.head.resize(static_cast<size_t>(edge * kept));
    if (!readInput(stream, stream.head.data(), edge) || !restartDecoder(stream)) {
        return false;
    }
    stream.headFrames = edge;
    return true;
}

// Moves the play on to frame t, after the mixer passed what was made (an
// underrun, or the silent output skipping ahead).
void reposition(Stream& stream, int64_t t) {
    const StreamSource& source = *stream.source;
    const int64_t j = source.loop ? t % source.frames : std::min(t, source.frames);
    stream.next = j;
    if (j >= source.frames) {
        return; // nothing more to make
    }
    int64_t input = j;
    if (source.kernel != nullptr) {
        const Kernel& kernel = *source.kernel;
        input = std::max<int64_t>(0, j * kernel.fromRate / kernel.toRate + 1 - kernel.reach);
    }
    seekDecoder(stream, input);
}

// One turn of the worker for one stream: catch up with the mixer if it went
// past, then fill the ring as far as one chunk.
void service(Stream& stream) {
    const int64_t consumed = stream.consumed.load(std::memory_order_acquire);
    int64_t written = stream.written.load(std::memory_order_relaxed);
    if (consumed > written) {
        reposition(stream, consumed);
        written = consumed;
        stream.written.store(written, std::memory_order_release);
    }
    const int64_t room = kStreamRingFrames - (written - consumed);
    const int64_t made = produce(stream, written, std::min(room, kChunkFrames));
    stream.written.store(written + made, std::memory_order_release);
}

bool needsWork(const Stream& stream) {
    if (stream.failed.load(std::memory_order_relaxed)) {
        return false;
    }
    const int64_t consumed = stream.consumed.load(std::memory_order_acquire);
    const int64_t written = stream.written.load(std::memory_order_relaxed);
    if (consumed > written) {
        return true;
    }
    const bool ended = !stream.source->loop && stream.next >= stream.source->frames;
    return !ended && kStreamRingFrames - (written - consumed) >= kStreamRefillFrames;
}

void runWorker(StreamWorker* worker) {
    std::unique_lock<std::mutex> lock(worker->mutex);
    while (!worker->stop) {
        Stream* picked = nullptr;
        const size_t count = worker->streams.size();
        for (size_t i = 0; i < count && !worker->held; i++) {
            Stream* stream = worker->streams[(worker->cursor + i) % count];
            if (needsWork(*stream)) {
                picked = stream;
                worker->cursor = (worker->cursor + i + 1) % count;
                break;
            }
        }
        if (picked == nullptr) {
            if (count == 0) {
                worker->wake.wait(lock);
            } else {
                worker->wake.wait_for(lock, kPollPeriod);
            }
            continue;
        }
        worker->busy = picked;
        lock.unlock();
        service(*picked);
        lock.lock();
        worker->busy = nullptr;
        worker->progress.notify_all();
    }
}

} // namespace

namespace ryn::audio {

StreamSource::~StreamSource() {
    if (fd >= 0) {
        ryn::platform::closeFile(fd);
    }
}

Result probeStream(std::FILE* file, const char* label, bool loop, int outputRate,
                   std::shared_ptr<StreamSource>* source) {
    source->reset();
    // The whole-file decode reads on from where the probe found the position.
    const ryn::platform::KeptPosition kept(fileno(file));
    const int64_t size = ryn::platform::fileSize(fileno(file));
    if (size < 0) {
        return Result::Ok; // the whole decode says what is wrong
    }
    FileView view;
    view.fd = fileno(file);
    view.size = size;
    SF_INFO info;
    SNDFILE* header = openView(&view, &info);
    if (header == nullptr) {
        return Result::Ok;
    }
    sf_close(header);
    // Without a length, or one that cannot be sought in, the file is read whole.
    // A rate out of range is refused by the whole decode, before any kernel.
    if (info.frames <= 0 || info.frames == SF_COUNT_MAX || !info.seekable ||
        info.samplerate < kMinFileRate || info.samplerate > kMaxFileRate || info.channels < 1 ||
        static_cast<double>(info.frames) / info.samplerate <= thresholdSeconds()) {
        return Result::Ok;
    }
    auto made = std::make_shared<StreamSource>();
    made->fd = ryn::platform::duplicateFile(fileno(file));
    if (made->fd < 0) {
        return Result::FileBad;
    }
    made->fileBytes = size;
    made->label = label != nullptr ? label : "a sound";
    made->fileRate = info.samplerate;
    made->fileChannels = info.channels;
    made->channels = std::min(info.channels, 2);
    made->inFrames = info.frames;
    made->frames = info.frames;
    made->loop = loop;
    if (info.samplerate != outputRate) {
        made->kernel = std::make_unique<Kernel>(info.samplerate, outputRate);
        made->frames = made->kernel->outputFrames(info.frames);
    }
    *source = std::move(made);
    return Result::Ok;
}

Stream* openStream(System* system, const std::shared_ptr<StreamSource>& source) {
    if (system->streaming == nullptr) {
        system->streaming = new (std::nothrow) StreamWorker();
        if (system->streaming == nullptr) {
            return nullptr;
        }
    }
    auto* stream = new (std::nothrow) Stream(system, source);
    if (stream == nullptr) {
        return nullptr;
    }
    const int kept = source->channels;
    stream->ring.assign(static_cast<size_t>(kStreamRingFrames) * kept, 0.0f);
    stream->readBuffer.resize(static_cast<size_t>(kReadFrames * source->fileChannels));
    if (source->kernel != nullptr) {
        stream->coeffs.resize(static_cast<size_t>(source->kernel->taps));
        stream->windowCapacity = kReadFrames + 2 * source->kernel->taps;
        stream->window.resize(static_cast<size_t>(stream->windowCapacity * kept));
    }
    // Primed here, so that the play starts on decoded frames.
    if (restartDecoder(*stream) &&
        (source->kernel == nullptr || !source->loop || readLoopEdges(*stream))) {
        stream->written.store(produce(*stream, 0, kStreamPrimeFrames), std::memory_order_release);
    }
    StreamWorker* worker = system->streaming;
    std::lock_guard<std::mutex> lock(worker->mutex);
    worker->streams.push_back(stream);
    if (!worker->thread.joinable()) {
        worker->stop = false;
        worker->thread = std::thread(runWorker, worker);
    }
    worker->wake.notify_one();
    return stream;
}

void closeStream(System* system, Stream* stream) {
    StreamWorker* worker = system->streaming;
    if (worker == nullptr || stream == nullptr) {
        return;
    }
    {
        std::unique_lock<std::mutex> lock(worker->mutex);
        worker->progress.wait(lock, [&] { return worker->busy != stream; });
        auto& streams = worker->streams;
        streams.erase(std::remove(streams.begin(), streams.end(), stream), streams.end());
    }
    delete stream;
}

void stopStreaming(System* system) {
    StreamWorker* worker = system->streaming;
    if (worker == nullptr) {
        return;
    }
    {
        std::lock_guard<std::mutex> lock(worker->mutex);
        worker->stop = true;
        worker->wake.notify_one();
    }
    if (worker->thread.joinable()) {
        worker->thread.join();
    }
    for (Stream* stream : worker->streams) {
        delete stream;
    }
    delete worker;
    system->streaming = nullptr;
}

bool mixStream(System* system, Stream* stream, float* dst, int count) {
    const int64_t from = stream->consumed.load(std::memory_order_relaxed);
    const int64_t written = stream->written.load(std::memory_order_acquire);
    const int64_t have = std::clamp<int64_t>(written - from, 0, count);
    const int kept = stream->source->channels;
    for (int64_t i = 0; i < have; i++) {
        const float* src = &stream->ring[((from + i) & kRingMask) * kept];
        if (kept == 1) {
            dst[2 * i] += src[0];
            dst[2 * i + 1] += src[0];
        } else {
            dst[2 * i] += src[0];
            dst[2 * i + 1] += src[1];
        }
    }
    // Passed, played or not: the play keeps time with the output.
    stream->consumed.store(from + count, std::memory_order_release);
    if (have < count) {
        if (stream->failed.load(std::memory_order_acquire)) {
            return false;
        }
        system->underruns.fetch_add(1, std::memory_order_relaxed);
    }
    return true;
}

void skipStream(Stream* stream, int64_t frames) {
    const int64_t from = stream->consumed.load(std::memory_order_relaxed);
    stream->consumed.store(from + frames, std::memory_order_release);
}

void waitForStreams(System* system, int frames) {
    StreamWorker* worker = system->streaming;
    if (worker == nullptr) {
        return;
    }
    auto ready = [&] {
        if (worker->held) {
            return true;
        }
        for (const Voice& voice : system->voices) {
            const Stream* stream = voice.stream;
            if (stream == nullptr || voice.sound == nullptr || voice.finished ||
                stream->failed.load(std::memory_order_acquire)) {
                continue;
            }
            const int64_t need =
                voice.sound->loop ? frames
                                  : std::min<int64_t>(frames, voice.sound->frames - voice.position);
            if (stream->written.load(std::memory_order_acquire) <
                stream->consumed.load(std::memory_order_relaxed) + need) {
                return false;
            }
        }
        return true;
    };
    std::unique_lock<std::mutex> lock(worker->mutex);
    while (!ready()) {
        worker->wake.notify_one();
        worker->progress.wait_for(lock, kPollPeriod);
    }
}

StreamStats streamStats(System* system) {
    StreamStats stats;
    StreamWorker* worker = system->streaming;
    if (worker == nullptr) {
        return stats;
    }
    std::lock_guard<std::mutex> lock(worker->mutex);
    for (const Stream* stream : worker->streams) {
        stats.streams++;
        stats.bytes += stream->bytes();
    }
    return stats;
}

void holdStreams(System* system, bool held) {
    if (system->streaming == nullptr) {
        system->streaming = new (std::nothrow) StreamWorker();
        if (system->streaming == nullptr) {
            return;
        }
    }
    std::lock_guard<std::mutex> lock(system->streaming->mutex);
    system->streaming->held = held;
    system->streaming->wake.notify_one();
}

void setTestingStreamThreshold(double seconds) {
    state.testingThreshold = seconds;
}

} // namespace ryn::audio
