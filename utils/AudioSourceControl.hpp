// One pooled source of the AudioProvider and whether it is free to take.
#pragma once

#include "engine/audio/AudioSource.hpp"
#include "engine/core/Ref.hpp"

namespace rw {

class AudioSourceControl {
public:
    explicit AudioSourceControl(engine::AudioSource* source) : _source(source) {}

    /// The wrapped source; null once it was destroyed.
    engine::AudioSource* Source() const { return _source.Get(); }
    /// True when the source exists and plays nothing.
    bool IsFree() const;

private:
    engine::Ref<engine::AudioSource> _source;
};

}  // namespace rw
