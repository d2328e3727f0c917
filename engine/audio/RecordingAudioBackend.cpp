/*
 * Simulates playback by arithmetic alone: calls on a source change its entry in _sources, and
 * Update moves the clock and every playing position forward. Play, PlayOneShot and Stop also pass
 * through Record, which stamps the entry with the clock, the source's settings and the mute flag
 * of that moment. Time stands still between Update calls, so several plays in one frame share a
 * time. Calls with an unknown id change nothing, and getters then answer with defaults.
 */
#include "engine/audio/RecordingAudioBackend.hpp"

#include <cmath>

namespace engine {
namespace {

// Slack when deciding that a clip has ended, so 30 frames of 1/60 s end a 0.5 s clip on time.
constexpr double kEndSlackSeconds = 1e-9;

// One-shots a source keeps room for; more overlapping ones still play.
constexpr std::size_t kOneShotRoom = 8;

// Needs a non-null clip. A clip of zero length counts as ended at position 0, so it is gone after
// the first Update.
bool HasEnded(double position, const ClipRef& clip) { return position >= clip->Duration() - kEndSlackSeconds; }

}  // namespace

RecordingAudioBackend::RecordingAudioBackend(std::size_t logCapacity) : _log(logCapacity) {}

SourceId RecordingAudioBackend::CreateSource() {
    // Ids count up from kNoSource and are not handed out again after DestroySource, so a stale id
    // finds nothing instead of another source.
    const SourceId id = ++_lastId;
    Source& s = _sources.emplace(id, Source{}).first->second;
    s.oneShots.reserve(kOneShotRoom);  // overlapping one-shots of a run then allocate nothing
    return id;
}

void RecordingAudioBackend::DestroySource(SourceId source) { _sources.erase(source); }

void RecordingAudioBackend::SetVolume(SourceId source, float volume) {
    if (Source* s = Find(source)) s->volume = ClampVolume(volume);
}

void RecordingAudioBackend::SetPitch(SourceId source, float pitch) {
    if (Source* s = Find(source)) s->pitch = ClampPitch(pitch);
}

float RecordingAudioBackend::GetVolume(SourceId source) const {
    const Source* s = Find(source);
    return s ? s->volume : 1.0f;
}

float RecordingAudioBackend::GetPitch(SourceId source) const {
    const Source* s = Find(source);
    return s ? s->pitch : 1.0f;
}

void RecordingAudioBackend::SetLoop(SourceId source, bool loop) {
    if (Source* s = Find(source)) s->loop = loop;
}

bool RecordingAudioBackend::GetLoop(SourceId source) const {
    const Source* s = Find(source);
    return s && s->loop;
}

void RecordingAudioBackend::SetClip(SourceId source, ClipRef clip) {
    Source* s = Find(source);
    // Setting the same clip again leaves playback running. A different clip, or null, ends the old
    // one without a Stop entry in the log.
    if (!s || s->clip == clip) return;
    s->clip = std::move(clip);
    s->clipPlaying = false;
    s->clipPosition = 0.0;
}

void RecordingAudioBackend::Play(SourceId source) {
    Source* s = Find(source);
    // With SetClip clearing clipPlaying, this check keeps the rule that clipPlaying implies a
    // clip, which Update relies on when it asks for the duration.
    if (!s || !s->clip) return;
    s->clipPlaying = true;
    s->clipPosition = 0.0;
    Record(AudioEventKind::Play, source, *s, s->clip);
}

void RecordingAudioBackend::PlayOneShot(SourceId source, ClipRef clip) {
    Source* s = Find(source);
    if (!s || !clip) return;
    // Logged before the push, because the move below leaves clip empty and the entry would lose
    // its name.
    Record(AudioEventKind::OneShot, source, *s, clip);
    s->oneShots.push_back(Voice{std::move(clip), 0.0});
}

void RecordingAudioBackend::Stop(SourceId source) {
    Source* s = Find(source);
    if (!s) return;
    s->clipPlaying = false;
    s->clipPosition = 0.0;
    s->oneShots.clear();
    // Logged even when nothing was playing.
    Record(AudioEventKind::Stop, source, *s, s->clip);
}

bool RecordingAudioBackend::IsPlaying(SourceId source) const {
    const Source* s = Find(source);
    return s && (s->clipPlaying || !s->oneShots.empty());
}

void RecordingAudioBackend::Update(double unscaledSeconds) {
    if (!(unscaledSeconds > 0.0)) return;  // also refuses NaN
    _now += unscaledSeconds;
    for (auto& [id, s] : _sources) {
        // Uses the pitch of this moment for the clip and all one-shots: 0.25 s at pitch 2 moves
        // each of them 0.5 s.
        const double advance = unscaledSeconds * s.pitch;
        if (s.clipPlaying) {
            s.clipPosition += advance;
            if (s.loop) {
                const double duration = s.clip->Duration();
                // Keeps the overshoot: a 2 s loop at 1.9 s that advances 0.3 s continues at 0.2 s.
                // A zero duration is left out because fmod by 0 gives NaN.
                if (duration > 0.0) s.clipPosition = std::fmod(s.clipPosition, duration);
            } else if (HasEnded(s.clipPosition, s.clip)) {
                s.clipPlaying = false;
                s.clipPosition = 0.0;
            }
        }
        for (Voice& v : s.oneShots) v.position += advance;
        std::erase_if(s.oneShots, [](const Voice& v) { return HasEnded(v.position, v.clip); });
    }
}

// Playback runs on while muted; only the flag in later log entries changes.
void RecordingAudioBackend::SetMasterMute(bool muted) { _muted = muted; }

int RecordingAudioBackend::PlayCount(std::string_view clipName) const {
    int count = 0;
    for (const AudioLogEntry& e : _log)
        if (e.kind != AudioEventKind::Stop && e.clip == clipName) ++count;
    return count;
}

RecordingAudioBackend::Source* RecordingAudioBackend::Find(SourceId source) {
    auto it = _sources.find(source);
    return it == _sources.end() ? nullptr : &it->second;
}

const RecordingAudioBackend::Source* RecordingAudioBackend::Find(SourceId source) const {
    auto it = _sources.find(source);
    return it == _sources.end() ? nullptr : &it->second;
}

void RecordingAudioBackend::Record(AudioEventKind kind, SourceId id, const Source& source, const ClipRef& clip) {
    // A true result from push_back is counted as one lost entry. A null clip, possible for Stop,
    // is logged with an empty name.
    if (_log.push_back(AudioLogEntry{_now, kind, id, clip ? clip->Name() : std::string(), source.volume, source.pitch,
                                     source.loop, _muted}))
        ++_dropped;
}

}  // namespace engine
