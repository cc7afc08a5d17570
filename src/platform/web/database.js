// The game's own database and the claim on it (part of the browser's storage
// script; storage.js has the states and the calls): opened, with the player
// asked when it does not answer; the tab made the save's owner and the
// stored files read in one transaction (or, where the browser refuses the
// owner's write, read alone); the claim that brings them into the page's
// folder; the database opened and claimed again after it went away; and
// the save an earlier version kept elsewhere.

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
// The database in use, until it goes away (site data cleared, or deleted
// from another page of the site).
function useDatabase(db) {
  store.db = db;
  db.onversionchange = () => {
    db.close();  // another page of the site deletes or upgrades it: it must not wait on this tab
    if (store.db === db) become('gone', 'veritabani baska bir sayfada degistirildi ya da silindi');
  };
  db.onclose = () => { if (store.db === db) become('gone', 'veritabani kapandi'); };
}

// Every stored file in one transaction, and, when own, this tab made the
// save's owner in it: a tab that claimed before is fenced off from then on.
// Resolves {owner (the one before), generation, files, damaged}.
function readStored(own) {
  return new Promise((done, fail) => {
    const found = { owner: null, generation: 0, files: {}, damaged: null };
    const tx = store.db.transaction(FILES, own ? 'readwrite' : 'readonly');
    const files = tx.objectStore(FILES);
    const previous = files.get(OWNER);
    previous.onsuccess = () => { found.owner = previous.result === undefined ? null : previous.result; };
    if (own) files.put(me, OWNER);
    const cursor = files.openCursor();
    cursor.onsuccess = () => {
      const c = cursor.result;
      if (!c) return;
      if (c.key === GENERATION + SAVE_NAME && typeof c.value === 'number') found.generation = c.value;
      else if (c.key === DAMAGED + SAVE_NAME) found.damaged = new Uint8Array(c.value);
      else if (typeof c.key === 'string' && /^[A-Za-z0-9_.-]+$/.test(c.key) && c.key !== OWNER) {
        found.files[c.key] = new Uint8Array(c.value);
      }
      c.continue();
    };
    tx.oncomplete = () => { done(found); };
    tx.onabort = () => { fail(tx.error || 'okunamadi'); };
  });
}
// The claim's reading: owned where the browser takes the owner's write,
// else read alone ({refused: why}), the save played but not yet stored.
function readAndOwn() {
  return readStored(true).catch((why) => readStored(false).then((found) => Object.assign(found, { refused: why })));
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
  const read = listed.then((there) => (there ? openEarlier() : undefined));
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
          .get(EARLIER_FOLDER + SAVE_NAME);
        get.onsuccess = () => {
          const entry = get.result;
          if (entry && entry.contents) store.earlier[SAVE_NAME] = new Uint8Array(entry.contents);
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

// The database opened, from platform_web.cpp's OpenSaveStorage; without one
// the tab plays from memory.
storage.open = (folder) => {
  store.folder = folder;
  return openPatiently().then((opened) => {
    if (opened.error) {
      store.chosenWithout = !!opened.chosen;
      become('memory', opened.error);
      store.noStorage = describe(opened.error);
      return;
    }
    useDatabase(opened.db);
  }, (e) => {
    become('memory', e);
    store.noStorage = describe(e);
  });
};
// The claim, from platform_web.cpp's LockForThisProcess: {ok}, or {ok:
// false, error} for a tab without storage.
storage.claim = () => {
  if (store.state !== 'claiming') return Promise.resolve({ ok: false, error: store.noStorage || store.state });
  return claimAmongTabs().then(readAndOwn).then(settleClaim).catch((e) => {
    become('memory', e);
    return { ok: false, error: describe(e) };
  });
};
// What the claim found, in the page's folder: the newest of the stored save
// and the journal; then this tab the owner, or refused.
function settleClaim(found) {
  store.claimedFrom = found.owner;
  store.storedGeneration = store.generation = found.generation;
  const left = takeJournal(SAVE_NAME, found.owner, found.files[SAVE_NAME], found.generation);
  if (left) {
    found.files[SAVE_NAME] = left.bytes;
    store.generation = left.generation;
  }
  Object.keys(found.files).forEach((name) => { FS.writeFile(store.folder + '/' + name, found.files[name]); });
  // While a damaged save is kept aside, the page offers it beside the save controls.
  if (found.damaged) page().offerDamagedCopy(found.damaged);
  if (store.state !== 'claiming') return { ok: false, error: 'oyun baska bir sekmede' };
  if (found.refused) {
    become('refused', found.refused);
    if (left) keepUnstored(SAVE_NAME, left.bytes, left.generation);
  } else {
    become('owner', 'sahiplenildi');
    if (left) put(SAVE_NAME, left.bytes, left.generation, true, false);  // stored again, journalled until it is
  }
  return (found.files[SAVE_NAME] ? Promise.resolve() : readEarlier()).then(() => ({ ok: true }));
}
storage.earlier = (name) => (Object.prototype.hasOwnProperty.call(store.earlier, name) ? store.earlier[name] : null);

// After the database went away: opened again and claimed, the game's newest
// save stored in it. Resolves true once stored; false leaves the state as
// it is (tried again at the next save point).
function reopen() {
  return openOwn().then((opened) => {
    if (opened.error || store.state !== 'gone') {
      closeLate(opened);
      return false;
    }
    useDatabase(opened.db);
    return storeUnstored().then((ok) => {
      // Gone again at once: this connection is let go too, so that only one
      // is ever open.
      if (!ok && store.state === 'gone' && store.db === opened.db) {
        store.db = null;
        try { opened.db.close(); } catch (e) { /* closed already */ }
      }
      return ok;
    });
  });
}
