// synth — makes every sound effect of the game from nothing but arithmetic.
//
// Regenerating the sounds: `python3 tools/content.py` builds this tool, runs it with the other
// generators and encodes the WAV files it writes to the Ogg Vorbis files of content/sounds (by hand:
// `build/debug/synth OUTDIR` writes the WAV files alone). Each sound is a small recipe below (tones, bubbles, filtered
// noise grains) with fixed random seeds, so the same recipes always give the same files; change a
// recipe, rerun, listen, and commit the sound files with the change. Every file is mono 16-bit
// 22050 Hz, peak-normalised to -3 dBFS, with short fades so it starts and ends without a click;
// growing.wav is built from sources that repeat every 2 s exactly, so it loops without a seam.
// After writing, the tool reads each file back through the game's own decoder as a check.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/ClipDecoder.hpp"
#include "engine/audio/WavWriter.hpp"

namespace {

constexpr int kRate = 22050;
constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 2.0 * kPi;
constexpr double kLn2 = 0.6931471805599453;
constexpr double kPeak = 0.7079;  // -3 dBFS

using Signal = std::vector<double>;

/// Whole samples in `seconds`, rounded down. The tiny bias puts a time that falls exactly on a
/// sample boundary on the same side whichever way its product was rounded, so every compiler
/// writes the same files.
int SampleCount(double seconds) { return static_cast<int>(std::floor(seconds * kRate + 1e-6)); }

/// Small deterministic generator (64-bit LCG, high bits), the same on every compiler.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : _state(seed * 0x9E3779B97F4A7C15ull + 1) {}
    /// Uniform in [0, 1).
    double Uniform() {
        _state = _state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<double>(_state >> 11) * (1.0 / 9007199254740992.0);
    }
    double Range(double min, double max) { return min + (max - min) * Uniform(); }
    /// Uniform in [-1, 1).
    double Signed() { return Uniform() * 2.0 - 1.0; }

private:
    std::uint64_t _state;
};

/// Two-pole filter from the usual cookbook formulas; `Process` one sample at a time.
class Biquad {
public:
    static Biquad LowPass(double hz, double q = 0.7071) { return Make(hz, q, Kind::Low); }
    static Biquad HighPass(double hz, double q = 0.7071) { return Make(hz, q, Kind::High); }
    /// Gain 1 at `hz`.
    static Biquad BandPass(double hz, double q) { return Make(hz, q, Kind::Band); }

    double Process(double x) {
        const double y = _b0 * x + _b1 * _x1 + _b2 * _x2 - _a1 * _y1 - _a2 * _y2;
        _x2 = _x1;
        _x1 = x;
        _y2 = _y1;
        _y1 = y;
        return y;
    }
    void Apply(Signal& s) {
        for (double& x : s) x = Process(x);
    }

private:
    enum class Kind { Low, High, Band };
    static Biquad Make(double hz, double q, Kind kind) {
        const double w = kTwoPi * hz / kRate;
        const double alpha = std::sin(w) / (2.0 * q);
        const double c = std::cos(w);
        const double a0 = 1.0 + alpha;
        Biquad f;
        switch (kind) {
            case Kind::Low:
                f._b0 = f._b2 = (1.0 - c) / 2.0 / a0;
                f._b1 = (1.0 - c) / a0;
                break;
            case Kind::High:
                f._b0 = f._b2 = (1.0 + c) / 2.0 / a0;
                f._b1 = -(1.0 + c) / a0;
                break;
            case Kind::Band:
                f._b0 = alpha / a0;
                f._b1 = 0.0;
                f._b2 = -alpha / a0;
                break;
        }
        f._a1 = -2.0 * c / a0;
        f._a2 = (1.0 - alpha) / a0;
        return f;
    }
    double _b0 = 1, _b1 = 0, _b2 = 0, _a1 = 0, _a2 = 0;
    double _x1 = 0, _x2 = 0, _y1 = 0, _y2 = 0;
};

