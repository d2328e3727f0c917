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
