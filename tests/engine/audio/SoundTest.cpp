// The sound facade and its provider: the source pool, the named records, the sound switch and the
// provider cache, over the recording audio backend; and the AudioSource component itself.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "app/TemporaryFolder.hpp"
#include "engine/audio/AudioComponents.hpp"
#include "engine/audio/AudioService.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/audio/ClipLibrary.hpp"
#include "engine/audio/WavWriter.hpp"
#include "engine/content/Content.hpp"
#include "engine/content/TemplateLibrary.hpp"
#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/RandomSource.hpp"
#include "engine/diagnostics/Log.hpp"
#include "tests/support/EngineHarness.hpp"
#include "utils/AudioManager.hpp"
#include "utils/AudioProvider.hpp"
#include "utils/SoundComponents.hpp"

namespace rw::test {
namespace {

using engine::AudioEventKind;
using engine::AudioLogEntry;
using engine::AudioSource;

// The length of one engine frame, passed to EngineHarness::Frame. Audio time is moved separately
// in these tests by calling Update on the backend.
constexpr float kFrame = 1.0f / 60.0f;

// Pool of 3; "tap" is listed twice (the first, on the long clip, must win); "step" draws its pitch
// from [0.9, 1.1]; "growing" plays on the dedicated looping source of the child object.
const char* kProviderTemplate = R"({
  "name": "Audio",
  "components": [{"type": "AudioProvider", "settings": {
    "_sourcesPoolSize": 3,
    "_sounds": [
      {"name": "tap", "volume": 0.5, "pitchRange": {"Min": 1, "Max": 1}, "clip": "sounds/long.wav"},
      {"name": "tap", "volume": 0.9, "pitchRange": {"Min": 1, "Max": 1}, "clip": "sounds/short.wav"},
      {"name": "blip", "volume": 1, "pitchRange": {"Min": 1, "Max": 1}, "clip": "sounds/short.wav"}],
    "_multiSounds": [
      {"name": "step", "volume": 0.8, "pitchRange": {"Min": 0.9, "Max": 1.1},
       "clips": ["sounds/step_a.wav", "sounds/step_b.wav"]}],
    "_sourcedSounds": [
      {"name": "growing", "volume": 0.7, "pitchRange": {"Min": 1.5, "Max": 1.5}, "source": "Growing"}]}}],
  "children": [{"name": "Growing", "components": [
    {"type": "AudioSource", "settings": {"clip": "sounds/long.wav", "loop": true}}]}]
})";

class SoundTest : public ::testing::Test {
protected:
    // Must stay declared above `dir`, whose initialiser asks it for its path.
    app::TemporaryFolder temp{"rw_sound_"};
    std::filesystem::path dir = temp.Path();

    void SetUp() override {
        // SetUp runs before each test, but the component registry is a single shared instance. The
        // static initialiser makes the registration happen once per process.
        static const bool registered = [] {
            engine::RegisterAudioComponents(engine::ComponentRegistry::Instance());
            RegisterSoundComponents(engine::ComponentRegistry::Instance());
            return true;
        }();
        (void)registered;
        std::filesystem::create_directories(dir / "sounds");
        // Lengths are chosen for the pool tests: "long" keeps a source busy for 2 s of simulated
        // time, while the others are over after 0.1 s at pitch 1.
        WriteClip("long", 2.0);
        WriteClip("short", 0.1);
        WriteClip("step_a", 0.1);
        WriteClip("step_b", 0.1);
        // The root has to be set before a template is added, since clip paths such as
        // "sounds/long.wav" are relative to it.
        engine::Content::SetRoot(dir);
        // Both libraries are shared instances that outlive a test. Emptying them keeps a test from
        // getting templates or clips that came from another test's folder.
        engine::TemplateLibrary::Instance().Clear();
        engine::ClipLibrary::Instance().Clear();
        // Null selects the default backend, which the fixture then reads through Recording(). It
        // is shared by the tests, so its log has to be emptied too.
        engine::AudioService::SetBackend(nullptr);
        Backend().ClearLog();
        // Sound must be on explicitly: TearDown switches it off again, and with it off the
        // AudioManager calls that play or stop do nothing.
        AudioManager::IsSoundEnabled = true;
    }

