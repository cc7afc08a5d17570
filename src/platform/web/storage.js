// The browser's storage for the game's save: the first of the scripts that
// cmake/Web.cmake (tappaloo_web_script) builds into one function whose
// `storage` becomes Module.tappalooStorage, run before the game as part of
// its script: storage.js (this one: the states, the one record the parts
// share, the calls), tabs.js (one tab at a time), database.js (the claim),
// journal.js (the leaving saves' journal), writes.js (each save stored),
// files.js (the save as a file, the damaged save's ways on) and leaving.js
// (the saves as the tab goes). The parts only define functions; what they
// share is the record `store`, and its state changes in one place,
// become(), along the table below. SAVE_NAME and MAX_SAVE_BYTES come from
// the game's own constants, written in at build time.
//
// The states of this tab's save, and what each allows:
// | state     | what is true                          | a save of the game goes to           | journal      | the page says                        |
// |-----------|---------------------------------------|--------------------------------------|--------------|--------------------------------------|
// | claiming  | the database opening, the tab's turn  | nowhere: the game waits for the      | -            | "Kayıt Alanı Yanıt Vermiyor" after   |
// |           | waited for, the stored save read      | claim                                |              | 4 s; "Oyun Zaten Açık!" (another tab)|
// | owner     | this tab owns the save and the        | a transaction of its own, in order,  | a leaving    | -                                    |
// |           | browser stores its writes             | ownership settled first (a leaving   | save, until  |                                      |
// |           |                                       | one put at once while the tab knows  | stored       |                                      |
// |           |                                       | it owns)                             |              |                                      |
// | refused   | the stored save was read, but the     | memory and the journal; a write,     | every save,  | once a page: new progress            |
// |           | browser refuses writes (storage full, | with the claim, tried at each save   | until one is | cannot be stored now                 |
// |           | read only)                            | point                                | stored       |                                      |
// | gone      | the database went away (site data     | memory and the journal; the database | every save   | - (the game's "Kayit yapilamadi!")   |
// |           | cleared, evicted, deleted)            | opened and claimed again at each     |              |                                      |
// |           |                                       | save point                           |              |                                      |
// | memory    | no storage (refused by the browser,   | memory only                          | -            | once: progress goes with the tab     |
// |           | or the player chose to play without)  |                                      |              | (unless chosen)                      |
// | moved     | another tab took the game             | nowhere; the game stops              | -            | "Oyun Başka Sekmede", over anything  |
// | replacing | a brought save or a new game is being | nowhere; the page then reloads       | -            | -                                    |
// |           | stored in the save's place            |                                      |              |                                      |
//
// The events that move between them (become(next, why)):
// | from      | event                                                        | to        |
// |-----------|--------------------------------------------------------------|-----------|
// | claiming  | the claim's write stored                                     | owner     |
// | claiming  | the claim's write refused, the stored save read              | refused   |
// | claiming  | no storage, or the player chose to play without              | memory    |
// | claiming  | another tab took the game meanwhile                          | moved     |
// | owner     | a write refused (full, read only)                            | refused   |
// | owner     | the connection closed (site data cleared, database deleted)  | gone      |
// | refused   | a write (with the claim) stored                              | owner     |
// | refused   | the connection closed                                        | gone      |
// | gone      | opened and claimed again, the game's save stored             | owner     |
// | gone      | opened again, the write refused                              | refused   |
// | owner, refused, gone, replacing | another tab's take-over (the lock taken, a  | moved |
// |           | write fenced off, "Burada oyna" there)                       |           |
// | owner, refused | a save file brought, or "Yeni oyun"                     | replacing |
// | replacing | its write failed                                             | where it came from |
// memory and moved are final. Becoming the state it is in changes nothing
// (become() returns true, and no entry runs again).
//
// Beside the state, and only there:
// | flag                 | set                                       | cleared                              |
// |----------------------|-------------------------------------------|--------------------------------------|
// | store.slept          | the page's ticks stopped for SLEPT_MS, or | the owner record read back as this   |
// |                      | the page was frozen (leaving.js)          | tab's (settle, leaving.js)           |
// | store.settling       | that read under way                       | the read done                        |
// | storage.stopRequested| stopGame(why): moved (another tab took    | never: the frame loop ends, the page |
// |                      | the game), the graphics lost (leaving.js),| says why or reloads                  |
// |                      | a brought save or a new game stored in    |                                      |
// |                      | the save's place (files.js)               |                                      |
// While slept or settling, an owner's leaving save goes to the journal only
// (knowsItOwns, leaving.js).
//
// Every stored save and journal entry carries a generation beside its bytes
// (outside the save's format): the stored one under GENERATION + the file's
// name, one more for each save of the game. A journal entry replaces the
// stored save only when it is newer by it.
//
// Calls between the page, this script and the game (platform_web.cpp), all
// on Module:
// | call                                        | from -> to   | arguments           | promise                                         |
// |---------------------------------------------|--------------|---------------------|-------------------------------------------------|
// | tappalooStorage.open(folder)                | game -> here | the save's folder   | Promise: the database opened (the player asked  |
// |                                             |              |                     | when it does not answer), or none               |
// | tappalooStorage.claim()                     | game -> here |                     | Promise of {ok} (the tab's turn waited for, the |
// |                                             |              |                     | stored files in the folder) or {ok: false,      |
// |                                             |              |                     | error}                                          |
// | tappalooStorage.earlier(name)               | game -> here | a file name         | an earlier version's bytes, or null             |
// | tappalooStorage.write(name, bytes, leaving) | game -> here | a file, bytes, and  | stored as the state allows (above); a leaving   |
// |                                             |              | whether the tab goes| save put at once, or journalled                 |
// | tappalooStorage.failing()                   | game -> here |                     | why the newest finished write failed, or null   |
// | tappalooStorage.takeOutcome()               | game -> here |                     | the newest finished write's {ok, error}, once   |
// | tappalooStorage.stopRequested               | game reads   |                     | true once the game moved, lost its graphics or  |
// |                                             |              |                     | was replaced: the frame loop ends               |
// | tappalooStorage.watchLeaving()              | game -> here |                     | saves when the tab is hidden, closed, frozen or |
// |                                             |              |                     | loses its graphics                              |
// | tappalooStorage.offerWaysPastDamagedSave()  | game -> here |                     | the page's "Kayıt Bozuk!" and its ways on       |
// | tappalooStorage.saveBytes()                 | page -> here |                     | the save as last written, or null               |
// | tappalooStorage.newestSave()                | page -> here |                     | Promise of that, else of the stored save        |
// | tappalooStorage.replaceSave(bytes)          | page -> here | a picked file       | Promise of {ok} once stored in the save's place |
// |                                             |              |                     | (the page reloads), or {why}, nothing changed   |
// | tappalooStorage.saveBeforeLeaving()         | page -> here |                     | Promise: the game saved as of now, written      |
// | tappalooStorage.maxSaveBytes                | page reads   |                     | the largest save the game reads                 |
// | Module._tappaloo_leaving()                  | here -> game |                     | the game saved as of now; never sleeps          |
// | Module._tappaloo_save_acceptable(at, size)  | here -> game | bytes in its memory | 1 when the game would load them as its save     |
// | tappalooPage.notice(text, log)              | here -> page | Turkish text, a log | said once over the game, which goes on          |
// | tappalooPage.stop(id, title, text, log,     | here -> page | a box and [label,   | the game's red box over the page (the first     |
// |   buttons, over)                            |              | action] pairs       | stop wins, but one `over` the others)           |
// | tappalooPage.ask({id, title, text, buttons, | here -> page | a question and      | {answer: Promise of the chosen value, close()}  |
// |   log})                                     |              | [label, value] pairs|                                                 |
// | tappalooPage.keepFile(bytes, name)          | here -> page | bytes, a name       | downloaded as <name>-<date>.txt                 |
// | tappalooPage.pickSave()                     | here -> page |                     | the file picker; a picked file goes to          |
// |                                             |              |                     | replaceSave                                     |
// | tappalooPage.offerDamagedCopy(bytes)        | here -> page | the damaged copy    | "Bozuk kaydı indir" beside the save controls    |
// | tappalooPage.files.whole(names)             | decoding ->  | files of the version| Promise: whether the browser's copies are as    |
// |                                             | page         |                     | shipped (one that is not is taken afresh)       |
// The pictures' decoder (decoding.js), the songs (songs.js) and full screen
// (full_screen.js) are scripts of their own, with their own calls.

