// A decoded sound clip: interleaved signed 16-bit samples at a fixed rate, mono or stereo.
// Clips are immutable once made and shared between sources as std::shared_ptr<const AudioClip>.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
public:
    /// `samples` are interleaved frames (left, right for stereo). Throws std::invalid_argument when
    /// `channels` is not 1 or 2, `sampleRate` is not positive or the samples do not fill whole frames.
    AudioClip(std::string name, int sampleRate, int channels, std::vector<std::int16_t> samples);

    /// The key the clip is known by, usually its file name without extension ("tap").
    const std::string& Name() const { return _name; }
    /// Frames per second.
    int SampleRate() const { return _sampleRate; }
    /// 1 (mono) or 2 (stereo).
    int Channels() const { return _channels; }
    /// Interleaved samples; Samples().size() == FrameCount() * Channels().
    const std::vector<std::int16_t>& Samples() const { return _samples; }
    std::size_t FrameCount() const { return _samples.size() / static_cast<std::size_t>(_channels); }
    /// Length in seconds at pitch 1.
    double Duration() const { return static_cast<double>(FrameCount()) / _sampleRate; }

private:
    std::string _name;
    int _sampleRate;
    int _channels;
    std::vector<std::int16_t> _samples;
};

/// How sources and backends hold clips; may be empty where a call says so.
using ClipRef = std::shared_ptr<const AudioClip>;

}  // namespace engine
