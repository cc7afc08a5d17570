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
let worker = null;
let files = [];
let sent = 0;
let asked = 0;      // one past the furthest file the game has asked for
let answers = {};   // index: the worker's answer, until taken
const waiters = {};   // index: the game waiting for it
let held = null;    // the answer being copied into the game

function answer(index, message) {
  if (waiters[index]) {
    const done = waiters[index];
    delete waiters[index];
    done(message);
  } else {
    answers[index] = message;
  }
}
function fail() {
  // Everything not yet answered is the game's own to decode.
  if (worker) worker.terminate();
  worker = null;
  for (let i = 0; i < files.length; i++) {
    if (!(i in answers)) answer(i, { index: i, failed: true });
  }
}
function send() {
  while (worker && sent < files.length && sent < asked + AHEAD) {
    const index = sent++;
    let bytes = null;
    try { bytes = FS.readFile(files[index].path); } catch (e) { bytes = null; }
    if (!bytes) {
      answer(index, { index, failed: true });  // the game reports it as it always has
      continue;
    }
    worker.postMessage({ index, name: files[index].path, animated: files[index].animated,
                         bytes }, [bytes.buffer]);
  }
}

decoding.start = (paths, animated) => {
  if (typeof Worker !== 'function' || typeof WebAssembly !== 'object') return false;
  try {
    worker = new Worker(locateFile('decoder.js'));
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
  files = paths.map((path, i) => ({
    path,
    animated: animated[i]
  }));
  decoding.started = paths.length;
  worker.onmessage = (event) => {
    if (!('broken' in event.data)) {
      answer(event.data.index, event.data);
      return;
    }
    console.warn('Resim çözücü çalışamadı, resimler sayfada çözülüyor: ' + event.data.broken);
    fail();
  };
  worker.onerror = (event) => {
    console.warn('Resim çözücü çalışamadı, resimler sayfada çözülüyor: ' + (event.message || ''));
    fail();
  };
  send();
  return true;
};
// The index-th picture's answer: its size in bytes (kept in held for copy)
// with its shape, or -1 when the game must decode it itself.
decoding.take = (index) => {
  asked = Math.max(asked, index + 1);
  send();
  const got = (index in answers) ? Promise.resolve(answers[index])
                               : new Promise((done) => { waiters[index] = done; });
  delete answers[index];
  return got.then((message) => {
    if (!message || message.failed) return null;
    held = message;
    return message;
  });
};
decoding.copy = (to) => {
  HEAPU8.set(new Uint8Array(held.pixels.buffer), to);
  held = null;
};
decoding.stop = () => {
  if (worker) worker.terminate();
  worker = null;
  answers = {};
  files = [];
};
decoding.report = (path, frames, same) => {
  decoding.checked.push({ path, frames, same });
};
