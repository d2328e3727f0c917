// Player data whose lasting copy lives outside the file system: in the browser the data folder is
// an in-memory image of the page's IndexedDB store, and only a sync makes a write survive a reload.
// The atomic writer reports every completed change of a file in the data folder here; the browser
// platform listens and starts a sync at once. Without a listener (desktop, headless) nothing happens.
#pragma once

namespace engine {

class StorageSync {
public:
    using Listener = void (*)();
    /// Replaces the listener; nullptr removes it. Main thread only.
    static void SetListener(Listener listener);
    /// A file write, rename or move-aside has completed. Main thread only.
    static void Changed();
};

}  // namespace engine
