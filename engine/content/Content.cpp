/*
 * Finds the content folder and turns its files into JSON documents, with errors that name the
 * file. ReadJson resolves the path, checks the size before reading, then parses the whole text in
 * one go. Only when that parse fails on something other than syntax is the text parsed a second
 * time, with FieldTracker following along to find the field at fault. The folder is worked out
 * anew on each call, so SetRoot affects the reads after it.
 */
#include "engine/content/Content.hpp"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace engine {
namespace {
std::filesystem::path& Override() {
    static std::filesystem::path root;
    return root;
}
// 16 * 1048576 = 16777216 bytes; a file of exactly this size is still read.
constexpr std::uintmax_t kMaxContentFile = 16u << 20;

/// Follows where a parse is in the document, so an error can name the field: "RootConfig.StartWaterAmount".
class FieldTracker : public nlohmann::json_sax<Json> {
public:
    std::string field;    // where the parse stopped
    std::string problem;  // why

    bool null() override { return Value(); }
    bool boolean(bool) override { return Value(); }
    bool number_integer(number_integer_t) override { return Value(); }
    bool number_unsigned(number_unsigned_t) override { return Value(); }
    bool number_float(number_float_t, const string_t&) override { return Value(); }
    bool string(string_t&) override { return Value(); }
    bool binary(binary_t&) override { return Value(); }
    bool start_object(std::size_t) override { return Open(false); }
    bool key(string_t& name) override {
        _frames.back().key = name;
        return true;
    }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(true); }
    bool end_array() override { return Close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& error) override {
        // The failing value has not been counted in its array yet; every enclosing one has.
        for (std::size_t i = 0; i < _frames.size(); ++i) {
            const Frame& f = _frames[i];
            if (f.array) {
                field += "[" + std::to_string(i + 1 == _frames.size() ? f.count : f.count - 1) + "]";
            } else if (!f.key.empty()) {
                field += (field.empty() ? "" : ".") + f.key;
            }
        }
        problem = error.what();
        // Returning false stops the parse; the handlers above return true to go on.
        return false;
    }

private:
    struct Frame {
        bool array = false;
        std::size_t count = 0;  // values begun in an array
        std::string key;        // the current key of an object
    };
    bool Value() {
        // Only arrays count; in an object the key already names the place.
        if (!_frames.empty() && _frames.back().array) ++_frames.back().count;
        return true;
    }
    bool Open(bool array) {
        // The new container is itself a value of the enclosing one, so it is counted there before
        // its own frame is pushed.
        Value();
        _frames.push_back({array, 0, {}});
        return true;
    }
    bool Close() {
        _frames.pop_back();
        return true;
    }
    std::vector<Frame> _frames;
};
}  // namespace

std::filesystem::path Content::Root() {
    // An empty path means no override, so SetRoot with an empty path goes back to the environment
    // variable or the built-in folder. An empty variable counts as unset.
    if (!Override().empty()) return Override();
    if (const char* env = std::getenv("ROOTWARD_CONTENT_DIR"); env && *env) return env;
    return ROOTWARD_CONTENT_DIR;
}

void Content::SetRoot(std::filesystem::path root) { Override() = std::move(root); }

std::filesystem::path Content::Resolve(const std::string& relativePath) { return Root() / relativePath; }

Json Content::ReadJson(const std::string& relativePath) {
    const auto path = Resolve(relativePath);
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) throw ContentError(relativePath, "", "cannot read the file (" + ec.message() + ")");
    if (size > kMaxContentFile) throw ContentError(relativePath, "", "file too large");
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string text = ss.str();
    try {
        return Json::parse(text);
    } catch (const Json::parse_error& e) {
        throw ContentError(relativePath, "", std::string("not valid JSON: ") + e.what());
    } catch (const Json::exception& e) {
        // A number beyond a double ("1e400", out_of_range): say which field holds it.
        FieldTracker tracker;
        Json::sax_parse(text, &tracker);
        if (tracker.problem.empty()) tracker.problem = e.what();
        throw ContentError(relativePath, tracker.field, std::string("not valid JSON: ") + tracker.problem);
    }
}

}  // namespace engine