const DATABASE = 'tappaloo-save', FILES = 'files', OWNER = '.owner';
const GENERATION = 'generation:';  // + a file's name: the stored save's generation
// Where earlier versions kept the save: the in-memory folder mirrored into
// a database named after the folder, which other games on a host's origin
// may share. Only read, never written or deleted.
const EARLIER_DATABASE = '/data', EARLIER_STORE = 'FILE_DATA', EARLIER_FOLDER = '/data/';
const PATIENCE_MS = 4000;  // the database may take this long before the player is asked
const HANDOVER_MS = 2000;  // another tab may take this long to hand the game over
const LOCK = 'tappaloo-save', CHANNEL = 'tappaloo-save';
// A save made while the tab goes, and every save while the browser does not
// store them, is also kept, whole, in the page's local storage (journal.js):
// JOURNAL + file name + ':' + tab, one entry a tab.
const JOURNAL = 'tappaloo-save:';
// Saves the game refused, kept aside in the database (never brought into
// the game's folder, never deleted by the game): a damaged save the player
// started a new game over, and a leaving save's journal the game refused.
const DAMAGED = 'damaged:', REFUSED_JOURNAL = 'refused-journal:';
const SLEPT_MS = 3000;  // a gap this long between the page's ticks: it slept
const me = Math.random().toString(36).slice(2) + Date.now().toString(36);

