// Synthesises the drum loops shipped in data/samples: kick, snare and hi-hats
// made from oscillators and a seeded noise source, laid out by step patterns,
// with a little swing, timing and velocity variation and a short room. The
// output depends only on this file, so running it again gives the same files.
//
//     make_loops OUTPUT_FOLDER
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Turns each drum sound into a mono buffer of doubles once, then builds the loops by adding scaled
// copies of those buffers at step positions. The lines of a loop point at voices held in main, so
// the voices must outlive the loops. For each loop, render fills a circular stereo dry signal and
// a mono send, runs the send through one Room per side, mixes, scales to the peak and passes
// 16-bit samples to writeWav. Timing and level variation come from one generator per loop, drawn
// in line and step order, so adding or removing a hit changes the feel of the hits after it.
constexpr int rate = 44100;
constexpr double pi = 3.14159265358979323846;

// xorshift32: the same sequence on every platform, unlike rand().
struct Noise {
    uint32_t state;
    // A zero state would stay zero under the shifts and xors, so seed 0 becomes 1.
    explicit Noise(uint32_t seed) : state(seed ? seed : 1) {}
    double next()
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // The state is never 0, so the result lies strictly between -1 and 1.
        return state / 2147483648.0 - 1.0;
    }
};

// Second-order filter with the usual cookbook coefficients.
struct Biquad {
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    // The last two inputs and outputs. They belong to one signal, so each filtered signal needs
    // its own Biquad.
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;

    // freq is in Hz and must lie between 0 and rate / 2, and q must be above 0. A kind other than
    // 'l' or 'h' gives the band pass.
    static Biquad make(char kind, double freq, double q)
    {
        const double w = 2 * pi * freq / rate;
        const double alpha = std::sin(w) / (2 * q);
        const double c = std::cos(w);
        double n0, n1, n2;
        if (kind == 'l') {
            n0 = (1 - c) / 2; n1 = 1 - c; n2 = (1 - c) / 2;
        } else if (kind == 'h') {
            n0 = (1 + c) / 2; n1 = -(1 + c); n2 = (1 + c) / 2;
        } else { // band pass, peak gain 1
            n0 = alpha; n1 = 0; n2 = -alpha;
        }
        // Dividing the coefficients by d0 here saves run a division per sample.
        const double d0 = 1 + alpha;
        Biquad f;
        f.b0 = n0 / d0; f.b1 = n1 / d0; f.b2 = n2 / d0;
        f.a1 = -2 * c / d0; f.a2 = (1 - alpha) / d0;
        return f;
    }
    double run(double x)
    {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1; x1 = x;
        y2 = y1; y1 = y;
        return y;
    }
};

using Voice = std::vector<double>;

Voice kick(double tune, double decay)
{
    Voice v(static_cast<size_t>(0.6 * rate));
    Noise noise(7);
    Biquad click = Biquad::make('h', 1500, 0.7);
    double phase = 0;
    for (size_t i = 0; i < v.size(); ++i) {
        const double t = double(i) / rate;
        const double freq = tune * (48 + 120 * std::exp(-t / 0.028));
        // The pitch falls from 168 Hz towards 48 Hz at tune 1, so phase is summed step by step;
        // computing it as freq times t would bend the pitch wrongly.
        phase += 2 * pi * freq / rate;
        const double body = std::sin(phase) * std::exp(-t / decay) * std::min(1.0, t / 0.001);
        const double tick = click.run(noise.next()) * std::exp(-t / 0.0025) * 0.5;
        // Soft clipping, divided by tanh(1.6) so that an input of 1 comes out as 1.
        v[i] = std::tanh(1.6 * (body + tick)) / std::tanh(1.6);
    }
    return v;
}

