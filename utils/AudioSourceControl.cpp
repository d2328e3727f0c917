/*
 * Looks the source up at each call, so a destroyed one reports not free.
 */
#include "utils/AudioSourceControl.hpp"

namespace rw {

bool AudioSourceControl::IsFree() const {
    const engine::AudioSource* source = _source.Get();
    return source && !source->IsPlaying();
}

}  // namespace rw