    // Runs after the test body, so the harness declared there is already gone when the templates
    // its scene was built from are cleared.
    void TearDown() override {
        AudioManager::IsSoundEnabled = false;
        engine::TemplateLibrary::Instance().Clear();
        engine::ClipLibrary::Instance().Clear();
        engine::Content::SetRoot({});
    }

    void WriteClip(const std::string& name, double seconds) {
        const int rate = 1000;
        engine::AudioClip clip(name, rate, 1, std::vector<std::int16_t>(static_cast<std::size_t>(seconds * rate)));
        std::string error;
        // ASSERT leaves just this helper, not the test that called it, so a failed write is
        // reported here and the test goes on without the clip.
        ASSERT_TRUE(engine::WavWriter::WriteFile(dir / "sounds" / (name + ".wav"), clip, error)) << error;
    }

    // Looks the backend up on each call and dereferences it unchecked, so it may be used only
    // while a recording backend is available.
    static engine::RecordingAudioBackend& Backend() { return *engine::AudioService::Recording(); }

    /// A harness whose scene holds one provider made from the template above.
    static engine::Engine::SceneBuilder ProviderScene() {
        // The builder keeps a pointer to the template instead of a copy, so the template must stay
        // in the library for as long as the harness can build its scene, including a reload.
        const engine::GameObject* proto =
            &engine::TemplateLibrary::Instance().Add("audio.json", engine::Json::parse(kProviderTemplate));
        return [proto](engine::Scene& scene) { scene.Instantiate(*proto); };
    }

    // Searches the scene anew each time, because a reload replaces the provider and a stored
    // pointer would go stale. The result is null in a scene without one.
    static AudioProvider* Provider(EngineHarness& h) { return h.Scene().FindObjectOfType<AudioProvider>(); }

    static std::vector<AudioSource*> Pool(EngineHarness& h) {
        std::vector<AudioSource*> pool;
        // Collects the AudioSource components on the provider's own object. The dedicated source
        // sits on the child "Growing" and is therefore not part of the list.
        Provider(h)->object().GetComponents(pool);
        return pool;
    }

    /// Pool index of the source the newest log entry played on, -1 when it is not pooled.
    static int LastPoolIndex(EngineHarness& h) {
        const auto pool = Pool(h);
        // Needs at least one log entry, so a sound must have been played before. The entry's
        // backend id is compared with each pooled source to find its index.
        const engine::SourceId id = Backend().Log().back().source;
        for (std::size_t i = 0; i < pool.size(); ++i)
            if (pool[i]->Id() == id) return static_cast<int>(i);
        return -1;
    }
};

TEST_F(SoundTest, ProviderBuildsItsPoolOnItsOwnObject) {
    EngineHarness h(ProviderScene());
    const auto pool = Pool(h);
    // Three comes from _sourcesPoolSize in the template; the object itself lists no AudioSource
    // there, so the provider has to add them.
    ASSERT_EQ(pool.size(), 3u);
    for (AudioSource* source : pool) {
        EXPECT_NE(source->Id(), engine::kNoSource);
        EXPECT_FALSE(source->IsPlaying());
        // The record volumes, such as 0.5 for "tap", must not show up yet: they are applied when a
        // sound is played.
        EXPECT_EQ(source->Volume(), 1.0f);
        EXPECT_EQ(source->Pitch(), 1.0f);
    }
}

TEST_F(SoundTest, BusyPoolIsTakenOverInTurn) {
    EngineHarness h(ProviderScene());
    std::vector<int> used;
    // No simulated time passes between the calls, so the 2 s clip keeps each used source busy and
    // the fourth call finds none free.
    for (int i = 0; i < 7; ++i) {
        AudioManager::Play("tap");
        used.push_back(LastPoolIndex(h));
    }
    // Three free sources first, then four take-overs: 0, 1, 2, 0.
    EXPECT_EQ(used, (std::vector<int>{0, 1, 2, 0, 1, 2, 0}));
}

