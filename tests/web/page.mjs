// What the scenarios read and do in a page: one tab's looks (pixels, the
// main screen, the page's notices and boxes, the save in the page's folder),
// the game's database as a same-origin page sees it, downloads caught, and
// the helpers every scenario is handed (saves made and decoded by the game's
// own code, the stored score, where the game's layout puts its buttons).
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { pace, startTook, waitFor } from './site.mjs';
import { ctx, url } from './context.mjs';

export const soundOn = [0, 117, 44], red = [230, 41, 55];
export const near = (a, b, tol = 6) => Array.isArray(a) && b.every((v, i) => Math.abs(a[i] - v) <= tol);

// What the checks read from one tab.
export function look(tab) {
  const pixel = (x, y) => tab.eval((x, y) => {
    const c = document.getElementById('canvas');
    if (!c || c.width < x || c.height < y) return null;
    const copy = document.createElement('canvas');
    copy.width = c.width; copy.height = c.height;
    const ctx = copy.getContext('2d');
    ctx.drawImage(c, 0, 0);
    return Array.from(ctx.getImageData(x, y, 1, 1).data);
  }, x, y).catch(() => null);
  return {
    pixel,
    // True once the page has presented this many more animation frames
    // (the game draws one in each); false when it does not within a wait.
    framesPass: async (count) => {
      const passed = tab.eval((count) => new Promise((done) => {
        let left = count;
        const next = () => { if (--left <= 0) done(true); else requestAnimationFrame(next); };
        requestAnimationFrame(next);
      }), count).catch(() => false);
      let timer;
      const late = new Promise((done) => { timer = setTimeout(() => done(false), 15000 * pace.factor); });
      try { return await Promise.race([passed, late]); } finally { clearTimeout(timer); }
    },
    waitPixel: (x, y, want, seconds) => waitFor(async () => near(await pixel(x, y), want), seconds),
    // The corruption screen: seen in a frame by the page's own watch (a page
    // opened with ?corruption, see site.mjs), or read now.
    corruptionShown: (seconds) => waitFor(async () => (await tab.eval(() => window.corruptionSeen === true)
      .catch(() => false)) || near(await pixel(20, 20), red), seconds),
    // The sound toggle's green in the bottom-left corner, whatever the canvas's
    // size and density (canvas pixels per CSS pixel). The main tab's first
    // main screen after a navigation sets how long every later wait may take
    // (site.mjs, pace).
    mainScreen: async () => {
      const shown = await waitFor(async () => {
        const [h, ratio] = await tab.eval(() => {
          const c = document.getElementById('canvas');
          return [c.height, c.width / (c.getBoundingClientRect().width || c.width)];
        }).catch(() => [0, 1]);
        const at = Math.round(24 * ratio);
        return h > 100 && near(await pixel(at, h - at), soundOn);
      }, 90);
      if (shown && tab === ctx.main) startTook(Date.now() - pace.since, ctx.engine);
      return shown;
    },
    // Every notice the page has shown since it loaded (see keepNotices).
    notices: () => tab.eval(() => window.notices || []).catch(() => []),
    // Every notice this tab has shown since the test's last freshTab, across
    // reloads.
    tabNotices: () => tab.eval(() => JSON.parse(sessionStorage.getItem('tests-notices') || '[]')).catch(() => []),
    // The tab's session forgotten, as a new tab has none.
    freshTab: () => tab.eval(() => { sessionStorage.clear(); }).catch(() => {}),
    shown: (id) => tab.eval((id) => {
      const e = document.getElementById(id);
      return e && e.getClientRects().length > 0 ? e.textContent : null;
    }, id).catch(() => null),
    // The page's own button in a shown box, pressed as a player would.
    press: (id, label) => tab.eval((id, label) => {
      const b = Array.from(document.querySelectorAll(`#${id} button`)).find((e) => e.textContent === label);
      if (b) b.click();
      return !!b;
    }, id, label).catch(() => false),
    // The save file in the page's folder: what the game wrote last.
    readSave: () => tab.eval(() => {
      try { return Array.from(FS.readFile('/data/save_data.txt')); } catch (e) { return null; }
    }).catch(() => null),
    // Red pixels where the main screen says a save failed.
    saveFailureShown: () => tab.eval(() => {
      const c = document.getElementById('canvas');
      const copy = document.createElement('canvas');
      copy.width = c.width; copy.height = c.height;
      const ctx = copy.getContext('2d');
      ctx.drawImage(c, 0, 0);
      const d = ctx.getImageData(c.width - 300, 105, 220, 28).data;
      let red = 0;
      for (let i = 0; i < d.length; i += 4) if (d[i] > 200 && d[i + 1] < 80 && d[i + 2] < 90) red++;
      return red > 30;
    }).catch(() => false),
  };
}

