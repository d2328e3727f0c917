#include "app/Commands.hpp"
#include "engine/diagnostics/AllocationCounter.hpp"
#include "engine/storage/AtomicFile.hpp"

int main(int argc, char** argv) {
    // Before anything writes: the analytics stream, the log or a save may meet a file-size limit.
    engine::AtomicFile::IgnoreFileSizeSignal();
    // Allocations are counted only for `play --stats`, which switches counting back on.
    engine::CountAllocations(false);
    return rw::app::RunCommandLine(argc, argv);
}
