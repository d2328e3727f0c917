// What the browser adds beneath the game, installed around the window's lifetime:
// - saves: every completed change in the data folder starts a sync of the page's IndexedDB copy at
//   once (the page's script keeps one sync in flight and queues the next behind it); the folder
//   itself is mounted and read back before the program starts, so the first read finds the files;
// - real-time waits run on the page's timer (the build has no threads), their work still posted to
//   the main thread's queue;
// - hiding, freezing or closing the page (another tab, another app, the screen off) is the platform's
//   going-to-background: the game pauses a run, saves, starts a storage sync and stops stepping;
//   showing it again steps on, the run waiting in the settings, as on a phone;
// - storage that cannot be read or written is reported to StorageSync, so the game says so once;
//   the player's first progress asks the browser to keep the page's storage;
// - haptics are the phone's vibrator, through the browser's vibration interface where it has one;
// - a backup the player takes out is downloaded (or shared, where the browser shares files), and one
//   they bring back comes through the page's file picker.
#pragma once

#include <memory>
#include <vector>

#include "engine/haptics/RumbleHaptics.hpp"

namespace engine {

class WebPlatform {
public:
    /// After the window is open (the page's own event handlers are in place by then).
    explicit WebPlatform(const std::vector<RumbleSetting>& vibration);
    ~WebPlatform();
    WebPlatform(const WebPlatform&) = delete;
    WebPlatform& operator=(const WebPlatform&) = delete;

private:
    class Vibrator;
    class Files;
    std::unique_ptr<Vibrator> _vibrator;
    std::unique_ptr<RumbleHaptics> _haptics;
    std::unique_ptr<Files> _files;
};

}  // namespace engine