Voice snare(double tune, double snap)
{
    // Length in seconds follows the decay up to a cap. Even snap 0.06 gives 0.46, so it is cut to
    // 0.45.
    Voice v(static_cast<size_t>(std::min(0.45, snap * 6 + 0.1) * rate));
    Noise noise(11);
    Biquad band = Biquad::make('b', 4200, 0.6);
    Biquad high = Biquad::make('h', 900, 0.7);
    double p1 = 0, p2 = 0;
    for (size_t i = 0; i < v.size(); ++i) {
        const double t = double(i) / rate;
        const double bend = 1 + 0.35 * std::exp(-t / 0.012);
        p1 += 2 * pi * tune * 180 * bend / rate;
        p2 += 2 * pi * tune * 332 * bend / rate;
        const double body = (0.7 * std::sin(p1) + 0.35 * std::sin(p2)) * std::exp(-t / 0.055);
        // Drawn once per sample so that both filters shape the same noise.
        const double n = noise.next();
        const double wires = (0.9 * band.run(n) + 0.5 * high.run(n)) * std::exp(-t / snap);
        v[i] = std::tanh(1.3 * (0.8 * body + 1.1 * wires) * std::min(1.0, t / 0.0007));
    }
    return v;
}

Voice hat(double decay, uint32_t seed)
{
    // Seven decay times bring the envelope down to about 0.001. Decay 0.028 gives 0.196 s, while
    // 0.21 would give 1.47 s and is capped at 0.8 s.
    Voice v(static_cast<size_t>(std::min(0.8, decay * 7) * rate));
    Noise noise(seed);
    // Six detuned square waves give the metallic ring, the noise the sizzle.
    const double partials[] = {317.0, 463.6, 571.3, 806.1, 887.5, 1209.4};
    // Phases count cycles from 0 to 1, not radians; the differing starts keep the squares from all
    // switching together at the first sample.
    double phases[6] = {0, 0.3, 0.7, 0.1, 0.5, 0.9};
    Biquad ring = Biquad::make('b', 9500, 1.2);
    Biquad high = Biquad::make('h', 7000, 0.7);
    Biquad air = Biquad::make('h', 6000, 0.7);
    for (size_t i = 0; i < v.size(); ++i) {
        const double t = double(i) / rate;
        double metal = 0;
        for (int k = 0; k < 6; ++k) {
            phases[k] += partials[k] / rate;
            phases[k] -= std::floor(phases[k]);
            metal += phases[k] < 0.5 ? 1 : -1;
        }
        const double x = 0.12 * ring.run(metal) + 0.6 * noise.next();
        v[i] = air.run(high.run(x)) * std::exp(-t / decay) * std::min(1.0, t / 0.0004);
    }
    return v;
}

// One instrument line: a voice, its step pattern and where it sits.
struct Line {
    // Not owned, and must not be null: render reads it for each step that doesn't use the
    // alternate.
    const Voice* voice;
    const Voice* alternate; // voice for 'o' steps (open hat), may be null
    // One character per 16th, so 16 per bar. A longer pattern wraps onto the start of the loop,
    // and a shorter one leaves the rest silent.
    std::string steps;      // 'X' accent, 'x' normal, 'g' ghost, 'o' alternate voice, '.' rest
    // Matters only relative to the other lines, because render scales the finished mix to a fixed
    // peak.
    double gain;
    double pan; // -1 left .. 1 right
    double roomSend;
};

struct Loop {
    const char* file;
    double bpm;
    int bars;
    // 1 folds the mix to mono; otherwise render writes two samples per frame, so stereo must be 2
    // to match the header.
    int channels;
    double swing; // delay of every second 16th, as a share of a 16th
    uint32_t seed;
    std::vector<Line> lines;
};

double velocity(char c)
{
    switch (c) {
    case 'X': return 1.0;
    case 'x': return 0.72;
    case 'g': return 0.3;
    case 'o': return 0.8;
    // '.' and unknown characters give 0, which render treats as a rest.
    default: return 0;
    }
}

// Four damped combs and two all-passes per side: a small, dark room.
struct Room {
    struct Comb {
        std::vector<double> buf;
        size_t pos = 0;
        double store = 0;
        double run(double x, double feedback, double damp)
        {
            // The oldest sample is read before its slot is overwritten, making the delay exactly
            // buf.size() samples. store is a low pass inside the feedback path, so highs fade
            // faster with each round.
            const double y = buf[pos];
            store = y * (1 - damp) + store * damp;
            buf[pos] = x + store * feedback;
            pos = (pos + 1) % buf.size();
            return y;
        }
    };
    struct AllPass {
        std::vector<double> buf;
        size_t pos = 0;
        double run(double x)
        {
            const double b = buf[pos];
            buf[pos] = x + b * 0.5;
            pos = (pos + 1) % buf.size();
            return b - x;
        }
    };
    Comb combs[4];
    AllPass passes[2];
    // spread lengthens each delay by that many samples, so two rooms with different values echo
    // differently and the sides sound apart. The buffers must be filled here, since run takes pos
    // modulo their size.
    explicit Room(int spread)
    {
        const int lengths[] = {1116, 1188, 1277, 1356};
        for (int k = 0; k < 4; ++k)
            combs[k].buf.assign(static_cast<size_t>(lengths[k] + spread), 0.0);
        passes[0].buf.assign(static_cast<size_t>(556 + spread), 0.0);
        passes[1].buf.assign(static_cast<size_t>(441 + spread), 0.0);
    }
    double run(double x)
    {
        double y = 0;
        for (Comb& c : combs)
            y += c.run(x, 0.72, 0.35);
        for (AllPass& a : passes)
            y = a.run(y);
        return y * 0.25;
    }
};