/// Linear rise over `attack` seconds, then exponential decay with time constant `tau`.
double AttackDecay(double t, double attack, double tau) {
    if (t < 0.0) return 0.0;
    return t < attack ? t / attack : std::exp(-(t - attack) / tau);
}

/// A partial of a struck tone: frequency ratio to the fundamental, gain, and decay time in seconds.
struct Partial {
    double ratio;
    double gain;
    double tau;
};

/// Adds a struck, bell-like tone starting at `start` seconds.
void AddBell(Signal& s, double start, double hz, double amp, const std::vector<Partial>& partials) {
    const int first = SampleCount(start);
    for (const Partial& p : partials) {
        const double f = hz * p.ratio;
        if (f >= kRate * 0.45) continue;  // would alias
        const int length = std::min(static_cast<int>(s.size()) - first, SampleCount(p.tau * 7.0));
        for (int i = 0; i < length; ++i) {
            const double t = static_cast<double>(i) / kRate;
            s[first + i] += amp * p.gain * AttackDecay(t, 0.002, p.tau) * std::sin(kTwoPi * f * t);
        }
    }
}

/// A bubble: a sine whose pitch climbs as it closes, fading fast.
void AddBubble(Signal& s, double start, double hz, double climbPerSecond, double amp, double tau) {
    const int first = SampleCount(start);
    const int length = std::min(static_cast<int>(s.size()) - first, SampleCount(tau * 6.0));
    double phase = 0.0;
    for (int i = 0; i < length; ++i) {
        const double t = static_cast<double>(i) / kRate;
        phase += kTwoPi * hz * (1.0 + climbPerSecond * t) / kRate;
        s[first + i] += amp * AttackDecay(t, 0.003, tau) * std::sin(phase);
    }
}

/// A short burst of band-passed noise, the unit of crunches and sparkles of grit.
void AddGrain(Signal& s, double start, double seconds, double hz, double q, double amp, Rng& rng) {
    Biquad band = Biquad::BandPass(hz, q);
    const int first = SampleCount(start);
    const int length = std::min(static_cast<int>(s.size()) - first, SampleCount(seconds * 3.0));
    for (int i = 0; i < length; ++i) {
        const double t = static_cast<double>(i) / kRate;
        s[first + i] += amp * AttackDecay(t, 0.0008, seconds / 2.0) * band.Process(rng.Signed());
    }
}

/// Raised-cosine fade in and out, in seconds, so the file starts and ends at rest.
void Fade(Signal& s, double in, double out) {
    const int n = static_cast<int>(s.size());
    const int fadeIn = std::min(n, SampleCount(in));
    const int fadeOut = std::min(n, SampleCount(out));
    for (int i = 0; i < fadeIn; ++i) s[i] *= 0.5 - 0.5 * std::cos(kPi * i / fadeIn);
    for (int i = 0; i < fadeOut; ++i) s[n - 1 - i] *= 0.5 - 0.5 * std::cos(kPi * i / fadeOut);
}

void RemoveDc(Signal& s) { Biquad::HighPass(25.0).Apply(s); }

void Normalise(Signal& s) {
    double peak = 0.0;
    for (double x : s) peak = std::max(peak, std::abs(x));
    if (peak > 0.0)
        for (double& x : s) x *= kPeak / peak;
}

// ---- The recipes ----

/// A soft pop: a quick downward chirp with a breath of click on top.
Signal Tap() {
    Signal s(SampleCount(0.07));
    Rng rng(1);
    Biquad soft = Biquad::LowPass(3500.0);
    double phase = 0.0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        phase += kTwoPi * (380.0 + 700.0 * std::exp(-t / 0.008)) / kRate;
        const double pop = AttackDecay(t, 0.0015, 0.016) * std::sin(phase);
        const double click = 0.3 * std::exp(-t / 0.0015) * soft.Process(rng.Signed());
        s[i] = pop + click;
    }
    Fade(s, 0.001, 0.012);
    return s;
}

