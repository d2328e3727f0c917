// Copies of the data folder to the page's IndexedDB store: one sync in flight at a time; asking
// while one runs queues exactly one more behind it (a sync copies every change made before it
// starts, so one queued sync covers any number of asks). Shared by the page (pre.js) and its test.
// A failed sync is reported to the failure listener (the game tells the player); a store that could
// not be read at the start is never written (that would put a fresh game over the stored one).
function rootwardStorageQueue(syncToStorage, report) {
  var running = false;
  var queued = false;
  var completed = 0;
  var failed = 0;
  var lostBecause = null;
  var failureListener = null;
  var waiters = [];

  function fail() {
    failed++;
    if (failureListener) failureListener();
  }

  function run() {
    running = true;
    syncToStorage(function (error) {
      running = false;
      if (error) {
        report('Storage: saving to the browser failed: ' + error);
        fail();
      } else {
        completed++;
      }
      if (queued) {
        queued = false;
        run();
        return;
      }
      var done = waiters;
      waiters = [];
      done.forEach(function (resolve) { resolve(); });
    });
  }

  return {
    /** Starts a sync now, or once the one in flight has finished; nothing once the store is lost. */
    sync: function () {
      if (lostBecause !== null) return;
      if (running) queued = true;
      else run();
    },
    /** The store cannot be used in this page (missing, or unreadable at the start): no more syncs. */
    lose: function (reason) {
      if (lostBecause !== null) return;
      lostBecause = String(reason);
      report('Storage: progress cannot be kept in this browser: ' + lostBecause);
      fail();
    },
    /** Why the store was lost, or null. */
    lost: function () { return lostBecause; },
    /** Calls `listener` for every failure from now on, and at once when there were some already. */
    onFailure: function (listener) {
      failureListener = listener;
      if (listener && failed > 0) listener();
    },
    /** Whether a sync is in flight or queued. */
    busy: function () { return running || queued; },
    /** Calls back once nothing is in flight or queued. */
    whenIdle: function (resolve) {
      if (running || queued) waiters.push(resolve);
      else resolve();
    },
    completed: function () { return completed; },
    failed: function () { return failed; }
  };
}
