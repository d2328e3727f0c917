// The recording audio backend (what the game's sound pool relies on: overlap, timing, loops,
// stop) and the clip decoder's handling of good and bad files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "app/TemporaryFolder.hpp"
#include "engine/audio/ClipDecoder.hpp"
#include "engine/audio/RecordingAudioBackend.hpp"
#include "engine/audio/WavWriter.hpp"
#include "engine/diagnostics/AllocationCounter.hpp"

namespace {

using engine::AudioClip;
using engine::AudioEventKind;
using engine::ClipDecoder;
using engine::ClipRef;
using engine::RecordingAudioBackend;
using engine::SourceId;

// Time in these tests is simulated: the backend clock moves when a test calls Update, so expected
// times and frame counts follow from arithmetic and not from the machine's speed.
constexpr double kFrame = 1.0 / 60.0;

/// A silent mono clip of `seconds` at 1000 Hz, so durations are exact.
ClipRef MakeClip(const std::string& name, double seconds) {
    // The sample count is truncated to a whole number, so 0.5 s gives 500 samples and 0.01 s gives
    // 10. The vector zero-fills them, which makes the clip silent, and with one channel samples
    // and frames are the same count.
    return std::make_shared<const AudioClip>(name, 1000, 1,
                                             std::vector<std::int16_t>(static_cast<std::size_t>(seconds * 1000)));
}

// GoogleTest builds a new fixture for each test, so the clock, the log and the source start afresh
// and no test depends on another's leftovers.
class RecordingBackendTest : public ::testing::Test {
protected:
    /// Frames of 1/60 s until the source stops, at most `limit` frames.
    int FramesUntilSilent(SourceId source, int limit = 100000) {
        // The check comes before the step, so a source that is already quiet gives 0. A source
        // that loops forever returns `limit` instead of hanging the test.
        int frames = 0;
        while (backend.IsPlaying(source) && frames < limit) {
            backend.Update(kFrame);
            ++frames;
        }
        return frames;
    }

