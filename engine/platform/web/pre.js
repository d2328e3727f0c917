// Runs inside the generated module before the program: the browser's side of Rootward's storage.
// The data folder /rootward lives in IndexedDB. It is read back before main() starts (a run
// dependency holds the program until then), so the first read of a save finds the stored file;
// every completed write asks for a sync through Module.rootwardStorage (storage-queue.js).
Module['arguments'] = Module['arguments'] || ['play'];
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  var folder = '/rootward';
  FS.mkdir(folder);
  FS.mount(IDBFS, {}, folder);
  ENV['ROOTWARD_DATA_DIR'] = folder;
  addRunDependency('rootward-storage');
  FS.syncfs(true, function (error) {
    if (error) console.error('Storage: cannot read the saved data: ' + error);
    else console.log('Storage: saved data read from the browser');
    removeRunDependency('rootward-storage');
  });
});
Module['rootwardStorage'] = rootwardStorageQueue(function (done) { FS.syncfs(false, done); },
                                                 function (message) { console.error(message); });