TEST_F(SoundTest, LowestFreeSourceWinsWithoutMovingTheTakeOverCounter) {
    EngineHarness h(ProviderScene());
    for (int i = 0; i < 3; ++i) AudioManager::Play("tap");
    // Frees the middle source while 0 and 2 stay busy, so choosing it cannot be confused with
    // choosing the first or the last.
    Pool(h)[1]->Stop();

    AudioManager::Play("tap");
    EXPECT_EQ(LastPoolIndex(h), 1);
    // The counter did not move: the first take-over still goes to 0.
    AudioManager::Play("tap");
    EXPECT_EQ(LastPoolIndex(h), 0);

    // Once the clips have played out every source is free again and the lowest wins.
    Backend().Update(2.5);
    AudioManager::Play("tap");
    EXPECT_EQ(LastPoolIndex(h), 0);
    AudioManager::Play("tap");
    EXPECT_EQ(LastPoolIndex(h), 1);
}

TEST_F(SoundTest, PlayUsesTheRecordVolumeAndTheEarlierOfTwoRecordsWithOneName) {
    EngineHarness h(ProviderScene());
    AudioManager::Play("tap");
    const AudioLogEntry& e = Backend().Log().back();
    EXPECT_EQ(e.kind, AudioEventKind::OneShot);
    // "long" at volume 0.5 identifies the first "tap" record; the second would give "short" at
    // 0.9.
    EXPECT_EQ(e.clip, "long");
    EXPECT_FLOAT_EQ(e.volume, 0.5f);
    EXPECT_FLOAT_EQ(e.pitch, 1.0f);
}

TEST_F(SoundTest, PlayRandDrawsThePitchFromTheRangeAndScalesIt) {
    EngineHarness h(ProviderScene());
    for (int i = 0; i < 20; ++i) {
        const auto seed = static_cast<std::uint64_t>(100 + i);
        // The same seed is set again before the second call, so both calls draw the same clip and
        // the same base pitch, and the scale factor is the one difference between them.
        engine::RandomSource::Seed(seed);
        AudioManager::PlayRand("step", 1.0f);
        // A copy, not a reference, because the next PlayRand adds to the log and could move or
        // replace the entry.
        const AudioLogEntry plain = Backend().Log().back();
        engine::RandomSource::Seed(seed);
        AudioManager::PlayRand("step", 2.0f);
        const AudioLogEntry doubled = Backend().Log().back();

        EXPECT_GE(plain.pitch, 0.9f);
        EXPECT_LE(plain.pitch, 1.1f);
        // The factor is applied after the draw, so the result may leave the record's range: a
        // drawn 1.1 becomes 2.2.
        EXPECT_FLOAT_EQ(doubled.pitch, plain.pitch * 2.0f);
        EXPECT_FLOAT_EQ(plain.volume, 0.8f);
        EXPECT_TRUE(plain.clip == "step_a" || plain.clip == "step_b") << plain.clip;
        EXPECT_EQ(doubled.clip, plain.clip);
        // Even at pitch 0.9 a 0.1 s clip ends after about 0.11 s. Each round uses two of the three
        // sources, so without this pause the next would start on a busy pool.
        Backend().Update(1.0);  // let the pool empty again
    }
}

TEST_F(SoundTest, PlaySourceConfiguresAndRestartsTheDedicatedSource) {
    EngineHarness h(ProviderScene());
    AudioManager::PlaySource("growing");
    const AudioLogEntry& e = Backend().Log().back();
    EXPECT_EQ(e.kind, AudioEventKind::Play);
    // Clip and loop come from the AudioSource on the child object, while the volume 0.7 and pitch
    // 1.5 below come from the "growing" record.
    EXPECT_EQ(e.clip, "long");
    EXPECT_TRUE(e.loop);
    EXPECT_FLOAT_EQ(e.volume, 0.7f);
    EXPECT_FLOAT_EQ(e.pitch, 1.5f);
    AudioSource* growing = AudioManager::GetSource("growing");
    ASSERT_NE(growing, nullptr);
    EXPECT_EQ(growing->Id(), e.source);
    // At pitch 1.5 one pass of the 2 s clip takes 1.33 s, so 10 s is seven and a half passes.
    Backend().Update(10.0);
    EXPECT_TRUE(growing->IsPlaying());  // loops until stopped
    AudioManager::StopSource("growing");
    EXPECT_FALSE(growing->IsPlaying());
}