const storage = {
  stopRequested: false,  // the game moved to another tab, or the graphics are gone
  maxSaveBytes: MAX_SAVE_BYTES,
};
// Everything the parts share. state changes only through become().
const store = {
  state: 'claiming',
  folder: 'data',        // the game's save folder in the page's file system
  db: null,              // the open database, while there is one
  channel: null,         // the tabs' channel, where the browser has one
  releaseLock: null,     // lets the Web Lock go
  claimedFrom: null,     // the save's owner this tab's claim found
  generation: 0,         // the newest save's generation, stored or not
  storedGeneration: 0,   // the newest stored one's
  unstored: null,        // {name, bytes, generation}: the newest save not stored, while refused or gone
  earlier: {},           // an earlier version's files, by name
  outcome: null,         // the newest finished write, not yet told to the game
  failure: null,         // why the newest finished write failed, or null
  settled: Promise.resolve(),  // the newest write's end
  chosenWithout: false,  // the player chose to play without saving
  noStorage: null,       // why there is no database, when there is none
  persistAsked: false,   // the browser asked to keep the site's storage (once a save is stored)
  refusalSaid: false,    // the storage's refusal said (once a page)
  lastTick: Date.now(),  // the page's latest tick
  slept: false,          // asleep or frozen since ownership was last settled
  settling: false,       // a check of ownership under way
  replacedFrom: null,    // the state a replacing save came from
  waitingForHere: null, waitingForGiven: null,  // answers awaited from other tabs
};
const NEXT = {
  claiming: ['owner', 'refused', 'memory', 'moved'],
  owner: ['refused', 'gone', 'moved', 'replacing'],
  refused: ['owner', 'gone', 'moved', 'replacing'],
  gone: ['owner', 'refused', 'moved'],
  replacing: ['owner', 'refused', 'moved'],
  memory: [],
  moved: [],
};
// The one place the state changes: only along NEXT, each entry doing what
// that state asks for once.
function become(next, why) {
  const was = store.state;
  if (was === next) return true;
  if (!NEXT[was].includes(next)) {
    console.warn(`UYARI: kayit durumu ${was} iken ${next} olamaz (${describe(why)})`);
    return false;
  }
  store.state = next;
  ENTERED[next](was, why);
  return true;
}
const ENTERED = {
  owner() {},
  refused(was, why) {
    store.failure = describe(why);
    if (store.refusalSaid) return;  // once a page
    store.refusalSaid = true;
    page().notice('Tarayıcı şu an yeni ilerlemeyi saklayamıyor (kayıt alanı dolu ya da yazılamıyor): ' +
                  'oyun sürüyor, ilerlemeniz yer açılınca saklanacak.',
                  'UYARI: tarayici kayitlari su an saklamiyor: ' + describe(why));
  },
  gone(was, why) {
    store.failure = describe(why);
    console.warn('UYARI: kayit veritabani kapandi, bir sonraki kayitta yeniden acilacak: ' + describe(why));
    const db = store.db;
    store.db = null;
    try { if (db) db.close(); } catch (e) { /* closed already */ }
  },
  memory(was, why) {
    if (!store.chosenWithout) {
      page().notice('Tarayıcı kayıt alanına izin vermiyor: ilerlemeniz bu sekme kapanınca kaybolacak.',
                    'UYARI: tarayici depolamasi kullanilamiyor: ' + describe(why));
    }
  },
  moved() {
    stopGame('oyun baska bir sekmede');
    if (store.releaseLock) { store.releaseLock(); store.releaseLock = null; }
    page().stop('moved', 'Oyun Başka Sekmede',
      'Tappaloo başka bir sekmede açıldı ve oradan devam ediyor. Bu sekmeyi kapatabilirsiniz.',
      'UYARI: oyun baska bir sekmeye tasindi', [], true);
  },
  replacing(was) { store.replacedFrom = was; },
};
// The frame loop is asked to end (the table beside the states says when).
function stopGame(why) {
  if (!storage.stopRequested) console.warn('UYARI: oyun duruyor: ' + describe(why));
  storage.stopRequested = true;
}
// Whether this tab holds the game (its saves go somewhere, now or later).
const holdsTheGame = () => ['owner', 'refused', 'gone'].includes(store.state);

function page() {
  return Module.tappalooPage || {
    notice(text, log) { console.warn(log); },
    stop(id, title, text, log) { console.error(log); },
    ask() { return { answer: new Promise(() => {}), close() {} }; },
    keepFile() {},
    pickSave() {},
    offerDamagedCopy() {},
  };
}
function describe(e) {
  if (!e) return 'bilinmeyen hata';
  if (typeof e === 'string') return e;
  return (e.name || 'Error') + (e.message ? ': ' + e.message : '');
}
function later(ms, value) {
  return new Promise((done) => { setTimeout(() => { done(value); }, ms); });
}
// Whether this tab may make itself the save's owner over the one stored:
// none (a database made afresh), this tab, or the owner its claim found (a
// claim whose write was refused). Another tab's claim since fences it off.
const mayClaim = (owner) => owner === undefined || owner === null || owner === me || owner === store.claimedFrom;
// Whether an error says the database's connection is gone.
const connectionGone = (e) => !!e && e.name === 'InvalidStateError';
