// The browser's storage for the game's save: the first of the scripts that
// CMakeLists.txt (tappaloo_web_script) builds into one function whose
// `storage` becomes Module.tappalooStorage, run before the game as part of
// its script: storage.js, tabs.js, database.js, journal.js, writes.js and
// leaving.js. The save lives in a database of the game's own; the tab claims
// it (tabs.js, database.js), writes it through (writes.js, with the leaving
// saves' journal in journal.js) and saves when it goes (leaving.js). What
// the player reads comes from the page (Module.tappalooPage, web/shell.html).
// MAX_SAVE_BYTES comes from the game's own reader, written in at build time.
//
// Calls between the page, this script and the game (platform_web.cpp), all
// on Module:
// | call                                        | from -> to   | arguments           | promise                                         |
// |---------------------------------------------|--------------|---------------------|-------------------------------------------------|
// | tappalooStorage.claim(folder)               | game -> here | the save's folder   | database opened, the tab's turn waited for, the |
// |                                             |              |                     | stored files in folder; then claimed is set     |
// | tappalooStorage.claimed                     | game reads   |                     | null, then {ok} or {ok: false, error}           |
// | tappalooStorage.earlier(name)               | game -> here | a file name         | an earlier version's bytes, or null             |
// | tappalooStorage.write(name, bytes)          | game -> here | a file and bytes    | stored in a transaction of its own, in order,   |
// |                                             |              |                     | never over another tab's save                   |
// | tappalooStorage.failing()                   | game -> here |                     | why the newest finished write failed, or null   |
// | tappalooStorage.takeOutcome()               | game -> here |                     | the newest finished write's {ok, error}, once   |
// | tappalooStorage.stopRequested               | game reads   |                     | true once the game moved, lost its graphics or  |
// |                                             |              |                     | was replaced: the frame loop ends               |
// | tappalooStorage.watchLeaving()              | game -> here |                     | saves when the tab is hidden, closed, frozen or |
// |                                             |              |                     | loses its graphics                              |
// | tappalooStorage.offerWaysPastDamagedSave()  | game -> here |                     | the page's "Kayıt Bozuk!" and its ways on       |
// | tappalooStorage.saveBytes()                 | page -> here |                     | the save as last written, or null               |
// | tappalooStorage.newestSave()                | page -> here |                     | Promise of that, else of the stored save        |
// | tappalooStorage.saveBeforeLeaving()         | page -> here |                     | Promise: the game saved as of now, written      |
// | tappalooStorage.replaceSave(bytes)          | page -> here | a picked file       | Promise of {ok} once stored in the save's place |
// |                                             |              |                     | (the page reloads), or {why}, nothing changed   |
// | tappalooStorage.maxSaveBytes                | page reads   |                     | the largest save the game reads                 |
// | Module._tappaloo_leaving()                  | here -> game |                     | the game saved as of now; never sleeps          |
// | Module._tappaloo_save_acceptable(at, size)  | here -> game | bytes in its memory | 1 when the game would load them as its save     |
// | tappalooPage.notice(text, log)              | here -> page | Turkish text, a log | said once over the game, which goes on          |
// | tappalooPage.stop(id, title, text, log,     | here -> page | a box and [label,   | the game's red box over the page (the first     |
// |   buttons)                                  |              | action] pairs       | stop wins)                                      |
// | tappalooPage.ask({id, title, text, buttons, | here -> page | a question and      | {answer: Promise of the chosen value, close()}  |
// |   log})                                     |              | [label, value] pairs|                                                 |
// | tappalooPage.keepFile(bytes, name)          | here -> page | bytes, a name       | downloaded as <name>-<date>.txt                 |
// | tappalooPage.pickSave()                     | here -> page |                     | the file picker; a picked file goes to          |
// |                                             |              |                     | replaceSave                                     |
// The pictures' decoder (decoding.js) and full screen (full_screen.js) are
// scripts of their own, with their own calls.

const DATABASE = 'tappaloo-save', FILES = 'files', OWNER = '.owner';
// Where earlier versions kept the save: the in-memory folder mirrored into
// a database named after the folder, which other games on a host's origin
// may share. Only read, never written or deleted.
const EARLIER_DATABASE = '/data', EARLIER_STORE = 'FILE_DATA', EARLIER_FOLDER = '/data/';
const PATIENCE_MS = 4000;  // the database may take this long before the player is asked
const HANDOVER_MS = 2000;  // another tab may take this long to hand the game over
const LOCK = 'tappaloo-save', CHANNEL = 'tappaloo-save';
// A save made while the tab goes is also kept, whole, in the page's local
// storage until its transaction ends: some browsers (WebKit) end a leaving
// page's transactions unfinished. Found at the next start, it is the newest
// save, and is stored again once the game has accepted it. Each tab keeps
// its own entry (JOURNAL + file name + ':' + tab), so a tab that lost the
// save never writes over the owner's.
const JOURNAL = 'tappaloo-save:';
// Saves the game refused, kept aside in the database (never brought into
// the game's folder, never deleted by the game): a damaged save the player
// started a new game over, and a leaving save's journal the game refused.
const DAMAGED = 'damaged:', REFUSED_JOURNAL = 'refused-journal:';
const me = Math.random().toString(36).slice(2) + Date.now().toString(36);

const storage = {
  claimed: null,         // {ok, error} once the claim is settled
  stopRequested: false,  // the game moved to another tab, or the graphics are gone
};
let mode = 'waiting';    // 'stored' (writes go to the database), 'memory', 'moved'
let db = null, channel = null, releaseLock = null;
const earlierFiles = {};
let outcome = null;      // the newest finished write, not yet told to the game
let failure = null;      // why the newest finished write failed, or null
let settled = Promise.resolve();  // the newest write's end
// A write made while the tab goes (hidden, closed, frozen, lost graphics,
// handed over). A going page may run no callback again (closed, frozen,
// kept in the back-forward cache), and a transaction waiting on one would
// hold every other tab's claim and writes: a leaving save is put and
// committed at once, and only while this tab knows it owns the save (it
// has not slept since its ownership was last settled). Otherwise it is
// journalled only, and the next start judges the journal by the owner.
let leaving = false;
const SLEPT_MS = 3000;        // a gap this long between the page's ticks: it slept
let lastTick = Date.now();  // the page's latest tick
let slept = false;          // asleep or frozen since ownership was last settled
let settling = false;       // a check of ownership under way
let waitingForHere = null, waitingForGiven = null;

function page() {
  return Module.tappalooPage || {
    notice(text, log) { console.warn(log); },
    stop(id, title, text, log) { console.error(log); },
    ask() { return { answer: new Promise(() => {}), close() {} }; },
    keepFile() {},
    pickSave() {},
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
storage.maxSaveBytes = MAX_SAVE_BYTES;
// The one word for storage the browser refuses: the game plays, unsaved.
function sayStorageRefused(why) {
  page().notice('Tarayıcı kayıt alanına izin vermiyor: ilerlemeniz bu sekme kapanınca kaybolacak.',
                'UYARI: tarayici depolamasi kullanilamiyor: ' + describe(why));
}
