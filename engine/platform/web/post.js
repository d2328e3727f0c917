// Sound starts on the first tap. Browsers keep a page's audio suspended until the player touches
// it, and a phone counts only the end of a touch (not its start) as that touch: resume the audio
// context on whichever comes first of a touch's end, a mouse press or a key.
(function () {
  var started = false;
  function resume() {
    if (started || typeof AL === 'undefined' || !AL.currentCtx) return;
    var context = AL.currentCtx.audioCtx;
    if (context.state === 'running') {
      started = true;
      console.log('Audio: running');
      return;
    }
    context.resume().then(function () {
      if (started) return;
      started = true;
      console.log('Audio: started by the first tap');
    });
  }
  /** 'suspended' until the first tap, then 'running'; null without an audio device. */
  Module['rootwardAudioState'] = function () {
    return typeof AL !== 'undefined' && AL.currentCtx ? AL.currentCtx.audioCtx.state : null;
  };
  ['touchend', 'mousedown', 'keydown', 'pointerup'].forEach(function (type) {
    document.addEventListener(type, resume, true);
  });
})();
// Backups: a file handed to the player is shared where the browser shares files (a phone can send it
// to itself), else downloaded; a file they bring back comes through a file picker. Both follow a tap
// on the game's button within the browser's few seconds of user activation.
Module['rootwardFiles'] = (function () {
  function download(file) {
    var url = URL.createObjectURL(file);
    var link = document.createElement('a');
    link.href = url;
    link.download = file.name;
    link.style.display = 'none';
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function () { URL.revokeObjectURL(url); }, 60000);
    console.log('Files: downloaded ' + file.name + ' (' + file.size + ' bytes)');
  }
  function offer(name, bytes) {
    var file = new File([bytes], name, { type: 'application/octet-stream' });
    if (navigator.canShare && navigator.share && navigator.canShare({ files: [file] })) {
      navigator.share({ files: [file], title: name }).then(function () {
        console.log('Files: shared ' + name);
      }, function (error) {
        if (error && error.name === 'AbortError') console.log('Files: the share of ' + name + ' was cancelled');
        else download(file);
      });
      return;
    }
    download(file);
  }
  // Any file may be chosen (phones filter unknown extensions badly); the game checks what it gets.
  function pick(id, maxBytes) {
    var input = document.createElement('input');
    input.type = 'file';
    input.style.display = 'none';
    input.addEventListener('change', function () {
      var file = input.files && input.files[0];
      input.remove();
      if (!file) return;
      var hand = function (bytes, size) {
        Module.ccall('rootward_file_picked', null, ['number', 'array', 'number', 'string'], [id, bytes, size, file.name]);
      };
      file.slice(0, maxBytes + 1).arrayBuffer().then(function (buffer) {
        var bytes = new Uint8Array(buffer);
        hand(bytes, bytes.length);
      }, function () { hand(new Uint8Array(0), -1); });
    });
    input.addEventListener('cancel', function () { input.remove(); });
    document.body.appendChild(input);
    input.click();
  }
  return { offer: offer, pick: pick };
})();