/// Poison: a crackling hiss over two rubbing, falling tones.
Signal Acid() {
    const double length = 0.75;
    Signal s(SampleCount(length));
    Rng rng(2);
    Biquad hissFilter = Biquad::HighPass(2500.0);
    Biquad hissTop = Biquad::LowPass(7000.0);
    Biquad toneFilter = Biquad::LowPass(2200.0);
    double crackle = 0.0;
    double phaseA = 0.0, phaseB = 0.0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double shape = std::min(1.0, t / 0.02) * (t < 0.3 ? 1.0 : std::exp(-(t - 0.3) / 0.16));
        // Fizz: sparse random pops riding on the hiss.
        if (rng.Uniform() < 0.006) crackle = std::max(crackle, rng.Range(0.5, 1.0));
        crackle *= std::exp(-1.0 / (0.003 * kRate));
        const double hiss = hissTop.Process(hissFilter.Process(rng.Signed())) * (0.3 + crackle);
        // Two tones a bit less than a semitone apart beat against each other as they fall.
        const double hz = 90.0 + 430.0 * std::exp(-t * 2.2);
        phaseA += kTwoPi * hz / kRate;
        phaseB += kTwoPi * hz * 1.055 / kRate;
        double saw = 0.0;
        for (int k = 1; k <= 6; ++k) saw += (std::sin(k * phaseA) + std::sin(k * phaseB)) / k;
        const double tone = toneFilter.Process(saw) * std::exp(-t / 0.4);
        s[i] = shape * (0.7 * hiss + 0.22 * tone);
    }
    Fade(s, 0.003, 0.05);
    return s;
}

/// A gulp followed by a few rising bubbles.
Signal Water() {
    Signal s(SampleCount(0.42));
    double phase = 0.0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double hz = 170.0 + 260.0 * std::pow(std::min(t / 0.09, 1.0), 0.7);
        phase += kTwoPi * hz / kRate;
        s[i] = AttackDecay(t, 0.006, 0.05) * (std::sin(phase) + 0.2 * std::sin(2.0 * phase));
    }
    struct Bubble {
        double at, hz, amp, tau;
    };
    const Bubble bubbles[] = {{0.07, 620.0, 0.55, 0.035},
                              {0.125, 880.0, 0.42, 0.028},
                              {0.165, 740.0, 0.38, 0.03},
                              {0.235, 1040.0, 0.3, 0.025},
                              {0.29, 900.0, 0.22, 0.028}};
    for (const Bubble& b : bubbles) AddBubble(s, b.at, b.hz, 2.5, b.amp, b.tau);
    Biquad::LowPass(5000.0).Apply(s);
    Fade(s, 0.002, 0.04);
    return s;
}

/// The tree growing: leaves rustling up over a rising warm tone and a climbing chime.
Signal TreeGrows() {
    const double length = 1.6;
    Signal s(SampleCount(length));
    Rng rng(4);
    Biquad leaves = Biquad::BandPass(3200.0, 0.8);
    Biquad gusts = Biquad::LowPass(10.0);
    double phase = 0.0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double swell = std::sin(kPi * std::min(t / length, 1.0));
        const double gust = std::abs(gusts.Process(rng.Signed() * 8.0));
        const double rustle = leaves.Process(rng.Signed()) * std::min(1.0, gust) * swell;
        phase += kTwoPi * 196.0 * std::exp(kLn2 * t / length) / kRate;  // G3 up to G4
        const double warm = std::sin(phase) + 0.3 * std::sin(2.0 * phase) + 0.1 * std::sin(3.0 * phase);
        s[i] = 0.3 * rustle + 0.16 * warm * swell;
    }
    const std::vector<Partial> chime = {{1.0, 1.0, 0.4}, {2.0, 0.25, 0.2}, {3.0, 0.08, 0.12}};
    const double notes[] = {784.0, 988.0, 1175.0, 1568.0};  // G5 B5 D6 G6
    for (int n = 0; n < 4; ++n) AddBell(s, 0.15 + 0.3 * n, notes[n], 0.3, chime);
    Fade(s, 0.01, 0.2);
    return s;
}