// The first of these boxes the tab shows (the page's refusals, by id): its
// id, text and buttons' labels, or null.
export const shownBox = (tab, ids) => tab.eval((ids) => {
  for (const id of ids) {
    const e = document.getElementById(id);
    if (e) return { id, text: e.textContent, buttons: Array.from(e.querySelectorAll('button'), (b) => b.textContent) };
  }
  return null;
}, ids).catch(() => null);

// The game's database as a page of the same origin sees it.
export const storage = {
  read: () => new Promise((done) => {
    const q = indexedDB.open('tappaloo-save');
    q.onupgradeneeded = () => q.transaction.abort();
    q.onerror = () => done(null);
    q.onsuccess = () => {
      const db = q.result;
      try {
        const g = db.transaction('files').objectStore('files').get('save_data.txt');
        g.onsuccess = () => { db.close(); done(g.result ? Array.from(g.result) : null); };
        g.onerror = () => { db.close(); done(null); };
      } catch (e) { db.close(); done(null); }
    };
  }),
  // Planted as the only save: no leaving save's journal left beside it;
  // with its generation and owner, as a tab of this version stores them.
  write: (bytes, generation, owner) => new Promise((done, fail) => {
    Object.keys(localStorage).filter((k) => k.startsWith('tappaloo-save:')).forEach((k) => localStorage.removeItem(k));
    const q = indexedDB.open('tappaloo-save', 1);
    q.onupgradeneeded = () => q.result.createObjectStore('files');
    q.onerror = () => fail(String(q.error));
    q.onsuccess = () => {
      const db = q.result;
      const tx = db.transaction('files', 'readwrite');
      tx.objectStore('files').put(new Uint8Array(bytes), 'save_data.txt');
      if (generation !== undefined) tx.objectStore('files').put(generation, 'generation:save_data.txt');
      if (owner !== undefined) tx.objectStore('files').put(owner, '.owner');
      tx.oncomplete = () => { db.close(); done(true); };
      tx.onabort = () => { db.close(); fail(String(tx.error)); };
    };
  }),
  // An earlier version's database: the in-memory folder mirrored under /data.
  plantEarlier: (bytes) => new Promise((done, fail) => {
    Object.keys(localStorage).filter((k) => k.startsWith('tappaloo-save:')).forEach((k) => localStorage.removeItem(k));
    const del = indexedDB.deleteDatabase('tappaloo-save');
    del.onsuccess = del.onerror = () => {
      const q = indexedDB.open('/data', 21);
      q.onupgradeneeded = () => {
        if (!q.result.objectStoreNames.contains('FILE_DATA')) {
          q.result.createObjectStore('FILE_DATA').createIndex('timestamp', 'timestamp', { unique: false });
        }
      };
      q.onerror = () => fail(String(q.error));
      q.onsuccess = () => {
        const db = q.result;
        const tx = db.transaction('FILE_DATA', 'readwrite');
        const store = tx.objectStore('FILE_DATA');
        store.put({ timestamp: new Date(), mode: 16877 }, '/data');
        store.put({ timestamp: new Date(), mode: 33188, contents: new Uint8Array(bytes) }, '/data/save_data.txt');
        tx.oncomplete = () => { db.close(); done(true); };
      };
    };
  }),
  readEarlier: () => new Promise((done) => {
    const q = indexedDB.open('/data');
    q.onupgradeneeded = () => q.transaction.abort();
    q.onerror = () => done(null);
    q.onsuccess = () => {
      const db = q.result;
      const g = db.transaction('FILE_DATA').objectStore('FILE_DATA').get('/data/save_data.txt');
      g.onsuccess = () => { db.close(); done(g.result ? Array.from(g.result.contents) : null); };
    };
  }),
  names: async () => (indexedDB.databases ? (await indexedDB.databases()).map((x) => x.name) : null),
  // Any key of the game's database ('.owner', a save kept aside), or null.
  readKey: (key) => new Promise((done) => {
    const q = indexedDB.open('tappaloo-save');
    q.onupgradeneeded = () => q.transaction.abort();
    q.onerror = () => done(null);
    q.onsuccess = () => {
      const db = q.result;
      const g = db.transaction('files').objectStore('files').get(key);
      g.onsuccess = () => { db.close(); done(g.result === undefined ? null : (typeof g.result === 'string' ? g.result : Array.from(g.result))); };
      g.onerror = () => { db.close(); done(null); };
    };
  }),
  // Another tab's take-over as the database sees it (a new owner and its save),
  // made from inside a playing page that sleeps (its thread held for 3.5 s,
  // as a frozen or suspended tab's is) and is left as soon as it wakes.
  takeOverWhileAsleep: async (bytes, next) => {
    await new Promise((done, fail) => {
      const q = indexedDB.open('tappaloo-save');
      q.onerror = () => fail(String(q.error));
      q.onsuccess = () => {
        const db = q.result;
        const tx = db.transaction('files', 'readwrite');
        tx.objectStore('files').put('another-tab', '.owner');
        tx.objectStore('files').put(new Uint8Array(bytes), 'save_data.txt');
        tx.oncomplete = () => { db.close(); done(true); };
        tx.onabort = () => { db.close(); fail(String(tx.error)); };
      };
    });
    const until = Date.now() + 3500;
    while (Date.now() < until) { /* asleep */ }
    location.href = next;
    return true;
  },
  // A journal entry as the tab that owns the save would leave it: with a
  // generation, as this version writes it; without, as an earlier one did.
  plantJournal: (owner, bytes, generation) => {
    let text = '';
    for (const b of bytes) text += String.fromCharCode(b);
    localStorage.setItem(`tappaloo-save:save_data.txt:${owner}`, JSON.stringify(generation === undefined
      ? { at: `${owner}:1`, bytes: btoa(text) }
      : { tab: owner, claimedFrom: owner, generation, bytes: btoa(text) }));
    return true;
  },
  journals: () => Object.keys(localStorage).filter((k) => k.startsWith('tappaloo-save:')),
  // The origin's storage filled up (a database of the test's own, 1 KB a
  // write) until the browser refuses a write for want of room: the error's
  // name ('' when it never did). Random bytes: zeros would shrink to almost
  // nothing once the browser compacts its database, and the room come back.
  fill: () => new Promise((done) => {
    const q = indexedDB.open('tappaloo-test-filler', 1);
    q.onupgradeneeded = () => q.result.createObjectStore('filler');
    q.onsuccess = () => {
      const db = q.result;
      let other = 0;  // refusals for another reason, tried again
      const one = (n) => {
        const tx = db.transaction('filler', 'readwrite');
        tx.objectStore('filler').put(crypto.getRandomValues(new Uint8Array(1024)), n);
        tx.oncomplete = () => (n < 10000 ? one(n + 1) : (db.close(), done('')));
        tx.onabort = () => {
          const name = tx.error ? tx.error.name : 'AbortError';
          if (name !== 'QuotaExceededError' && ++other < 20) { one(n); return; }
          db.close();
          done(name);
        };
      };
      one(0);
    };
    q.onerror = () => done(String(q.error));
  }),
};

