// The game's script's settings (Module, read by index.js): where the game's
// files are, what its download and its end say; and the page's keys and
// touches. Part of the page (see messages.js); the last of its scripts.
// The tests read the canvas between frames: ?keep-frames keeps each shown
// frame readable. Players' pages do not pay for it.
page.keepFrames = new URLSearchParams(location.search).has('keep-frames');
// F11 is the game's: it puts the whole page in full screen (the browser's
// own F11 would toggle it a second time).
window.addEventListener('keydown', (e) => { if (e.key === 'F11') e.preventDefault(); }, true);
// No long-press menu and no double-tap zoom anywhere on the page.
document.addEventListener('contextmenu', (e) => { e.preventDefault(); });
document.addEventListener('dblclick', (e) => { e.preventDefault(); });
document.addEventListener('gesturestart', (e) => { e.preventDefault(); });

var Module = {  // a var: the game's script (index.js) declares it again and reads it
  canvas: document.getElementById('canvas'),
  tappalooPage: page,
  // Every file the game's script asks for is this version's, in its folder
  // (after "Yeniden yükle", past every cache).
  locateFile(path, folder) { return (folder || page.folder) + path + page.afresh; },
  // The downloader reports "Downloading data... (<bytes>/<total>)"; the
  // game starts with "Running...".
  setStatus(text) {
    const m = /^Downloading data\.\.\. \((\d+)\/(\d+)\)/.exec(text || '');
    if (m) page.progress(Number(m[1]), Number(m[2]));
    if (text === 'Running...') {
      if (window.tappalooFiles) tappalooFiles.started();
      page.downloaded();
      page.keepThisVersion();
      if (!page.stopped) document.getElementById('save-files').className = 'shown';
    }
  },
  // The game's wasm checked against its size and digest before it runs
  // (integrity.js): a damaged copy is said as what it is and never run.
  instantiateWasm(imports, receive) {
    const url = Module.locateFile('index.wasm', '');
    fetch(url).then((response) => {
      if (!response.ok) throw new Error('index.wasm: ' + response.status);
      return response.arrayBuffer();
    }).then((bytes) => Promise.resolve(window.tappalooFiles ? tappalooFiles.shipped('index.wasm', bytes) : null)
      .then((whole) => {
        if (whole === false) {
          page.damagedDownload('index.wasm: boyutu ya da ozeti tutmadi');
          return;
        }
        return WebAssembly.instantiate(bytes, imports).then((made) => { receive(made.instance, made.module); });
      })).catch((e) => { Module.onAbort(e); });
    return {};
  },
  onAbort(what) {
    const why = String(what);
    if (!page.hasWebGL()) page.noWebGL();
    else if (/CompileError|LinkError|magic word/.test(why)) page.damagedDownload('index.wasm: ' + why);
    else if (/fetch|wasm|NetworkError|both async and sync/i.test(why)) page.downloadFailed(why);
  },
  printErr(text) {
    console.error(text);
    if (/Failed to initialize Window|oyun penceresi acilamadi/.test(text)) page.noWebGL();
  },
  preRun: [() => {
    page.progressed();
    if (!page.hasWebGL()) {  // no game at all: say so, and start nothing
      page.noWebGL();
      addRunDependency('webgl');
    }
  }],
};
if (!page.hasWebGL()) page.noWebGL();
// ?keep-frames: the game's canvas keeps each frame after the browser shows
// it (emscripten's GLFW takes no context attributes from the page).
if (page.keepFrames) {
  const plainContext = HTMLCanvasElement.prototype.getContext;
  HTMLCanvasElement.prototype.getContext = function (kind, attributes) {
    if (this.id === 'canvas' && /webgl/.test(kind)) {
      attributes = Object.assign({}, attributes, { preserveDrawingBuffer: true });
    }
    return plainContext.call(this, kind, attributes);
  };
}
