// Sound clips by content path ("sounds/tap.ogg"), decoded once and shared by every source that
// names them. Settings name clips through FieldCodec<ClipRef> below: a content path, or null / ""
// for no clip. A clip that cannot be read or decoded is a content error naming the file.
#pragma once

#include <map>
#include <string>

#include "engine/audio/AudioClip.hpp"
#include "engine/core/Settings.hpp"

namespace engine {

class ClipLibrary {
public:
    static ClipLibrary& Instance();

    /// The clip at `path` under the content folder, decoded on first use.
    /// Throws ContentError naming the file when it is missing or not a valid WAV or Ogg Vorbis file.
    ClipRef Get(const std::string& path);
    /// Forgets every clip (content reload, tests); sources keep the clips they hold.
    void Clear() { _clips.clear(); }

private:
    std::map<std::string, ClipRef> _clips;
};

template <>
struct FieldCodec<ClipRef> : PlainCopy<ClipRef> {
    static void Load(const Json& j, ClipRef& v, const LoadContext& c, const std::string& p);
};

}  // namespace engine
