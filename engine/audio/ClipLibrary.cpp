/*
 * Hands out shared clips by content path: the settings codec turns a field into a call to Get,
 * which decodes on the first request and answers later ones from the map.
 */
#include "engine/audio/ClipLibrary.hpp"

#include "engine/audio/ClipDecoder.hpp"
#include "engine/content/Content.hpp"

namespace engine {

ClipLibrary& ClipLibrary::Instance() {
    static ClipLibrary library;
    return library;
}

ClipRef ClipLibrary::Get(const std::string& path) {
    if (auto it = _clips.find(path); it != _clips.end()) return it->second;
    // The decoder bounds the file size and every declared length before allocating.
    ClipDecodeResult decoded = ClipDecoder::DecodeFile(Content::Resolve(path));
    // A failed decode is not stored, so the next request for the path reads the file again.
    if (!decoded) throw ContentError(path, "", decoded.error);
    _clips.emplace(path, decoded.clip);
    return decoded.clip;
}

void FieldCodec<ClipRef>::Load(const Json& j, ClipRef& v, const LoadContext& c, const std::string& p) {
    if (j.is_null()) {
        v.reset();
        return;
    }
    if (!j.is_string()) c.Fail(p, std::string("expected a sound clip path, found ") + detail::JsonTypeName(j));
    const std::string path = j.get<std::string>();
    if (path.empty()) {
        v.reset();
        return;
    }
    try {
        v = ClipLibrary::Instance().Get(path);
    } catch (const ContentError& e) {
        // Passing the error through Fail adds p, the settings field that named the clip.
        c.Fail(p, e.what());
    }
}

}  // namespace engine
