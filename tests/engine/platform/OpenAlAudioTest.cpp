// OpenAL Soft output, checked on what really comes out: a loopback device renders on demand, so
// duration, pitch and level can be measured from the samples.
#ifdef ROOTWARD_HAS_WINDOW

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/diagnostics/Log.hpp"
#include "engine/platform/openal/OpenAlAudioBackend.hpp"

namespace {

using engine::AudioClip;
using engine::ClipRef;
using engine::OpenAlAudioBackend;
using engine::SourceId;

// OpenAL reads its driver list once per process: the null driver keeps device probing from
// touching (or complaining about) sound hardware the test machine may not have.
const bool kNullDriver = [] { return ::setenv("ALSOFT_DRIVERS", "null", 0) == 0; }();

// Clips and loopback device share this rate, so at pitch 1 one clip frame becomes one output
// frame.
constexpr int kRate = 44100;
// Level of a centred mono source on each stereo channel.
constexpr float kCentreGain = 0.595f;

/// A mono sine of `hz` at amplitude 0.5 (16384), with 2 ms fades so its edges do not click.
ClipRef Sine(double hz, double seconds, int channelsUsed = 1) {
    // Counts frames, not samples: 0.3 s gives 13230 frames, and a stereo clip holds twice as many
    // samples.
    const int frames = static_cast<int>(seconds * kRate);
    std::vector<std::int16_t> samples;
    for (int i = 0; i < frames; ++i) {
        // The smallest of the three terms wins: the ramp up, full level, or the ramp down. 88
        // frames are about 2 ms, so frame 0 is silent and frame 44 is at half level.
        const double fade = std::min({1.0, i / 88.0, (frames - i) / 88.0});
        const auto v = static_cast<std::int16_t>(16384.0 * fade * std::sin(2.0 * 3.14159265358979 * hz * i / kRate));
        samples.push_back(v);
        if (channelsUsed == 2) samples.push_back(0);  // stereo with a silent right channel
    }
    return std::make_shared<const AudioClip>("sine", kRate, channelsUsed, std::move(samples));
}

// What Render reads out of one stretch of output. All fields stay zero when nothing is heard.
struct Measure {
    float peakLeft = 0.0f;
    float peakRight = 0.0f;
    double soundingSeconds = 0.0;  // from the first to the last audible frame
    double frequency = 0.0;        // rising zero crossings of the left channel per sounding second
};

// Gives each test its own loopback backend with one source. Playback moves on only as Render pulls
// samples, so the tests do not depend on the wall clock.
class OpenAlLoopbackTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The driver choice has to be in the environment before the first backend makes OpenAL
        // read it.
        ASSERT_TRUE(kNullDriver);
        backend = OpenAlAudioBackend::CreateLoopback(kRate);
        if (!backend->IsLoopback()) GTEST_SKIP() << "this OpenAL has no loopback device";
        source = backend->CreateSource();
    }

    // Pulls the next stretch of output and measures it. Calls follow on from each other:
    // Render(0.1) and then Render(0.08) measure the first 100 ms and the 80 ms after them.
    Measure Render(double seconds) {
        const int frames = static_cast<int>(seconds * kRate);
        // Interleaved stereo: frame i has its left sample at 2i and its right one at 2i + 1.
        std::vector<float> out(2 * static_cast<std::size_t>(frames));
        EXPECT_TRUE(backend->RenderSamples(out.data(), frames));
        Measure m;
        int first = -1, last = -1, crossings = 0;
        for (int i = 0; i < frames; ++i) {
            const float l = out[2 * i], r = out[2 * i + 1];
            m.peakLeft = std::max(m.peakLeft, std::abs(l));
            m.peakRight = std::max(m.peakRight, std::abs(r));
            // The threshold is about 3% of one centred tone's peak of 0.2975, so only the
            // outermost part of the fades is lost from the measured length.
            if (std::abs(l) > 0.01f) {
                if (first < 0) first = i;
                last = i;
            }
            // A sine rises through zero once per period, so 441 Hz over 0.3 s gives about 132
            // crossings, and 132 / 0.3 = 440.
            if (i > 0 && out[2 * (i - 1)] < 0.0f && l >= 0.0f) ++crossings;
        }
        // Guards the division below. Dividing by the sounding time rather than the rendered time
        // keeps trailing silence from lowering the frequency.
        if (first >= 0) {
            m.soundingSeconds = static_cast<double>(last - first + 1) / kRate;
            m.frequency = crossings / m.soundingSeconds;
        }
        return m;
    }

    std::unique_ptr<OpenAlAudioBackend> backend;
    SourceId source = engine::kNoSource;
};

