// Runs inside the generated module before the program: the browser's side of Rootward's storage.
// The data folder /rootward lives in IndexedDB. It is read back before main() starts (a run
// dependency holds the program until then), so the first read of a save finds the stored file;
// every completed write asks for a sync through Module.rootwardStorage (storage-queue.js).
// Without IndexedDB, or when the stored data cannot be read, the folder stays in memory: the game
// plays and tells the player that progress cannot be kept, and nothing is written over the store.
Module['arguments'] = Module['arguments'] || ['play'];
Module['preRun'] = Module['preRun'] || [];
// One tab plays at a time: a second one would write over the first one's progress. The tab holds a
// Web Lock for as long as it lives and reads the stored data only once it has it; a tab that waits
// for it says so (Module.onOpenElsewhere(true)) and starts by itself when the other tab closes.
Module['preRun'].push(function () {
  var folder = '/rootward';
  var storage = Module['rootwardStorage'];
  FS.mkdir(folder);
  ENV['ROOTWARD_DATA_DIR'] = folder;
  var available = false;
  try {
    available = typeof indexedDB !== 'undefined' && !!indexedDB;
  } catch (e) {
    available = false;  // a browser that refuses the page its storage may throw on the access itself
  }
  if (!available) {
    storage.lose('the browser gives this page no IndexedDB');
    return;  // nothing stored to share with another tab either
  }
  FS.mount(IDBFS, {}, folder);
  addRunDependency('rootward-storage');
  function readStorage() {
    FS.syncfs(true, function (error) {
      if (error) storage.lose('cannot read the saved data: ' + error);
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
// Asks the browser once, after the player's first progress, not to evict the page's storage.
Module['rootwardAskToKeepStorage'] = (function () {
  var asked = false;
  return function () {
    if (asked || Module['rootwardStorage'].lost() !== null) return;
    asked = true;
    if (!navigator.storage || !navigator.storage.persist) return;
    navigator.storage.persisted().then(function (already) {
      return already || navigator.storage.persist();
    }).then(function (granted) {
      console.log('Storage: persistent ' + (granted ? 'granted' : 'not granted (best effort)'));
    }, function (error) {
      console.log('Storage: persistent not granted (' + error + ')');
    });
  };
})();
// While the game runs: closing the page or the browser freezing it (to save power) may come without
// a visibility change first, so they save and stop too; a page back from the browser's cache or from
// a freeze goes on. Failures of the storage reach the game, which tells the player.
Module['rootwardWatchPage'] = (function () {
  function call(name, how) { Module.ccall(name, null, ['string'], [how]); }
  function closed() { call('rootward_page_left', 'closed'); }
  function frozen() { call('rootward_page_left', 'frozen'); }
  function resumed() { call('rootward_page_back', 'resumed'); }
  function shown(event) { if (event.persisted) call('rootward_page_back', 'restored'); }
  function failed() { Module.ccall('rootward_storage_failed', null, [], []); }
  return function (watching) {
    var change = watching ? 'addEventListener' : 'removeEventListener';
    window[change]('pagehide', closed);
    window[change]('pageshow', shown);
    document[change]('freeze', frozen);
    document[change]('resume', resumed);
    Module['rootwardStorage'].onFailure(watching ? failed : null);
  };
})();
