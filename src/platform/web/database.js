// The game's own database (part of the browser's storage script, built
// with the others into one; storage.js has the calls' table): opened, with
// the player asked when it does not answer; the tab made the save's owner
// and the stored files read in one transaction; the claim that brings them
// into the page's folder; and the save an earlier version kept elsewhere.

function openOwn() {
  return new Promise(function (done) {
    var request;
    try {
      request = indexedDB.open(DATABASE, 1);
    } catch (e) {
      done({ error: e });
      return;
    }
    request.onupgradeneeded = function () { request.result.createObjectStore(FILES); };
    request.onsuccess = function () { done({ db: request.result }); };
    request.onerror = function (e) {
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
  var attempt = openOwn();
  var wait = function () {
    return Promise.race([attempt, later(PATIENCE_MS, null)]).then(function (answer) {
      if (answer) return answer;
      var asked = page().ask({
        id: 'storage-silent', title: 'Kayıt Alanı Yanıt Vermiyor',
        text: 'Tarayıcının kayıt alanı yanıt vermiyor. Yeniden deneyebilir ya da ' +
              'kaydetmeden oynayabilirsiniz (ilerlemeniz bu sekme kapanınca kaybolur).',
        buttons: [['Tekrar dene', 'again'], ['Kaydetmeden oyna', 'without']],
        log: 'UYARI: tarayici kayit alani yanit vermiyor',
      });
      return Promise.race([attempt, asked.answer]).then(function (choice) {
        asked.close();
        if (choice === 'without') {
          attempt.then(closeLate);
          return { error: 'tarayici kayit alani yanit vermiyor; kaydetmeden oynaniyor', chosen: true };
        }
        if (choice !== 'again') return choice;  // it answered meanwhile
        // Again: whichever attempt answers first is taken, the other closed.
        var earlier = attempt, fresh = openOwn();
        attempt = Promise.race([earlier, fresh]);
        attempt.then(function (won) {
          earlier.then(function (a) { if (a !== won) closeLate(a); });
          fresh.then(function (a) { if (a !== won) closeLate(a); });
        });
        return wait();
      });
    });
  };
  return wait();
}

// Marks this tab as the save's owner and reads every stored file, in one
// transaction: a tab that claimed before it is fenced off from then on.
function readAndOwn() {
  return new Promise(function (done, fail) {
    var files = {};
    var tx = db.transaction(FILES, 'readwrite');
    var store = tx.objectStore(FILES);
    var previous = store.get(OWNER);
    previous.onsuccess = function () { files[OWNER] = previous.result; };
    store.put(me, OWNER);
    var cursor = store.openCursor();
    cursor.onsuccess = function () {
      var c = cursor.result;
      if (!c) return;
      if (typeof c.key === 'string' && /^[A-Za-z0-9_.-]+$/.test(c.key) && c.key !== OWNER) {
        files[c.key] = new Uint8Array(c.value);
      }
      c.continue();
    };
    tx.oncomplete = function () { done(files); };
    tx.onabort = function () { fail(tx.error || 'okunamadi'); };
  });
}
// The save an earlier version kept, if any; its database is never made
// when it does not exist, and never changed.
function readEarlier() {
  // Listed first where the browser lists databases: opening one that does
  // not exist makes it in some browsers, even with its creation undone.
  var listed;
  try {
    listed = indexedDB.databases().then(function (all) {
      return all.some(function (d) { return d.name === EARLIER_DATABASE; });
    }, function () { return true; });
  } catch (e) {
    listed = Promise.resolve(true);
  }
  var read = listed.then(function (there) { return there ? openEarlier() : undefined; });
  return Promise.race([read, later(PATIENCE_MS)]);
}
function openEarlier() {
  return new Promise(function (done) {
    var request;
    try {
      request = indexedDB.open(EARLIER_DATABASE);
    } catch (e) {
      done();
      return;
    }
    request.onupgradeneeded = function () { request.transaction.abort(); };
    request.onerror = function (e) {
      if (e && e.preventDefault) e.preventDefault();
      done();
    };
    request.onsuccess = function () {
      var old = request.result;
      try {
        if (!old.objectStoreNames.contains(EARLIER_STORE)) {
          old.close();
          done();
          return;
        }
        var get = old.transaction(EARLIER_STORE, 'readonly').objectStore(EARLIER_STORE)
          .get(EARLIER_FOLDER + 'save_data.txt');
        get.onsuccess = function () {
          var entry = get.result;
          if (entry && entry.contents) earlierFiles['save_data.txt'] = new Uint8Array(entry.contents);
          old.close();
          done();
        };
        get.onerror = function () { old.close(); done(); };
      } catch (e) {
        old.close();
        done();
      }
    };
  });
}

// The claim, from platform_web.cpp's LockForThisProcess.
var saveFolder = 'data';
storage.claim = function (folder) {
  saveFolder = folder;
  openPatiently().then(function (opened) {
    if (opened.error) {
      mode = 'memory';
      if (!opened.chosen) sayStorageRefused(opened.error);
      return { ok: false, error: describe(opened.error) };
    }
    db = opened.db;
    db.onversionchange = function () { db.close(); };
    return claimAmongTabs().then(readAndOwn).then(function (files) {
      // A leaving save whose transaction never ended is newer than any
      // stored, when the tab that left it was the save's owner and the game
      // accepts it.
      var owner = files[OWNER];
      delete files[OWNER];
      var left = takeJournal('save_data.txt', owner, files['save_data.txt']);
      if (left) files['save_data.txt'] = left;
      var names = Object.keys(files);
      for (var i = 0; i < names.length; i++) FS.writeFile(folder + '/' + names[i], files[names[i]]);
      if (mode !== 'waiting') return { ok: false, error: 'oyun baska bir sekmede' };
      mode = 'stored';
      if (left) write('save_data.txt', left, true);  // stored again, journalled until it is
      return (files['save_data.txt'] ? Promise.resolve() : readEarlier()).then(function () {
        return { ok: true };
      });
    });
  }).catch(function (e) {
    if (mode === 'waiting') mode = 'memory';
    sayStorageRefused(e);
    return { ok: false, error: describe(e) };
  }).then(function (result) { storage.claimed = result; });
};
storage.earlier = function (name) {
  return Object.prototype.hasOwnProperty.call(earlierFiles, name) ? earlierFiles[name] : null;
};
