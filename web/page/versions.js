// The page's version, and the site's. Every file of this page lives in the
// folder of its version (page.folder, named for a digest of its files), so
// the page never reads another version's file; the installed game's service
// worker (sw.js, beside index.html) keeps versions whole. Here:
// - a file of this version the server no longer has (a 404, or a page the
//   host answers in its place) means the site was updated: the game is
//   saved and the page moves to the site's current version, once per
//   version and tab; a second time it is said as what it is;
// - "Yeniden yükle": this version's kept copy dropped and its files taken
//   afresh from the server;
// - once the game plays, this version installed for offline play, a newer
//   one said when it has taken over, and an install the browser has no room
//   for said once.
// Part of the page (see messages.js).
const MOVED = 'tappaloo-moved-from:', AFRESH = 'tappaloo-afresh:';
Object.assign(page, {
  moving: false,
  // What the installed game's worker said of this version: 'installed' once
  // it has taken over, 'not-installed' when it could not; and the newest
  // version it has said took over (the tests read both).
  installOutcome: '',
  newest: '',
  // A query that takes this load's files past every cache, after "Yeniden
  // yükle" (read once, at the start of the load).
  afresh: (() => {
    try {
      const asked = sessionStorage.getItem(AFRESH + page.version);
      sessionStorage.removeItem(AFRESH + page.version);
      return asked ? '?afresh=' + asked : '';
    } catch (e) { return ''; }
  })(),
  // A file of this version the server does not have (what: its address and
  // why). True when the page moves to the current version; false when it has
  // moved from this version once already (in this tab), and the caller says
  // what failed.
  versionGone(what) {
    if (page.moving) return true;
    let movedBefore = true;
    try {
      movedBefore = sessionStorage.getItem(MOVED + page.version) !== null;
      if (!movedBefore) sessionStorage.setItem(MOVED + page.version, String(Date.now()));
    } catch (e) { movedBefore = true; }  // no way to tell: never a loop
    if (movedBefore) return false;
    page.moving = true;
    // A game not yet started stays so: the next version starts instead.
    if (window.Module && Module.addRunDependency && !Module.calledRun) Module.addRunDependency('moving');
    page.notice('Oyun güncellendi: yeni sürüm açılıyor',
                'UYARI: bu surumun dosyasi sunucuda yok (' + what + '); yeni surum aciliyor');
    const storage = window.Module && Module.tappalooStorage;
    const saved = storage && storage.saveBeforeLeaving ? storage.saveBeforeLeaving() : Promise.resolve();
    // The notice stays a moment; a save that never ends does not hold the page.
    Promise.all([Promise.race([saved, page.later(4000)]), page.later(1200)]).then(() => { location.reload(); });
    return true;
  },
  // Whether a fetched file is this version's: a 404 or 410, or a page the
  // host answers in its place, is not.
  isGone(status, type) {
    return status === 404 || status === 410 || (status === 200 && /text\/html/i.test(type || ''));
  },
  later(ms) { return new Promise((done) => { setTimeout(done, ms); }); },
  // "Yeniden yükle": this version's kept copy dropped, then the page and every
  // file of this version taken afresh from the server, past the browser's
  // cache (integrity.js). Where that script did not run: the page's scripts
  // asked for past the cache, the rest of this load's files under a query.
  reloadAfresh() {
    if (window.tappalooFiles) {
      try { sessionStorage.removeItem(MOVED + page.version); } catch (e) { /* a plain reload */ }
      tappalooFiles.reloadPastCaches();
      return;
    }
    Array.from(document.scripts).forEach((s) => { if (s.src) fetch(s.src, { cache: 'reload' }).catch(() => {}); });
    try {
      sessionStorage.removeItem(MOVED + page.version);
      sessionStorage.setItem(AFRESH + page.version, String(Date.now()));
    } catch (e) { /* a plain reload */ }
    const dropped = window.caches
      ? caches.keys().then((names) => Promise.all(names
        .filter((n) => n.startsWith('tappaloo ') && n.endsWith(' ' + page.version))
        .map((n) => caches.delete(n)))).catch(() => {})
      : Promise.resolve();
    Promise.race([dropped, page.later(3000)]).then(() => { location.reload(); });
  },
  // Service workers, where the page may have them (not on plain http, nor
  // in a frame sandboxed without its origin, where asking throws).
  workers() {
    try { return navigator.serviceWorker || null; } catch (e) { return null; }
  },
  // Once the game runs: this version kept for the next visit, a newer one
  // said once it has taken over, an install with no room said once.
  keepThisVersion() {
    const workers = page.workers();
    if (!workers || !page.version) return;
    const tell = (worker) => { if (worker) worker.postMessage({ type: 'playing', version: page.version }); };
    let saidNewer = false, saidNoRoom = false;
    workers.addEventListener('message', (event) => {
      const m = event.data || {};
      if (m.type === 'version') page.newest = m.version;
      if (m.type === 'which-version') {
        tell(event.source);
      } else if (m.type === 'version' && m.version === page.version) {
        page.installOutcome = 'installed';
      } else if (m.type === 'version' && !saidNewer && !page.moving && !page.stopped &&
                 !document.querySelector('.refusal')) {
        // Not over a box that ends play in this tab: it would mean nothing.
        saidNewer = true;
        page.notice('Yeni sürüm hazır: oyun bir sonraki açılışta güncellenecek.', 'yeni surum hazir: ' + m.version);
      } else if (m.type === 'not-installed') {
        page.installOutcome = 'not-installed';
        if (!(m.room || m.damaged) || saidNoRoom || page.stopped || document.querySelector('.refusal')) return;
        saidNoRoom = true;
        page.notice(m.room
          ? 'Bu cihazda yer kalmadığı için oyun çevrimdışı oynanamayacak: bağlantı varken oynamaya devam edebilirsiniz.'
          : 'Oyunun dosyaları bu tarayıcıya eksiksiz ulaşmadığı için oyun çevrimdışı oynanamayacak: ' +
            'bağlantı varken oynamaya devam edebilirsiniz.',
        m.room ? 'UYARI: kurulum icin yer yok' : 'UYARI: kurulum yok, dosyalar gonderildigi gibi gelmedi');
      }
    });
    workers.startMessages();
    tell(workers.controller);
    workers.addEventListener('controllerchange', () => { tell(workers.controller); });
    try {
      workers.register(new URL('sw.js', page.site).href).catch((e) => { console.warn('kurulum yok: ' + e); });
    } catch (e) { console.warn('kurulum yok: ' + e); }
  },
});
