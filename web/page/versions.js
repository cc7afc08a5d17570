// The installed game's versions: the service worker (sw.js) keeps one
// version's files; a newer one found on the server is said when ready and
// taken at the start of the next load ('take-new-version', the one message
// sw.js takes). Part of the page (see messages.js).
Object.assign(page, {
  // The installed game (sw.js keeps one version's files). A version that
  // finished installing on an earlier visit takes over at the start of a
  // load, before the game starts: this page is then loaded again from it.
  // Resolves when this load goes on (it stays pending while the page reloads).
  takeWaitingVersion() {
    const workers = page.workers();
    if (!workers) return Promise.resolve();
    return new Promise((done) => {
      let state = 'asking';
      const goOn = () => { if (state === 'asking') { state = 'playing'; done(); } };
      setTimeout(goOn, 5000);  // a browser that never answers does not hold the game back
      workers.getRegistration().then((reg) => {
        if (!reg || !reg.waiting || !workers.controller) { goOn(); return; }
        // Taken in time: this page loads again from it. Taken late (a busy
        // machine), this load plays on and the next one is the new version.
        workers.addEventListener('controllerchange', () => {
          if (state !== 'asking') return;
          state = 'reloading';
          location.reload();
        });
        reg.waiting.postMessage('take-new-version');
      }, goOn);
    });
  },
  // Service workers, where the page may have them (not on plain http, nor
  // in a frame sandboxed without its origin, where asking throws).
  workers() {
    try { return navigator.serviceWorker || null; } catch (e) { return null; }
  },
  // Once the game runs: this version is kept for the next visit, and a newer
  // one found on the server (the browser looks on each visit) is said when ready.
  keepThisVersion() {
    const workers = page.workers();
    if (!workers) return;
    const ready = (worker) => {
      if (!worker) return;
      const said = () => {
        if (worker.state === 'installed' && workers.controller) {
          page.notice('Yeni sürüm hazır: oyun bir sonraki açılışta güncellenecek.', 'yeni surum hazir');
          return true;
        }
        return false;
      };
      if (!said()) worker.addEventListener('statechange', said);
    };
    try {
      workers.register('sw.js').then((reg) => {
        ready(reg.waiting || reg.installing);
        reg.addEventListener('updatefound', () => { ready(reg.installing); });
      }, (e) => { console.warn('kurulum yok: ' + e); });
    } catch (e) { console.warn('kurulum yok: ' + e); }
  },
});
