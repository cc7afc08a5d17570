// The journal (part of the browser's storage script; storage.js has the
// states and the calls): a save kept, whole, in the page's local storage
// until the database has stored it. A leaving save goes there too, as some
// browsers (WebKit) end a leaving page's transactions unfinished; and every
// save while the browser stores none (refused, gone). Each tab keeps one
// entry, its newest (JOURNAL + file name + ':' + tab), with its generation
// and the owner its claim found. Found at the next start, an entry replaces
// the stored save only when it is newer by its generation, its tab (or the
// owner its tab's claim found) owned the save, and the game accepts it.
// Refused bytes are kept aside in the database.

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
function journal(name, bytes, generation) {
  try {
    localStorage.setItem(journalKey(name), JSON.stringify({
      tab: me, claimedFrom: store.claimedFrom, generation, bytes: toText(bytes),
    }));
  } catch (e) { /* no room, or no local storage: the database alone */ }
}
// Once a save is stored, this tab's entry up to it is spent (an entry of a
// newer save stays).
function unjournalUpTo(name, generation) {
  try {
    const entry = JSON.parse(localStorage.getItem(journalKey(name)) || 'null');
    if (entry && typeof entry.generation === 'number' && entry.generation <= generation) {
      localStorage.removeItem(journalKey(name));
    }
  } catch (e) { /* nothing kept */ }
}
// Every tab's entry for name, each removed as it is read: [{tab,
// claimedFrom, generation, bytes}]. An entry an earlier version wrote ({at:
// 'tab:count', bytes}, and the one key it used before that) has no
// generation (null).
function takeJournals(name) {
  const found = [];
  try {
    const keys = [];
    for (let i = 0; i < localStorage.length; i++) {
      const key = localStorage.key(i);
      if (key === JOURNAL + name || key.indexOf(JOURNAL + name + ':') === 0) keys.push(key);
    }
    keys.forEach((key) => {
      try {
        const entry = JSON.parse(localStorage.getItem(key) || 'null');
        if (entry && typeof entry.bytes === 'string' && typeof entry.tab === 'string') {
          found.push({ tab: entry.tab, claimedFrom: entry.claimedFrom === undefined ? undefined : entry.claimedFrom,
                       generation: typeof entry.generation === 'number' ? entry.generation : null,
                       bytes: fromText(entry.bytes) });
        } else if (entry && typeof entry.at === 'string' && typeof entry.bytes === 'string') {
          found.push({ tab: entry.at.split(':')[0], claimedFrom: undefined, generation: null,
                       bytes: fromText(entry.bytes) });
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
// The newest journalled save that replaces the stored one (of generation
// storedGeneration), as {bytes, generation}, or null: its tab owned the save
// (or claimed it from the owner, unable to write), it is newer by its
// generation (an earlier version's entry, which has none: its bytes differ),
// and the game accepts it. The journal is spent either way; refused bytes
// are kept aside and said once.
function takeJournal(name, owner, stored, storedGeneration) {
  let left = null;
  takeJournals(name).forEach((entry) => {
    const owned = entry.tab === owner || (entry.claimedFrom !== undefined && entry.claimedFrom === owner);
    const newer = entry.generation === null ? !sameBytes(entry.bytes, stored) : entry.generation > storedGeneration;
    if (!owned || !newer) return;
    if (!acceptable(entry.bytes)) {
      keepAside(REFUSED_JOURNAL + name, entry.bytes);
      page().notice('Tarayıcıda kalan son kayıt bozuk olduğu için kullanılmadı: oyun saklanan kayıttan ' +
                    'devam ediyor.',
                    'UYARI: birakilan son kayit oyunca reddedildi; veritabaninda ' + REFUSED_JOURNAL + name +
                    ' adiyla ayri saklandi');
      return;
    }
    const generation = entry.generation === null ? storedGeneration + 1 : entry.generation;
    if (!left || generation > left.generation) left = { bytes: entry.bytes, generation };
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
    const tx = store.db.transaction(FILES, 'readwrite');
    const files = tx.objectStore(FILES);
    const owner = files.get(OWNER);
    owner.onsuccess = () => {
      if (owner.result === me) files.put(new Uint8Array(bytes), key);
      else tx.abort();
    };
    tx.onabort = () => { console.warn('UYARI: ' + key + ' saklanamadi: ' + describe(tx.error)); };
  } catch (e) {
    console.warn('UYARI: ' + key + ' saklanamadi: ' + describe(e));
  }
}