/// Buying an upgrade: two bright struck notes a fifth apart, the second held longer.
Signal Upgrade() {
    Signal s(SampleCount(0.6));
    const auto notePartials = [](double tau) {
        return std::vector<Partial>{{1.0, 1.0, tau},
                                    {1.003, 0.3, tau},
                                    {2.0, 0.35, tau * 0.5},
                                    {3.0, 0.15, tau * 0.35},
                                    {4.2, 0.06, tau * 0.2}};
    };
    AddBell(s, 0.0, 1046.5, 0.8, notePartials(0.16));   // C6
    AddBell(s, 0.11, 1568.0, 1.0, notePartials(0.26));  // G6
    Biquad::LowPass(8000.0).Apply(s);
    Fade(s, 0.001, 0.06);
    return s;
}

/// A star lighting up: a bell-like ding with a spray of tiny glints.
Signal GetStar() {
    Signal s(SampleCount(0.7));
    AddBell(s, 0.0, 1760.0, 1.0, {{1.0, 1.0, 0.3}, {2.0, 0.3, 0.18}, {2.76, 0.25, 0.14}, {5.4, 0.08, 0.07}});
    Rng rng(6);
    for (int g = 0; g < 14; ++g) {
        const double at = rng.Range(0.02, 0.45);
        const double hz = rng.Range(3000.0, 6000.0);
        AddBubble(s, at, hz, 0.0, 0.22 * (1.0 - at / 0.6), 0.008);
    }
    Fade(s, 0.001, 0.08);
    return s;
}

/// The tip stopped by a rock: a dull knock with a short gritty scrape.
Signal Bump() {
    const double length = 0.22;
    Signal s(SampleCount(length));
    Rng rng(7);
    double phase = 0.0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        phase += kTwoPi * (70.0 + 110.0 * std::exp(-t / 0.015)) / kRate;
        s[i] = 0.8 * AttackDecay(t, 0.002, 0.045) * (std::sin(phase) + 0.25 * std::sin(2.0 * phase));
    }
    Biquad stone = Biquad::BandPass(1400.0, 2.5);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        s[i] += 0.35 * AttackDecay(t, 0.001, 0.012) * stone.Process(rng.Signed());
    }
    for (int g = 0; g < 5; ++g) {
        const double at = rng.Range(0.01, 0.12);
        const double hz = rng.Range(900.0, 2200.0);
        AddGrain(s, at, 0.006, hz, 2.0, 0.5 * std::exp(-at / 0.06), rng);
    }
    Biquad::LowPass(5000.0).Apply(s);
    Fade(s, 0.001, 0.05);
    return s;
}

/// Water running low: two soft falling blips, like a last drop.
Signal LowWater() {
    Signal s(SampleCount(0.42));
    const double starts[] = {0.0, 0.18};
    const double pitches[] = {990.0, 740.0};
    for (int n = 0; n < 2; ++n) {
        const int first = SampleCount(starts[n]);
        double phase = 0.0;
        for (int i = first; i < static_cast<int>(s.size()); ++i) {
            const double t = static_cast<double>(i - first) / kRate;
            phase += kTwoPi * pitches[n] * (1.0 - 0.25 * std::min(t / 0.12, 1.0)) / kRate;
            s[static_cast<std::size_t>(i)] +=
                0.6 * AttackDecay(t, 0.004, 0.05) * (std::sin(phase) + 0.15 * std::sin(2.0 * phase));
        }
    }
    Fade(s, 0.001, 0.06);
    return s;
}

