// Writing the save (part of the browser's storage script, built with the
// others into one; storage.js has the calls' table): one transaction per
// save, in order, whose outcome the game reads on a later frame; the save as
// a file the player keeps or brings; the ways on past a damaged save.

let persistAsked = false;
function finished(ok, error) {
  outcome = ok ? { ok: true } : { ok: false, error: describe(error) };
  failure = ok ? null : outcome.error;
  // Progress made: the browser is asked, once, not to evict the save.
  if (ok && !persistAsked) {
    persistAsked = true;
    try { navigator.storage.persist().catch(() => {}); } catch (e) { /* not offered */ }
  }
}
// One transaction per write, in the order of the saves (the database runs
// them in that order, so the newest save is the one kept).
storage.write = (name, bytes) => {
  if (mode !== 'stored') return;
  if (leaving && !knowsItOwns()) journal(name, bytes);
  else write(name, bytes, leaving);
};
function write(name, bytes, withJournal) {
  let fenced = false, thrown = null, tx;
  if (withJournal) journal(name, bytes);
  const upTo = journalCount, going = leaving;
  try {
    tx = db.transaction(FILES, 'readwrite');
    const store = tx.objectStore(FILES);
    const put = () => {
      try {
        store.put(bytes, name);
      } catch (e) {
        thrown = e;
        tx.abort();
        return;
      }
      // A tab that goes may be gone before the next task: commit now.
      if (going && tx.commit) tx.commit();
    };
    if (going) {
      put();  // this tab knows it owns the save (see storage.write)
    } else {
      // Whether this tab still owns the save is settled before anything
      // is put: a tab that lost it stores nothing.
      const owner = store.get(OWNER);
      owner.onsuccess = () => {
        if (owner.result !== me) {
          fenced = true;
          tx.abort();
          return;
        }
        put();
      };
    }
  } catch (e) {
    // A leaving save's journal is kept: the page may be going, and the
    // next start stores it (when this tab still owned the save).
    finished(false, e);
    return;
  }
  settled = new Promise((done) => {
    tx.oncomplete = () => {
      unjournalUpTo(name, upTo);
      finished(true);
      done();
    };
    tx.onabort = () => {
      // Ended with the page, or refused: a leaving save's journal stays, as
      // above; one that another tab's claim fenced off goes.
      if (fenced) {
        unjournalUpTo(name, upTo);
        moved();
      } else {
        finished(false, thrown || tx.error || 'yazma durduruldu');
      }
      done();
    };
  });
}
storage.failing = () => failure;
storage.takeOutcome = () => {
  const o = outcome;
  outcome = null;
  return o;
};

// ---- the save as a file the player keeps --------------------------------
// The save as the game last wrote it, byte for byte; null before any.
storage.saveBytes = () => {
  try {
    return FS.readFile(saveFolder + '/save_data.txt');
  } catch (e) {
    return null;
  }
};
// The newest save there is: as the game last wrote it, else as stored
// (a game refused before it read its save), else null.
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
        const get = opened.transaction(FILES, 'readonly').objectStore(FILES).get('save_data.txt');
        get.onsuccess = () => { opened.close(); done(get.result ? new Uint8Array(get.result) : null); };
        get.onerror = () => { opened.close(); done(null); };
      } catch (e) { opened.close(); done(null); }
    };
  });
};
// A save file the player brought: checked by the game first, then stored
// in place of the current save in one transaction; the page then starts
// the game again from it. Resolves {ok}, or {why} in Turkish.
storage.replaceSave = (bytes) => {
  const notASave = 'Bu dosya geçerli bir Tappaloo kaydı değil (başka bir dosya, bozuk ya da ' +
                 'değiştirilmiş). Şu anki kaydınız olduğu gibi duruyor.';
  if (!acceptable(bytes)) return Promise.resolve({ why: notASave });
  if (mode !== 'stored') {
    return Promise.resolve({ why: 'Tarayıcının kayıt alanı kullanılamıyor: kayıt yüklenemez.' });
  }
  // From here the running game writes nothing more: the brought save wins.
  mode = 'replacing';
  return new Promise((done) => {
    const tx = db.transaction(FILES, 'readwrite');
    const store = tx.objectStore(FILES);
    const owner = store.get(OWNER);
    owner.onsuccess = () => { if (owner.result !== me) tx.abort(); };
    store.put(new Uint8Array(bytes), 'save_data.txt');
    tx.oncomplete = () => {
      takeJournals('save_data.txt');  // the brought save is newer than any journalled
      storage.stopRequested = true;
      done({ ok: true });
    };
    tx.onabort = () => {
      mode = 'stored';
      done({ why: 'Kayıt yazılamadı (' + describe(tx.error) + '). Şu anki kaydınız olduğu gibi duruyor.' });
    };
  });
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
     ['Yeni oyun', () => {
       startAfresh(damaged).then((result) => {
         if (result.ok) location.reload();
         else page().notice('Yeni oyun başlatılamadı: ' + result.why, 'UYARI: yeni oyun baslatilamadi: ' + result.why);
       });
     }]]);
};
// The damaged save moved aside and the save removed, in one transaction
// of the save's owner; the page then starts the game again, new.
function startAfresh(damaged) {
  if (mode !== 'stored') return Promise.resolve({ why: 'tarayıcının kayıt alanı kullanılamıyor.' });
  mode = 'replacing';
  return new Promise((done) => {
    const tx = db.transaction(FILES, 'readwrite');
    const store = tx.objectStore(FILES);
    const owner = store.get(OWNER);
    owner.onsuccess = () => {
      if (owner.result !== me) {
        tx.abort();
        return;
      }
      if (damaged) store.put(new Uint8Array(damaged), DAMAGED + 'save_data.txt');
      store.delete('save_data.txt');
    };
    tx.oncomplete = () => {
      takeJournals('save_data.txt');
      storage.stopRequested = true;
      done({ ok: true });
    };
    tx.onabort = () => {
      mode = 'stored';
      done({ why: describe(tx.error || 'oyun baska bir sekmede') });
    };
  });
}