TEST_F(SoundTest, SoundSwitchedOffSilencesEverythingButGetSource) {
    EngineHarness h(ProviderScene());
    AudioManager::PlaySource("growing");
    AudioSource* growing = AudioManager::GetSource("growing");
    ASSERT_TRUE(growing && growing->IsPlaying());
    // Drops the entry made by PlaySource above, so that an empty log below means the silenced
    // calls started and stopped nothing.
    Backend().ClearLog();

    AudioManager::IsSoundEnabled = false;
    AudioManager::Play("tap");
    AudioManager::PlayRand("step", 1.0f);
    AudioManager::PlaySource("growing");
    // The switch blocks stopping as well as starting. A loop that is running when sound is turned
    // off therefore goes on until it is stopped directly or after sound is back on.
    AudioManager::StopSource("growing");
    EXPECT_TRUE(Backend().Log().empty());
    EXPECT_TRUE(growing->IsPlaying());  // StopSource did not stop it
    // GetSource ignores the switch, so a caller can still reach the source and stop it itself.
    EXPECT_EQ(AudioManager::GetSource("growing"), growing);

    AudioManager::IsSoundEnabled = true;  // takes effect for the next call
    AudioManager::StopSource("growing");
    EXPECT_FALSE(growing->IsPlaying());
}

TEST_F(SoundTest, UnknownNameLogsAndDoesNothing) {
    EngineHarness h(ProviderScene());
    struct Case {
        const char* what;
        // A plain function pointer is enough, since the lambdas below capture nothing.
        void (*call)();
    };
    // Each kind of record is searched separately: "tap" exists as a simple sound, but PlayRand
    // looks among the multi-sounds and must not find it.
    const Case cases[] = {
        {"Play", [] { AudioManager::Play("nope"); }},
        {"PlayRand (a Sound name is no MultiSound)", [] { AudioManager::PlayRand("tap", 1.0f); }},
        {"PlaySource", [] { AudioManager::PlaySource("nope"); }},
        {"StopSource", [] { AudioManager::StopSource("Tap"); }},  // names are case-sensitive
        {"GetSource", [] { EXPECT_EQ(AudioManager::GetSource("nope"), nullptr); }},
    };
    for (const Case& c : cases) {
        // A new capture for each case starts the error count at zero, so exactly one error has to
        // come from this one call.
        engine::LogCapture log;
        c.call();
        EXPECT_EQ(log.ErrorCount(), 1) << c.what;
        EXPECT_TRUE(log.Contains("No sound found with name: ")) << c.what;
        EXPECT_TRUE(Backend().Log().empty()) << c.what;
    }
}

TEST_F(SoundTest, WithoutProviderEveryCallDoesNothing) {
    // Built without a scene builder, so the scene holds no provider.
    EngineHarness h;
    engine::LogCapture log;
    AudioManager::Play("tap");
    AudioManager::PlayRand("step", 1.0f);
    AudioManager::PlaySource("growing");
    AudioManager::StopSource("growing");
    EXPECT_EQ(AudioManager::GetSource("growing"), nullptr);
    EXPECT_TRUE(Backend().Log().empty());
    // A missing provider is a normal state and stays quiet, unlike an unknown name, which logs an
    // error when a provider is there.
    EXPECT_EQ(log.ErrorCount(), 0);
}

