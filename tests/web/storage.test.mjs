// The browser's save storage (src/platform/web/*.js) in Node, against an
// in-memory IndexedDB: what depends on no browser engine, proved in
// milliseconds. The parts are put together as cmake/Web.cmake puts them,
// with the game's constants, and run with small stand-ins for what the page
// gives them (the page's file system, local storage, Web Locks); the record
// they share and the states' table are read back from inside.
//   node --test tests/web/storage.test.mjs
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import test from 'node:test';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const parts = ['storage', 'tabs', 'database', 'journal', 'writes', 'files', 'leaving'];
const partText = (name) => fs.readFileSync(path.join(here, '../../src/platform/web', `${name}.js`), 'utf8');
let fakes;
try {
  fakes = await import('fake-indexeddb');
} catch {
  console.log('storage tests skipped: fake-indexeddb is not installed (scripts/web installs it)');
  process.exit(77);
}

// The events table of storage.js's opening comment: every [from, to] it names.
function tableTransitions(text) {
  const start = text.indexOf('// The events that move between them');
  assert.ok(start >= 0, 'storage.js has its table of events');
  const rows = [];
  let row = null;
  for (const line of text.slice(start).split('\n').slice(1)) {
    if (!line.startsWith('// |')) break;
    const cells = line.slice(3).split('|').slice(1, -1).map((c) => c.trim());
    if (cells.length !== 3 || /^-+$/.test(cells[0]) || cells[0] === 'from') continue;
    if (cells[0]) { row = { from: cells[0], to: cells[2] }; rows.push(row); } else if (row && cells[2]) row.to += cells[2];
  }
  const pairs = [];
  for (const r of rows) {
    for (const from of r.from.split(',').map((s) => s.trim())) {
      // "where it came from": a replacing save that fails goes back to the
      // state that began it, which the table's own rows into replacing name.
      const tos = r.to === 'where it came from'
        ? rows.filter((x) => x.to === 'replacing').flatMap((x) => x.from.split(',').map((s) => s.trim()))
        : [r.to];
      for (const to of tos) pairs.push(`${from} -> ${to}`);
    }
  }
  return [...new Set(pairs)].sort();
}

// One tab's storage script, fresh, with its own stand-ins; the shared
// database (fake-indexeddb's) is the one given.
function tab(indexedDB) {
  const files = new Map();
  const local = new Map();
  const notices = [];
  const FS = {
    writeFile: (p, bytes) => { files.set(p, Uint8Array.from(bytes)); },
    readFile: (p) => { if (!files.has(p)) throw new Error('ENOENT'); return files.get(p); },
  };
  const localStorage = {
    getItem: (k) => (local.has(k) ? local.get(k) : null),
    setItem: (k, v) => { local.set(k, String(v)); },
    removeItem: (k) => { local.delete(k); },
    key: (i) => [...local.keys()][i] ?? null,
    get length() { return local.size; },
  };
  const held = new Set();
  const navigator = {
    storage: { persist: async () => true },
    locks: {
      request(name, options, run) {
        if (options.ifAvailable && held.has(name)) return Promise.resolve(run(null));
        held.add(name);
        return Promise.resolve(run({ name })).then(() => { held.delete(name); });
      },
    },
  };
  const Module = {
    tappalooPage: {
      notice: (text) => { notices.push(text); },
      stop: (id) => { notices.push(`stop:${id}`); },
      ask: () => ({ answer: new Promise(() => {}), close() {} }),
      keepFile() {}, pickSave() {}, offerDamagedCopy() {},
    },
    _tappaloo_save_acceptable: () => 1,
    _malloc: () => 0, _free: () => {}, HEAPU8: new Uint8Array(1 << 16),
  };
  const source = "'use strict';\nconst MAX_SAVE_BYTES = 65536;\nconst SAVE_NAME = 'save_data.txt';\n" +
    parts.map(partText).join('\n') + '\nreturn { storage, store, NEXT, become };';
  const made = new Function('Module', 'FS', 'indexedDB', 'localStorage', 'navigator', 'BroadcastChannel',
                            'document', 'window', 'HEAPU8', source);
  const inside = made(Module, FS, indexedDB, localStorage, navigator, undefined,
                      { addEventListener() {}, visibilityState: 'visible' }, { addEventListener() {} }, Module.HEAPU8);
  return { ...inside, files, local, notices, Module };
}

