/*
 * Builds a clip from decoded samples and throws if its layout is inconsistent, so an existing clip
 * always has a usable rate and whole frames.
 */
#include "engine/audio/AudioClip.hpp"

#include <stdexcept>
#include <utility>

namespace engine {

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<std::int16_t> samples)
    : _name(std::move(name)), _sampleRate(sampleRate), _channels(channels), _samples(std::move(samples)) {
    // Checked first because the frame check below divides by it; 5 samples in stereo leave a
    // remainder of 1 and are refused.
    if (_channels != 1 && _channels != 2)
        throw std::invalid_argument("AudioClip '" + _name + "': channels must be 1 or 2, got " +
                                    std::to_string(_channels));
    if (_sampleRate <= 0)
        throw std::invalid_argument("AudioClip '" + _name + "': sample rate must be positive, got " +
                                    std::to_string(_sampleRate));
    if (_samples.size() % static_cast<std::size_t>(_channels) != 0)
        throw std::invalid_argument("AudioClip '" + _name + "': samples do not fill whole frames");
}

}  // namespace engine