/// Coins flying to the counter: a quick run of bright pings, each a little higher.
Signal Coins() {
    Signal s(SampleCount(0.75));
    const std::vector<Partial> ping = {{1.0, 1.0, 0.09}, {2.4, 0.35, 0.05}, {3.9, 0.15, 0.03}, {5.6, 0.06, 0.02}};
    Rng rng(8);
    for (int n = 0; n < 8; ++n) {
        const double at = 0.06 * n + rng.Range(0.0, 0.015);
        const double hz = 2100.0 * std::pow(2.0, n / 24.0) * rng.Range(0.98, 1.02);
        AddBell(s, at, hz, 0.55 * (1.0 - 0.06 * n), ping);
    }
    Biquad::LowPass(9000.0).Apply(s);
    Fade(s, 0.001, 0.08);
    return s;
}

/// A step of the root through soil: a dull thud and a scatter of grit, sometimes a woody creak.
Signal Step(int variant) {
    const double lengths[] = {0.12, 0.16, 0.14, 0.19};
    const double length = lengths[variant];
    Signal s(SampleCount(length));
    Rng rng(100 + static_cast<std::uint64_t>(variant));
    const double thudHz = rng.Range(85.0, 120.0);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        s[i] = 0.45 * AttackDecay(t, 0.003, 0.02) * std::sin(kTwoPi * thudHz * t);
    }
    const int grains = 6 + static_cast<int>(rng.Uniform() * 6.0);
    for (int g = 0; g < grains; ++g) {
        const double at = rng.Range(0.0, length * 0.7);
        const double fade = std::exp(-at / (length * 0.4));
        // One draw per statement: argument order would differ between compilers.
        const double seconds = rng.Range(0.003, 0.012);
        const double hz = rng.Range(500.0, 1800.0);
        const double amp = rng.Range(0.6, 1.4) * fade;
        AddGrain(s, at, seconds, hz, 1.5, amp, rng);
    }
    if (variant % 2 == 1) {
        // Stick-slip: a train of clicks speeding up, ringing a woody resonance.
        Biquad wood = Biquad::BandPass(rng.Range(600.0, 850.0), 4.0);
        double phase = 0.0;
        for (std::size_t i = 0; i < s.size(); ++i) {
            const double t = static_cast<double>(i) / kRate;
            phase += (90.0 + 50.0 * t / length) / kRate;
            double pulse = 0.0;
            if (phase >= 1.0) {
                phase -= 1.0;
                pulse = 1.0;
            }
            s[i] += 8.0 * std::sin(kPi * t / length) * wood.Process(pulse);
        }
    }
    Biquad::LowPass(4500.0).Apply(s);
    Fade(s, 0.002, 0.02);
    return s;
}