// What the database holds under a key, read as another page of the site would.
function read(indexedDB, key) {
  return new Promise((done, fail) => {
    const q = indexedDB.open('tappaloo-save');
    q.onerror = () => fail(q.error);
    q.onsuccess = () => {
      const g = q.result.transaction('files').objectStore('files').get(key);
      g.onsuccess = () => { q.result.close(); done(g.result); };
      g.onerror = () => { q.result.close(); fail(g.error); };
    };
  });
}

test('every transition of the states table is in the code, and every transition of the code in the table', () => {
  const inside = tab(new fakes.IDBFactory());
  const code = Object.entries(inside.NEXT).flatMap(([from, tos]) => tos.map((to) => `${from} -> ${to}`)).sort();
  const table = tableTransitions(partText('storage'));
  assert.deepEqual(code.filter((t) => !table.includes(t)), [], 'transitions the code allows that the table lacks');
  assert.deepEqual(table.filter((t) => !code.includes(t)), [], 'rows of the table the code lacks');
  // Every state the table names, and none else: final states go nowhere.
  assert.deepEqual(inside.NEXT.memory, []);
  assert.deepEqual(inside.NEXT.moved, []);
});

test('become() takes only the table\'s transitions; the stop request is set in one place', () => {
  const inside = tab(new fakes.IDBFactory());
  const states = Object.keys(inside.NEXT);
  for (const from of states) {
    inside.store.state = from;
    assert.equal(inside.become(from, 'test'), true, `${from} -> itself changes nothing`);
    assert.equal(inside.store.state, from);
    for (const to of states) {
      if (from === to) continue;
      inside.store.state = from;
      const quiet = console.warn;
      console.warn = () => {};
      try {
        assert.equal(inside.become(to, 'test'), inside.NEXT[from].includes(to), `${from} -> ${to}`);
      } finally { console.warn = quiet; }
      assert.equal(inside.store.state, inside.NEXT[from].includes(to) ? to : from, `${from} -> ${to}`);
    }
  }
  // Only stopGame() sets it, as the table beside the states says.
  const setters = parts.flatMap((name) => partText(name).split('\n').map((line, i) => [name, i + 1, line]))
    .filter(([, , line]) => /stopRequested\s*=\s*true/.test(line));
  assert.equal(setters.length, 1, JSON.stringify(setters));
  assert.match(setters[0][2], /^\s*storage\.stopRequested = true;/);
  assert.equal(setters[0][0], 'storage');
});

test('a first claim owns the save; each save is stored with its generation, in order', async () => {
  const indexedDB = new fakes.IDBFactory();
  const t = tab(indexedDB);
  await t.storage.open('data');
  assert.deepEqual(await t.storage.claim(), { ok: true });
  assert.equal(t.store.state, 'owner');
  for (const b of [[1], [2], [3]]) t.storage.write('save_data.txt', Uint8Array.from(b), false);
  await t.store.settled;
  assert.deepEqual(Array.from(await read(indexedDB, 'save_data.txt')), [3]);
  assert.equal(await read(indexedDB, 'generation:save_data.txt'), 3);
  assert.deepEqual(t.storage.takeOutcome(), { ok: true });
});

