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
// The record is window.tappalooFiles.
(() => {
  // name in the version's folder -> [size, sha256]; every file but this one.
  const FILES = {};  // @FILES@
  const TAKEN = 'tappaloo-afresh-taken:';
  const folder = new URL('..', document.currentScript.src).href;
  const version = (/\/(v-[0-9a-f]+)\/$/.exec(folder) || ['', ''])[1];
  const later = (ms) => new Promise((done) => { setTimeout(done, ms); });
  const hex = (buffer) => Array.from(new Uint8Array(buffer), (b) => b.toString(16).padStart(2, '0')).join('');

  const files = window.tappalooFiles = {
    folder,
    version,
    files: FILES,
    failed: [],  // the page's own scripts that did not run
    // Whether bytes are the file as shipped: true or false, or null where
    // the file is not listed. Without a digest (a page on plain http away
    // from this machine has none) the size alone tells.
    async shipped(name, bytes) {
      const want = FILES[name];
      if (!want) return null;
      if (bytes.byteLength !== want[0]) return false;
      if (!(window.crypto && crypto.subtle)) return true;
      return hex(await crypto.subtle.digest('SHA-256', bytes)) === want[1];
    },
    // Whether this load came from "Yeniden yükle" in this tab, for this
    // version, and the game has not started since: a file damaged now came
    // so from the host itself.
    afreshTaken() {
      try { return sessionStorage.getItem(TAKEN + version) !== null; } catch (e) { return false; }
    },
    // The game started: the files came whole.
    started() {
      try { sessionStorage.removeItem(TAKEN + version); } catch (e) { /* nothing kept */ }
    },
    // "Yeniden yükle": the installed game's copy of this version dropped,
    // every file of it asked for again past the browser's cache (what the
    // host answers now replaces what was kept), the page loaded afresh. A
    // host that does not answer in time does not hold the page.
    reloadPastCaches() {
      try { sessionStorage.setItem(TAKEN + version, String(Date.now())); } catch (e) { /* a plain reload */ }
      const dropped = window.caches
        ? caches.keys().then((names) => Promise.all(names
          .filter((n) => n.startsWith('tappaloo ') && n.endsWith(' ' + version))
          .map((n) => caches.delete(n)))).catch(() => {})
        : Promise.resolve();
      const names = Object.keys(FILES).concat(['page/integrity.js']);
      const refetched = dropped.then(() => Promise.all(names.map((name) => fetch(folder + name, { cache: 'reload' })
        .then((r) => r.arrayBuffer()).catch(() => null))));
      Promise.race([refetched, later(20000)]).then(() => { location.reload(); });
    },
    // Whether these files of the version, as the browser's cache now gives
    // them, are as shipped (the decoder's, which its worker loads with no
    // digest); one that is not is asked for again past the cache, so that
    // the next load has it whole. Resolves true when every one was.
    whole(names) {
      return Promise.all(names.map((name) => fetch(folder + name).then((r) => r.arrayBuffer())
        .then((bytes) => files.shipped(name, bytes)).catch(() => null)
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
  };

  // Where the page's scripts cannot be checked at all: opened from disk, or
  // in a frame sandboxed without its origin.
  files.fromDisk = {
    title: 'Oyun Diskten Açılamıyor!',
    text: 'Bu tarayıcı, diskten açılan bir sayfanın oyun dosyalarını okumasına izin vermiyor. Oyunu bir ' +
          'yerel web sunucusuyla açın (oyunun klasöründe: python3 -m http.server 8080, sonra ' +
          'http://127.0.0.1:8080/ adresi) ya da oyunun masaüstü sürümünü indirip oynayın.',
  };
  const uncheckable = () => {
    if (location.protocol === 'file:') return ['opened-from-disk', files.fromDisk.title, files.fromDisk.text];
    if (self.origin === 'null') {
      return ['download-failed', 'Oyun İndirilemedi!',
              'Bu sayfa kendi adresi olmadan bir çerçevede açılmış: tarayıcı oyunun dosyalarını burada ' +
              'çalıştırmıyor. Oyunu kendi sayfasında açın.'];
    }
    return null;
  };
  // A script of the page that did not run: said by the page's box, or, when
  // the page's own messages did not run, by this plain one.
  const plainBox = (why) => {
    if (document.querySelector('.refusal')) return;
    const box = document.createElement('div');
    box.className = 'refusal';
    const title = document.createElement('h2');
    const text = document.createElement('p');
    const taken = files.afreshTaken();
    [box.id, title.textContent, text.textContent] = why || (taken
      ? ['site-damaged', 'Sitenin Dosyaları Bozuk!',
         'Bu sitenin oyun dosyaları yeniden alındığında da bozuk geliyor: sorun sitede. Kaydınız güvende. ' +
         'Biraz sonra yeniden deneyin ya da sitenin sahibine bildirin.']
      : ['files-damaged', 'Oyun Dosyaları Bozuk Geldi!',
         'Sayfanın dosyaları bu tarayıcıya bozuk ulaştı. Kaydınız güvende. "Yeniden yükle" sayfayı ve oyunun ' +
         'dosyalarını sunucudan yeniden alır.']);
    box.append(title, text);
    if (why) {
      document.body.appendChild(box);
      console.error('HATA: sayfanin dosyalari denetlenemiyor: ' + files.failed.join(', '));
      return;
    }
    const button = (label, act) => {
      const b = document.createElement('button');
      b.type = 'button';
      b.textContent = label;
      b.onclick = act;
      box.appendChild(b);
    };
    button('Yeniden yükle', files.reloadPastCaches);
    button('Kaydı indir', () => {
      files.storedSave().then((bytes) => {
        if (!bytes) return;
        const link = document.createElement('a');
        link.href = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
        link.download = 'tappaloo-save-' + new Date().toISOString().slice(0, 10) + '.txt';
        document.body.appendChild(link);
        link.click();
        link.remove();
      });
    });
    document.body.appendChild(box);
    console.error('HATA: sayfanin dosyasi bozuk geldi: ' + files.failed.join(', '));
  };
  // A failed script asked for again past the cache, to tell why: gone from
  // the host (the site was updated: the page moves to the current version,
  // as versions.js does for the game's files), or damaged.
  const GONE = 'tappaloo-moved-from:';
  let judging = false;
  const say = () => {
    if (!files.failed.length || judging) return;
    judging = true;
    const why = uncheckable();
    if (why) {
      plainBox(why);
      return;
    }
    const name = files.failed[0];
    fetch(folder + name, { cache: 'reload' }).then((r) => {
      const gone = r.status === 404 || r.status === 410 || /text\/html/i.test(r.headers.get('content-type') || '');
      if (!gone) return false;
      if (window.page && page.versionGone) return page.versionGone(name + ' (' + r.status + ')');
      try {
        if (sessionStorage.getItem(GONE + version) !== null) return false;
        sessionStorage.setItem(GONE + version, String(Date.now()));
      } catch (e) { return false; }
      location.reload();
      return true;
    }, () => false).then((moving) => {
      if (moving) return;
      if (window.page && page.damagedDownload) page.damagedDownload(files.failed.join(', '));
      else plainBox();
    });
  };
  window.addEventListener('error', (e) => {
    const t = e.target;
    if (!t || t.tagName !== 'SCRIPT' || !(t.src || '').startsWith(folder + 'page/')) return;
    files.failed.push(t.src.slice(folder.length));
    // Said once the page's scripts have all had their turn.
    if (document.readyState === 'loading') return;
    say();
  }, true);
  document.addEventListener('DOMContentLoaded', say);
})();
