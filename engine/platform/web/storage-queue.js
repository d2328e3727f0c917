// Copies of the data folder to the page's IndexedDB store: one sync in flight at a time; asking
// while one runs queues exactly one more behind it (a sync copies every change made before it
// starts, so one queued sync covers any number of asks). Shared by the page (pre.js) and its test.
function rootwardStorageQueue(syncToStorage, report) {
  var running = false;
  var queued = false;
  var completed = 0;
  var failed = 0;
  var waiters = [];

  function run() {
    running = true;
    syncToStorage(function (error) {
      running = false;
      if (error) {
        failed++;
        report('Storage: saving to the browser failed: ' + error);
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
    /** Starts a sync now, or once the one in flight has finished. */
    sync: function () {
      if (running) queued = true;
      else run();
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
