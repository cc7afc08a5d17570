// The download of the game's files: the bar with the bytes done, a
// download that stalls, and one that fails (or is refused, as a page opened
// from disk is in Chromium) said with a way on. Part of the page (see
// messages.js).
const STALL_MS = 15000;  // a download with no progress this long says so
Object.assign(page, {
  downloading: true,
  lastProgress: Date.now(),
  megabytes(bytes) { return (bytes / 1e6).toFixed(1).replace('.', ','); },
  progress(loaded, total) {
    page.progressed();
    const fill = document.querySelector('#download .fill');
    if (fill && total > 0) fill.style.width = Math.min(100, 100 * loaded / total) + '%';
    const bytes = document.getElementById('download-bytes');
    if (bytes) bytes.textContent = total > 0
      ? page.megabytes(loaded) + ' / ' + page.megabytes(total) + ' MB indirildi'
      : page.megabytes(loaded) + ' MB indirildi';
  },
  progressed() {
    page.lastProgress = Date.now();
    const stalled = document.getElementById('download-stalled');
    if (stalled) stalled.remove();
  },
  downloaded() {
    page.downloading = false;
    const box = document.getElementById('download');
    if (box) box.remove();
  },
  // A download that stops coming: said under the bar, with a way on.
  stalled() {
    if (!page.downloading || page.stopped || document.getElementById('download-stalled')) return;
    const box = document.getElementById('download');
    if (!box) return;
    console.warn('UYARI: indirme ' + STALL_MS / 1000 + ' saniyedir ilerlemiyor');
    const note = document.createElement('div');
    note.id = 'download-stalled';
    note.style.textAlign = 'center';
    note.innerHTML = '<p></p><button type="button"></button>';
    note.firstChild.textContent = 'İndirme ilerlemiyor: ' + STALL_MS / 1000 +
      ' saniyedir hiçbir şey gelmedi. Bağlantınızı denetleyip yeniden deneyin.';
    note.lastChild.textContent = 'Yeniden dene';
    note.lastChild.onclick = () => { location.reload(); };
    box.appendChild(note);
  },
  // A download that failed: the network (what), or the server without the
  // file (missing, once the page has moved from this version already).
  downloadFailed(what, missing) {
    // A page opened from disk: some browsers (Chromium) refuse it its own
    // files, which no connection mends.
    if (location.protocol === 'file:') {
      const words = window.tappalooFiles ? tappalooFiles.fromDisk : {
        title: 'Oyun Diskten Açılamıyor!', text: 'Oyunu bir yerel web sunucusuyla açın.' };
      page.stop('opened-from-disk', words.title, words.text,
        'HATA: sayfa diskten acildi, tarayici oyun dosyalarini vermiyor: ' + what);
      return;
    }
    page.stop('download-failed', 'Oyun İndirilemedi!',
      missing ? 'Oyunun dosyaları sunucuda bulunamadı: site güncelleniyor olabilir. Biraz sonra yeniden yükleyin.'
              : 'Dosyalar indirilemedi. Bağlantınızı denetleyip yeniden yükleyin.',
      'HATA: oyun indirilemedi: ' + what,
      [['Yeniden yükle', page.reloadAfresh]]);
  },
  // A fetched file of the game's, judged by its answer: not this version's
  // (the page moves once, else says so), refused, or there.
  judged(url, status, type) {
    if (page.isGone(status, type)) {
      if (!page.versionGone(url + ' (' + status + ' ' + (type || '') + ')')) page.downloadFailed(url, true);
    } else if (status >= 400 || status === 0) {
      page.downloadFailed(url + ' (' + status + ')');
    }
  },
  // A script of the game's that did not run: asked for again to tell why:
  // gone, refused, unreachable, or there but broken. Asked so that the
  // browser's cache takes the answer: a good one replaces a damaged copy
  // kept there, for "Yeniden yükle".
  judgeScript(url, why) {
    if (page.stopped || page.moving || page.judging) return;
    page.judging = true;
    fetch(url, { cache: 'reload' }).then((response) => {
      if (page.isGone(response.status, response.headers.get('content-type')) || !response.ok) {
        page.judged(url, response.status, response.headers.get('content-type'));
      } else {
        page.damagedDownload(url + ': ' + why);
      }
    }, (e) => { page.downloadFailed(url + ': ' + e); });
  },
});
setInterval(() => {
  if (Date.now() - page.lastProgress > STALL_MS) page.stalled();
}, 500);
// The game's files, watched where they are fetched: a failed or refused
// fetch says so even where the browser hides the script's own errors (a
// sandboxed frame), and a file the server no longer has moves the page to
// the site's current version.
const gameFile = /\/(index\.(data|wasm|js)|decoder\.(js|wasm))(\?|$)/;
(() => {
  const open = XMLHttpRequest.prototype.open, send = XMLHttpRequest.prototype.send;
  XMLHttpRequest.prototype.open = function (method, url) {
    this.pageUrl = new URL(String(url), location.href).href;
    return open.apply(this, arguments);
  };
  XMLHttpRequest.prototype.send = function () {
    const xhr = this;
    if (gameFile.test(xhr.pageUrl || '')) {
      xhr.addEventListener('progress', page.progressed);
      xhr.addEventListener('error', () => { page.downloadFailed(xhr.pageUrl); });
      xhr.addEventListener('load', () => {
        if (xhr.status === 0 && xhr.response) return;  // from disk, where a browser allows it
        page.judged(xhr.pageUrl, xhr.status, xhr.getResponseHeader('content-type'));
      });
    }
    return send.apply(this, arguments);
  };
  if (window.fetch) {
    const fetch = window.fetch;
    window.fetch = function (what) {
      const url = new URL(String(what && what.url || what), location.href).href;
      const fetched = fetch.apply(this, arguments);
      if (!gameFile.test(url)) return fetched;
      return fetched.then((response) => {
        page.progressed();
        page.judged(url, response.status, response.headers.get('content-type'));
        return response;
      }, (e) => {
        page.downloadFailed(url + ': ' + e);
        throw e;
      });
    };
  }
})();
// The game's script failing to load, refused for its digest, or arriving in
// a form that does not run.
window.addEventListener('error', (e) => {
  const t = e.target;
  if (t && t.tagName === 'SCRIPT' && gameFile.test(t.src || '')) page.judgeScript(t.src, 'yuklenemedi ya da ozeti tutmadi');
}, true);
// The page's first script (integrity.js, which says so for the others) did
// not run: damaged, or gone. It ran before this one, so what it left tells.
if (!window.tappalooFiles && page.version) page.judgeScript(page.folder + 'page/integrity.js', 'calismadi');
window.addEventListener('error', (e) => {
  if (gameFile.test(e.filename || '') && e.error instanceof SyntaxError) {
    page.judgeScript(e.filename, String(e.message));
    return;
  }
  // A failed download throws from the downloader's own callbacks.
  const text = String(e.message || e.error || '');
  if (/NetworkError|Failed to fetch|Loading data file failed/.test(text)) page.downloadFailed(text);
});
window.addEventListener('unhandledrejection', (e) => {
  const text = String(e.reason && (e.reason.message || e.reason));
  if (/fetch|NetworkError/i.test(text)) page.downloadFailed(text);
});