// What the page hands the browser to download, caught: {name, bytes}, read
// with takeDownload.
export const catchDownloads = () => {
  window.downloaded = null;
  const click = HTMLAnchorElement.prototype.click;
  HTMLAnchorElement.prototype.click = function () {
    if (this.download) {
      const name = this.download;
      fetch(this.href).then((r) => r.arrayBuffer())
        .then((b) => { window.downloaded = { name, bytes: Array.from(new Uint8Array(b)) }; })
        .catch((e) => { window.downloaded = { name: `${name} (not read back: ${e})`, bytes: null }; });
      return undefined;
    }
    return click.call(this);
  };
};
export async function takeDownload(d) {
  let file = null;
  // The copy is read back through the page's own fetch, which a page starved
  // of processor time (its game drawing beside other work) may take seconds
  // to start.
  await waitFor(async () => (file = await d.eval(() => window.downloaded)) !== null, 30);
  return file;
}

// What every scenario is handed: the main tab's looks, the save decoded by
// the game's own loader, the browser's storage, saves made by the game's own
// code, and where the game's layout puts its buttons.
export function helpers(d, profile) {
  const main = look(d);
  const { pixel, mainScreen, readSave } = main;
  // A pixel as drawn: a read between frames can come back empty; read again.
  const drawnPixel = async (x, y) => {
    let p = null;
    await waitFor(async () => { p = await pixel(x, y); return Array.isArray(p) && p[3] === 255; }, 10);
    return p;
  };
  // A save decoded by the game's own loader, through the native save tool.
  let why = '';  // why the last read of a save gave nothing
  const decode = (bytes, name) => {
    if (!bytes) { why = 'no save'; return null; }
    const file = path.join(profile, 'save_data.txt');
    fs.writeFileSync(file, Buffer.from(bytes));
    let out;
    try { out = execFileSync(ctx.saveTool, [file], { encoding: 'utf8' }); } catch (e) {
      why = `refused: ${e.stdout}`;
      return null;
    }
    const m = new RegExp(`^${name.replace(/[[\]]/g, '\\$&')}.*: (-?\\d+)$`, 'm').exec(out);
    return m ? Number(m[1]) : null;
  };
  const value = async (name, tab = main) => decode(await tab.readSave(), name);
  const score = (tab = main) => value('score', tab);
  // Waits for the saved score, then makes sure it stays there: the page
  // presents five more frames, in which any press still waiting would have
  // been counted and saved, and the score is read again.
  const settlesAt = async (want, tab = main) => {
    const reached = await waitFor(async () => (await score(tab)) === want, 15);
    return reached && (await tab.framesPass(5)) && (await score(tab)) === want;
  };
  // The save in the browser's storage, read and written from an empty page
  // of the same origin (the main tab goes there: no game is running).
  const blank = async () => { await d.goto(url('blank')); };
  // What the game loads when the page is opened again: read from the page's
  // folder as soon as the main screen shows, before anything saves again.
  const storedScore = async () => {
    await d.goto(url('play'));
    if (!(await mainScreen())) { why = 'no main screen'; return null; }
    return decode(await readSave(), 'score');
  };
  const storeSave = async (bytes) => { await blank(); await d.eval(storage.write, Array.from(bytes)); };
  const makeSaveOf = (...args) => execFileSync(ctx.makeSave, args.map(String));
  // The main screen of a player with this score, from a save the game made.
  const playingWith = async (points) => {
    await storeSave(makeSaveOf(points));
    await d.goto(url('play'));
    return mainScreen();
  };
  // A song equipped in the inventory's songs tab: row 0 the default song,
  // row 1 the one the save owns.
  const at = buttonsAt(1280, 720);
  const equipSong = async (row = 1) => {
    await d.heldClick(...at.inventory);
    await d.heldClick(...at.tabs[1]);
    await d.heldClick(...at.rows[row]);
    await d.heldClick(...at.close);
  };
  const MINER = 11, PER_SECOND = 50;  // the fastest miner's row and its income
  const income = (ms) => PER_SECOND * ms / 1000;
  return { ...main, drawnPixel, decode, value, score, settlesAt, blank, storedScore, storeSave,
           makeSaveOf, playingWith, equipSong, income, MINER, profile, at, why: () => why };
}

// Where the game's own layout puts its buttons in a canvas of this CSS size,
// on whole CSS pixels (drivers take whole numbers).
export function buttonsAt(width, height) {
  const whole = (v) => (Array.isArray(v) ? v.map(whole) : typeof v === 'number' ? Math.round(v) : v);
  const points = JSON.parse(execFileSync(ctx.makeSave, ['buttons', String(width), String(height)], { encoding: 'utf8' }));
  return Object.fromEntries(Object.entries(points).map(([k, v]) => [k, whole(v)]));
}

// This tab on the game as served, at its main screen.
export async function playing(tab) {
  await tab.goto(url('play'));
  return look(tab).mainScreen();
}