    // Must stay declared above `source`: members are initialised in declaration order, and the
    // next initialiser already calls CreateSource on this object.
    RecordingAudioBackend backend;
    SourceId source = backend.CreateSource();
    ClipRef half = MakeClip("half", 0.5);
    ClipRef second = MakeClip("second", 1.0);
};

TEST_F(RecordingBackendTest, NewSourcesStartQuietWithDefaults) {
    const SourceId other = backend.CreateSource();
    EXPECT_NE(source, engine::kNoSource);
    EXPECT_NE(source, other);
    EXPECT_FLOAT_EQ(backend.GetVolume(source), 1.0f);
    EXPECT_FLOAT_EQ(backend.GetPitch(source), 1.0f);
    EXPECT_FALSE(backend.GetLoop(source));
    EXPECT_FALSE(backend.IsPlaying(source));
    backend.Play(source);  // no clip yet: nothing happens
    EXPECT_FALSE(backend.IsPlaying(source));
    // A Play without a clip must leave no log entry either, otherwise PlayCount and the log sizes
    // checked elsewhere would include sounds that never started.
    EXPECT_TRUE(backend.Log().empty());
}

TEST_F(RecordingBackendTest, PlayingLastsTheDurationDividedByThePitch) {
    struct Case {
        float pitch;
        double clipSeconds;
        int frames;  // 1/60 s frames until silent
    };
    // Frames are clip seconds / pitch * 60: 0.5 s at pitch 2 lasts 0.25 s, or 15 frames, and 1 s
    // at pitch 1.5 lasts 0.667 s, or 40 frames. The match is exact, so rounding in the repeated
    // 1/60 steps must not cost or save a frame.
    const Case cases[] = {{1.0f, 0.5, 30}, {2.0f, 0.5, 15}, {0.5f, 0.5, 60}, {1.0f, 1.0, 60}, {1.5f, 1.0, 40}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pitch " << c.pitch << ", clip " << c.clipSeconds << " s");
        // The pitch is set before the one-shot starts. All cases share one source, which works
        // because FramesUntilSilent has run the previous clip to its end.
        backend.SetPitch(source, c.pitch);
        backend.PlayOneShot(source, MakeClip("c", c.clipSeconds));
        EXPECT_EQ(FramesUntilSilent(source), c.frames);
    }
}

TEST_F(RecordingBackendTest, PitchChangedWhilePlayingAppliesToTheRest) {
    backend.PlayOneShot(source, second);
    for (int i = 0; i < 30; ++i) backend.Update(kFrame);  // half the clip at pitch 1
    backend.SetPitch(source, 2.0f);                       // the other half takes 0.25 s
    // 0.5 s of clip is left and is consumed at double speed. A pitch frozen at the start would
    // give 30 frames here, and one applied to the whole clip in hindsight would give 0.
    EXPECT_EQ(FramesUntilSilent(source), 15);
}

TEST_F(RecordingBackendTest, OneShotsOverlapAndUseTheSourcesCurrentSettings) {
    // Volume and pitch are set before the first one-shot and the volume again before the second,
    // so the two log entries show which settings were in force at each start.
    backend.SetVolume(source, 0.25f);
    backend.SetPitch(source, 1.25f);
    backend.PlayOneShot(source, second);
    backend.Update(0.2);
    backend.SetVolume(source, 0.75f);
    backend.PlayOneShot(source, half);

    ASSERT_EQ(backend.Log().size(), 2u);
    // Entry 0 has to keep volume 0.25 although the source is at 0.75 by now: an entry records the
    // settings at the start of the sound and is not updated afterwards.
    const auto& first = backend.Log()[0];
    const auto& overlap = backend.Log()[1];
    EXPECT_EQ(first.kind, AudioEventKind::OneShot);
    EXPECT_EQ(first.source, source);
    EXPECT_EQ(first.clip, "second");
    EXPECT_FLOAT_EQ(first.volume, 0.25f);
    EXPECT_FLOAT_EQ(first.pitch, 1.25f);
    EXPECT_DOUBLE_EQ(first.time, 0.0);
    EXPECT_EQ(overlap.clip, "half");
    EXPECT_FLOAT_EQ(overlap.volume, 0.75f);
    EXPECT_DOUBLE_EQ(overlap.time, 0.2);

    // The first one-shot (0.8 s at pitch 1.25) ends after the second (0.4 s, started at 0.2 s).
    backend.Update(0.55);
    // The clock is at 0.75 s. The second one-shot ended at 0.2 + 0.5 / 1.25 = 0.6 s, so what still
    // plays is the first, which shows that the later start did not cut it off.
    EXPECT_TRUE(backend.IsPlaying(source));
    // Moves the clock to 0.801 s, just past the first one-shot's end at 0.8 s. The extra
    // millisecond keeps the check clear of rounding at the boundary.
    backend.Update(0.051);
    EXPECT_FALSE(backend.IsPlaying(source));
}

TEST_F(RecordingBackendTest, PlayRestartsTheOwnClipAndLeavesOneShotsAlone) {
    // The source now has two kinds of sound: its own clip, started by Play, and one-shots, which
    // bring their clip with them and run independently.
    backend.SetClip(source, half);
    backend.PlayOneShot(source, second);
    backend.Play(source);
    backend.Update(0.4);
    backend.Play(source);  // restart: another 0.5 s from here
    backend.Update(0.4);
    EXPECT_TRUE(backend.IsPlaying(source));
    backend.Update(0.15);  // own clip ended at 0.9 s, the one-shot at 1.0 s
    // At 0.95 s the restarted clip is over, so the one-shot alone keeps the source playing. Had
    // the second Play cut it off, the source would be silent here.
    EXPECT_TRUE(backend.IsPlaying(source));
    backend.Update(0.1);
    EXPECT_FALSE(backend.IsPlaying(source));
    // PlayCount counts starts, not completed runs: the restart at 0.4 s adds a second "half"
    // although the first run was cut short.
    EXPECT_EQ(backend.PlayCount("half"), 2);
    EXPECT_EQ(backend.PlayCount("second"), 1);
}

TEST_F(RecordingBackendTest, LoopsPlayUntilStoppedAndStopEndsOneShotsToo) {
    backend.SetClip(source, half);
    backend.SetLoop(source, true);
    backend.Play(source);
    backend.PlayOneShot(source, second);
    // 600 frames are 10 s, or 20 passes of the 0.5 s clip.
    for (int i = 0; i < 600; ++i) backend.Update(kFrame);
    EXPECT_TRUE(backend.IsPlaying(source));

    backend.Stop(source);
    EXPECT_FALSE(backend.IsPlaying(source));
    // Play, one-shot and Stop make three entries. The passes of the loop and the calls to Update
    // add none.
    ASSERT_EQ(backend.Log().size(), 3u);
    EXPECT_EQ(backend.Log()[0].kind, AudioEventKind::Play);
    EXPECT_TRUE(backend.Log()[0].loop);
    EXPECT_EQ(backend.Log()[2].kind, AudioEventKind::Stop);
    // The Stop entry carries the name of the source's own clip, not that of the one-shot started
    // after it.
    EXPECT_EQ(backend.Log()[2].clip, "half");
    // A tolerance is needed because the clock is the sum of 600 steps of 1/60, which has no exact
    // binary form.
    EXPECT_NEAR(backend.Log()[2].time, 10.0, 1e-9);
}

TEST_F(RecordingBackendTest, LoopSwitchedOffLetsTheRunningPassFinish) {
    backend.SetClip(source, second);
    backend.SetLoop(source, true);
    backend.Play(source);
    // Two passes end at 2.0 s, so 0.75 s of the third is left when the loop is switched off. The
    // source must still play at 2.95 s and be silent at 3.01 s.
    backend.Update(2.25);  // a quarter into the third pass
    backend.SetLoop(source, false);
    backend.Update(0.7);
    EXPECT_TRUE(backend.IsPlaying(source));
    backend.Update(0.06);
    EXPECT_FALSE(backend.IsPlaying(source));
}

TEST_F(RecordingBackendTest, ChangingTheOwnClipStopsTheOldOne) {
    backend.SetClip(source, second);
    backend.Play(source);
    // Setting a clip ends the running own clip and does not start the new one; that takes another
    // Play.
    backend.SetClip(source, half);
    EXPECT_FALSE(backend.IsPlaying(source));
}

TEST_F(RecordingBackendTest, SettingsAreClamped) {
    struct Case {
        float set;
        float volume;
        float pitch;
    };
    // NaN compares false with everything, so it can slip through a clamp made of plain
    // comparisons. The last case pins what it must become: volume 0 and pitch 1.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // One value goes to both setters because their ranges differ: 3.0 is cut to 1.0 as a volume
    // but is a valid pitch, and -1.0 becomes 0 as a volume and kMinPitch as a pitch.
    const Case cases[] = {{0.5f, 0.5f, 0.5f},
                          {-1.0f, 0.0f, engine::kMinPitch},
                          {3.0f, 1.0f, 3.0f},
                          {100.0f, 1.0f, engine::kMaxPitch},
                          {nan, 0.0f, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        backend.SetVolume(source, c.set);
        backend.SetPitch(source, c.set);
        EXPECT_FLOAT_EQ(backend.GetVolume(source), c.volume);
        EXPECT_FLOAT_EQ(backend.GetPitch(source), c.pitch);
    }
}

TEST_F(RecordingBackendTest, StaleAndUnknownIdsAreHarmless) {
    backend.PlayOneShot(source, second);
    backend.DestroySource(source);
    EXPECT_EQ(backend.SourceCount(), 0u);
    const SourceId fresh = backend.CreateSource();
    EXPECT_NE(fresh, source);  // ids are never reused
    // Three ways for an id to be invalid: its source was destroyed, it is the reserved "no source"
    // value, or it was never handed out.
    for (SourceId id : {source, engine::kNoSource, SourceId{9999}}) {
        backend.SetVolume(id, 0.5f);
        backend.SetClip(id, half);
        backend.Play(id);
        backend.PlayOneShot(id, half);
        backend.Stop(id);
        EXPECT_FALSE(backend.IsPlaying(id));
        // An unknown id reads back the default volume 1.0, not the 0.5 just set, so the setter has
        // stored nothing under it.
        EXPECT_FLOAT_EQ(backend.GetVolume(id), 1.0f);
    }
    EXPECT_FALSE(backend.IsPlaying(fresh));
    // The single entry is the one-shot from the start of the test. Calls with invalid ids must not
    // be logged, not even Stop.
    EXPECT_EQ(backend.Log().size(), 1u);
}

TEST_F(RecordingBackendTest, MuteIsRecordedAndTimeGoesOn) {
    backend.SetMasterMute(true);
    backend.PlayOneShot(source, half);
    EXPECT_TRUE(backend.IsMasterMuted());
    // Muting neither suppresses the sound nor its entry; it sets a flag on the entry, so a test
    // can tell a muted start from one that did not happen.
    EXPECT_TRUE(backend.Log().back().muted);
    EXPECT_EQ(FramesUntilSilent(source), 30);
}

TEST(RecordingBackendLog, KeepsTheNewestEntriesWithinItsCapacity) {
    RecordingAudioBackend backend(3);
    const SourceId source = backend.CreateSource();
    // clip0 to clip4 go into a log of three, so clip0 and clip1 fall out. That leaves clip2 at the
    // front and two dropped entries.
    for (int i = 0; i < 5; ++i) backend.PlayOneShot(source, MakeClip("clip" + std::to_string(i), 0.1));
    ASSERT_EQ(backend.Log().size(), 3u);
    EXPECT_EQ(backend.Log().front().clip, "clip2");
    EXPECT_EQ(backend.DroppedEntries(), 2u);

    // Capacity 0 is valid: nothing is kept in the log, yet the sound itself runs as usual.
    RecordingAudioBackend silent(0);
    const SourceId quiet = silent.CreateSource();
    silent.PlayOneShot(quiet, MakeClip("x", 0.1));
    EXPECT_TRUE(silent.Log().empty());
    EXPECT_TRUE(silent.IsPlaying(quiet));
}

// The log grows in steps up to its capacity and then reuses its room: every length on the way and
// every wrap keep the newest entries oldest first, and a full log takes new entries without allocating.
TEST(RecordingBackendLog, KeepsItsOrderWhileGrowingAndWrappingAndAllocatesNothingOnceFull) {
    constexpr std::size_t kCapacity = 40;  // past two growth steps, not a multiple of either
    RecordingAudioBackend backend(kCapacity);
    const SourceId source = backend.CreateSource();
    std::vector<engine::ClipRef> clips;
    // The clips are built in advance because making one allocates its name and samples, which
    // would otherwise be counted in the measured step below. 130 entries go round the 40-entry log
    // three times and stop 10 into the next round.
    for (int i = 0; i < 130; ++i) clips.push_back(MakeClip("c" + std::to_string(i), 0.01));
    for (int i = 0; i < 130; ++i) {
        const std::uint64_t before = engine::AllocationCount();
        backend.PlayOneShot(source, clips[static_cast<std::size_t>(i)]);
        // Entries 0 to 39 fill the log, so i = 40 is the first that must reuse room. The check is
        // skipped where AllocationsCounted answers false, since a difference of 0 would prove
        // nothing there.
        if (engine::AllocationsCounted() && static_cast<std::size_t>(i) >= kCapacity) {
            EXPECT_EQ(engine::AllocationCount() - before, 0u) << "entry " << i;
        }
        backend.Update(0.02);  // the one-shot ends, so the source keeps no voices
        // The log holds i + 1 entries until it is full and 40 from then on.
        const std::size_t kept = std::min<std::size_t>(static_cast<std::size_t>(i) + 1, kCapacity);
        ASSERT_EQ(backend.Log().size(), kept);
        std::size_t at = 0;
        for (const engine::AudioLogEntry& e : backend.Log()) {
            // The oldest kept entry has number i + 1 - kept. After 50 entries (i = 49) the log
            // must run from c10 to c49.
            EXPECT_EQ(e.clip, "c" + std::to_string(i + 1 - static_cast<int>(kept) + static_cast<int>(at)))
                << "after " << i + 1 << " entries, at " << at;
            ++at;
        }
        // Ties iteration to size(): a range that ended early at the wrap point would pass the name
        // checks above but fail here.
        EXPECT_EQ(at, kept);
    }
    EXPECT_EQ(backend.DroppedEntries(), 130u - kCapacity);
}

// ---- Clip decoding ----

void PutU16(std::vector<std::uint8_t>& out, unsigned v) {
    // WAV numbers are little-endian, so the low byte goes first: 0xFFFE becomes FE FF. Bits above
    // the lowest 16 are dropped.
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    // Low half first, to keep the whole number little-endian: 8000 (0x1F40) becomes 40 1F 00 00.
    PutU16(out, v & 0xFFFF);
    PutU16(out, v >> 16);
}
void PutTag(std::vector<std::uint8_t>& out, const char* tag) {
    // Copies exactly four characters without the terminator, so a shorter tag needs padding, as in
    // "fmt " with its trailing space.
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(tag[i]));
}

/// A WAV file built field by field so tests can break any of them.
struct WavFields {
    // The defaults describe a valid file, 16-bit PCM mono at 8000 Hz, so a test that changes one
    // field breaks one thing.
    unsigned formatTag = 1;
    unsigned channels = 1;
    std::uint32_t sampleRate = 8000;
    unsigned bitsPerSample = 16;
    int blockAlign = -1;  // -1: the consistent value
    // Sets both the declared size and the real length of the fmt body, which Bytes() cuts or pads
    // to match.
    std::uint32_t fmtSize = 16;
    // Four little-endian 16-bit samples: 0, 32767, -32768 and 1, which cover both ends of the
    // range.
    std::vector<std::uint8_t> data = {0x00, 0x00, 0xFF, 0x7F, 0x00, 0x80, 0x01, 0x00};
    // Wider than the 32-bit field it fills, so that -1 stays free as a marker while sizes up to
    // 0xFFFFFFFF can still be declared.
    long long declaredDataSize = -1;  // -1: the real size
    bool dataFirst = false;
    bool oddChunkBeforeData = false;

