// Leaving (part of the browser's storage script; storage.js has the states
// and the calls): a save when the tab is hidden, closed or frozen and when
// the graphics are lost, each holding the game as of that moment; and the
// page's ticks that tell whether this tab still knows it owns the save.

// The game saved as of now, as a leaving save: the game's write says so
// (storage.write's leaving), and it is put at once, or journalled.
function leave() {
  if (holdsTheGame() && Module._tappaloo_leaving) Module._tappaloo_leaving();
}
// Saved as of now before the page goes elsewhere (to the site's current
// version): resolves once the save's write has ended.
storage.saveBeforeLeaving = () => {
  leave();
  return store.settled;
};
storage.watchLeaving = () => {
  // A hidden tab may be closed with no time for its last save (Firefox can
  // end a hidden tab's page before that save is stored), and a phone may end
  // it without a word: while hidden, the game is also saved as of each
  // second the browser gives it (once a minute, for a silent tab the browser
  // throttles).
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
    store.slept = true;  // until its ownership is settled again
  });
  setInterval(tick, 500);
  // Phones drop the graphics under memory pressure: save, stop, say so,
  // and start again once the browser gives them back.
  const canvas = Module.canvas;
  canvas.addEventListener('webglcontextlost', (e) => {
    e.preventDefault();
    leave();
    stopGame('webgl baglami kayboldu');
    const stored = store.settled;
    page().stop('graphics-lost', 'Grafikler Kayboldu',
      'Tarayıcı oyunun grafiklerini kapattı. İlerlemeniz kaydedildi; grafikler geri ' +
      'gelince oyun kendiliğinden yeniden açılır, ya da sayfayı şimdi yenileyin.',
      'HATA: WebGL baglami kayboldu; oyun kaydedildi',
      [['Sayfayı yenile', () => { stored.then(() => { location.reload(); }); }]]);
  }, false);
  canvas.addEventListener('webglcontextrestored', () => {
    store.settled.then(() => { location.reload(); });
  }, false);
};
function knowsItOwns() {
  return !store.slept && Date.now() - store.lastTick < SLEPT_MS;
}
// Ticks while the page runs; after a gap (a frozen or sleeping tab, or a
// hidden one whose timers the browser slowed), ownership is settled again
// by reading the owner: another tab may have taken the game over meanwhile.
function tick() {
  const now = Date.now();
  if (now - store.lastTick >= SLEPT_MS) store.slept = true;
  store.lastTick = now;
  if (!store.slept || store.settling || store.state !== 'owner') return;
  store.settling = true;
  try {
    const read = store.db.transaction(FILES, 'readonly').objectStore(FILES).get(OWNER);
    read.onsuccess = () => {
      store.settling = false;
      if (read.result === me) store.slept = false;
      else become('moved', 'kaydi baska bir sekme sahiplendi');
    };
    read.onerror = () => { store.settling = false; };
  } catch (e) {
    store.settling = false;
    if (connectionGone(e)) become('gone', e);
  }
}
