// Runs inside the generated module before the program: the browser's side of Rootward's storage.
// The data folder /rootward lives in IndexedDB. It is read back before main() starts (a run
// dependency holds the program until then), so the first read of a save finds the stored file;
// every completed write asks for a sync through Module.rootwardStorage (storage-queue.js).
Module['arguments'] = Module['arguments'] || ['play'];
Module['preRun'] = Module['preRun'] || [];
// One tab plays at a time: a second one would write over the first one's progress. The tab holds a
// Web Lock for as long as it lives and reads the stored data only once it has it; a tab that waits
// for it says so (Module.onOpenElsewhere(true)) and starts by itself when the other tab closes.
Module['preRun'].push(function () {
  var folder = '/rootward';
  FS.mkdir(folder);
  FS.mount(IDBFS, {}, folder);
  ENV['ROOTWARD_DATA_DIR'] = folder;
  addRunDependency('rootward-storage');
  function readStorage() {
    FS.syncfs(true, function (error) {
      if (error) console.error('Storage: cannot read the saved data: ' + error);
      else console.log('Storage: saved data read from the browser');
      removeRunDependency('rootward-storage');
    });
  }
  if (!navigator.locks) {
    console.error('Storage: this browser cannot tell other tabs of the game; playing without the lock');
    readStorage();
    return;
  }
  var held = false;
  var toldElsewhere = false;
  // A reloaded page may ask a moment before its old self has let go: say nothing for a second.
  var patience = setTimeout(function () {
    if (held) return;
    toldElsewhere = true;
    console.error('Storage: the game is open elsewhere; waiting for it to close');
    if (Module['onOpenElsewhere']) Module['onOpenElsewhere'](true);
  }, 1000);
  navigator.locks.request('rootward-data', function () {
    held = true;
    clearTimeout(patience);
    if (toldElsewhere && Module['onOpenElsewhere']) Module['onOpenElsewhere'](false);
    readStorage();
    return new Promise(function () {});  // kept until the page goes
  });
});
Module['rootwardStorage'] = rootwardStorageQueue(function (done) { FS.syncfs(false, done); },
                                                 function (message) { console.error(message); });
