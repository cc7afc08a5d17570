// Writing the save (part of the browser's storage script; storage.js has
// the states and the calls): each save of the game as its state allows, one
// transaction per save, in order, whose outcome the game reads on a later
// frame; and, while the browser stores none, the newest save kept and tried
// again at each save point.

function finished(ok, error) {
  store.outcome = ok ? { ok: true } : { ok: false, error: describe(error) };
  store.failure = ok ? null : store.outcome.error;
  // Progress stored: the browser is asked, once, not to evict the save when
  // it needs room (it may still be cleared by the player).
  if (ok && !store.persistAsked) {
    store.persistAsked = true;
    try { navigator.storage.persist().catch(() => {}); } catch (e) { /* not offered */ }
  }
}
// A leaving save (the tab goes: closed, hidden, frozen, lost graphics,
// handed over) is put and committed at once, and only while the tab knows it
// owns the save (leaving.js); otherwise it is journalled only, and the next
// start judges it by its generation and its owner.
storage.write = (name, bytes, leaving) => {
  if (!holdsTheGame()) return;
  store.generation += 1;
  const generation = store.generation;
  if (store.state !== 'owner') {
    keepUnstored(name, bytes, generation);
    // Tried again now, but not as the tab goes: a transaction waiting on a
    // going page's callback would hold every other tab's claim.
    if (leaving) return;
    store.settled = store.settled.then(store.state === 'gone' ? reopen : storeUnstored);
    return;
  }
  if (leaving && !knowsItOwns()) journal(name, bytes, generation);
  else put(name, bytes, generation, leaving, leaving);
};
// A save the browser does not store now: journalled, and the newest kept
// for the next try.
function keepUnstored(name, bytes, generation) {
  journal(name, bytes, generation);
  store.unstored = { name, bytes, generation };
  finished(false, store.failure || 'tarayici kaydi saklamiyor');
}
// One save stored, this tab the save's owner: its bytes and generation put
// in a transaction of their own, the database running them in the order of
// the saves. Ownership is settled first, in the same transaction (a tab
// that lost the save stores nothing), but for a leaving save (going), put at
// once (see storage.write) and committed, as a going page may run no
// callback again. withJournal: the save is journalled until it is stored.
function put(name, bytes, generation, withJournal, going) {
  if (withJournal) journal(name, bytes, generation);
  let fenced = false, thrown = null, tx;
  try {
    tx = store.db.transaction(FILES, 'readwrite');
    const files = tx.objectStore(FILES);
    const putAll = () => {
      try {
        files.put(bytes, name);
        files.put(generation, GENERATION + name);
      } catch (e) {
        thrown = e;
        tx.abort();
        return;
      }
      if (going && tx.commit) tx.commit();
    };
    if (going) {
      putAll();
    } else {
      const owner = files.get(OWNER);
      owner.onsuccess = () => {
        if (owner.result !== me) {
          fenced = true;
          tx.abort();
          return;
        }
        putAll();
      };
    }
  } catch (e) {
    refusedWrite(name, bytes, generation, e, going);
    return;
  }
  store.settled = new Promise((done) => {
    tx.oncomplete = () => {
      stored(name, generation);
      done();
    };
    tx.onabort = () => {
      // Ended with the page, or refused: its journal, if any, stays for the
      // next start. One that another tab's claim fenced off goes.
      if (fenced) {
        unjournalUpTo(name, generation);
        become('moved', 'kaydi baska bir sekme sahiplendi');
      } else {
        refusedWrite(name, bytes, generation, thrown || tx.error || 'yazma durduruldu', going);
      }
      done();
    };
  });
}
function stored(name, generation) {
  unjournalUpTo(name, generation);
  store.storedGeneration = Math.max(store.storedGeneration, generation);
  if (store.unstored && store.unstored.generation <= generation) store.unstored = null;
  finished(true);
}
// A write the browser did not take: the database gone, or writes refused;
// the save kept for the next try either way.
function refusedWrite(name, bytes, generation, why, going) {
  if (store.state === 'owner') become(connectionGone(why) ? 'gone' : 'refused', why);
  keepUnstored(name, bytes, generation);
  finished(false, why);
  // A database that went away is opened again at once (unless the tab goes).
  if (store.state === 'gone' && !going) store.settled = store.settled.then(reopen);
}
// In one transaction, this tab made the save's owner (where it may claim
// it: mayClaim) and change(files) made. Resolves 'stored', 'fenced' (another
// tab's claim came first) or the error that ended it.
function claimAndWrite(change) {
  return new Promise((done) => {
    let fenced = false, tx;
    try {
      tx = store.db.transaction(FILES, 'readwrite');
    } catch (e) {
      done(e);
      return;
    }
    const files = tx.objectStore(FILES);
    const owner = files.get(OWNER);
    owner.onsuccess = () => {
      if (!mayClaim(owner.result)) {
        fenced = true;
        tx.abort();
        return;
      }
      try {
        files.put(me, OWNER);
        change(files);
      } catch (e) {
        tx.abort();
      }
    };
    tx.oncomplete = () => { done('stored'); };
    tx.onabort = () => { done(fenced ? 'fenced' : tx.error || 'yazma durduruldu'); };
  });
}
// The newest unstored save, with this tab's claim: resolves true once stored.
function storeUnstored() {
  const waiting = store.unstored;
  if (!waiting || !holdsTheGame() || !store.db) return Promise.resolve(false);
  return claimAndWrite((files) => {
    files.put(waiting.bytes, waiting.name);
    files.put(waiting.generation, GENERATION + waiting.name);
  }).then((end) => {
    if (end === 'stored') {
      store.claimedFrom = me;
      become('owner', 'kayit yeniden saklandi');
      stored(waiting.name, waiting.generation);
      return true;
    }
    if (end === 'fenced') {
      become('moved', 'kaydi baska bir sekme sahiplendi');
    } else {
      // The table's way: refused <-> gone as the database answers.
      if (connectionGone(end) && store.state === 'refused') become('gone', end);
      else if (!connectionGone(end) && store.state === 'gone') become('refused', end);
      finished(false, end);
    }
    return false;
  });
}
storage.failing = () => store.failure;
storage.takeOutcome = () => {
  const o = store.outcome;
  store.outcome = null;
  return o;
};
