// Leaving (part of the browser's storage script, built with the others into
// one; storage.js has the calls' table): a save when the tab is hidden,
// closed or frozen and when the graphics are lost, and the page's ticks that
// tell whether this tab still knows it owns the save.

function leave() {
  if (mode !== 'stored' || !Module._tappaloo_leaving) return;
  leaving = true;
  try { Module._tappaloo_leaving(); } finally { leaving = false; }
}
// Saved as of now before the page goes elsewhere (to the site's current
// version): resolves once the save's write has ended.
storage.saveBeforeLeaving = () => {
  leave();
  return settled;
};
storage.watchLeaving = () => {
  // A hidden tab may be closed with no time for its last save (Firefox can
  // end a hidden tab's page before that save is stored): while hidden, the
  // game is also saved as of each second the browser gives it.
  let hiddenSaves = null;
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden') {
      leave();
      if (!hiddenSaves) hiddenSaves = setInterval(leave, 1000);
    } else if (hiddenSaves) {
      clearInterval(hiddenSaves);
      hiddenSaves = null;
    }
  });
  window.addEventListener('pagehide', leave);
  document.addEventListener('freeze', () => {
    leave();
    slept = true;  // until its ownership is settled again
  });
  setInterval(tick, 500);
  // Phones drop the graphics under memory pressure: save, stop, say so,
  // and start again once the browser gives them back.
  const canvas = Module.canvas;
  canvas.addEventListener('webglcontextlost', (e) => {
    e.preventDefault();
    leave();
    storage.stopRequested = true;
    const stored = settled;
    page().stop('graphics-lost', 'Grafikler Kayboldu',
      'Tarayıcı oyunun grafiklerini kapattı. İlerlemeniz kaydedildi; grafikler geri ' +
      'gelince oyun kendiliğinden yeniden açılır, ya da sayfayı şimdi yenileyin.',
      'HATA: WebGL baglami kayboldu; oyun kaydedildi',
      [['Sayfayı yenile', () => { stored.then(() => { location.reload(); }); }]]);
  }, false);
  canvas.addEventListener('webglcontextrestored', () => {
    settled.then(() => { location.reload(); });
  }, false);
};

return storage;
function knowsItOwns() {
  return !slept && Date.now() - lastTick < SLEPT_MS;
}
// Ticks while the page runs; after a gap (a frozen or sleeping tab, or a
// hidden one whose timers the browser slowed), ownership is settled again
// by reading the owner: another tab may have taken the game over meanwhile.
function tick() {
  const now = Date.now();
  if (now - lastTick >= SLEPT_MS) slept = true;
  lastTick = now;
  if (!slept || settling || mode !== 'stored') return;
  settling = true;
  try {
    const read = db.transaction(FILES, 'readonly').objectStore(FILES).get(OWNER);
    read.onsuccess = () => {
      settling = false;
      if (read.result === me) slept = false;
      else moved();
    };
    read.onerror = () => { settling = false; };
  } catch (e) {
    settling = false;
  }
}
