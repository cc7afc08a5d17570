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
  downloadFailed(what) {
    // A page opened from disk: some browsers (Chromium) refuse it its own
    // files, which no connection mends.
    if (location.protocol === 'file:') {
      page.stop('opened-from-disk', 'Oyun Diskten Açılamıyor!',
        'Bu tarayıcı, diskten açılan bir sayfanın oyun dosyalarını okumasına izin vermiyor. Oyunu bir ' +
        'yerel web sunucusuyla açın (oyunun klasöründe: python3 -m http.server 8080, sonra ' +
        'http://127.0.0.1:8080/ adresi) ya da oyunun masaüstü sürümünü indirip oynayın.',
        'HATA: sayfa diskten acildi, tarayici oyun dosyalarini vermiyor: ' + what);
      return;
    }
    page.stop('download-failed', 'Oyun İndirilemedi!',
      'Dosyalar indirilemedi. Bağlantınızı denetleyip sayfayı yenileyin.',
      'HATA: oyun indirilemedi: ' + what,
      [['Sayfayı yenile', () => { location.reload(); }]]);
  },
});
setInterval(() => {
  if (Date.now() - page.lastProgress > STALL_MS) page.stalled();
}, 500);
// The game's files, watched where they are fetched: a failed or refused
// fetch says so even where the browser hides the script's own errors (a
// sandboxed frame).
const gameFile = /index\.(data|wasm|js)(\?|$)/;
(() => {
  const open = XMLHttpRequest.prototype.open, send = XMLHttpRequest.prototype.send;
  XMLHttpRequest.prototype.open = function (method, url) {
    this.pageUrl = String(url);
    return open.apply(this, arguments);
  };
  XMLHttpRequest.prototype.send = function () {
    const xhr = this;
    if (gameFile.test(xhr.pageUrl || '')) {
      xhr.addEventListener('progress', page.progressed);
      xhr.addEventListener('error', () => { page.downloadFailed(xhr.pageUrl); });
      xhr.addEventListener('load', () => {
        if (xhr.status >= 400 || (xhr.status === 0 && !xhr.response)) {
          page.downloadFailed(xhr.pageUrl + ' (' + xhr.status + ')');
        }
      });
    }
    return send.apply(this, arguments);
  };
  if (window.fetch) {
    const fetch = window.fetch;
    window.fetch = function (what) {
      const url = String(what && what.url || what);
      const fetched = fetch.apply(this, arguments);
      if (!gameFile.test(url)) return fetched;
      return fetched.then((response) => {
        page.progressed();
        if (!response.ok) page.downloadFailed(url + ' (' + response.status + ')');
        return response;
      }, (e) => {
        page.downloadFailed(url + ': ' + e);
        throw e;
      });
    };
  }
})();
// The game's script itself failing to load.
window.addEventListener('error', (e) => {
  const t = e.target;
  if (t && t.tagName === 'SCRIPT' && gameFile.test(t.src || '')) page.downloadFailed(t.src);
}, true);
// A failed download throws from the downloader's own callbacks.
window.addEventListener('error', (e) => {
  const text = String(e.message || e.error || '');
  if (/NetworkError|index\.(data|wasm|js)|Failed to fetch|Loading data file failed/.test(text)) {
    page.downloadFailed(text);
  }
});
window.addEventListener('unhandledrejection', (e) => {
  const text = String(e.reason && (e.reason.message || e.reason));
  if (/fetch|wasm|NetworkError/i.test(text)) page.downloadFailed(text);
});
