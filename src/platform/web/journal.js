// The leaving saves' journal (part of the browser's storage script, built
// with the others into one; storage.js has the calls' table). A save made
// while the tab goes is also kept, whole, in the page's local storage until
// its transaction ends: some browsers (WebKit) end a leaving page's
// transactions unfinished. Found at the next start, it is the newest save,
// and is stored again once the game has accepted it. Each tab keeps its own
// entry (JOURNAL + file name + ':' + tab), so a tab that lost the save never
// writes over the owner's. Refused bytes are kept aside in the database.

let journalCount = 0;  // journal entries this tab wrote
function toText(bytes) {
  let text = '';
  for (let i = 0; i < bytes.length; i++) text += String.fromCharCode(bytes[i]);
  return btoa(text);
}
function fromText(text) {
  const raw = atob(text), bytes = new Uint8Array(raw.length);
  for (let i = 0; i < raw.length; i++) bytes[i] = raw.charCodeAt(i);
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
    const entry = JSON.parse(localStorage.getItem(journalKey(name)) || 'null');
    if (entry && typeof entry.at === 'string' && Number(entry.at.split(':')[1]) <= count) {
      localStorage.removeItem(journalKey(name));
    }
  } catch (e) { /* nothing kept */ }
}
// Every tab's entry for name (and the one key earlier versions used), each
// removed as it is read: [{tab, bytes}].
function takeJournals(name) {
  const found = [];
  try {
    const keys = [];
    for (let i = 0; i < localStorage.length; i++) {
      const key = localStorage.key(i);
      if (key === JOURNAL + name || key.indexOf(JOURNAL + name + ':') === 0) keys.push(key);
    }
    keys.forEach((key) => {
      let entry = null;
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
  for (let i = 0; i < a.length; i++) if (a[i] !== b[i]) return false;
  return true;
}
// The save a leaving tab journalled, when it is newer than the stored one:
// its tab owned the save, its bytes differ from those stored, and the game
// accepts them. The journal is spent either way (the save that wins is
// journalled again, by this tab, until it is stored); refused bytes are
// kept aside and said once.
function takeJournal(name, owner, stored) {
  let left = null;
  takeJournals(name).forEach((entry) => {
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
  const at = Module._malloc(Math.max(1, bytes.length));
  HEAPU8.set(bytes, at);
  const accepted = Module._tappaloo_save_acceptable(at, bytes.length) === 1;
  Module._free(at);
  return accepted;
}
// Bytes the game refused, kept under a key of their own while this tab
// owns the save.
function keepAside(key, bytes) {
  try {
    const tx = db.transaction(FILES, 'readwrite');
    const store = tx.objectStore(FILES);
    const owner = store.get(OWNER);
    owner.onsuccess = () => {
      if (owner.result === me) store.put(new Uint8Array(bytes), key);
      else tx.abort();
    };
    tx.onabort = () => { console.warn('UYARI: ' + key + ' saklanamadi: ' + describe(tx.error)); };
  } catch (e) {
    console.warn('UYARI: ' + key + ' saklanamadi: ' + describe(e));
  }
}
