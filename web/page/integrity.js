// This version's own files, and the way past every cache. The first of the
// page's scripts (messages.js says what the others are). Every other script
// of index.html is loaded with its digest (Subresource Integrity), so that a
// damaged copy is refused before it runs; this one alone is not, because it
// is what says so where no digest can be checked (a page opened from disk, a
// frame sandboxed without its origin: the browser refuses every script with
// a digest there). A damaged copy of this one fails to run, and
// downloads.js says so. Here:
// - what each file of the version should be: its size and SHA-256, written
//   in by scripts/lib/web-version (index.wasm is checked against it before
//   it runs, module.js);
// - "Yeniden yükle": every file of the version asked for again so that the
//   browser's cache takes the new answer, the installed game's copy of the
//   version dropped, then the page loaded afresh; the tab remembers it was
//   taken until the game starts, so a file damaged again on that load is
//   said as the site's own files being damaged, not the connection's;
// - a script of the page that did not run (refused or not fetched) said at
//   once, by the page's own box when messages.js runs, else by a plain one
//   of this script's own;
// - the stored save read from the browser's database, for "Kaydı indir"
//   while the game's own script cannot run.
// The record is tappalooFiles.
var tappalooFiles = {  // a var: the other scripts find it as window.tappalooFiles, or not at all
  // name in the version's folder -> [size, sha256]; every file but this one.
  files: {},  // @FILES@
  folder: new URL('..', document.currentScript.src).href,
  version: '',
  failed: [],       // the page's own scripts that did not run
  judging: false,   // one of them being asked for again
  TAKEN: 'tappaloo-afresh-taken:', GONE: 'tappaloo-moved-from:',
  later(ms) { return new Promise((done) => { setTimeout(done, ms); }); },
  hex(buffer) { return Array.from(new Uint8Array(buffer), (b) => b.toString(16).padStart(2, '0')).join(''); },
  // Whether bytes are the file as shipped: true or false, or null where the
  // file is not listed. Without a digest (a page on plain http away from
  // this machine has none) the size alone tells.
  async shipped(name, bytes) {
    const want = tappalooFiles.files[name];
    if (!want) return null;
    if (bytes.byteLength !== want[0]) return false;
    if (!(window.crypto && crypto.subtle)) return true;
    return tappalooFiles.hex(await crypto.subtle.digest('SHA-256', bytes)) === want[1];
  },
  // Whether this load came from "Yeniden yükle" in this tab, for this
  // version, and the game has not started since: a file damaged now came so
  // from the host itself.
  afreshTaken() {
    try { return sessionStorage.getItem(tappalooFiles.TAKEN + tappalooFiles.version) !== null; } catch (e) { return false; }
  },
  // The game started: the files came whole.
  started() {
    try { sessionStorage.removeItem(tappalooFiles.TAKEN + tappalooFiles.version); } catch (e) { /* nothing kept */ }
  },
  // "Yeniden yükle": the installed game's copy of this version dropped, every
  // file of it asked for again past the browser's cache (what the host
  // answers now replaces what was kept), the page loaded afresh. A host that
  // does not answer in time does not hold the page.
  reloadPastCaches() {
    const { folder, version } = tappalooFiles;
    try { sessionStorage.setItem(tappalooFiles.TAKEN + version, String(Date.now())); } catch (e) { /* a plain reload */ }
    const dropped = window.caches
      ? caches.keys().then((names) => Promise.all(names
        .filter((n) => n.startsWith('tappaloo ') && n.endsWith(' ' + version))
        .map((n) => caches.delete(n)))).catch(() => {})
      : Promise.resolve();
    const names = Object.keys(tappalooFiles.files).concat(['page/integrity.js']);
    const refetched = dropped.then(() => Promise.all(names.map((name) => fetch(folder + name, { cache: 'reload' })
      .then((r) => r.arrayBuffer()).catch(() => null))));
    Promise.race([refetched, tappalooFiles.later(20000)]).then(() => { location.reload(); });
  },
  // Whether these files of the version, as the browser's cache now gives
  // them, are as shipped (the decoder's, which its worker loads with no
  // digest); one that is not is asked for again past the cache, so that the
  // next load has it whole. Resolves true when every one was.
  whole(names) {
    const { folder } = tappalooFiles;
    return Promise.all(names.map((name) => fetch(folder + name).then((r) => r.arrayBuffer())
      .then((bytes) => tappalooFiles.shipped(name, bytes)).catch(() => null)
      .then((ok) => {
        if (ok === false) fetch(folder + name, { cache: 'reload' }).catch(() => {});
        return ok !== false;
      }))).then((all) => all.every(Boolean));
  },
  // The save as stored in the browser's database (the game's own script
  // reads it otherwise): bytes, or null.
  storedSave() {
    return new Promise((done) => {
      let q;
      try { q = indexedDB.open('tappaloo-save'); } catch (e) { done(null); return; }
      q.onupgradeneeded = () => { q.transaction.abort(); };
      q.onerror = () => { done(null); };
      q.onsuccess = () => {
        const db = q.result;
        try {
          const g = db.transaction('files').objectStore('files').get('save_data.txt');
          g.onsuccess = () => { db.close(); done(g.result ? new Uint8Array(g.result) : null); };
          g.onerror = () => { db.close(); done(null); };
        } catch (e) { db.close(); done(null); }
      };
    });
  },
  // Where the page's scripts cannot be checked at all: opened from disk, or
  // in a frame sandboxed without its origin: [box id, title, text].
  fromDisk: {
    title: 'Oyun Diskten Açılamıyor!',
    text: 'Bu tarayıcı, diskten açılan bir sayfanın oyun dosyalarını okumasına izin vermiyor. Oyunu bir ' +
          'yerel web sunucusuyla açın (oyunun klasöründe: python3 -m http.server 8080, sonra ' +
          'http://127.0.0.1:8080/ adresi) ya da oyunun masaüstü sürümünü indirip oynayın.',
  },
  uncheckable() {
    if (location.protocol === 'file:') return ['opened-from-disk', tappalooFiles.fromDisk.title, tappalooFiles.fromDisk.text];
    if (self.origin === 'null') {
      return ['download-failed', 'Oyun İndirilemedi!',
              'Bu sayfa kendi adresi olmadan bir çerçevede açılmış: tarayıcı oyunun dosyalarını burada ' +
              'çalıştırmıyor. Oyunu kendi sayfasında açın.'];
    }
    return null;
  },
  // The words for a script of the page that did not run, when the page's own
  // messages did not run either.
  damagedWords() {
    return tappalooFiles.afreshTaken()
      ? ['site-damaged', 'Sitenin Dosyaları Bozuk!',
         'Bu sitenin oyun dosyaları yeniden alındığında da bozuk geliyor: sorun sitede. Kaydınız güvende. ' +
         'Biraz sonra yeniden deneyin ya da sitenin sahibine bildirin.']
      : ['files-damaged', 'Oyun Dosyaları Bozuk Geldi!',
         'Sayfanın dosyaları bu tarayıcıya bozuk ulaştı. Kaydınız güvende. "Yeniden yükle" sayfayı ve oyunun ' +
         'dosyalarını sunucudan yeniden alır.'];
  },
  // A plain box of this script's own, in the page's red: [id, title, text],
  // with the ways on where there are any.
  plainBox([id, title, text], withWays) {
    if (document.querySelector('.refusal')) return;
    const box = document.createElement('div');
    box.id = id;
    box.className = 'refusal';
    const h = document.createElement('h2');
    const p = document.createElement('p');
    h.textContent = title;
    p.textContent = text;
    box.append(h, p);
    const button = (label, act) => {
      const b = document.createElement('button');
      b.type = 'button';
      b.textContent = label;
      b.onclick = act;
      box.appendChild(b);
    };
    if (withWays) {
      button('Yeniden yükle', tappalooFiles.reloadPastCaches);
      button('Kaydı indir', tappalooFiles.downloadStoredSave);
    }
    document.body.appendChild(box);
    console.error('HATA: ' + title + ': ' + tappalooFiles.failed.join(', '));
  },
  downloadStoredSave() {
    tappalooFiles.storedSave().then((bytes) => {
      if (!bytes) return;
      const link = document.createElement('a');
      link.href = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
      link.download = 'tappaloo-save-' + new Date().toISOString().slice(0, 10) + '.txt';
      document.body.appendChild(link);
      link.click();
      link.remove();
    });
  },
  // A failed script of the page, asked for again past the cache to tell why:
  // gone from the host (the site was updated: the page moves to the current
  // version, as versions.js does for the game's files), or damaged.
  say() {
    const t = tappalooFiles;
    if (!t.failed.length || t.judging) return;
    t.judging = true;
    const why = t.uncheckable();
    if (why) {
      t.plainBox(why, false);
      return;
    }
    const name = t.failed[0];
    fetch(t.folder + name, { cache: 'reload' }).then((r) => {
      const gone = r.status === 404 || r.status === 410 || /text\/html/i.test(r.headers.get('content-type') || '');
      return gone && t.moveOn(name + ' (' + r.status + ')');
    }, () => false).then((moving) => {
      if (moving) return;
      if (typeof page !== 'undefined' && page.damagedDownload) page.damagedDownload(t.failed.join(', '));
      else t.plainBox(t.damagedWords(), true);
    });
  },
  // This version is gone from the host: the page moves to the current one,
  // once a tab; true when it does.
  moveOn(what) {
    if (typeof page !== 'undefined' && page.versionGone) return page.versionGone(what);
    try {
      if (sessionStorage.getItem(tappalooFiles.GONE + tappalooFiles.version) !== null) return false;
      sessionStorage.setItem(tappalooFiles.GONE + tappalooFiles.version, String(Date.now()));
    } catch (e) { return false; }
    location.reload();
    return true;
  },
};
tappalooFiles.version = (/\/(v-[0-9a-f]+)\/$/.exec(tappalooFiles.folder) || ['', ''])[1];
window.addEventListener('error', (e) => {
  const t = e.target;
  if (!t || t.tagName !== 'SCRIPT' || !(t.src || '').startsWith(tappalooFiles.folder + 'page/')) return;
  tappalooFiles.failed.push(t.src.slice(tappalooFiles.folder.length));
  // Said once the page's scripts have all had their turn.
  if (document.readyState !== 'loading') tappalooFiles.say();
}, true);
document.addEventListener('DOMContentLoaded', tappalooFiles.say);
