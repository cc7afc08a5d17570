// The game's own database (part of the browser's storage script, built
// with the others into one; storage.js has the calls' table): opened, with
// the player asked when it does not answer; the tab made the save's owner
// and the stored files read in one transaction; the claim that brings them
// into the page's folder; and the save an earlier version kept elsewhere.

function openOwn() {
  return new Promise((done) => {
    let request;
    try {
      request = indexedDB.open(DATABASE, 1);
    } catch (e) {
      done({ error: e });
      return;
    }
    request.onupgradeneeded = () => { request.result.createObjectStore(FILES); };
    request.onsuccess = () => { done({ db: request.result }); };
    request.onerror = (e) => {
      if (e && e.preventDefault) e.preventDefault();
      done({ error: request.error || 'acilamadi' });
    };
  });
}
function closeLate(answer) {
  if (answer && answer.db) answer.db.close();
}
// The database, or why there is none. When it has not answered in time the
// player chooses: try again, or play without saving (and a database that
// answers after that is closed unused).
function openPatiently() {
  let attempt = openOwn();
  const wait = () => Promise.race([attempt, later(PATIENCE_MS, null)]).then((answer) => {
    if (answer) return answer;
    const asked = page().ask({
      id: 'storage-silent', title: 'Kayıt Alanı Yanıt Vermiyor',
      text: 'Tarayıcının kayıt alanı yanıt vermiyor. Yeniden deneyebilir ya da ' +
            'kaydetmeden oynayabilirsiniz (ilerlemeniz bu sekme kapanınca kaybolur).',
      buttons: [['Tekrar dene', 'again'], ['Kaydetmeden oyna', 'without']],
      log: 'UYARI: tarayici kayit alani yanit vermiyor',
    });
    return Promise.race([attempt, asked.answer]).then((choice) => {
      asked.close();
      if (choice === 'without') {
        attempt.then(closeLate);
        return { error: 'tarayici kayit alani yanit vermiyor; kaydetmeden oynaniyor', chosen: true };
      }
      if (choice !== 'again') return choice;  // it answered meanwhile
      // Again: whichever attempt answers first is taken, the other closed.
      const earlier = attempt, fresh = openOwn();
      attempt = Promise.race([earlier, fresh]);
      attempt.then((won) => {
        earlier.then((a) => { if (a !== won) closeLate(a); });
        fresh.then((a) => { if (a !== won) closeLate(a); });
      });
      return wait();
    });
  });
  return wait();
}

// Marks this tab as the save's owner and reads every stored file, in one
// transaction: a tab that claimed before it is fenced off from then on.
function readAndOwn() {
  return new Promise((done, fail) => {
    const files = {};
    const tx = db.transaction(FILES, 'readwrite');
    const store = tx.objectStore(FILES);
    const previous = store.get(OWNER);
    previous.onsuccess = () => { files[OWNER] = previous.result; };
    store.put(me, OWNER);
    const cursor = store.openCursor();
    cursor.onsuccess = () => {
      const c = cursor.result;
      if (!c) return;
      if (typeof c.key === 'string' && /^[A-Za-z0-9_.-]+$/.test(c.key) && c.key !== OWNER) {
        files[c.key] = new Uint8Array(c.value);
      }
      c.continue();
    };
    tx.oncomplete = () => { done(files); };
    tx.onabort = () => { fail(tx.error || 'okunamadi'); };
  });
}
// The save an earlier version kept, if any; its database is never made
// when it does not exist, and never changed.
function readEarlier() {
  // Listed first where the browser lists databases: opening one that does
  // not exist makes it in some browsers, even with its creation undone.
  let listed;
  try {
    listed = indexedDB.databases().then((all) => all.some((d) => d.name === EARLIER_DATABASE), () => true);
  } catch (e) {
    listed = Promise.resolve(true);
  }
  const read = listed.then((there) => there ? openEarlier() : undefined);
  return Promise.race([read, later(PATIENCE_MS)]);
}
function openEarlier() {
  return new Promise((done) => {
    let request;
    try {
      request = indexedDB.open(EARLIER_DATABASE);
    } catch (e) {
      done();
      return;
    }
    request.onupgradeneeded = () => { request.transaction.abort(); };
    request.onerror = (e) => {
      if (e && e.preventDefault) e.preventDefault();
      done();
    };
    request.onsuccess = () => {
      const old = request.result;
      try {
        if (!old.objectStoreNames.contains(EARLIER_STORE)) {
          old.close();
          done();
          return;
        }
        const get = old.transaction(EARLIER_STORE, 'readonly').objectStore(EARLIER_STORE)
          .get(EARLIER_FOLDER + 'save_data.txt');
        get.onsuccess = () => {
          const entry = get.result;
          if (entry && entry.contents) earlierFiles['save_data.txt'] = new Uint8Array(entry.contents);
          old.close();
          done();
        };
        get.onerror = () => { old.close(); done(); };
      } catch (e) {
        old.close();
        done();
      }
    };
  });
}

// The claim, from platform_web.cpp's LockForThisProcess.
let saveFolder = 'data';
storage.claim = (folder) => {
  saveFolder = folder;
  openPatiently().then((opened) => {
    if (opened.error) {
      mode = 'memory';
      if (!opened.chosen) sayStorageRefused(opened.error);
      return { ok: false, error: describe(opened.error) };
    }
    db = opened.db;
    db.onversionchange = () => { db.close(); };
    return claimAmongTabs().then(readAndOwn).then((files) => {
      // A leaving save whose transaction never ended is newer than any
      // stored, when the tab that left it was the save's owner and the game
      // accepts it.
      const owner = files[OWNER];
      delete files[OWNER];
      const left = takeJournal('save_data.txt', owner, files['save_data.txt']);
      if (left) files['save_data.txt'] = left;
      const names = Object.keys(files);
      for (let i = 0; i < names.length; i++) FS.writeFile(folder + '/' + names[i], files[names[i]]);
      if (mode !== 'waiting') return { ok: false, error: 'oyun baska bir sekmede' };
      mode = 'stored';
      if (left) write('save_data.txt', left, true);  // stored again, journalled until it is
      return (files['save_data.txt'] ? Promise.resolve() : readEarlier()).then(() => ({
        ok: true
      }));
    });
  }).catch((e) => {
    if (mode === 'waiting') mode = 'memory';
    sayStorageRefused(e);
    return { ok: false, error: describe(e) };
  }).then((result) => { storage.claimed = result; });
};
storage.earlier = (name) => Object.prototype.hasOwnProperty.call(earlierFiles, name) ? earlierFiles[name] : null;
