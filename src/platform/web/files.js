// The save as a file the player keeps or brings, and the ways on past a
// damaged save (part of the browser's storage script; storage.js has the
// states and the calls). What each offers follows the tab's state: a tab
// whose game moved elsewhere says so, never that storage is missing.

// The save as the game last wrote it, byte for byte; null before any.
storage.saveBytes = () => {
  try {
    return FS.readFile(store.folder + '/' + SAVE_NAME);
  } catch (e) {
    return null;
  }
};
// The newest save there is: as the game last wrote it, else as stored (a
// game refused before it read its save), else null.
storage.newestSave = () => {
  const written = storage.saveBytes();
  if (written) return Promise.resolve(written);
  return new Promise((done) => {
    let request;
    try { request = indexedDB.open(DATABASE); } catch (e) { done(null); return; }
    request.onupgradeneeded = () => { request.transaction.abort(); };  // none: nothing made
    request.onerror = () => { done(null); };
    request.onsuccess = () => {
      const opened = request.result;
      try {
        const get = opened.transaction(FILES, 'readonly').objectStore(FILES).get(SAVE_NAME);
        get.onsuccess = () => { opened.close(); done(get.result ? new Uint8Array(get.result) : null); };
        get.onerror = () => { opened.close(); done(null); };
      } catch (e) { opened.close(); done(null); }
    };
  });
};
// Why this tab cannot put a save in the save's place now, or null.
function cannotReplace() {
  switch (store.state) {
    case 'owner': case 'refused': return null;
    case 'moved': return 'Oyun başka bir sekmede açık: kaydı orada yükleyin.';
    case 'replacing': return 'Bir kayıt zaten yükleniyor.';
    case 'gone': return 'Tarayıcının kayıt alanı şu an yazılamıyor: biraz sonra yeniden deneyin.';
    default: return 'Tarayıcının kayıt alanı kullanılamıyor: kayıt yüklenemez.';
  }
}
// In one transaction of the save's owner, change(files) is made and the
// running game writes nothing more; the page then starts the game again.
// Resolves {ok}, or {why} with the state as it was.
function replaceStored(change) {
  become('replacing', 'kaydin yerine yenisi yaziliyor');
  return claimAndWrite((files) => {
    change(files);
    store.generation += 1;
    files.put(store.generation, GENERATION + SAVE_NAME);
  }).then((end) => {
    if (end === 'stored') {
      takeJournals(SAVE_NAME);  // what was brought is newer than anything journalled
      stopGame('kaydin yerine yenisi saklandi; sayfa yeniden aciliyor');
      return { ok: true };
    }
    if (end === 'fenced') {
      become('moved', 'kaydi baska bir sekme sahiplendi');
      return { why: 'Oyun başka bir sekmede açık: kaydı orada yükleyin.' };
    }
    become(store.replacedFrom, end);
    return { why: 'Kayıt yazılamadı (' + describe(end) + '). Şu anki kaydınız olduğu gibi duruyor.' };
  });
}
// A save file the player brought: checked by the game first, then stored in
// place of the current save; the page then starts the game again from it.
// Resolves {ok}, or {why} in Turkish.
storage.replaceSave = (bytes) => {
  if (!acceptable(bytes)) {
    return Promise.resolve({ why: 'Bu dosya geçerli bir Tappaloo kaydı değil (başka bir dosya, bozuk ya da ' +
                                  'değiştirilmiş). Şu anki kaydınız olduğu gibi duruyor.' });
  }
  const why = cannotReplace();
  if (why) return Promise.resolve({ why });
  return replaceStored((files) => { files.put(new Uint8Array(bytes), SAVE_NAME); });
};

// ---- a damaged save ----------------------------------------------------------
// The game refused the stored save and showed why; a browser player cannot
// reach the file, so the page offers the ways on: keep the damaged bytes as
// a file, bring a save file (checked by the game as always), or start a new
// game with the damaged save kept aside in the database.
storage.offerWaysPastDamagedSave = () => {
  const damaged = storage.saveBytes();
  page().stop('save-damaged', 'Kayıt Bozuk!',
    'Bu tarayıcıda saklanan kayıt bozuk ya da değiştirilmiş, oyun onu açamıyor. Bozuk kaydı bir ' +
    'dosya olarak saklayabilir, elinizdeki bir kayıt dosyasını yükleyebilir ya da yeni bir oyuna ' +
    'başlayabilirsiniz (bozuk kayıt silinmez, tarayıcıda ayrıca saklanır).',
    'HATA: tarayicida saklanan kayit bozuk: indirilebilir, yerine kayit yuklenebilir ya da yeni oyun baslatilabilir',
    [['Bozuk kaydı indir', () => { page().keepFile(damaged, 'tappaloo-bozuk-kayit'); }],
     ['Kayıt yükle', () => { page().pickSave(); }],
     ['Yeni oyun', () => { startAfresh(damaged); }]]);
};
// "Yeni oyun": the damaged save moved aside and the save removed, in one
// transaction of the save's owner; the page then starts the game again,
// new. A second press while the first is stored does nothing.
function startAfresh(damaged) {
  if (store.state === 'replacing') return;
  const why = cannotReplace();
  const started = why ? Promise.resolve({ why }) : replaceStored((files) => {
    if (damaged) files.put(new Uint8Array(damaged), DAMAGED + SAVE_NAME);
    files.delete(SAVE_NAME);
  });
  started.then((result) => {
    if (result.ok) location.reload();
    else page().notice('Yeni oyun başlatılamadı: ' + result.why, 'UYARI: yeni oyun baslatilamadi: ' + result.why);
  });
}