TEST_F(OpenAlLoopbackTest, PitchSetsFrequencyAndLengthAtTheCentredLevel) {
    struct Case {
        float pitch;
        double hz;
        double seconds;
    };
    // Pitch scales playback speed: at 2 the 441 Hz tone becomes 882 Hz and its 0.3 s shrink to
    // 0.15 s.
    const Case cases[] = {{1.0f, 441.0, 0.3}, {2.0f, 882.0, 0.15}, {0.5f, 220.5, 0.6}};
    const ClipRef clip = Sine(441.0, 0.3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pitch);
        backend->SetPitch(source, c.pitch);
        backend->PlayOneShot(source, clip);
        EXPECT_TRUE(backend->IsPlaying(source));
        // The extra 0.1 s runs past the end of the clip, so its whole length is measured and the
        // source has finished before the next case reuses it.
        const Measure m = Render(c.seconds + 0.1);
        EXPECT_NEAR(m.peakLeft, 0.5f * kCentreGain, 0.02f);
        EXPECT_NEAR(m.peakRight, m.peakLeft, 0.001f);
        EXPECT_NEAR(m.soundingSeconds, c.seconds, 0.006);
        EXPECT_NEAR(m.frequency, c.hz, c.hz * 0.02);
        EXPECT_FALSE(backend->IsPlaying(source));
    }
}

TEST_F(OpenAlLoopbackTest, OneShotsOverlapAndFollowTheSourceVolume) {
    const ClipRef clip = Sine(441.0, 0.5);
    backend->PlayOneShot(source, clip);
    backend->PlayOneShot(source, clip);  // in phase: twice the level
    EXPECT_NEAR(Render(0.1).peakLeft, 2.0f * 0.5f * kCentreGain, 0.04f);
    backend->SetVolume(source, 0.25f);
    Render(0.02);  // the mixer eases gain changes in over a few milliseconds
    // The volume reaches one-shots that are already playing: 0.25 x 0.595 is about 0.149.
    EXPECT_NEAR(Render(0.08).peakLeft, 0.25f * 2.0f * 0.5f * kCentreGain, 0.02f);
    // Only 0.2 s of the 0.5 s tones have been rendered, so the silence that follows comes from
    // Stop and not from the clips running out.
    backend->Stop(source);
    EXPECT_FALSE(backend->IsPlaying(source));
    EXPECT_LT(Render(0.05).peakLeft, 0.001f);
}

TEST_F(OpenAlLoopbackTest, OwnClipLoopsUntilStoppedWhileOneShotsPlayAlongside) {
    backend->SetClip(source, Sine(441.0, 0.1));
    backend->SetLoop(source, true);
    backend->Play(source);
    // More than three times the clip's length, so without looping it would have ended.
    Render(0.35);
    EXPECT_TRUE(backend->IsPlaying(source));
    backend->PlayOneShot(source, Sine(441.0, 0.05));
    // The one-shot ends after 0.05 s. Sound across the full 0.2 s shows that its end did not take
    // the loop with it.
    const Measure tail = Render(0.2);
    EXPECT_GT(tail.peakLeft, 0.2f);
    EXPECT_NEAR(tail.soundingSeconds, 0.2, 0.01);
    backend->Stop(source);
    EXPECT_FALSE(backend->IsPlaying(source));
    EXPECT_LT(Render(0.05).peakLeft, 0.001f);
}