TEST_F(SoundTest, ProviderIsFoundAgainAfterASceneReload) {
    EngineHarness h(ProviderScene());
    AudioManager::Play("blip");
    // Ids are remembered instead of pointers, since the reload destroys the components; ids can
    // still be compared afterwards.
    const engine::SourceId before = Backend().Log().back().source;
    const engine::SourceId oldGrowing = AudioManager::GetSource("growing")->Id();

    h.Engine().RequestReload();
    // The request is carried out during the next frame, so the frame has to run before the new
    // scene is checked.
    h.Frame(kFrame);
    ASSERT_EQ(h.Engine().ReloadCount(), 1);

    AudioManager::Play("blip");
    // A different id proves that the sound went to the new provider's pool and not to a source
    // kept from the old scene.
    EXPECT_NE(Backend().Log().back().source, before);
    EXPECT_EQ(LastPoolIndex(h), 0);
    AudioSource* newGrowing = AudioManager::GetSource("growing");
    ASSERT_NE(newGrowing, nullptr);
    EXPECT_NE(newGrowing->Id(), oldGrowing);
    // The manager must hand out the source of the provider that is in the scene now, so a cached
    // provider may not survive the reload.
    EXPECT_EQ(newGrowing, h.Scene().FindObjectOfType<AudioProvider>()->GetSource("growing"));
}

TEST_F(SoundTest, PoolSizeOutsideItsRangeIsLoggedAndBounded) {
    struct Case {
        int configured;
        std::size_t built;
    };
    for (const Case c :
         {Case{0, 1u}, Case{-5, 1u}, Case{AudioProvider::kMaxPoolSize + 1, std::size_t{AudioProvider::kMaxPoolSize}}}) {
        // Has to exist before the template is added and the scene is built, or the error logged
        // about the size would be missed.
        engine::LogCapture log;
        engine::Json node = engine::Json::parse(kProviderTemplate);
        // Changes a freshly parsed copy, so the shared template text stays as it is for the other
        // cases.
        node["components"][0]["settings"]["_sourcesPoolSize"] = c.configured;
        const engine::GameObject& proto = engine::TemplateLibrary::Instance().Add("sized.json", node);
        EngineHarness h([&proto](engine::Scene& scene) { scene.Instantiate(proto); });
        EXPECT_EQ(Pool(h).size(), c.built) << c.configured;
        EXPECT_EQ(log.ErrorCount(), 1) << c.configured;
    }
}

TEST_F(SoundTest, BadClipPathIsAContentErrorNamingTheField) {
    engine::Json node = engine::Json::parse(kProviderTemplate);
    // Breaks the second record, so the index in the expected "_sounds[1].clip" shows that the
    // message points at the right entry and not just at the list.
    node["components"][0]["settings"]["_sounds"][1]["clip"] = "sounds/missing.wav";
    try {
        // The path is checked while the template is added, so a bad one surfaces before a scene is
        // built from it. Without an exception the next line fails the test.
        engine::TemplateLibrary::Instance().Add("broken.json", node);
        FAIL() << "expected a content error";
    } catch (const engine::ContentError& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("broken.json"), std::string::npos) << message;
        EXPECT_NE(message.find("_sounds[1].clip"), std::string::npos) << message;
        EXPECT_NE(message.find("sounds/missing.wav"), std::string::npos) << message;
    }
}

// ---- the AudioSource component ----

TEST_F(SoundTest, AudioSourceAppliesItsSettingsAndPlaysOnCreate) {
    const auto& proto = engine::TemplateLibrary::Instance().Add("source.json", engine::Json::parse(R"({
      "name": "Hum", "components": [{"type": "AudioSource", "settings": {
        "clip": "sounds/short.wav", "volume": 0.25, "pitch": 1.25, "loop": true, "playOnCreate": true}}]})"));
    // playOnCreate makes the source start while the harness builds its scene, so the Play entry is
    // in the log before the test calls anything.
    EngineHarness h([&proto](engine::Scene& scene) { scene.Instantiate(proto); });
    auto* source = h.Scene().FindObjectOfType<AudioSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_FLOAT_EQ(source->Volume(), 0.25f);
    EXPECT_FLOAT_EQ(source->Pitch(), 1.25f);
    EXPECT_TRUE(source->Loop());
    ASSERT_NE(source->Clip(), nullptr);
    EXPECT_EQ(source->Clip()->Name(), "short");
    // Compares pointers, not contents: the component and the library must hold the same clip
    // object.
    EXPECT_EQ(source->Clip(), engine::ClipLibrary::Instance().Get("sounds/short.wav"));  // decoded once, shared
    ASSERT_FALSE(Backend().Log().empty());
    const AudioLogEntry& e = Backend().Log().back();
    EXPECT_EQ(e.kind, AudioEventKind::Play);
    EXPECT_EQ(e.source, source->Id());
    // The volume, pitch and loop in the entry show that the settings reached the backend before
    // playback began, not after it.
    EXPECT_FLOAT_EQ(e.volume, 0.25f);
    EXPECT_FLOAT_EQ(e.pitch, 1.25f);
    EXPECT_TRUE(e.loop);
}