    std::vector<std::uint8_t> Bytes() const {
        std::vector<std::uint8_t> fmt;
        PutTag(fmt, "fmt ");
        PutU32(fmt, fmtSize);
        PutU16(fmt, formatTag);
        PutU16(fmt, channels);
        PutU32(fmt, sampleRate);
        PutU32(fmt, sampleRate * channels * bitsPerSample / 8);
        PutU16(fmt, blockAlign >= 0 ? static_cast<unsigned>(blockAlign) : channels * bitsPerSample / 8);
        PutU16(fmt, bitsPerSample);
        // The 8 bytes are the tag and the size field. Size 40 pads the 16-byte body with zeros;
        // size 12 cuts off the block size and the bits per sample, the last two fields.
        fmt.resize(8 + fmtSize, 0);
        std::vector<std::uint8_t> chunk;
        PutTag(chunk, "data");
        PutU32(chunk, declaredDataSize >= 0 ? static_cast<std::uint32_t>(declaredDataSize)
                                            : static_cast<std::uint32_t>(data.size()));
        // The real bytes go in whatever size was declared above, so the declared size can promise
        // more than the file holds.
        chunk.insert(chunk.end(), data.begin(), data.end());

        std::vector<std::uint8_t> out;
        PutTag(out, "RIFF");
        PutU32(out, 0);  // readers must not rely on the RIFF size
        PutTag(out, "WAVE");
        if (oddChunkBeforeData) {
            PutTag(out, "LIST");
            // The size says 3 but the chunk occupies 4 bytes, because RIFF aligns chunks to even
            // offsets. A reader that skips just 3 bytes lands on the pad byte and misses the next
            // tag.
            PutU32(out, 3);
            out.insert(out.end(), {'a', 'b', 'c', 0});  // one pad byte
        }
        if (dataFirst) out.insert(out.end(), chunk.begin(), chunk.end());
        out.insert(out.end(), fmt.begin(), fmt.end());
        if (!dataFirst) out.insert(out.end(), chunk.begin(), chunk.end());
        return out;
    }
};

TEST(ClipDecoderWav, DecodesPcmVariants) {
    struct Case {
        const char* label;
        WavFields fields;
        int channels;
        std::vector<std::int16_t> samples;
    };
    WavFields eightBit;
    eightBit.bitsPerSample = 8;
    // 8-bit WAV samples are unsigned with silence at 128, so the expected value is (v - 128) *
    // 256: 0 gives -32768, 255 gives 32512 and 64 gives -16384.
    eightBit.data = {0, 128, 255, 64};
    WavFields stereo;
    // The same eight bytes now form two frames of two channels. The expected list is unchanged
    // because samples are kept interleaved.
    stereo.channels = 2;
    stereo.sampleRate = 44100;
    WavFields withList;
    withList.oddChunkBeforeData = true;
    WavFields extensible;
    extensible.formatTag = 0xFFFE;
    extensible.fmtSize = 40;
    const std::vector<std::int16_t> sixteen = {0, 32767, -32768, 1};
    const Case cases[] = {
        {"16-bit mono", WavFields{}, 1, sixteen},
        {"8-bit mono", eightBit, 1, {-32768, 0, 32512, -16384}},
        {"16-bit stereo", stereo, 2, sixteen},
        {"padded chunk before data", withList, 1, sixteen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto result = ClipDecoder::DecodeBytes(c.fields.Bytes(), "tap");
        // ASSERT and not EXPECT, because the lines below dereference the clip, which a failed
        // decode has no use for.
        ASSERT_TRUE(result) << result.error;
        EXPECT_EQ(result.clip->Name(), "tap");
        EXPECT_EQ(result.clip->SampleRate(), static_cast<int>(c.fields.sampleRate));
        EXPECT_EQ(result.clip->Channels(), c.channels);
        EXPECT_EQ(result.clip->Samples(), c.samples);
    }
    // The extensible header carries its real format at offset 24 of the fmt body.
    auto bytes = extensible.Bytes();
    // 12 bytes of RIFF header, 8 of chunk header and 24 of body lead to index 44. The 1 means PCM;
    // its high byte at 45 is already 0 from the padding in Bytes().
    bytes[12 + 8 + 24] = 1;
    EXPECT_TRUE(ClipDecoder::DecodeBytes(bytes, "ext")) << ClipDecoder::DecodeBytes(bytes, "ext").error;
}

TEST(ClipDecoderWav, RefusesBadFilesNamingThemAndTheFault) {
    struct Case {
        const char* label;
        WavFields fields;
        const char* message;
    };
    // Starts each case from the valid defaults and changes one field, so the expected message can
    // be traced to that field.
    auto with = [](auto change) {
        WavFields s;
        change(s);
        return s;
    };
    // The order of the decoder's checks matters. Eleven minutes is a declared 10,560,000 bytes
    // with 8 present, and it must be refused as "too long", not as truncated; 100 declared bytes
    // are within the limit and count as truncated.
    const Case cases[] = {
        {"truncated data", with([](WavFields& s) { s.declaredDataSize = 100; }), "truncated data chunk"},
        {"three channels", with([](WavFields& s) { s.channels = 3; }), "unsupported channel count 3"},
        {"24-bit", with([](WavFields& s) { s.bitsPerSample = 24; }), "unsupported sample size 24"},
        {"float samples", with([](WavFields& s) { s.formatTag = 3; }), "unsupported sample format 3"},
        {"zero rate", with([](WavFields& s) { s.sampleRate = 0; }), "unsupported sample rate 0"},
        {"bad block size", with([](WavFields& s) { s.blockAlign = 7; }), "inconsistent block size"},
        {"short fmt", with([](WavFields& s) { s.fmtSize = 12; }), "fmt chunk too short"},
        {"data first", with([](WavFields& s) { s.dataFirst = true; }), "data chunk before fmt chunk"},
        {"no samples", with([](WavFields& s) { s.data.clear(); }), "no samples"},
        {"huge declared size", with([](WavFields& s) { s.declaredDataSize = 0xFFFFFFF0; }), "too long"},
        {"eleven minutes", with([](WavFields& s) { s.declaredDataSize = 8000LL * 2 * 660; }), "too long"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto result = ClipDecoder::DecodeBytes(c.fields.Bytes(), "acid");
        EXPECT_FALSE(result);
        // rfind with start position 0 can match just at the beginning, so this is a starts-with
        // test: the message must open with the clip's name.
        EXPECT_EQ(result.error.rfind("acid: ", 0), 0u) << result.error;
        EXPECT_NE(result.error.find(c.message), std::string::npos) << result.error;
    }
}

TEST(ClipDecoderWav, RefusesBogusHeadersAndEveryTruncation) {
    // 13 bytes are enough for a 12-byte RIFF header, so the refusal must come from the contents
    // and not from the length.
    const std::vector<std::uint8_t> junk = {'M', 'Z', 0x90, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    EXPECT_NE(ClipDecoder::DecodeBytes(junk, "x").error.find("not a WAV or Ogg Vorbis file"), std::string::npos);
    EXPECT_FALSE(ClipDecoder::DecodeBytes({}, "x"));

    // Every cut of a good file is refused cleanly (the sanitizers watch the reads).
    WavFields fields;
    // The extra chunk adds cut points inside a skipped chunk and at its pad byte. The whole file
    // is 12 + 12 + 24 + 16 = 64 bytes.
    fields.oddChunkBeforeData = true;
    const auto whole = fields.Bytes();
    for (std::size_t size = 0; size < whole.size(); ++size) {
        // Each cut gets a vector of its own instead of a view into `whole`, so a read past the cut
        // leaves the vector's contents and can be detected.
        const std::vector<std::uint8_t> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
        EXPECT_FALSE(ClipDecoder::DecodeBytes(cut, "cut")) << size;
    }
}

TEST(ClipDecoderWav, WriterOutputDecodesToTheSameClip) {
    std::vector<std::int16_t> samples;
    // Steps of 37 run from -32768 up to 32759 at i = 1771 and then wrap round to -32740, so nearly
    // the full 16-bit range goes through the writer and back.
    for (int i = 0; i < 2000; ++i) samples.push_back(static_cast<std::int16_t>((i * 37) % 65536 - 32768));
    const AudioClip clip("step_1", 22050, 2, samples);
    const auto result = ClipDecoder::DecodeBytes(engine::WavWriter::Encode(clip), "step_1");
    ASSERT_TRUE(result) << result.error;
    EXPECT_EQ(result.clip->Samples(), samples);
    // 2000 interleaved samples on two channels are 1000 frames, and the duration follows from
    // frames, not samples.
    EXPECT_EQ(result.clip->FrameCount(), 1000u);
    EXPECT_DOUBLE_EQ(result.clip->Duration(), 1000.0 / 22050.0);
}

TEST(ClipDecoderFile, NamesClipsAfterTheFileAndErrorsAfterThePath) {
    const rw::app::TemporaryFolder temp("rw_audio_test_");
    const std::filesystem::path& dir = temp.Path();
    // This name must not come back: the decoded clip takes its name from the file, "water",
    // without folder or extension.
    const AudioClip clip("ignored", 8000, 1, std::vector<std::int16_t>(80, 100));
    std::string error;
    ASSERT_TRUE(engine::WavWriter::WriteFile(dir / "water.wav", clip, error)) << error;
    // Once the write has succeeded, no file with the extra .tmp ending may remain beside the
    // result.
    EXPECT_FALSE(std::filesystem::exists(dir / "water.wav.tmp"));

    const auto good = ClipDecoder::DecodeFile(dir / "water.wav");
    ASSERT_TRUE(good) << good.error;
    EXPECT_EQ(good.clip->Name(), "water");
    EXPECT_EQ(good.clip->FrameCount(), 80u);

    const auto missing = ClipDecoder::DecodeFile(dir / "missing.wav");
    EXPECT_FALSE(missing);
    // A file that cannot be read gives a failed result, not an exception, and its message begins
    // with the whole path where a clip name would not tell which file was meant.
    EXPECT_EQ(missing.error.rfind((dir / "missing.wav").string() + ": ", 0), 0u) << missing.error;
}

// tests/data/audio holds two small encoded tones: tone_mono.ogg, 0.25 s of 440 Hz at 22050 Hz, and
// tone_stereo.ogg, 0.1 s of 660 Hz at 44100 Hz with the right channel at half level; both peak
// at 16000 with 200-sample fades.
TEST(ClipDecoderVorbis, DecodesOggFiles) {
    struct Case {
        const char* file;
        int rate;
        int channels;
        std::size_t frames;
    };
    // Frame counts are exact: 0.25 s at 22050 Hz is 5512.5, cut to 5512, and 0.1 s at 44100 Hz is
    // 4410. Vorbis works in blocks, so the surplus of the last block must be trimmed.
    const Case cases[] = {{"tone_mono.ogg", 22050, 1, 5512}, {"tone_stereo.ogg", 44100, 2, 4410}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const auto result = ClipDecoder::DecodeFile(std::filesystem::path(ROOTWARD_TEST_DATA_DIR) / "audio" / c.file);
        ASSERT_TRUE(result) << result.error;
        EXPECT_EQ(result.clip->SampleRate(), c.rate);
        EXPECT_EQ(result.clip->Channels(), c.channels);
        EXPECT_EQ(result.clip->FrameCount(), c.frames);
        // A 16000-peak sine: it must come out loud, not as silence or noise at full scale.
        int peak = 0;
        // Takes the loudest sample over all channels, so the quieter right channel of the stereo
        // file does not lower the result.
        for (std::int16_t s : result.clip->Samples()) peak = std::max(peak, std::abs(static_cast<int>(s)));
        // Vorbis is lossy, so the peak may differ from 16000; the band leaves 2000 on either side.
        EXPECT_GT(peak, 14000);
        EXPECT_LT(peak, 18000);
    }
}

TEST(ClipDecoderVorbis, RefusesDamagedCutOrIncompleteStreams) {
    const auto path = std::filesystem::path(ROOTWARD_TEST_DATA_DIR) / "audio" / "tone_mono.ogg";
    std::vector<std::uint8_t> good(std::filesystem::file_size(path));
    std::FILE* file = std::fopen(path.string().c_str(), "rb");
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(std::fread(good.data(), 1, good.size(), file), good.size());
    std::fclose(file);
    // The first page alone is whole and intact but holds only the stream's first header.
    const std::size_t firstPage = 27u + good[26] + good[27];

    struct Case {
        const char* label;
        std::vector<std::uint8_t> bytes;
        const char* message;
    };
    std::vector<Case> cases;
    cases.push_back({"cut in half",
                     {good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2)},
                     "truncated Ogg page"});
    cases.push_back({"one byte changed", good, "checksum mismatch"});
    // Flips one bit in the copy stored in the case, not in `good`, which the later cases still
    // need whole. The page checksum has to reveal it.
    cases.back().bytes[good.size() / 2] ^= 0x20;
    cases.push_back({"junk after the last page", good, "broken Ogg page"});
    // 40 bytes are more than a 27-byte page header, so the tail is long enough to be judged as a
    // page and is refused as broken, not as truncated.
    cases.back().bytes.insert(cases.back().bytes.end(), 40, 0x55);
    cases.push_back({"headers missing",
                     {good.begin(), good.begin() + static_cast<std::ptrdiff_t>(firstPage)},
                     "not a valid Ogg Vorbis stream"});
    cases.push_back({"just the magic", {'O', 'g', 'g', 'S', 0, 2}, "truncated Ogg page"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto result = ClipDecoder::DecodeBytes(c.bytes, "music");
        EXPECT_FALSE(result);
        EXPECT_NE(result.error.find(c.message), std::string::npos) << result.error;
    }
}

}  // namespace