/// The loop under the filling root: a soft breathing drone with a slowly straining creak.
/// Every source repeats after exactly `period` seconds (its frequencies are whole multiples of
/// 1/period and its noise is read from a table of one period), and three periods are rendered so
/// the filters settle: the last period then joins onto itself sample-exactly.
Signal Growing() {
    const double period = 2.0;
    const int n = SampleCount(period);
    Rng rng(8);
    Signal noiseTable(static_cast<std::size_t>(n));
    for (double& x : noiseTable) x = rng.Signed();
    const double f = 1.0 / period;  // every rate below is a whole multiple of this

    Biquad bed = Biquad::LowPass(900.0);
    // Narrow resonances ring each click into a short woody groan; the low pass takes its edge off.
    Biquad woodLow = Biquad::BandPass(520.0, 12.0);
    Biquad woodHigh = Biquad::BandPass(1150.0, 8.0);
    Biquad woodSoft = Biquad::LowPass(2500.0);
    Signal s(static_cast<std::size_t>(3 * n));
    double creakPhase = 0.0;
    for (int i = 0; i < 3 * n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double breathe = 0.75 + 0.25 * std::sin(kTwoPi * f * t);
        // A3, E4, A4: high enough to carry on a phone speaker.
        const double drone = 0.5 * std::sin(kTwoPi * 440 * f * t) + 0.3 * std::sin(kTwoPi * 660 * f * t) +
                             0.15 * std::sin(kTwoPi * 880 * f * t);
        // Click rate wanders but its mean (76 * f) fixes a whole number of clicks per period.
        creakPhase += (76 * f + 14.0 * std::sin(kTwoPi * f * t) + 6.0 * std::sin(kTwoPi * 3 * f * t)) / kRate;
        double pulse = 0.0;
        if (creakPhase >= 1.0) {
            creakPhase -= 1.0;
            const double strain = 0.6 + 0.4 * std::sin(kTwoPi * 2 * f * t + 1.0);
            pulse = strain * strain;
        }
        const double creak = woodSoft.Process(woodLow.Process(pulse) + 0.5 * woodHigh.Process(pulse));
        const double hush = bed.Process(noiseTable[static_cast<std::size_t>(i % n)]);
        s[static_cast<std::size_t>(i)] = 0.25 * drone * breathe + 40.0 * creak + 0.3 * hush * breathe;
    }
    RemoveDc(s);
    // The last two periods must agree, or the loop would jump where it wraps.
    double drift = 0.0;
    for (int i = 0; i < n; ++i)
        drift = std::max(drift, std::abs(s[static_cast<std::size_t>(2 * n + i)] - s[static_cast<std::size_t>(n + i)]));
    if (drift > 1e-6) throw std::runtime_error("growing: loop does not repeat (drift " + std::to_string(drift) + ")");
    return Signal(s.end() - n, s.end());
}

engine::AudioClip ToClip(const std::string& name, const Signal& s) {
    std::vector<std::int16_t> samples(s.size());
    for (std::size_t i = 0; i < s.size(); ++i)
        samples[i] = static_cast<std::int16_t>(std::lround(std::clamp(s[i], -1.0, 1.0) * 32767.0));
    return engine::AudioClip(name, kRate, 1, std::move(samples));
}

struct Recipe {
    std::string name;
    std::function<Signal()> make;
    bool loop = false;  ///< made loop-clean by its recipe, so nothing here may touch its ends
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: synth OUTDIR\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "synth: cannot create %s: %s\n", dir.string().c_str(), ec.message().c_str());
        return 1;
    }
    std::vector<Recipe> recipes = {
        {"tap", Tap},         {"acid", Acid}, {"water", Water},       {"tree_grows", TreeGrows}, {"upgrade", Upgrade},
        {"getstar", GetStar}, {"bump", Bump}, {"lowwater", LowWater}, {"coins", Coins},
    };
    for (int v = 0; v < 4; ++v) recipes.push_back({"step_" + std::to_string(v + 1), [v] { return Step(v); }});
    recipes.push_back({"growing", Growing, true});

    std::uintmax_t totalBytes = 0;
    for (const Recipe& recipe : recipes) {
        Signal s;
        try {
            s = recipe.make();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "synth: %s\n", e.what());
            return 1;
        }
        if (!recipe.loop) RemoveDc(s);
        Normalise(s);
        const std::filesystem::path path = dir / (recipe.name + ".wav");
        std::string error;
        if (!engine::WavWriter::WriteFile(path, ToClip(recipe.name, s), error)) {
            std::fprintf(stderr, "synth: %s\n", error.c_str());
            return 1;
        }
        const engine::ClipDecodeResult check = engine::ClipDecoder::DecodeFile(path);
        if (!check) {
            std::fprintf(stderr, "synth: written file does not decode: %s\n", check.error.c_str());
            return 1;
        }
        const std::uintmax_t bytes = std::filesystem::file_size(path);
        totalBytes += bytes;
        std::printf("%-12s %6.3f s %7ju bytes", recipe.name.c_str(), check.clip->Duration(), bytes);
        std::printf("%s\n", recipe.loop ? "  (loop)" : "");
    }
    std::printf("total %ju bytes\n", totalBytes);
    return 0;
}
