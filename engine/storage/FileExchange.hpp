// Files the player takes out of the game or hands to it (a backup of the progress, to keep where the
// game's own storage cannot lose it). Without a backend (desktop, headless) a file given out is written
// beside the data folder, and the one taken in is the newest such file there; the browser installs a
// backend that downloads (or shares) the file and asks for one with the page's file picker.
// Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class FileExchange {
public:
    struct Offered {
        bool ok = false;
        std::string where;  ///< where the file went (a path, or the downloaded file's name); empty on failure
        std::string error;  ///< what failed; empty on success
    };
    struct Picked {
        bool ok = false;
        std::vector<std::uint8_t> bytes;  ///< the whole file when ok
        std::string name;                 ///< the file's name or path
        std::string error;                ///< what failed; empty when ok
        bool tooLarge = false;            ///< not ok because the file holds more than the bytes asked for
    };
    using PickDone = std::function<void(Picked)>;

    class Backend {
    public:
        virtual ~Backend() = default;
        virtual Offered Offer(std::string_view fileName, std::span<const std::uint8_t> bytes) = 0;
        /// Calls `done` once on the main thread, later, when the player chose a file; never when they
        /// cancelled. Files above `maxBytes` come back as a failure, unread.
        virtual void Pick(std::string_view prefix, std::string_view extension, std::size_t maxBytes, PickDone done) = 0;
    };

    /// Replaces the backend; nullptr goes back to files beside the data folder.
    static void SetBackend(Backend* backend);

    /// Hands `bytes` to the player as a file called `fileName`.
    static Offered Offer(std::string_view fileName, std::span<const std::uint8_t> bytes);
    /// Asks the player for a file; without a backend the newest file beside the data folder whose name
    /// starts with `prefix` and ends with `extension` (names carry their date, so the newest sorts last),
    /// and `done` runs before this returns.
    static void Pick(std::string_view prefix, std::string_view extension, std::size_t maxBytes, PickDone done);

    /// The folder files go to without a backend: the data folder's parent.
    static std::filesystem::path Folder();
};

}  // namespace engine
