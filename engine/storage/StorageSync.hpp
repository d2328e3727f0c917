// Player data whose lasting copy lives outside the file system: in the browser the data folder is
// an in-memory image of the page's IndexedDB store, and only a sync makes a write survive a reload.
// The atomic writer reports every completed change of a file in the data folder here; the browser
// platform listens and starts a sync at once. Without a listener (desktop, headless) nothing happens.
//
// The other way round, whoever finds that progress cannot be kept on this device (the browser has no
// storage for the page, a sync or a save failed) reports it here, and the game tells the player once.
#pragma once

namespace engine {

class StorageSync {
public:
    using Listener = void (*)();
    /// Replaces the listener; nullptr removes it. Main thread only.
    static void SetListener(Listener listener);
    /// A file write, rename or move-aside has completed. Main thread only.
    static void Changed();

    /// Replaces the listener of ProgressMade; nullptr removes it. Main thread only.
    static void SetProgressListener(Listener listener);
    /// The player has made progress worth keeping (a run paid out): the browser may then be asked to
    /// keep the page's storage under pressure. Main thread only.
    static void ProgressMade();

    /// Progress cannot be kept on this device now. Main thread only.
    static void ReportFailure();
    /// How many failures were reported in this process (0: storage works as far as anyone knows).
    static int Failures();
    /// Forgets the failures reported (tests).
    static void ResetFailuresForTests();
};

}  // namespace engine