TEST_F(SoundTest, AudioSourceClampsVolumeAndPitch) {
    EngineHarness h;
    auto* source = h.Scene().CreateObject("S")->AddComponent<AudioSource>();
    struct Case {
        float volume, pitch, expectedVolume, expectedPitch;
    };
    // Volume is held to 0..1 and pitch to kMinPitch..kMaxPitch, so pitch 0 is raised to the
    // minimum. NaN becomes volume 0 and pitch 1.
    const Case cases[] = {{2.0f, 20.0f, 1.0f, engine::kMaxPitch},
                          {-1.0f, 0.0f, 0.0f, engine::kMinPitch},
                          {NAN, NAN, 0.0f, 1.0f},
                          {0.5f, 1.5f, 0.5f, 1.5f}};
    for (const Case& c : cases) {
        source->SetVolume(c.volume);
        source->SetPitch(c.pitch);
        EXPECT_EQ(source->Volume(), c.expectedVolume);
        EXPECT_EQ(source->Pitch(), c.expectedPitch);
        // The component and the backend must agree on the clamped value; otherwise Volume() would
        // report something other than what is heard.
        EXPECT_EQ(Backend().GetVolume(source->Id()), c.expectedVolume);
        EXPECT_EQ(Backend().GetPitch(source->Id()), c.expectedPitch);
    }
}

TEST_F(SoundTest, AudioSourceStopsWhenDisabledAndReleasesItsBackendSourceWhenDestroyed) {
    EngineHarness h;
    engine::GameObject* o = h.Scene().CreateObject("S");
    auto* source = o->AddComponent<AudioSource>();
    source->SetClip(engine::ClipLibrary::Instance().Get("sounds/long.wav"));
    source->SetLoop(true);
    source->Play();
    // Counted relative to now, because the default backend is shared and the test should not
    // assume that this source is its only one.
    const std::size_t sources = Backend().SourceCount();
    ASSERT_TRUE(source->IsPlaying());

    o->SetActive(false);
    // The loop would run on without end, so the silence must come from deactivating the object.
    EXPECT_FALSE(source->IsPlaying());

    h.Scene().Destroy(o);
    // Destroy alone is not the end of the object; the frame has to run before the backend source
    // is expected to be gone.
    h.Frame(kFrame);
    EXPECT_EQ(Backend().SourceCount(), sources - 1);
}

TEST_F(SoundTest, AudioSourceGoesSilentWhenTheBackendIsReplaced) {
    EngineHarness h;
    auto* source = h.Scene().CreateObject("S")->AddComponent<AudioSource>();
    source->SetClip(engine::ClipLibrary::Instance().Get("sounds/long.wav"));
    engine::RecordingAudioBackend other;
    // The id may equal the one the component got from the default backend. Used unchecked on
    // `other`, that old id would then control this unrelated source.
    const engine::SourceId foreign = other.CreateSource();  // same id range as the default backend
    other.SetClip(foreign, engine::ClipLibrary::Instance().Get("sounds/short.wav"));
    engine::AudioService::SetBackend(&other);

    // Once the backend it came from is no longer in use, the component reports no source, so its
    // calls have nothing to act on.
    EXPECT_EQ(source->Id(), engine::kNoSource);
    source->Play();
    source->SetVolume(0.1f);
    EXPECT_TRUE(other.Log().empty());
    // `foreign` has a clip and could be played, so an unchanged volume and an empty log show that
    // neither call reached it.
    EXPECT_FLOAT_EQ(other.GetVolume(foreign), 1.0f);
    // `other` is a local declared after the harness and is destroyed before it, so the service
    // must let go of it here or the scene's teardown would run against a dead backend.
    engine::AudioService::SetBackend(nullptr);
}

}  // namespace
}  // namespace rw::test
