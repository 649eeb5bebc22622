// Two faults of emscripten 3.1.6's OpenAL, mended before the game starts. Its seek starts
// from the buffer the source stopped at; on a stopped source every buffer counts as played,
// that index is past the queue's end, and the seek throws (the game stops) when a sound is
// started again from a time. And a source stopped and then given an offset forgets it on
// the next play, where OpenAL plays from that offset. Here a seek walks the queue from its
// start, and a stopped source that is given an offset goes back to "initial", whose next
// play begins at the offset.
Module["preRun"] = Module["preRun"] || [];
Module["preRun"].push(function () {
  var PLAYING = 0x1012, INITIAL = 0x1011, STOPPED = 0x1014;
  AL.sourceSeek = function (src, offset) {
    var playing = src.state === PLAYING;
    if (playing) AL.setSourceState(src, INITIAL);
    var queue = src.bufQueue;
    if (queue.length > 0 && queue[0].audioBuf) {
      var index = 0;
      while (index < queue.length - 1 && queue[index].audioBuf &&
             offset > queue[index].audioBuf.duration) {
        offset -= queue[index].audioBuf.duration;
        index++;
      }
      src.bufsProcessed = index;
      src.bufOffset = offset;
      if (src.state === STOPPED) src.state = INITIAL;
    }
    if (playing) AL.setSourceState(src, PLAYING);
  };
});
