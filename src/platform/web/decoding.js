// Start-up's pictures decoded in a Web Worker (decoder.js, built from
// decoder_web.c with raylib's own loader), so that the page's thread only
// uploads them while the loading screen keeps moving. A few files are sent
// ahead of the one the game waits for, which keeps the worker busy without
// holding every decoded picture at once. Where the worker cannot start or
// fails, each picture the game asks for is refused and the game decodes it
// itself, as it always could. Built by cmake/Web.cmake inside one function
// whose `decoding` becomes Module.tappalooDecoding.
//
// Calls, all from the game (platform_web.cpp) to here:
// | call                                   | arguments                      | promise                                   |
// |----------------------------------------|--------------------------------|-------------------------------------------|
// | tappalooDecoding.start(paths, animated) | file paths, animated flags     | true when the worker started on them      |
// | tappalooDecoding.take(index)           | a file's place in the list     | Promise of {width, height, format, frames, |
// |                                        |                                | pixels}, or null: the game decodes it     |
// | tappalooDecoding.copy(to)              | where in the game's memory     | the taken pixels copied there              |
// | tappalooDecoding.stop()                | -                              | nothing more is decoded or kept            |
// | tappalooDecoding.checking              | (read)                         | ?check-decoding: compare every picture     |
// | tappalooDecoding.report(path, frames, same) | a comparison's outcome    | kept in checked, for the tests             |
const AHEAD = 3;
const decoding = {
  // ?check-decoding: the game compares each picture with its own decoding
  // of it, and the outcomes are kept here for whoever asked.
  checking: /[?&]check-decoding(&|=|$)/.test(location.search),
  checked: [],
  started: 0  // how many pictures the worker was given
};
// What the decoding holds, in one record.
const run = {
  worker: null,
  files: [],     // {path, animated} of each picture, in the game's order
  sent: 0,       // how many the worker has been given
  asked: 0,      // one past the furthest file the game has asked for
  answers: {},   // index: the worker's answer, until taken
  waiters: {},   // index: the game waiting for it
  held: null,    // the answer being copied into the game
};

function answer(index, message) {
  if (run.waiters[index]) {
    const done = run.waiters[index];
    delete run.waiters[index];
    done(message);
  } else {
    run.answers[index] = message;
  }
}
function fail() {
  // Everything not yet answered is the game's own to decode.
  if (run.worker) run.worker.terminate();
  run.worker = null;
  for (let i = 0; i < run.files.length; i++) {
    if (!(i in run.answers)) answer(i, { index: i, failed: true });
  }
}
function send() {
  while (run.worker && run.sent < run.files.length && run.sent < run.asked + AHEAD) {
    const index = run.sent++;
    let bytes = null;
    try { bytes = FS.readFile(run.files[index].path); } catch (e) { bytes = null; }
    if (!bytes) {
      answer(index, { index, failed: true });  // the game reports it as it always has
      continue;
    }
    run.worker.postMessage({ index, name: run.files[index].path, animated: run.files[index].animated,
                         bytes }, [bytes.buffer]);
  }
}

decoding.start = (paths, animated) => {
  if (typeof Worker !== 'function' || typeof WebAssembly !== 'object') return false;
  try {
    run.worker = new Worker(locateFile('decoder.js'));
  } catch (e) {
    return false;
  }
  // The worker's files load with no digest: checked beside it, and a copy
  // that is not as shipped stops the worker (the game decodes itself) and
  // is taken afresh for the next load.
  const version = Module.tappalooPage && Module.tappalooPage.files;
  if (version) {
    version.whole(['decoder.js', 'decoder.wasm']).then((whole) => {
      if (whole) return;
      console.warn('Resim çözücü gönderildiği gibi gelmedi, resimler sayfada çözülüyor');
      fail();
    });
  }
  run.files = paths.map((path, i) => ({
    path,
    animated: animated[i]
  }));
  decoding.started = paths.length;
  run.worker.onmessage = (event) => {
    if (!('broken' in event.data)) {
      answer(event.data.index, event.data);
      return;
    }
    console.warn('Resim çözücü çalışamadı, resimler sayfada çözülüyor: ' + event.data.broken);
    fail();
  };
  run.worker.onerror = (event) => {
    console.warn('Resim çözücü çalışamadı, resimler sayfada çözülüyor: ' + (event.message || ''));
    fail();
  };
  send();
  return true;
};
// The index-th picture's answer: its size in bytes (kept in run.held for copy)
// with its shape, or -1 when the game must decode it itself.
decoding.take = (index) => {
  run.asked = Math.max(run.asked, index + 1);
  send();
  const got = (index in run.answers) ? Promise.resolve(run.answers[index])
                               : new Promise((done) => { run.waiters[index] = done; });
  delete run.answers[index];
  return got.then((message) => {
    if (!message || message.failed) return null;
    run.held = message;
    return message;
  });
};
decoding.copy = (to) => {
  HEAPU8.set(new Uint8Array(run.held.pixels.buffer), to);
  run.held = null;
};
decoding.stop = () => {
  if (run.worker) run.worker.terminate();
  run.worker = null;
  run.answers = {};
  run.files = [];
};
decoding.report = (path, frames, same) => {
  decoding.checked.push({ path, frames, same });
};
