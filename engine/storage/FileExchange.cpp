/*
 * Passes files to and from the player through an installed backend, or through the folder that
 * holds the data folder when there is none. Offer and Pick both test g_backend first and otherwise
 * use AtomicFile on a path under Folder(). Without a backend, both finish before they return.
 */
#include "engine/storage/FileExchange.hpp"

#include <system_error>

#include "engine/storage/AtomicFile.hpp"
#include "engine/storage/DataFolder.hpp"

namespace engine {
namespace {
FileExchange::Backend* g_backend = nullptr;
}

// Stores the bare pointer without taking ownership, so the backend has to outlive its installation
// here.
void FileExchange::SetBackend(Backend* backend) { g_backend = backend; }

std::filesystem::path FileExchange::Folder() { return DataFolder::Path().parent_path(); }

FileExchange::Offered FileExchange::Offer(std::string_view fileName, std::span<const std::uint8_t> bytes) {
    if (g_backend) return g_backend->Offer(fileName, bytes);
    const std::filesystem::path path = Folder() / std::string(fileName);
    const AtomicFile::WriteResult written = AtomicFile::Write(path, bytes);
    if (!written.ok) return {false, {}, written.error};
    return {true, path.string(), {}};
}

void FileExchange::Pick(std::string_view prefix, std::string_view extension, std::size_t maxBytes, PickDone done) {
    if (g_backend) {
        g_backend->Pick(prefix, extension, maxBytes, std::move(done));
        return;
    }
    const std::filesystem::path folder = Folder();
    std::string newest;
    // The error_code overloads keep a folder that cannot be listed from throwing: the loop ends,
    // and if nothing matched the pick reports no file.
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        // The size test keeps prefix and extension from sharing characters: with "ab-" and "-x",
        // "ab-x" has 4 of the 5 needed. Names compare as text, so "ab-10-x" sorts before "ab-9-x".
        if (name.size() >= prefix.size() + extension.size() && name.starts_with(prefix) && name.ends_with(extension) &&
            name > newest)
            newest = name;
    }
    Picked picked;
    if (newest.empty()) {
        picked.error = "no file " + std::string(prefix) + "*" + std::string(extension) + " in " + folder.string();
        done(std::move(picked));
        return;
    }
    const std::filesystem::path path = folder / newest;
    picked.name = path.string();
    AtomicFile::ReadResult read = AtomicFile::Read(path, maxBytes);
    if (read.Ok()) {
        picked.ok = true;
        picked.bytes = std::move(read.bytes);
    } else {
        picked.tooLarge = read.status == AtomicFile::ReadStatus::TooLarge;
        picked.error = read.error.empty() ? path.string() + ": cannot be read" : read.error;
    }
    done(std::move(picked));
}

}  // namespace engine
