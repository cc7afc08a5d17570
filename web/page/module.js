// The game's script's settings (Module, read by index.js), the page's keys
// and touches, and the start of a load (the waiting version asked first).
// Part of the page (see messages.js); the last of its scripts.
// The tests read the canvas between frames: ?keep-frames keeps each shown
// frame readable. Players' pages do not pay for it.
page.keepFrames = new URLSearchParams(location.search).has('keep-frames');
// own F11 would toggle it a second time).
window.addEventListener('keydown', (e) => { if (e.key === 'F11') e.preventDefault(); }, true);
// No long-press menu and no double-tap zoom anywhere on the page.
document.addEventListener('contextmenu', (e) => { e.preventDefault(); });
document.addEventListener('dblclick', (e) => { e.preventDefault(); });
document.addEventListener('gesturestart', (e) => { e.preventDefault(); });

var Module = {  // a var: the game's script (index.js) declares it again and reads it
  canvas: document.getElementById('canvas'),
  tappalooPage: page,
  // The downloader reports "Downloading data... (<bytes>/<total>)"; the
  // game starts with "Running...".
  setStatus(text) {
    const m = /^Downloading data\.\.\. \((\d+)\/(\d+)\)/.exec(text || '');
    if (m) page.progress(Number(m[1]), Number(m[2]));
    if (text === 'Running...') {
      page.downloaded();
      page.keepThisVersion();
      if (!page.stopped) document.getElementById('save-files').className = 'shown';
    }
  },
  onAbort(what) {
    if (!page.hasWebGL()) page.noWebGL();
    else if (/fetch|wasm|NetworkError|both async and sync/i.test(String(what))) page.downloadFailed(String(what));
  },
  printErr(text) {
    console.error(text);
    if (/Failed to initialize Window|oyun penceresi acilamadi/.test(text)) page.noWebGL();
  },
  preRun: [() => {
    page.progressed();
    addRunDependency('version');
    page.versionChecked.then(() => { removeRunDependency('version'); });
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
page.versionChecked = page.takeWaitingVersion();
