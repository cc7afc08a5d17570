// The page (web/shell.html) is built from these scripts, loaded in order
// before the game's own script: integrity.js (this version's files and the
// way past every cache), messages.js, downloads.js, versions.js,
// save_files.js, module.js. They share one record, `page`, which the game's
// platform scripts reach as Module.tappalooPage (its calls are listed in
// src/platform/web/storage.js). The service worker (sw.js) keeps them with
// the rest of a version's files.
//
// This one: the messages that stop the game or warn, over the page, in the
// game's own red, yellow and white.
const page = {
  stopped: false,
  // This version's files and the way past every cache (integrity.js), or
  // null where that script did not run.
  files: window.tappalooFiles || null,
  // This page's files: the folder of its version, named for a digest of
  // them (scripts/lib/web-version), whose page/ holds this script; and the
  // site's folder above it, where index.html and sw.js are. A page built
  // without one (the benchmark's floor) reads its files from beside it.
  folder: new URL('..', document.currentScript.src).href,
  version: '',
  site: '',
  // A clear stop instead of a black page; the first reason is the one
  // shown, but one said over the others (the game moved to another tab) takes
  // their place. buttons: [label, what it does] pairs.
  stop(id, title, text, log, buttons, over) {
    if (page.moving || (page.stopped && !over)) return;  // moving: the next version starts at once
    if (over) document.querySelectorAll('.refusal').forEach((box) => { box.remove(); });
    page.stopped = true;
    page.downloaded();
    document.getElementById('save-files').className = '';
    console.error(log);
    const box = page.box(id, title, text, buttons || []);
    document.body.appendChild(box);
  },
  box(id, title, text, buttons) {
    const box = document.createElement('div');
    box.id = id;
    box.className = 'refusal';
    box.innerHTML = '<h2></h2><p></p>';
    box.firstChild.textContent = title;
    box.lastChild.textContent = text;
    buttons.forEach((b) => {
      const button = document.createElement('button');
      button.type = 'button';
      button.textContent = b[0];
      button.onclick = b[1];
      box.appendChild(button);
    });
    return box;
  },
  // A question over the page until it is answered: {answer, close}.
  ask(q) {
    console.warn(q.log);
    page.downloaded();
    let answered;
    const answer = new Promise((done) => { answered = done; });
    const box = page.box(q.id, q.title, q.text, q.buttons.map((b) => [b[0], () => { answered(b[1]); }]));
    document.body.appendChild(box);
    return { answer, close() { box.remove(); } };
  },
  notice(text, log) {
    console.warn(log);
    const box = document.createElement('div');
    box.id = 'notice';
    box.textContent = text;
    document.body.appendChild(box);
    setTimeout(() => { box.style.opacity = '0'; }, 8000);
    setTimeout(() => { box.remove(); }, 9500);
  },
  // What stopped the game once its own screen has shown (the damaged save
  // has ways of its own, storage.js): the refusal in the words of a browser
  // player's way on.
  refused(kind) {
    const ways = [['Yeniden yükle', page.reloadAfresh], ['Kaydı indir', page.downloadSave]];
    if ((kind === 'altered' || kind === 'missing') && page.siteDamaged(kind + ': oyunun resim ve ses dosyalari')) return;
    const afresh = ' Kaydınız güvende. "Yeniden yükle" sayfayı ve oyunun dosyalarını sunucudan yeniden alır; ' +
                   '"Kaydı indir" kaydınızı bir dosya olarak saklar.';
    if (kind === 'altered') {
      page.stop('refused-assets', 'Oyun Dosyaları Bozulmuş!',
        'Oyunun resim ve ses dosyaları bu tarayıcıya bozuk ya da değiştirilmiş olarak ulaştı.' + afresh,
        'HATA: oyunun resim ve ses dosyalari degismis', ways);
    } else if (kind === 'missing') {
      page.stop('refused-assets', 'Oyun Dosyaları Bulunamadı!',
        'Oyunun resim ve ses dosyaları bu tarayıcıya ulaşmadı.' + afresh,
        'HATA: oyunun resim ve ses dosyalari yok', ways);
    } else {
      page.stop('refused', 'Oyun Başlatılamadı!', 'Oyun bu tarayıcıda başlatılamadı.' + afresh,
        'HATA: oyun baslatilamadi', ways);
    }
  },
  // The game's files arrived but cannot run (cut short, altered): said as
  // what it is, with the way on.
  damagedDownload(what) {
    if (page.siteDamaged(what)) return;
    page.stop('files-damaged', 'Oyun Dosyaları Bozuk Geldi!',
      'Oyunun dosyaları bu tarayıcıya bozuk ulaştı. Kaydınız güvende. "Yeniden yükle" sayfayı ve oyunun ' +
      'dosyalarını sunucudan yeniden alır.',
      'HATA: oyun dosyasi bozuk geldi: ' + what,
      [['Yeniden yükle', page.reloadAfresh], ['Kaydı indir', page.downloadSave]]);
  },
  // The same files damaged again after "Yeniden yükle" took them afresh:
  // the site's own files are damaged, which no reload here mends. Said
  // instead of the damaged download (true), with the ways on still.
  siteDamaged(what) {
    if (!(window.tappalooFiles && tappalooFiles.afreshTaken())) return false;
    page.stop('site-damaged', 'Sitenin Dosyaları Bozuk!',
      'Bu sitenin oyun dosyaları yeniden alındığında da bozuk geliyor: sorun sitede, bu tarayıcıda değil. ' +
      'Kaydınız güvende. Biraz sonra yeniden deneyin ya da sitenin sahibine bildirin.',
      'HATA: sitenin dosyalari yeniden alindiginda da bozuk: ' + what,
      [['Yeniden yükle', page.reloadAfresh], ['Kaydı indir', page.downloadSave]]);
    return true;
  },
  noWebGL() {
    page.stop('no-webgl', 'Grafik Başlatılamadı!',
      'Bu tarayıcı WebGL açamıyor. Donanım hızlandırmayı ya da WebGL\'i açın veya başka bir tarayıcı deneyin.',
      'HATA: WebGL baslatilamadi');
  },
  hasWebGL() {
    try {
      const c = document.createElement('canvas');
      return !!(window.WebGLRenderingContext && (c.getContext('webgl2') || c.getContext('webgl')));
    } catch (e) { return false; }
  },
};
page.version = (/\/(v-[0-9a-f]+)\/$/.exec(page.folder) || ['', ''])[1];
page.site = page.version ? new URL('..', page.folder).href : page.folder;
// The page's scripts run: the words for a page without them go.
(document.getElementById('download-lost') || { remove() {} }).remove();