TEST_F(OpenAlLoopbackTest, MasterMuteSilencesWithoutStopping) {
    backend->SetMasterMute(true);
    backend->PlayOneShot(source, Sine(441.0, 0.3));
    EXPECT_LT(Render(0.1).peakLeft, 0.001f);
    // A third of the clip has passed unheard. It goes on from there after unmuting instead of
    // starting again.
    EXPECT_TRUE(backend->IsPlaying(source));
    backend->SetMasterMute(false);
    EXPECT_GT(Render(0.1).peakLeft, 0.2f);
}

TEST_F(OpenAlLoopbackTest, StereoClipsKeepTheirChannels) {
    backend->PlayOneShot(source, Sine(441.0, 0.1, 2));
    const Measure m = Render(0.15);
    // Above the 0.2975 of a centred mono tone: a stereo clip keeps its amplitude of 0.5 without
    // the centring gain.
    EXPECT_GT(m.peakLeft, 0.4f);
    EXPECT_LT(m.peakRight, 0.01f);
}

TEST_F(OpenAlLoopbackTest, ManyOneShotsOnOneSourceTakeOverVoicesInsteadOfFailing) {
    const ClipRef clip = Sine(441.0, 0.5);
    // Three times as many one-shots as there are voices.
    for (int i = 0; i < 3 * OpenAlAudioBackend::kOneShotVoices; ++i) backend->PlayOneShot(source, clip);
    EXPECT_TRUE(backend->IsPlaying(source));
    const float peak = Render(0.1).peakLeft;
    // All start at the same moment and add up in phase: 4 x 0.2975 = 1.19. The float output can
    // carry a peak above 1.
    EXPECT_NEAR(peak, OpenAlAudioBackend::kOneShotVoices * 0.5f * kCentreGain, 0.1f);
    backend->DestroySource(source);
    EXPECT_FALSE(backend->IsPlaying(source));
    EXPECT_LT(Render(0.05).peakLeft, 0.001f);
}

TEST_F(OpenAlLoopbackTest, AFullSourceTakesOverItsOldestOneShot) {
    // The counts below, one long tone plus three to fill the source, hold only for four voices.
    static_assert(OpenAlAudioBackend::kOneShotVoices == 4);
    backend->PlayOneShot(source, Sine(441.0, 2.0));  // the oldest, and the longest
    Render(0.01);
    for (int i = 0; i < 3; ++i) backend->PlayOneShot(source, Sine(441.0, 0.5));
    backend->PlayOneShot(source, Sine(441.0, 0.1));  // replaces the two-second one
    // Outlasts the tones of 0.5 s and 0.1 s but not the one of 2 s, so a source still playing
    // would mean that the wrong voice was taken.
    Render(0.6);
    EXPECT_FALSE(backend->IsPlaying(source));
}

TEST(OpenAlDevice, MissingDeviceRunsSilentAndStillKeepsTime) {
    ASSERT_TRUE(kNullDriver);
    // Has to exist before the backend, whose constructor writes the message.
    engine::LogCapture log;
    OpenAlAudioBackend backend("no such output device");
    EXPECT_TRUE(backend.IsSilent());
    EXPECT_TRUE(log.Contains("Audio: no output device, running silent"));
    EXPECT_EQ(log.Lines().size(), 1u);

    const SourceId source = backend.CreateSource();
    backend.SetPitch(source, 2.0f);
    backend.PlayOneShot(source, Sine(441.0, 0.5));
    // Without a device, Update moves the time. At pitch 2 the 0.5 s clip lasts 0.25 s: still
    // playing at 0.2, over at 0.26.
    backend.Update(0.2);
    EXPECT_TRUE(backend.IsPlaying(source));
    backend.Update(0.06);
    EXPECT_FALSE(backend.IsPlaying(source));
    // Filled with ones so that the zero in the last sample shows the buffer was cleared although
    // the call reports false.
    float out[8] = {1, 1, 1, 1, 1, 1, 1, 1};
    EXPECT_FALSE(backend.RenderSamples(out, 4));
    EXPECT_EQ(out[7], 0.0f);
}

}  // namespace

#endif  // ROOTWARD_HAS_WINDOW