bool writeWav(const std::string& path, const std::vector<int16_t>& samples, int channels)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    // Bytes go out lowest first whatever the machine's byte order, as WAV requires.
    auto u32 = [&](uint32_t v) {
        const unsigned char b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
        std::fwrite(b, 1, 4, f);
    };
    auto u16 = [&](uint32_t v) {
        const unsigned char b[2] = {uint8_t(v), uint8_t(v >> 8)};
        std::fwrite(b, 1, 2, f);
    };
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::fwrite("RIFF", 1, 4, f);
    // The RIFF size leaves out its own first 8 bytes: a 44-byte header less 8, plus the samples.
    u32(36 + dataBytes);
    std::fwrite("WAVEfmt ", 1, 8, f);
    u32(16);
    u16(1);
    u16(static_cast<uint32_t>(channels));
    u32(rate);
    u32(static_cast<uint32_t>(rate * channels * 2));
    u16(static_cast<uint32_t>(channels * 2));
    u16(16);
    std::fwrite("data", 1, 4, f);
    u32(dataBytes);
    for (int16_t s : samples)
        u16(static_cast<uint16_t>(s));
    // Closing flushes buffered data, so a failure there also counts as a failed write.
    return std::fclose(f) == 0;
}

bool render(const Loop& loop, const std::string& folder)
{
    // Samples per 16th, kept fractional so that rounding doesn't add up over the steps. At 136 BPM
    // it is about 4863.97, and two bars give 155647 frames.
    const double stepLen = 60.0 / loop.bpm / 4 * rate;
    const size_t frames = static_cast<size_t>(std::lround(stepLen * 16 * loop.bars));
    // Dry signal and room send, both circular: a tail past the end continues
    // at the start, so the loop repeats without a seam.
    std::vector<double> dry[2] = {std::vector<double>(frames), std::vector<double>(frames)};
    std::vector<double> send(frames);
    Noise feel(loop.seed);

    for (const Line& line : loop.lines) {
        for (size_t step = 0; step < line.steps.size(); ++step) {
            const char c = line.steps[step];
            const double vel = velocity(c);
            if (vel == 0)
                continue;
            // An 'o' step without an alternate falls back to the main voice, still at the 'o'
            // velocity.
            const Voice& voice = (c == 'o' && line.alternate) ? *line.alternate : *line.voice;
            const double swing = (step % 2) ? loop.swing * stepLen : 0;
            const double nudge = feel.next() * 0.003 * rate; // up to 3 ms early or late
            // The second draw for this hit, after nudge. Swapping the two, or drawing for rests,
            // would change the output.
            const double amp = line.gain * vel * (1 + 0.08 * feel.next());
            const long start = std::lround(step * stepLen + swing + nudge);
            // Equal-power panning: the squares of left and right add up to 1, and the centre gives
            // about 0.707 each.
            const double left = std::cos((line.pan + 1) * pi / 4);
            const double right = std::sin((line.pan + 1) * pi / 4);
            for (size_t i = 0; i < voice.size(); ++i) {
                // start can be negative when the first step is nudged early, and % would keep the
                // sign. Adding whole loops first makes -100 land on frames - 100.
                const size_t at = static_cast<size_t>((start + long(i) + long(frames) * 4) % long(frames));
                const double s = voice[i] * amp;
                dry[0][at] += s * left;
                dry[1][at] += s * right;
                send[at] += s * line.roomSend;
            }
        }
    }

    // Run the room over two passes and keep the second, where its tail from
    // the end of the loop already rings into the start.
    Room rooms[2] = {Room(0), Room(23)};
    std::vector<double> wet[2] = {std::vector<double>(frames), std::vector<double>(frames)};
    for (int pass = 0; pass < 2; ++pass)
        for (size_t i = 0; i < frames; ++i)
            for (int ch = 0; ch < 2; ++ch) {
                // Run in both passes because it advances the delay lines; the first pass only
                // fills them.
                const double y = rooms[ch].run(send[i]);
                if (pass == 1)
                    wet[ch][i] = y;
            }

    std::vector<double> mix;
    mix.reserve(frames * static_cast<size_t>(loop.channels));
    for (size_t i = 0; i < frames; ++i) {
        const double l = dry[0][i] + 0.5 * wet[0][i];
        const double r = dry[1][i] + 0.5 * wet[1][i];
        if (loop.channels == 1) {
            // A centred dry hit has 0.7071 of its level on each side, so this sum restores its
            // original level.
            mix.push_back((l + r) * 0.7071);
        } else {
            mix.push_back(l);
            mix.push_back(r);
        }
    }
    double peak = 0;
    for (double v : mix)
        peak = std::max(peak, std::fabs(v));
    // One factor for both channels keeps the stereo balance. The loudest sample lands near 29163,
    // inside the 16-bit range, and a silent mix gets 0 instead of a division by zero.
    const double scale = peak > 0 ? 0.89 * 32767 / peak : 0; // about -1 dB full scale
    std::vector<int16_t> out(mix.size());
    for (size_t i = 0; i < mix.size(); ++i)
        out[i] = static_cast<int16_t>(std::lround(mix[i] * scale));

    // The folder must already exist, since opening a file doesn't create it.
    const std::string path = folder + "/" + loop.file;
    if (!writeWav(path, out, loop.channels)) {
        std::fprintf(stderr, "make_loops: can't write %s\n", path.c_str());
        return false;
    }
    std::printf("%s: %zu frames, %d channel(s), %.1f BPM\n", loop.file, frames, loop.channels, loop.bpm);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_loops OUTPUT_FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];

    const Voice breakKick = kick(1.0, 0.15);
    const Voice breakSnare = snare(1.0, 0.075);
    const Voice closedHat = hat(0.028, 3);
    const Voice openHat = hat(0.21, 5);
    const Voice houseKick = kick(0.92, 0.34);
    const Voice clap = snare(1.25, 0.06);
    const Voice slowKick = kick(0.85, 0.3);
    const Voice fatSnare = snare(0.85, 0.11);

    const std::vector<Loop> loops = {
        {"Amen_Break.wav", 136, 2, 2, 0.08, 1234,
         {{&breakKick, nullptr, "X.x.......xX....X.x.......x.....", 1.0, 0.0, 0.15},
          {&breakSnare, nullptr, "....X..g.g..X..g....X..g.g..X.x.", 0.85, -0.15, 0.6},
          {&closedHat, &openHat, "x.xgx.x.x.xgx.x.x.xgx.x.x.xgx.o.", 0.9, 0.35, 0.2}}},
        {"Four_Floor.wav", 124, 2, 2, 0.0, 99,
         {{&houseKick, nullptr, "X...X...X...X...X...X...X...X...", 1.0, 0.0, 0.1},
          {&clap, nullptr, "....X.......X.......X.......X..g", 0.7, 0.1, 0.7},
          {&closedHat, &openHat, "xg.gxg.gxg.gxg.gxg.gxg.gxg.gxg.g", 0.7, -0.3, 0.15},
          {&openHat, nullptr, "..x...x...x...x...x...x...x...x.", 0.6, 0.3, 0.2}}},
        {"Half_Time_Mono.wav", 85, 1, 1, 0.12, 4321,
         {{&slowKick, nullptr, "X......x..X.....", 1.0, 0.0, 0.1},
          {&fatSnare, nullptr, "........X.....g.", 0.9, 0.0, 0.5},
          {&closedHat, &openHat, "x.xgx.x.x.xgx.o.", 0.9, 0.0, 0.2}}},
    };
    bool ok = true;
    // render stands before && so that one failed loop doesn't stop the others from being written.
    for (const Loop& loop : loops)
        ok = render(loop, folder) && ok;
    return ok ? 0 : 1;
}
