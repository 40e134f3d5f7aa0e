// The demo's tune: about seventy seconds in A minor at 136 beats a minute,
// drums, bass, a lead with echo, an arpeggio and pads, synthesised here and
// written as MP3 through libsndfile.
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "art.h"

namespace rsc {

namespace {

// The comb and all-pass lengths in room() are counted in samples, so another rate would also
// change the sound of the room.
const int kRate = 44100;
const double kBpm = 136;
const double kBeat = 60.0 / kBpm;
// About 0.1103 seconds, or just under 4864 samples. Drums, bass and arpeggio are all placed on
// this grid.
const double kStep = kBeat / 4; // a sixteenth
// Tied to the section table in render(): the last section starts at bar 32 and the progressions
// hold eight chords, so more bars would read past their end.
const int kBars = 40;

// Note 69 is 440 Hz and twelve steps double the frequency, so the bass root 45 is 110 Hz.
double midiHz(double n) {
    return 440.0 * std::pow(2.0, (n - 69) / 12.0);
}

struct Bus {
    std::vector<float> l, r;
    explicit Bus(size_t n) : l(n, 0.0f), r(n, 0.0f) {}
    void add(size_t i, float v, float pan) { // pan -1 left .. 1 right
        // Voices write their whole tail without checking the length, so whatever falls beyond the
        // end of the tune is dropped here.
        if (i >= l.size()) {
            return;
        }
        // Equal-power panning: the angle goes from 0 to 90 degrees. In the centre both gains are
        // 0.707 * 1.414 = 1; hard left gives 1.414 and 0.
        float a = (pan + 1) * 0.25f * kPi;
        l[i] += v * std::cos(a) * 1.41421356f;
        r[i] += v * std::sin(a) * 1.41421356f;
    }
};

// Deterministic white noise.
struct Noise {
    uint32_t s;
    // The drums seed this from their start sample, so every hit differs but each run repeats it
    // exactly. The small numbers they add keep snare, hat and crash from sharing the same noise
    // when they fall on one step.
    explicit Noise(uint32_t seed) : s(seed * 2654435761u + 1) {}
    float next() {
        s = s * 1664525u + 1013904223u;
        // Reading the state as a signed number spreads the values over -1 to 1.
        return float(int32_t(s)) / 2147483648.0f;
    }
};

// Chamberlin state-variable low-pass.
struct LowPass {
    // State carried from sample to sample, so each sounding note needs its own filter, running
    // from silence.
    float low = 0, band = 0;
    float run(float in, float cutoff, float q = 0.7f) {
        // The cutoff is capped at a fifth of the sample rate, which holds f to about 1.18, because
        // this kind of filter breaks down at high cutoffs. A larger q means less damping and a
        // stronger peak at the cutoff.
        float f = 2 * std::sin(kPi * std::min(cutoff, kRate * 0.2f) / kRate);
        low += f * band;
        float high = in - low - band / q;
        band += f * high;
        return low;
    }
};

size_t at(double seconds) {
    // Negative times become 0, since converting a negative number to size_t would be undefined.
    // The fraction of a sample is cut off.
    return size_t(std::max(0.0, seconds) * kRate);
}

// --- drums ----------------------------------------------------------------

void kick(Bus& b, double t0, float vel) {
    size_t s0 = at(t0);
    Noise n{uint32_t(s0)};
    double ph = 0;
    for (int i = 0; i < kRate * 0.4; i++) {
        double t = double(i) / kRate;
        // The pitch drops from 168 Hz towards 48. The phase is summed step by step because the
        // frequency changes; multiplying it by t would give the wrong pitch.
        double f = 48 + 120 * std::exp(-t * 32);
        ph += 2 * kPi * f / kRate;
        float v = float(std::sin(ph) * std::exp(-t * 7.5));
        // A burst of noise in the first 4 ms, fading to nothing, gives the beater's click.
        if (t < 0.004) {
            v += n.next() * 0.5f * float(1 - t / 0.004);
        }
        b.add(s0 + i, v * vel * 0.95f, 0);
    }
}

void snare(Bus& b, double t0, float vel) {
    size_t s0 = at(t0);
    Noise n(uint32_t(s0) + 7);
    LowPass lp;
    float prev = 0;
    double ph = 0;
    for (int i = 0; i < kRate * 0.3; i++) {
        double t = double(i) / kRate;
        float x = n.next();
        float hp = x - prev; // brighter noise
        prev = x;
        float body = lp.run(hp, 6500);
        ph += 2 * kPi * (185 + 40 * std::exp(-t * 40)) / kRate;
        float tone = float(std::sin(ph) * std::exp(-t * 28));
        // The tone dies away faster (28 against 16), so the hit starts with a pitch and ends as
        // noise.
        float v = body * float(std::exp(-t * 16)) * 0.8f + tone * 0.55f;
        b.add(s0 + i, v * vel * 0.75f, 0.05f);
    }
}

void hat(Bus& b, double t0, float vel, bool open) {
    size_t s0 = at(t0);
    Noise n(uint32_t(s0) + 13);
    float p1 = 0, p2 = 0;
    double len = open ? 0.35 : 0.06;
    double decay = open ? 9 : 55;
    for (int i = 0; i < kRate * len; i++) {
        double t = double(i) / kRate;
        float x = n.next();
        // Taking the difference twice removes most of the low frequencies and leaves a thin hiss.
        // p2 holds the previous first difference, not a sample.
        float d1 = x - p1;
        float d2 = d1 - p2;
        p1 = x;
        p2 = d1;
        float v = d2 * float(std::exp(-t * decay)) * 0.22f;
        b.add(s0 + i, v * vel, 0.35f);
    }
}

void crash(Bus& b, double t0, float vel) {
    size_t s0 = at(t0);
    Noise n(uint32_t(s0) + 17);
    float p1 = 0;
    // These phases count whole cycles, not radians. The four square waves sum to between -4 and 4,
    // and at 0.04 they only add a metallic edge to the noise.
    double phs[4] = {0, 0, 0, 0};
    const double fr[4] = {540, 805, 1130, 1570};
    for (int i = 0; i < kRate * 2.2; i++) {
        double t = double(i) / kRate;
        float x = n.next();
        float d1 = x - p1;
        p1 = x;
        float metal = 0;
        for (int k = 0; k < 4; k++) {
            phs[k] += fr[k] / kRate;
            metal += (std::fmod(phs[k], 1.0) < 0.5 ? 1.0f : -1.0f);
        }
        float v = (d1 * 0.7f + metal * 0.04f) * float(std::exp(-t * 2.4)) * 0.3f;
        b.add(s0 + i, v * vel, -0.3f);
    }
}

void tom(Bus& b, double t0, float vel, double pitch) {
    size_t s0 = at(t0);
    double ph = 0;
    for (int i = 0; i < kRate * 0.35; i++) {
        double t = double(i) / kRate;
        // Starts at 1.6 times the given pitch and settles on it: 160 begins at 256 Hz. Toms below
        // 120 sit on the left, the others on the right, so the fill moves across.
        ph += 2 * kPi * (pitch * (1 + 0.6 * std::exp(-t * 25))) / kRate;
        float v = float(std::sin(ph) * std::exp(-t * 9));
        b.add(s0 + i, v * vel * 0.7f, float(pitch < 120 ? -0.3 : 0.3));
    }
}

// --- pitched voices ---------------------------------------------------------

float saw(double ph) {
    // Takes a phase in cycles and uses only its fraction: 0 gives -1, 0.25 gives -0.5, 0.5 gives
    // 0. Callers can let the phase grow without wrapping it.
    return float(2 * (ph - std::floor(ph)) - 1);
}
float square(double ph, double width = 0.5) {
    return (ph - std::floor(ph)) < width ? 1.0f : -1.0f;
}

void bassNote(Bus& b, double t0, double dur, int note, float vel) {
    size_t s0 = at(t0);
    double f = midiHz(note);
    double ph1 = 0, ph2 = 0;
    LowPass lp;
    // The 0.03 seconds beyond the note are its release. The loop stops before the envelope below
    // could fall under zero.
    int n = int((dur + 0.03) * kRate);
    for (int i = 0; i < n; i++) {
        double t = double(i) / kRate;
        ph1 += f / kRate;
        // The square wave runs an octave below the saw and gives the note its weight, while the
        // falling cutoff (1580 Hz down to 180) gives it a plucked start.
        ph2 += f * 0.5 / kRate;
        float x = saw(ph1) * 0.6f + square(ph2) * 0.4f;
        float cutoff = float(180 + 1400 * std::exp(-t * 14));
        float y = lp.run(x, cutoff, 1.1f);
        // A ramp of 4 ms, since starting at full level would click.
        float env = t < 0.004 ? float(t / 0.004) : 1.0f;
        if (t > dur) {
            env *= float(1 - (t - dur) / 0.03);
        }
        b.add(s0 + i, y * env * vel * 0.55f, -0.05f);
    }
}

void leadNote(Bus& b, double t0, double dur, int note, float vel, float pan) {
    size_t s0 = at(t0);
    double f = midiHz(note);
    double ph[3] = {0, 0.33, 0.66};
    // The two saws lie 0.4 percent either side of the note: at 440 Hz they beat about 3.5 times a
    // second, which thickens the sound. The third voice is a square wave, not detuned and an
    // octave lower.
    const double detune[3] = {-0.004, 0.004, 0};
    LowPass lp;
    const double release = 0.09;
    int n = int((dur + release) * kRate);
    for (int i = 0; i < n; i++) {
        double t = double(i) / kRate;
        // The vibrato waits 0.15 seconds and is at full depth after 0.4, so short notes stay
        // nearly straight and only held ones waver.
        double vib =
            1 + 0.004 * std::sin(2 * kPi * 5.6 * t) * std::min(1.0, std::max(0.0, (t - 0.15) * 4));
        for (int k = 0; k < 3; k++) {
            ph[k] += f * (1 + detune[k]) * vib / kRate * (k == 2 ? 0.5 : 1.0);
        }
        float x = saw(ph[0]) * 0.4f + saw(ph[1]) * 0.4f + square(ph[2], 0.3) * 0.25f;
        float cutoff = float(1200 + 3200 * std::exp(-t * 5));
        float y = lp.run(x, cutoff, 0.9f);
        float env;
        if (t < 0.006) {
            env = float(t / 0.006);
        } else {
            // Begins at 1, where the attack ends, and settles at 0.75, so there is no step between
            // the two parts.
            env = float(0.75 + 0.25 * std::exp(-(t - 0.006) * 9));
        }
        if (t > dur) {
            env *= float(std::max(0.0, 1 - (t - dur) / release));
        }
        b.add(s0 + i, y * env * vel * 0.3f, pan);
    }
}

void pluck(Bus& b, double t0, int note, float vel, float pan) {
    size_t s0 = at(t0);
    double f = midiHz(note);
    double ph = 0;
    LowPass lp;
    // The length is fixed at almost exactly two sixteenths, so in the arpeggio each note still
    // sounds while the next one starts.
    for (int i = 0; i < kRate * 0.22; i++) {
        double t = double(i) / kRate;
        ph += f / kRate;
        float x = square(ph, 0.25);
        float y = lp.run(x, float(600 + 4000 * std::exp(-t * 22)), 0.8f);
        float env = float(std::exp(-t * 14)) * (t < 0.003 ? float(t / 0.003) : 1.0f);
        b.add(s0 + i, y * env * vel * 0.16f, pan);
    }
}

void padChord(Bus& b, double t0, double dur, const std::vector<int>& notes, float vel) {
    size_t s0 = at(t0);
    int n = int((dur + 0.4) * kRate);
    for (size_t k = 0; k < notes.size(); k++) {
        double f = midiHz(notes[k]);
        // Different starting phases keep the saws of a chord from all jumping at the same instant.
        double ph1 = k * 0.21, ph2 = k * 0.57;
        LowPass lp;
        float pan = (k % 2 == 0) ? -0.45f : 0.45f;
        for (int i = 0; i < n; i++) {
            double t = double(i) / kRate;
            ph1 += f * 1.003 / kRate;
            ph2 += f * 0.997 / kRate;
            float x = saw(ph1) + saw(ph2);
            float y = lp.run(x, 900, 0.7f);
            // The slow rise of 0.35 seconds overlaps the 0.4 second release of the bar before, so
            // successive chords blend into each other.
            float env = float(std::min(1.0, t / 0.35));
            if (t > dur) {
                env *= float(std::max(0.0, 1 - (t - dur) / 0.4));
            }
            b.add(s0 + i, y * env * vel * 0.05f, pan);
        }
    }
}

// Echo of the lead: three sixteenths, alternating sides.
void echo(Bus& bus, float feedback, float mix) {
    size_t d = at(kStep * 3);
    // The echo builds up in copies. Each step reads a sample that already holds earlier echoes, so
    // repeats follow at 0.38, 0.14 and 0.05 of the level, and reading the opposite channel makes
    // them change sides.
    std::vector<float> l = bus.l, r = bus.r;
    for (size_t i = d; i < l.size(); i++) {
        l[i] += r[i - d] * feedback;
        r[i] += l[i - d] * feedback;
    }
    for (size_t i = 0; i < l.size(); i++) {
        // Only the difference from the dry signal is scaled, so the dry sound keeps its full level
        // and the first repeat comes in at 0.38 * 0.32, about 0.12.
        bus.l[i] += (l[i] - bus.l[i]) * mix;
        bus.r[i] += (r[i] - bus.r[i]) * mix;
    }
}

// A small room: four combs and two all-passes per side.
void room(const Bus& in, Bus& out, float wet) {
    // Delays in samples; 1116 is about 25 ms. Each comb on the right is 23 samples longer than its
    // partner on the left, so the two sides ring differently and the room sounds wide.
    const int combs[2][4] = {{1116, 1188, 1277, 1356}, {1139, 1211, 1300, 1379}};
    const int aps[2] = {556, 441};
    for (int side = 0; side < 2; side++) {
        const std::vector<float>& x = side == 0 ? in.l : in.r;
        std::vector<float>& y = side == 0 ? out.l : out.r;
        std::vector<float> acc(x.size(), 0.0f);
        for (int c = 0; c < 4; c++) {
            int len = combs[side][c];
            std::vector<float> buf(len, 0.0f);
            float damp = 0;
            for (size_t i = 0, j = 0; i < x.size(); i++, j = (j + 1) % len) {
                float o = buf[j];
                // A low-pass inside the feedback loop: each pass round the buffer loses treble as
                // well as level. The factor 0.78 below must stay under 1, or the sound would grow
                // without end.
                damp = o * 0.6f + damp * 0.4f;
                buf[j] = x[i] + damp * 0.78f;
                acc[i] += o;
            }
        }
        // These run one after the other on the summed combs and smear their separate echoes into a
        // denser tail.
        for (int a = 0; a < 2; a++) {
            int len = aps[a];
            std::vector<float> buf(len, 0.0f);
            for (size_t i = 0, j = 0; i < acc.size(); i++, j = (j + 1) % len) {
                float o = buf[j];
                float v = acc[i];
                buf[j] = v + o * 0.5f;
                acc[i] = o - v;
            }
        }
        for (size_t i = 0; i < x.size(); i++) {
            // Adds to the output and never clears it, so the dry mix must already be there. The
            // 0.25 averages the four combs.
            y[i] += acc[i] * wet * 0.25f;
        }
    }
}

// --- the score --------------------------------------------------------------

struct Note {
    // Both count in beats, with beat measured from the start of the phrase; phrase() in render()
    // turns them into seconds.
    double beat, len;
    int pitch;
};

// Roots and chord tones per bar.
struct Chord {
    int root;               // bass note, octave 2
    std::vector<int> tones; // octave 4
};

const Chord Am{45, {69, 72, 76}}, F{41, {65, 69, 72}}, G{43, {67, 71, 74}}, E{40, {64, 68, 71}},
    Em{40, {64, 67, 71}};

// One chord per bar, indexed by the bar's place in its section. The sections of four bars use only
// the first half.
const Chord* progressionA[8] = {&Am, &Am, &F, &G, &Am, &Am, &F, &E};
const Chord* progressionB[8] = {&F, &G, &Em, &Am, &F, &G, &E, &E};

// Fills 32 beats, eight bars, and follows progressionA: the closing 68 is the third of the E chord
// in its last bar.
const std::vector<Note> melodyA = {
    {0, 0.5, 69}, {0.5, 0.5, 72}, {1, 1, 76},      {2, 0.5, 74},    {2.5, 0.5, 72}, {3, 1, 74},
    {4, 1.5, 76}, {5.5, 0.5, 79}, {6, 1, 81},      {7, 0.5, 79},    {7.5, 0.5, 76}, {8, 1, 77},
    {9, 0.5, 76}, {9.5, 0.5, 74}, {10, 1, 72},     {11, 1, 69},     {12, 1.5, 71},  {13.5, 0.5, 72},
    {14, 1, 74},  {15, 1, 79},    {16, 0.5, 81},   {16.5, 0.5, 79}, {17, 0.5, 76},  {17.5, 0.5, 79},
    {18, 1, 81},  {19, 0.5, 84},  {19.5, 0.5, 83}, {20, 2, 81},     {22, 0.5, 79},  {22.5, 0.5, 76},
    {23, 1, 72},  {24, 1, 74},    {25, 1, 77},     {26, 1, 81},     {27, 0.5, 79},  {27.5, 0.5, 77},
    {28, 1, 76},  {29, 0.5, 74},  {29.5, 0.5, 72}, {30, 1, 71},     {31, 1, 68}};

const std::vector<Note> melodyB = {
    {0, 1.5, 84},  {1.5, 0.5, 81},  {2, 2, 77},     {4, 1.5, 86}, {5.5, 0.5, 83}, {6, 2, 79},
    {8, 1, 76},    {9, 0.5, 79},    {9.5, 0.5, 83}, {10, 1, 88},  {11, 1, 86},    {12, 3, 84},
    {15, 0.5, 83}, {15.5, 0.5, 81}, {16, 1, 81},    {17, 1, 84},  {18, 1, 88},    {19, 1, 84},
    {20, 1.5, 86}, {21.5, 0.5, 84}, {22, 1, 83},    {23, 1, 79},  {24, 1, 80},    {25, 1, 83},
    {26, 1, 88},   {27, 1, 86},     {28, 2, 83},    {30, 2, 80}};

// Sixteenth-step patterns.
const int kickA[16] = {1, 0, 0, 0, 0, 0, 0, 1, 1, 0, 1, 0, 0, 0, 0, 0};
const int kickB[16] = {1, 0, 0, 1, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 1, 0};
const int snareP[16] = {0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0};
// 0 is a rest, 1 the chord's root and 2 the root an octave higher.
const int bassP[16] = {1, 0, 1, 0, 1, 0, 2, 0, 1, 0, 1, 0, 2, 0, 1, 1};

void render(Bus& mix) {
    size_t n = mix.l.size();
    // The instruments stay on separate buses so that only the lead gets the echo and each can have
    // its own level in the room and in the mix.
    Bus drums(n), bass(n), lead(n), keys(n);

    for (int bar = 0; bar < kBars; bar++) {
        double t0 = bar * 4 * kBeat;
        // Intro, A, B, break, A again, B to the end.
        static const int sectionStart[6] = {0, 4, 12, 20, 24, 32};
        int section = 5;
        // Steps back to the last section that starts at or before this bar. Bar 22 passes 32 and
        // 24 and stops at 20, so it is section 3 with inPhrase 2. The first entry is 0, which
        // always ends the loop.
        while (bar < sectionStart[section]) {
            section--;
        }
        int inPhrase = bar - sectionStart[section];
        bool useB = section == 2 || section == 5;
        const Chord& ch = useB ? *progressionB[inPhrase] : *progressionA[inPhrase];
        bool lastBar = bar == kBars - 1;

        // Drums.
        for (int s = 0; s < 16; s++) {
            double t = t0 + s * kStep;
            // The final bar keeps only its first step and then leaves room for the ending to ring.
            if (lastBar && s > 0) {
                break;
            }
            switch (section) {
            case 0: // intro: kick and hats, snare joining in the last bar
                if (s % 4 == 0) {
                    kick(drums, t, 0.9f);
                }
                if (s % 2 == 0) {
                    hat(drums, t, s % 4 == 2 ? 0.9f : 0.5f, false);
                }
                if (bar == 3 && s >= 8 && s % 2 == 0) {
                    // Hits on steps 8, 10, 12 and 14 with velocities 0.3, 0.46, 0.62 and 0.78 lead
                    // into the first full section.
                    snare(drums, t, 0.3f + 0.08f * (s - 8));
                }
                break;
            case 3: // break: four on the floor under a fill
                if (s % 4 == 0 && bar < 23) {
                    kick(drums, t, 0.8f);
                }
                if (bar == 23) {
                    if (s < 12 && s % 2 == 0) {
                        // Three high toms on steps 0, 2 and 4, three low ones on 6, 8 and 10, and
                        // then the snare on every step to the end of the bar.
                        tom(drums, t, 0.9f, s < 6 ? 160 : 110);
                    }
                    if (s >= 12) {
                        snare(drums, t, 0.5f + 0.12f * (s - 12));
                    }
                } else if (s % 4 == 2) {
                    hat(drums, t, 0.6f, true);
                }
                break;
            default: {
                // The two kick patterns take turns by bar, and the odd bars also get the open hat
                // on step 14.
                const int* kp = (inPhrase % 2 == 1) ? kickB : kickA;
                if (kp[s]) {
                    kick(drums, t, 1.0f);
                }
                if (snareP[s]) {
                    snare(drums, t, 1.0f);
                }
                if (inPhrase == 7 && s >= 12) {
                    snare(drums, t, 0.45f + 0.1f * (s - 12));
                }
                bool open = s == 14 && inPhrase % 2 == 1;
                hat(drums, t, s % 2 == 0 ? 0.85f : 0.45f, open);
                break;
            }
            }
        }
        // These are the section starts with a full beat, written out by hand; they have to follow
        // any change to sectionStart.
        if (bar == 4 || bar == 12 || bar == 24 || bar == 32 || lastBar) {
            crash(drums, t0, 0.9f);
        }

        // Bass.
        if (lastBar) {
            bassNote(bass, t0, kBeat * 3, ch.root, 1.0f);
        } else if (section == 0) {
            for (int s = 0; s < 16; s += 2) {
                // Louder with each bar of the intro, from 0.5 to 0.86.
                bassNote(bass, t0 + s * kStep, kStep * 1.6, ch.root, 0.5f + 0.12f * bar);
            }
        } else if (section == 3) {
            bassNote(bass, t0, kBeat * 3.8, ch.root, 0.8f);
        } else {
            for (int s = 0; s < 16; s++) {
                if (bassP[s]) {
                    int note = ch.root + (bassP[s] == 2 ? 12 : 0);
                    bassNote(bass, t0 + s * kStep, kStep * 1.7, note, 0.9f);
                }
            }
        }

        // Pads in the intro, the break and under the last phrase.
        if (section == 0 || section == 3 || section == 5 || lastBar) {
            padChord(keys, t0, kBeat * (lastBar ? 3 : 4), ch.tones, lastBar ? 1.2f : 1.0f);
        }
        // Arpeggio in the B sections.
        if ((section == 2 || section == 5) && !lastBar) {
            for (int s = 0; s < 16; s++) {
                // Climbs the three tones, then the same three an octave higher, a cycle of six
                // steps: 69, 72, 76, 81, 84, 88 for A minor. As 16 is not a multiple of 6, the
                // cycle is cut short and starts afresh in every bar.
                int tone = ch.tones[size_t(s % 3)] + ((s / 3) % 2 == 1 ? 12 : 0);
                pluck(keys, t0 + s * kStep, tone, s % 4 == 0 ? 1.0f : 0.7f, -0.5f);
            }
        }
    }

    // Lead phrases: A over bars 4-11 and 24-31 (the second time with a lower
    // harmony), B over 12-19 and 32-39, a call in the break.
    auto phrase = [&](const std::vector<Note>& m, int startBar, int transpose, float vel,
                      float pan) {
        for (const Note& nt : m) {
            double t = startBar * 4 * kBeat + nt.beat * kBeat;
            // Notes are held for 92 percent of their length; the release fills the rest.
            leadNote(lead, t, nt.len * kBeat * 0.92, nt.pitch + transpose, vel, pan);
        }
    };
    phrase(melodyA, 4, 0, 1.0f, 0.1f);
    phrase(melodyB, 12, 0, 1.0f, 0.1f);
    phrase(melodyA, 24, 0, 1.0f, 0.1f);
    phrase(melodyA, 24, -12, 0.55f, -0.3f);
    phrase(melodyB, 32, -12, 0.8f, 0.1f);
    // Sixteen beats, exactly the four bars of the break that starts at bar 20.
    const std::vector<Note> call = {{0, 2, 76}, {2, 1, 74},  {3, 1, 72},  {4, 3, 71},
                                    {8, 2, 76}, {10, 1, 77}, {11, 1, 79}, {12, 4, 80}};
    phrase(call, 20, 0, 0.7f, 0.2f);
    leadNote(lead, (kBars - 1) * 4 * kBeat, kBeat * 3, 69, 0.9f, 0.1f);

    // Has to come before the two loops below, so that the repeats reach both the mix and the room.
    // The bass is left out of the send and stays dry.
    echo(lead, 0.38f, 0.32f);
    Bus send(n);
    for (size_t i = 0; i < n; i++) {
        send.l[i] = lead.l[i] * 0.6f + drums.l[i] * 0.15f + keys.l[i] * 0.5f;
        send.r[i] = lead.r[i] * 0.6f + drums.r[i] * 0.15f + keys.r[i] * 0.5f;
    }
    for (size_t i = 0; i < n; i++) {
        mix.l[i] = drums.l[i] * 0.9f + bass.l[i] * 0.85f + lead.l[i] * 0.8f + keys.l[i] * 0.8f;
        mix.r[i] = drums.r[i] * 0.9f + bass.r[i] * 0.85f + lead.r[i] * 0.8f + keys.r[i] * 0.8f;
    }
    // Must follow the loop above, which assigns to the mix and would wipe out the reverb.
    room(send, mix, 0.6f);
}

} // namespace

void makeMusic(Output& out) {
    double seconds = kBars * 4 * kBeat + 2.0; // the last chord rings out
    size_t n = at(seconds);
    Bus mix(n);
    render(mix);
    // Gentle saturation, then the peak to just under full scale.
    float peak = 0;
    for (size_t i = 0; i < n; i++) {
        // tanh bends loud peaks over so that they stay within -1 to 1. The peak is taken
        // afterwards, because the gain has to fit the bent signal.
        mix.l[i] = std::tanh(mix.l[i] * 0.9f);
        mix.r[i] = std::tanh(mix.r[i] * 0.9f);
        peak = std::max(peak, std::max(std::fabs(mix.l[i]), std::fabs(mix.r[i])));
    }
    // Brings the loudest sample to 0.8. A silent mix has a peak of 0 and skips the division.
    float gain = peak > 0 ? 0.8f / peak : 1.0f;
    std::vector<float> frames(n * 2);
    for (size_t i = 0; i < n; i++) {
        // A short fade at the very end.
        float fadeOut = i + kRate / 2 > n ? float(n - i) / (kRate / 2) : 1.0f;
        // Left and right alternate, as libsndfile expects. The fade covers the last 22050 samples,
        // half a second, and adding to i in its test avoids an unsigned subtraction that could
        // wrap.
        frames[i * 2] = mix.l[i] * gain * fadeOut;
        frames[i * 2 + 1] = mix.r[i] * gain * fadeOut;
    }

    std::filesystem::path path = out.root() / "VeskDemo.mp3";
    std::filesystem::create_directories(path.parent_path());
    SF_INFO info{};
    info.samplerate = kRate;
    info.channels = 2;
    info.format = SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
    SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
    if (f == nullptr) {
        // No handle exists when opening fails, so the error text is asked for with a null one. A
        // libsndfile built without MP3 support also ends up here, and the whole program stops.
        std::fprintf(stderr, "rscgen: cannot write %s: %s\n", path.c_str(), sf_strerror(nullptr));
        std::exit(1);
    }
    // Constant bit rate keeps the file's size predictable.
    int mode = SF_BITRATE_MODE_CONSTANT;
    // Both settings are made before the first write, while the encoder can still take them.
    sf_command(f, SFC_SET_BITRATE_MODE, &mode, sizeof mode);
    double level = 0.5; // about 160 kbit/s
    sf_command(f, SFC_SET_COMPRESSION_LEVEL, &level, sizeof level);
    // Counts frames, not floats: n frames hold 2 * n values.
    sf_count_t written = sf_writef_float(f, frames.data(), sf_count_t(n));
    // The file is closed only if every frame was written. Closing also flushes the encoder, so a
    // failure there means an incomplete file and counts as an error too.
    if (written != sf_count_t(n) || sf_close(f) != 0) {
        std::fprintf(stderr, "rscgen: writing %s failed\n", path.c_str());
        std::exit(1);
    }
}

} // namespace rsc
