// The browser's side of the game's platform (platform_web.cpp calls it),
// run before the game as part of its script. It keeps the save in the
// browser's storage, a database of the game's own:
//   - the tab's claim on the save: the database opened (with the player
//     asked when it does not answer), one tab at a time (a Web Lock, or
//     messages between tabs where there are no locks; a second tab may take
//     the game over), then the stored files brought into the page's folder;
//   - each save written through in a transaction of its own, whose outcome
//     the game reads on a later frame; a tab that is no longer the save's
//     owner never writes over the one that is;
//   - a save when the tab is hidden, closed or frozen, and when the graphics
//     are lost.
// What the player reads comes from the page (Module.tappalooPage).
Module.tappalooStorage = (function () {
  'use strict';
  var DATABASE = 'tappaloo-save', FILES = 'files', OWNER = '.owner';
  // Where earlier versions kept the save: the in-memory folder mirrored into
  // a database named after the folder, which other games on a host's origin
  // may share. Only read, never written or deleted.
  var EARLIER_DATABASE = '/data', EARLIER_STORE = 'FILE_DATA', EARLIER_FOLDER = '/data/';
  var PATIENCE_MS = 4000;  // the database may take this long before the player is asked
  var HANDOVER_MS = 2000;  // another tab may take this long to hand the game over
  var LOCK = 'tappaloo-save', CHANNEL = 'tappaloo-save';
  // A save made while the tab goes is also kept, whole, in the page's local
  // storage until its transaction ends: some browsers (WebKit) end a leaving
  // page's transactions unfinished. Found at the next start, it is the newest
  // save, and is stored again once the game has accepted it. Each tab keeps
  // its own entry (JOURNAL + file name + ':' + tab), so a tab that lost the
  // save never writes over the owner's.
  var JOURNAL = 'tappaloo-save:';
  // Saves the game refused, kept aside in the database (never brought into
  // the game's folder, never deleted by the game): a damaged save the player
  // started a new game over, and a leaving save's journal the game refused.
  var DAMAGED = 'damaged:', REFUSED_JOURNAL = 'refused-journal:';
  var MAX_SAVE_BYTES = 64 * 1024;  // as the game's own reader
  var me = Math.random().toString(36).slice(2) + Date.now().toString(36);

  var self = {
    claimed: null,         // {ok, error} once the claim is settled
    stopRequested: false,  // the game moved to another tab, or the graphics are gone
  };
  var mode = 'waiting';    // 'stored' (writes go to the database), 'memory', 'moved'
  var db = null, channel = null, releaseLock = null;
  var earlierFiles = {};
  var outcome = null;      // the newest finished write, not yet told to the game
  var failure = null;      // why the newest finished write failed, or null
  var settled = Promise.resolve();  // the newest write's end
  // A write made while the tab goes (hidden, closed, frozen, lost graphics,
  // handed over). A going page may run no callback again (closed, frozen,
  // kept in the back-forward cache), and a transaction waiting on one would
  // hold every other tab's claim and writes: a leaving save is put and
  // committed at once, and only while this tab knows it owns the save (it
  // has not slept since its ownership was last settled). Otherwise it is
  // journalled only, and the next start judges the journal by the owner.
  var leaving = false;
  var SLEPT_MS = 3000;        // a gap this long between the page's ticks: it slept
  var lastTick = Date.now();  // the page's latest tick
  var slept = false;          // asleep or frozen since ownership was last settled
  var settling = false;       // a check of ownership under way
  var waitingForHere = null, waitingForGiven = null;

  function page() {
    return Module.tappalooPage || {
      notice: function (text, log) { console.warn(log); },
      stop: function (id, title, text, log) { console.error(log); },
      ask: function () { return { answer: new Promise(function () {}), close: function () {} }; },
      keepFile: function () {},
      pickSave: function () {},
    };
  }
  function describe(e) {
    if (!e) return 'bilinmeyen hata';
    if (typeof e === 'string') return e;
    return (e.name || 'Error') + (e.message ? ': ' + e.message : '');
  }
  function later(ms, value) {
    return new Promise(function (done) { setTimeout(function () { done(value); }, ms); });
  }

  // ---- opening the database ------------------------------------------------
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

  // ---- one tab at a time ---------------------------------------------------
  function heard(message) {
    var m = message.data || {};
    if (m.from === me) return;
    if (m.type === 'who' && mode === 'stored') channel.postMessage({ type: 'here', from: me });
    else if (m.type === 'here' && waitingForHere) waitingForHere();
    else if (m.type === 'give' && mode === 'stored') handOver();
    else if (m.type === 'given' && waitingForGiven) waitingForGiven();
  }
  // A Web Lock: 'taken', 'busy', or 'refused' (a browser blocking site data).
  function lock(options) {
    return new Promise(function (done) {
      var granted = false;
      try {
        navigator.locks.request(LOCK, options, function (held) {
          if (!held) {
            done('busy');
            return undefined;
          }
          granted = true;
          done('taken');
          return new Promise(function (release) { releaseLock = release; });
        }).catch(function () {
          if (granted) moved();  // another tab took it
          else done('refused');
        });
      } catch (e) {
        done('refused');
      }
    });
  }
  // Without locks: another tab playing answers on the channel.
  function askAround() {
    if (!channel) return Promise.resolve('taken');
    return new Promise(function (done) {
      var answered = false;
      waitingForHere = function () {
        if (!answered) { answered = true; waitingForHere = null; done('busy'); }
      };
      channel.postMessage({ type: 'who', from: me });
      setTimeout(function () {
        if (!answered) { answered = true; waitingForHere = null; done('taken'); }
      }, 300);
    });
  }
  // Asks the tab playing to save and stop; it may be frozen or gone.
  function handedOver() {
    if (!channel) return later(300);
    return new Promise(function (done) {
      var timer = setTimeout(done, HANDOVER_MS);
      waitingForGiven = function () { clearTimeout(timer); waitingForGiven = null; done(); };
      channel.postMessage({ type: 'give', from: me });
    });
  }
  function takeTurn() {
    try {
      channel = new BroadcastChannel(CHANNEL);
      channel.onmessage = heard;
    } catch (e) {
      channel = null;
    }
    var locks = null;
    try { locks = navigator.locks || null; } catch (e) { locks = null; }
    var first = locks ? lock({ ifAvailable: true }) : askAround();
    return first.then(function (state) {
      if (state === 'refused') {
        locks = null;
        return askAround();
      }
      return state;
    }).then(function (state) {
      if (state !== 'busy') return undefined;
      var asked = page().ask({
        id: 'already-open', title: 'Oyun Zaten Açık!',
        text: 'Tappaloo bu tarayıcıda başka bir sekmede açık. Burada oynarsanız oyun ' +
              'o sekmede kaydedilip kapanır ve buradan devam eder.',
        buttons: [['Burada oyna', 'here']],
        log: 'HATA: oyun zaten acik: bu tarayicida baska bir sekme Tappaloo oynuyor',
      });
      return asked.answer.then(function () {
        asked.close();
        return handedOver();
      }).then(function () {
        return locks ? lock({ steal: true }) : undefined;
      });
    });
  }
  // This tab no longer plays: the game stops, and never writes again.
  function moved() {
    if (mode === 'moved') return;
    mode = 'moved';
    self.stopRequested = true;
    if (releaseLock) { releaseLock(); releaseLock = null; }
    page().stop('moved', 'Oyun Başka Sekmede',
      'Tappaloo başka bir sekmede açıldı ve oradan devam ediyor. Bu sekmeyi kapatabilirsiniz.',
      'UYARI: oyun baska bir sekmeye tasindi');
  }
  // Another tab asked for the game: save now, say so once it is stored, stop.
  function handOver() {
    leave();
    var last = settled;
    moved();
    last.then(function () {
      if (channel) channel.postMessage({ type: 'given', from: me });
    });
  }

  // ---- reading ---------------------------------------------------------------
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
  self.claim = function (folder) {
    saveFolder = folder;
    openPatiently().then(function (opened) {
      if (opened.error) {
        mode = 'memory';
        if (!opened.chosen) {
          page().notice('Tarayıcı kayıt alanına izin vermiyor: ilerlemeniz bu sekme kapanınca kaybolacak.',
                        'UYARI: tarayici depolamasi kullanilamiyor: ' + describe(opened.error));
        }
        return { ok: false, error: describe(opened.error) };
      }
      db = opened.db;
      db.onversionchange = function () { db.close(); };
      return takeTurn().then(readAndOwn).then(function (files) {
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
      page().notice('Tarayıcı kayıt alanına izin vermiyor: ilerlemeniz bu sekme kapanınca kaybolacak.',
                    'UYARI: tarayici depolamasi kullanilamiyor: ' + describe(e));
      return { ok: false, error: describe(e) };
    }).then(function (result) { self.claimed = result; });
  };
  self.earlier = function (name) {
    return Object.prototype.hasOwnProperty.call(earlierFiles, name) ? earlierFiles[name] : null;
  };

  // ---- the leaving saves' journal -------------------------------------------
  var journalCount = 0;  // journal entries this tab wrote
  function toText(bytes) {
    var text = '';
    for (var i = 0; i < bytes.length; i++) text += String.fromCharCode(bytes[i]);
    return btoa(text);
  }
  function fromText(text) {
    var raw = atob(text), bytes = new Uint8Array(raw.length);
    for (var i = 0; i < raw.length; i++) bytes[i] = raw.charCodeAt(i);
    return bytes;
  }
  function journalKey(name) { return JOURNAL + name + ':' + me; }
  function journal(name, bytes) {
    try {
      journalCount += 1;
      localStorage.setItem(journalKey(name), JSON.stringify({ at: me + ':' + journalCount, bytes: toText(bytes) }));
    } catch (e) { /* no local storage: the transaction alone */ }
  }
  // Once a write is stored, this tab's journal entry up to it is spent (the
  // database runs the writes in order). An entry written after it stays.
  function unjournalUpTo(name, count) {
    try {
      var entry = JSON.parse(localStorage.getItem(journalKey(name)) || 'null');
      if (entry && typeof entry.at === 'string' && Number(entry.at.split(':')[1]) <= count) {
        localStorage.removeItem(journalKey(name));
      }
    } catch (e) { /* nothing kept */ }
  }
  // Every tab's entry for name (and the one key earlier versions used), each
  // removed as it is read: [{tab, bytes}].
  function takeJournals(name) {
    var found = [];
    try {
      var keys = [];
      for (var i = 0; i < localStorage.length; i++) {
        var key = localStorage.key(i);
        if (key === JOURNAL + name || key.indexOf(JOURNAL + name + ':') === 0) keys.push(key);
      }
      keys.forEach(function (key) {
        var entry = null;
        try {
          entry = JSON.parse(localStorage.getItem(key) || 'null');
          if (entry && typeof entry.at === 'string' && typeof entry.bytes === 'string') {
            found.push({ tab: entry.at.split(':')[0], bytes: fromText(entry.bytes) });
          }
        } catch (e) { /* not an entry this game wrote: dropped */ }
        localStorage.removeItem(key);
      });
    } catch (e) { /* no local storage */ }
    return found;
  }
  function sameBytes(a, b) {
    if (!a || !b || a.length !== b.length) return false;
    for (var i = 0; i < a.length; i++) if (a[i] !== b[i]) return false;
    return true;
  }
  // The save a leaving tab journalled, when it is newer than the stored one:
  // its tab owned the save, its bytes differ from those stored, and the game
  // accepts them. The journal is spent either way (the save that wins is
  // journalled again, by this tab, until it is stored); refused bytes are
  // kept aside and said once.
  function takeJournal(name, owner, stored) {
    var left = null;
    takeJournals(name).forEach(function (entry) {
      if (entry.tab !== owner || sameBytes(entry.bytes, stored)) return;
      if (acceptable(entry.bytes)) {
        left = entry.bytes;
        return;
      }
      keepAside(REFUSED_JOURNAL + name, entry.bytes);
      page().notice('Tarayıcıda kalan son kayıt bozuk olduğu için kullanılmadı: oyun saklanan kayıttan ' +
                    'devam ediyor.',
                    'UYARI: birakilan son kayit oyunca reddedildi; veritabaninda ' + REFUSED_JOURNAL + name +
                    ' adiyla ayri saklandi');
    });
    return left;
  }
  // Whether the game would load these bytes as its save.
  function acceptable(bytes) {
    if (!bytes || bytes.length > MAX_SAVE_BYTES || !Module._tappaloo_save_acceptable) return false;
    var at = Module._malloc(Math.max(1, bytes.length));
    HEAPU8.set(bytes, at);
    var accepted = Module._tappaloo_save_acceptable(at, bytes.length) === 1;
    Module._free(at);
    return accepted;
  }
  // Bytes the game refused, kept under a key of their own while this tab
  // owns the save.
  function keepAside(key, bytes) {
    try {
      var tx = db.transaction(FILES, 'readwrite');
      var store = tx.objectStore(FILES);
      var owner = store.get(OWNER);
      owner.onsuccess = function () {
        if (owner.result === me) store.put(new Uint8Array(bytes), key);
        else tx.abort();
      };
      tx.onabort = function () { console.warn('UYARI: ' + key + ' saklanamadi: ' + describe(tx.error)); };
    } catch (e) {
      console.warn('UYARI: ' + key + ' saklanamadi: ' + describe(e));
    }
  }

  // ---- writing ---------------------------------------------------------------
  var persistAsked = false;
  function finished(ok, error) {
    outcome = ok ? { ok: true } : { ok: false, error: describe(error) };
    failure = ok ? null : outcome.error;
    // Progress made: the browser is asked, once, not to evict the save.
    if (ok && !persistAsked) {
      persistAsked = true;
      try { navigator.storage.persist().catch(function () {}); } catch (e) { /* not offered */ }
    }
  }
  // One transaction per write, in the order of the saves (the database runs
  // them in that order, so the newest save is the one kept).
  self.write = function (name, bytes) {
    if (mode !== 'stored') return;
    if (leaving && !knowsItOwns()) journal(name, bytes);
    else write(name, bytes, leaving);
  };
  function knowsItOwns() {
    return !slept && Date.now() - lastTick < SLEPT_MS;
  }
  // Ticks while the page runs; after a gap (a frozen or sleeping tab, or a
  // hidden one whose timers the browser slowed), ownership is settled again
  // by reading the owner: another tab may have taken the game over meanwhile.
  function tick() {
    var now = Date.now();
    if (now - lastTick >= SLEPT_MS) slept = true;
    lastTick = now;
    if (!slept || settling || mode !== 'stored') return;
    settling = true;
    try {
      var read = db.transaction(FILES, 'readonly').objectStore(FILES).get(OWNER);
      read.onsuccess = function () {
        settling = false;
        if (read.result === me) slept = false;
        else moved();
      };
      read.onerror = function () { settling = false; };
    } catch (e) {
      settling = false;
    }
  }
  function write(name, bytes, withJournal) {
    var fenced = false, thrown = null, tx;
    if (withJournal) journal(name, bytes);
    var upTo = journalCount, going = leaving;
    try {
      tx = db.transaction(FILES, 'readwrite');
      var store = tx.objectStore(FILES);
      var put = function () {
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
        put();  // this tab knows it owns the save (see self.write)
      } else {
        // Whether this tab still owns the save is settled before anything
        // is put: a tab that lost it stores nothing.
        var owner = store.get(OWNER);
        owner.onsuccess = function () {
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
    settled = new Promise(function (done) {
      tx.oncomplete = function () {
        unjournalUpTo(name, upTo);
        finished(true);
        done();
      };
      tx.onabort = function () {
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
  self.failing = function () { return failure; };
  self.takeOutcome = function () {
    var o = outcome;
    outcome = null;
    return o;
  };

  // ---- the save as a file the player keeps --------------------------------
  // The save as the game last wrote it, byte for byte; null before any.
  self.saveBytes = function () {
    try {
      return FS.readFile(saveFolder + '/save_data.txt');
    } catch (e) {
      return null;
    }
  };
  // A save file the player brought: checked by the game first, then stored
  // in place of the current save in one transaction; the page then starts
  // the game again from it. Resolves {ok}, or {why} in Turkish.
  self.replaceSave = function (bytes) {
    var notASave = 'Bu dosya geçerli bir Tappaloo kaydı değil (başka bir dosya, bozuk ya da ' +
                   'değiştirilmiş). Şu anki kaydınız olduğu gibi duruyor.';
    if (!acceptable(bytes)) return Promise.resolve({ why: notASave });
    if (mode !== 'stored') {
      return Promise.resolve({ why: 'Tarayıcının kayıt alanı kullanılamıyor: kayıt yüklenemez.' });
    }
    // From here the running game writes nothing more: the brought save wins.
    mode = 'replacing';
    return new Promise(function (done) {
      var tx = db.transaction(FILES, 'readwrite');
      var store = tx.objectStore(FILES);
      var owner = store.get(OWNER);
      owner.onsuccess = function () { if (owner.result !== me) tx.abort(); };
      store.put(new Uint8Array(bytes), 'save_data.txt');
      tx.oncomplete = function () {
        takeJournals('save_data.txt');  // the brought save is newer than any journalled
        self.stopRequested = true;
        done({ ok: true });
      };
      tx.onabort = function () {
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
  self.offerWaysPastDamagedSave = function () {
    var damaged = self.saveBytes();
    page().stop('save-damaged', 'Kayıt Bozuk!',
      'Bu tarayıcıda saklanan kayıt bozuk ya da değiştirilmiş, oyun onu açamıyor. Bozuk kaydı bir ' +
      'dosya olarak saklayabilir, elinizdeki bir kayıt dosyasını yükleyebilir ya da yeni bir oyuna ' +
      'başlayabilirsiniz (bozuk kayıt silinmez, tarayıcıda ayrıca saklanır).',
      'HATA: tarayicida saklanan kayit bozuk: indirilebilir, yerine kayit yuklenebilir ya da yeni oyun baslatilabilir',
      [['Bozuk kaydı indir', function () { page().keepFile(damaged, 'tappaloo-bozuk-kayit'); }],
       ['Kayıt yükle', function () { page().pickSave(); }],
       ['Yeni oyun', function () {
         startAfresh(damaged).then(function (result) {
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
    return new Promise(function (done) {
      var tx = db.transaction(FILES, 'readwrite');
      var store = tx.objectStore(FILES);
      var owner = store.get(OWNER);
      owner.onsuccess = function () {
        if (owner.result !== me) {
          tx.abort();
          return;
        }
        if (damaged) store.put(new Uint8Array(damaged), DAMAGED + 'save_data.txt');
        store.delete('save_data.txt');
      };
      tx.oncomplete = function () {
        takeJournals('save_data.txt');
        self.stopRequested = true;
        done({ ok: true });
      };
      tx.onabort = function () {
        mode = 'stored';
        done({ why: describe(tx.error || 'oyun baska bir sekmede') });
      };
    });
  }

  // ---- leaving ---------------------------------------------------------------
  function leave() {
    if (mode !== 'stored' || !Module._tappaloo_leaving) return;
    leaving = true;
    try { Module._tappaloo_leaving(); } finally { leaving = false; }
  }
  self.watchLeaving = function () {
    // A hidden tab may be closed with no time for its last save (Firefox can
    // end a hidden tab's page before that save is stored): while hidden, the
    // game is also saved as of each second the browser gives it.
    var hiddenSaves = null;
    document.addEventListener('visibilitychange', function () {
      if (document.visibilityState === 'hidden') {
        leave();
        if (!hiddenSaves) hiddenSaves = setInterval(leave, 1000);
      } else if (hiddenSaves) {
        clearInterval(hiddenSaves);
        hiddenSaves = null;
      }
    });
    window.addEventListener('pagehide', leave);
    document.addEventListener('freeze', function () {
      leave();
      slept = true;  // until its ownership is settled again
    });
    setInterval(tick, 500);
    // Phones drop the graphics under memory pressure: save, stop, say so,
    // and start again once the browser gives them back.
    var canvas = Module.canvas;
    canvas.addEventListener('webglcontextlost', function (e) {
      e.preventDefault();
      leave();
      self.stopRequested = true;
      var stored = settled;
      page().stop('graphics-lost', 'Grafikler Kayboldu',
        'Tarayıcı oyunun grafiklerini kapattı. İlerlemeniz kaydedildi; grafikler geri ' +
        'gelince oyun kendiliğinden yeniden açılır, ya da sayfayı şimdi yenileyin.',
        'HATA: WebGL baglami kayboldu; oyun kaydedildi',
        [['Sayfayı yenile', function () { stored.then(function () { location.reload(); }); }]]);
    }, false);
    canvas.addEventListener('webglcontextrestored', function () {
      settled.then(function () { location.reload(); });
    }, false);
  };

  return self;
})();

// Start-up's pictures decoded in a Web Worker (decoder.js, built from
// decoder_web.c with raylib's own loader), so that the page's thread only
// uploads them while the loading screen keeps moving. A few files are sent
// ahead of the one the game waits for, which keeps the worker busy without
// holding every decoded picture at once. Where the worker cannot start or
// fails, each picture the game asks for is refused and the game decodes it
// itself, as it always could.
Module.tappalooDecoding = (function () {
  var AHEAD = 3;
  var self = {
    // ?check-decoding: the game compares each picture with its own decoding
    // of it, and the outcomes are kept here for whoever asked.
    checking: /[?&]check-decoding(&|=|$)/.test(location.search),
    checked: [],
    started: 0  // how many pictures the worker was given
  };
  var worker = null;
  var files = [];
  var sent = 0;
  var asked = 0;      // one past the furthest file the game has asked for
  var answers = {};   // index: the worker's answer, until taken
  var waiters = {};   // index: the game waiting for it
  var held = null;    // the answer being copied into the game

  function answer(index, message) {
    if (waiters[index]) {
      var done = waiters[index];
      delete waiters[index];
      done(message);
    } else {
      answers[index] = message;
    }
  }
  function fail() {
    // Everything not yet answered is the game's own to decode.
    if (worker) worker.terminate();
    worker = null;
    for (var i = 0; i < files.length; i++) {
      if (!(i in answers)) answer(i, { index: i, failed: true });
    }
  }
  function send() {
    while (worker && sent < files.length && sent < asked + AHEAD) {
      var index = sent++;
      var bytes = null;
      try { bytes = FS.readFile(files[index].path); } catch (e) { bytes = null; }
      if (!bytes) {
        answer(index, { index: index, failed: true });  // the game reports it as it always has
        continue;
      }
      worker.postMessage({ index: index, name: files[index].path, animated: files[index].animated,
                           bytes: bytes }, [bytes.buffer]);
    }
  }

  self.start = function (paths, animated) {
    if (typeof Worker !== 'function' || typeof WebAssembly !== 'object') return false;
    try {
      worker = new Worker(locateFile('decoder.js'));
    } catch (e) {
      return false;
    }
    files = paths.map(function (path, i) { return { path: path, animated: animated[i] }; });
    self.started = paths.length;
    worker.onmessage = function (event) {
      if (!('broken' in event.data)) {
        answer(event.data.index, event.data);
        return;
      }
      console.warn('Resim çözücü çalışamadı, resimler sayfada çözülüyor: ' + event.data.broken);
      fail();
    };
    worker.onerror = function (event) {
      console.warn('Resim çözücü çalışamadı, resimler sayfada çözülüyor: ' + (event.message || ''));
      fail();
    };
    send();
    return true;
  };
  // The index-th picture's answer: its size in bytes (kept in held for copy)
  // with its shape, or -1 when the game must decode it itself.
  self.take = function (index) {
    asked = Math.max(asked, index + 1);
    send();
    var got = (index in answers) ? Promise.resolve(answers[index])
                                 : new Promise(function (done) { waiters[index] = done; });
    delete answers[index];
    return got.then(function (message) {
      if (!message || message.failed) return null;
      held = message;
      return message;
    });
  };
  self.copy = function (to) {
    HEAPU8.set(new Uint8Array(held.pixels.buffer), to);
    held = null;
  };
  self.stop = function () {
    if (worker) worker.terminate();
    worker = null;
    answers = {};
    files = [];
  };
  self.report = function (path, frames, same) {
    self.checked.push({ path: path, frames: frames, same: same });
  };
  return self;
})();
