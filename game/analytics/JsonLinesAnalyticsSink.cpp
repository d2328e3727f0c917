/*
 * Turns each notification into one line of JSON text and appends it to the analytics file. The
 * public methods only build their own fields; Append adds the time and operation name, opens the
 * file, mends a missing line end, writes and closes. No descriptor is kept between calls, so each
 * one looks up the path and the file size afresh. Failures are logged and go no further.
 */
#include "game/analytics/JsonLinesAnalyticsSink.hpp"

#include <fcntl.h>     // Required for: open(), O_APPEND
#include <sys/stat.h>  // Required for: fstat()
#include <unistd.h>    // Required for: write(), pread(), ftruncate(), close()

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <nlohmann/json.hpp>

#include "engine/diagnostics/Log.hpp"
#include "engine/storage/AtomicFile.hpp"
#include "engine/storage/DataFolder.hpp"

namespace rw {
namespace {

/// "2024-05-01T12:34:56.789Z".
std::string UtcTime(std::chrono::system_clock::time_point now) {
    using namespace std::chrono;
    const std::time_t seconds = system_clock::to_time_t(now);
    // The remainder keeps only the part below one second: 1714566896789 ms leaves 789, while
    // `seconds` carries 1714566896.
    const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    // gmtime_r fills the local struct, where gmtime would return a buffer shared by the whole
    // process.
    gmtime_r(&seconds, &utc);
    char text[32];
    const std::size_t length = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
    char result[48];
    std::snprintf(result, sizeof result, "%.*s.%03dZ", static_cast<int>(length), text, static_cast<int>(millis));
    return result;
}

/// Writes all of `text` at the end of the file, retrying short writes; false on failure.
bool WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
    int interrupted = 0;
    while (done < text.size()) {
        const ssize_t written = ::write(fd, text.data() + done, text.size() - done);
        // Interruptions are counted over the whole call and not reset after progress. Once the
        // limit is reached the check below returns false, so repeated signals cannot hold the game
        // here.
        if (written < 0 && errno == EINTR && ++interrupted < engine::AtomicFile::MaxInterruptions) continue;
        if (written <= 0) return false;
        done += static_cast<std::size_t>(written);
    }
    return true;
}

// The error code is a parameter, not read from errno here, so a caller can save it before another
// system call overwrites it.
void LogFailure(const std::filesystem::path& path, const char* what, int error) {
    engine::Log::Error(std::string("Analytics: cannot ") + what + " " + path.string() + ": " + std::strerror(error));
}

}  // namespace

std::filesystem::path JsonLinesAnalyticsSink::FilePath() { return engine::DataFolder::Path() / kFileName; }

void JsonLinesAnalyticsSink::LevelStart(int level) {
    Append(AnalyticsOperation::LevelStart, "\"level\":" + std::to_string(level));
}

void JsonLinesAnalyticsSink::LevelEnd(int level, bool completed) {
    Append(AnalyticsOperation::LevelEnd,
           "\"level\":" + std::to_string(level) + ",\"completed\":" + (completed ? "true" : "false"));
}

void JsonLinesAnalyticsSink::Upgrade(const std::string& name) {
    // Escaped by the JSON library; bytes that are not UTF-8 become U+FFFD instead of failing.
    const std::string quoted = nlohmann::json(name).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    Append(AnalyticsOperation::Upgrade, "\"name\":" + quoted);
}

void JsonLinesAnalyticsSink::LevelCompletedAttribution(int level) {
    Append(AnalyticsOperation::LevelCompletedAttribution, "\"level\":" + std::to_string(level));
}

void JsonLinesAnalyticsSink::Append(AnalyticsOperation operation, const std::string& fields) {
    // `fields` goes in unescaped, so callers must pass valid JSON; Upgrade, the one with free
    // text, quotes its name first.
    std::string line =
        "{\"time\":\"" + UtcTime(_clock()) + "\",\"operation\":\"" + ToString(operation) + "\"," + fields + "}\n";

    const std::filesystem::path path = FilePath();
    // Read access is needed for the pread of the last byte below, and O_APPEND makes each write
    // land at the current end of the file.
    const int fd = ::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        LogFailure(path, "open", errno);
        return;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        LogFailure(path, "inspect", errno);
        ::close(fd);
        return;
    }
    // Serves twice: it locates the last byte, and it is the length to cut back to if the write
    // fails.
    const off_t sizeBefore = info.st_size;
    if (sizeBefore > 0) {
        char last = '\n';
        // If the file ends in `{"time`, the new text becomes a line break plus the object, so the
        // fragment keeps a line to itself. When pread fails, the line is written without the extra
        // break.
        if (::pread(fd, &last, 1, sizeBefore - 1) == 1 && last != '\n') line.insert(line.begin(), '\n');
    }
    if (!WriteAll(fd, line)) {
        // Saved now because ftruncate and the logging may change errno before the append failure
        // is reported.
        const int error = errno;
        // Cut a partial line back off, so the file never holds half a notification.
        if (::ftruncate(fd, sizeBefore) != 0) LogFailure(path, "repair", errno);
        LogFailure(path, "append to", error);
    }
    ::close(fd);
}

}  // namespace rw