test('a closed connection is gone; the next save point opens the database again and stores the newest save', async () => {
  const indexedDB = new fakes.IDBFactory();
  const t = tab(indexedDB);
  await t.storage.open('data');
  await t.storage.claim();
  t.storage.write('save_data.txt', Uint8Array.from([7]), false);
  await t.store.settled;
  t.store.db.close();  // as clearing the site's data closes it under the page
  const warned = [];
  const quiet = console.warn;
  console.warn = (text) => { warned.push(text); };
  try {
    t.storage.write('save_data.txt', Uint8Array.from([8]), false);
    await t.store.settled;
    await t.store.settled;  // the database opened again at once, and the save stored
  } finally { console.warn = quiet; }
  assert.ok(warned.some((w) => /veritabani kapandi/.test(w)), `the connection said gone: ${warned}`);
  assert.equal(t.store.state, 'owner');
  assert.deepEqual(Array.from(await read(indexedDB, 'save_data.txt')), [8]);
});

test('a second tab claiming the stored save takes its newest journal entry only when newer', async () => {
  const indexedDB = new fakes.IDBFactory();
  const first = tab(indexedDB);
  await first.storage.open('data');
  await first.storage.claim();
  first.storage.write('save_data.txt', Uint8Array.from([5]), false);
  await first.store.settled;
  // The next tab finds the stored save (generation 1) and an older and a
  // newer journal entry of the same owner beside it.
  for (const [generation, expect] of [[1, [5]], [2, [6]]]) {
    const next = tab(indexedDB);
    const owner = await read(indexedDB, '.owner');
    next.local.set(`tappaloo-save:save_data.txt:${owner}`, JSON.stringify(
      { tab: owner, claimedFrom: owner, generation, bytes: Buffer.from([6]).toString('base64') }));
    await next.storage.open('data');
    assert.deepEqual(await next.storage.claim(), { ok: true });
    assert.deepEqual(Array.from(next.files.get('data/save_data.txt')), expect, `a journal of generation ${generation}`);
    await next.store.settled;
    next.store.db.close();
  }
});

// The shared database seen through a counter of the connections open: each
// open that succeeds counts, each close (or the browser closing it) uncounts.
function counted(indexedDB) {
  const open = new Set();
  return {
    open: () => open.size,
    factory: {
      open(...args) {
        const q = indexedDB.open(...args);
        q.addEventListener('success', () => {
          const db = q.result;
          open.add(db);
          const close = db.close.bind(db);
          db.close = () => { open.delete(db); close(); };
        });
        return q;
      },
      deleteDatabase: (...args) => indexedDB.deleteDatabase(...args),
    },
  };
}

test('storage cleared, then full: gone becomes refused and says so once; one connection open at a time', async () => {
  const indexedDB = new fakes.IDBFactory();
  const db = counted(indexedDB);
  const t = tab(db.factory);
  await t.storage.open('data');
  await t.storage.claim();
  t.storage.write('save_data.txt', Uint8Array.from([1]), false);
  await t.store.settled;
  assert.equal(db.open(), 1);
  // The site's data cleared (the connection closed under the page), and the
  // quota full from then on: every put refused.
  const put = fakes.IDBObjectStore.prototype.put;
  fakes.IDBObjectStore.prototype.put = function () { throw new DOMException('The quota has been exceeded.', 'QuotaExceededError'); };
  const quiet = console.warn;
  console.warn = () => {};
  try {
    t.store.db.close();
    for (let i = 2; i <= 5; i++) {
      t.storage.write('save_data.txt', Uint8Array.from([i]), false);
      await t.store.settled;
      await t.store.settled;
      assert.ok(db.open() <= 1, `${db.open()} connections open after save point ${i}`);
    }
    assert.equal(t.store.state, 'refused');
    assert.equal(t.notices.filter((n) => /saklayamıyor/.test(n)).length, 1, JSON.stringify(t.notices));
    // Room again: the next save point stores the newest save.
    fakes.IDBObjectStore.prototype.put = put;
    t.storage.write('save_data.txt', Uint8Array.from([6]), false);
    await t.store.settled;
  } finally {
    fakes.IDBObjectStore.prototype.put = put;
    console.warn = quiet;
  }
  assert.equal(t.store.state, 'owner');
  assert.equal(db.open(), 1);
  assert.deepEqual(Array.from(await read(indexedDB, 'save_data.txt')), [6]);
});
