// The game's files arriving damaged: the pictures' package cut short, with
// bytes flipped, or a host's page in its place; the wasm altered; the
// script cut. Each is said as what it is, with "Yeniden yükle", which plays
// once the host serves the files whole again. A first visit of the
// installed game while the package is cut keeps nothing: the next visit,
// the host whole, plays.
import fs from 'node:fs';
import { waitFor } from '../site.mjs';
import { check, inVersion, shot, url } from '../context.mjs';
import { shownBox as boxShown } from '../page.mjs';

// /damaged/ and /installed-damaged/ (with the service worker): the file
// damage.now names served damaged, while it is set.
const damage = { now: null };
const kinds = {
  'short': ['index.data', (b) => b.subarray(0, b.length - 100000)],
  'flipped': ['index.data', (b) => { const c = Buffer.from(b); for (let i = 0; i < 4096; i++) c[(c.length >> 1) + i] ^= 0xff; return c; }],
  'page': ['index.data', () => Buffer.from('<!doctype html><title>Bakım</title><p>Maintenance</p>')],
  'wasm': ['index.wasm', (b) => { const c = Buffer.from(b); c[c.length >> 1] ^= 0xff; c[9] ^= 0xff; return c; }],
  'script': ['index.js', (b) => b.subarray(0, b.length >> 1)],
};
// Damaged on the installed road alone: a file the game does not need to
// start, which the installed game keeps.
const installedOnly = { 'icon': ['icons/icon-192.png', (b) => { const c = Buffer.from(b); c[c.length >> 1] ^= 0xff; return c; }] };
const answer = (req, res, name, file) => {
  const kind = kinds[damage.now] || installedOnly[damage.now];
  if (!kind || inVersion(name) !== kind[0]) return false;
  const type = damage.now === 'page' ? 'text/html; charset=utf-8'
    : { 'index.js': 'text/javascript', 'index.wasm': 'application/wasm' }[kind[0]] || 'application/octet-stream';
  const bytes = kind[1](fs.readFileSync(file));
  res.writeHead(200, { 'Content-Type': type, 'Cache-Control': 'no-store', 'Content-Length': bytes.length });
  res.end(bytes);
  return true;
};
const roads = {
  damaged: { answer },
  'installed-damaged': { answer, serviceWorker: true },
};

// The box the page shows for a damaged download, and its labels.
const BOXES = ['refused-assets', 'files-damaged', 'download-failed'];
const shownBox = (d) => boxShown(d, BOXES);

async function damagedFiles(d, h) {
  await h.storeSave(h.makeSaveOf(21));
  for (const kind of Object.keys(kinds)) {
    damage.now = kind;
    await d.goto(url('damaged'));
    let box = null;
    await waitFor(async () => (box = await shownBox(d)) !== null, 60);
    check(`${kind}: said as what it is, with "Yeniden yükle"`,
          box && box.buttons.includes('Yeniden yükle') && !/Bağlantınızı/.test(box.text), JSON.stringify(box));
    await d.screenshot(shot(`damaged-${kind}`));
    damage.now = null;
    await h.press(box ? box.id : BOXES[0], 'Yeniden yükle');
    check(`${kind}: "Yeniden yükle" plays once the host is whole`, (await h.mainScreen()) && (await h.score()) === 21,
          `score ${await h.score()}`);
  }

  // The installed game's first visit with the package cut short: nothing is
  // kept, so the next visit, the host whole, plays.
  damage.now = 'short';
  await d.goto(url('installed-damaged'));
  check('installed, cut: the first visit is refused', await waitFor(async () => (await shownBox(d)) !== null, 60));
  let outcome = '';
  await waitFor(async () => (outcome = await d.eval(() => Module.tappalooPage.installOutcome).catch(() => '')) !== '', 60);
  const keptData = await d.eval(async () => {
    for (const name of (await caches.keys()).filter((n) => n.includes('/installed-damaged/'))) {
      const keys = await (await caches.open(name)).keys();
      if (keys.some((r) => /\/index\.data$/.test(r.url))) return true;
    }
    return false;
  }).catch(() => null);
  check('installed, cut: the version is not installed, the cut file never kept', outcome === 'not-installed' && keptData === false,
        `${outcome}, kept ${keptData}`);
  damage.now = null;
  await d.goto(url('installed-damaged'));
  check('installed, the host whole again: the next visit plays', (await h.mainScreen()) && (await h.score()) === 21,
        `score ${await h.score()}`);

  // A file the installed game keeps that never arrives as shipped, though
  // the game plays: not installed, and said once.
  if (d.name !== 'chromium') return;  // the worker's own rule: the same in every engine
  damage.now = 'icon';
  await d.eval(() => navigator.serviceWorker.getRegistrations()
    .then((all) => Promise.all(all.map((r) => r.unregister())))
    .then(() => caches.keys()).then((names) => Promise.all(names.map((n) => caches.delete(n))))).catch(() => {});
  await d.goto(url('installed-damaged'));
  check('installed, an icon damaged: the game plays', await h.mainScreen());
  let said = [];
  const told = await waitFor(async () => (said = (await h.notices()).filter((n) => /çevrimdışı oynanamayacak/.test(n))).length > 0, 60);
  check('and it is said once that it cannot be played offline, for its files', told && said.length === 1 &&
        /eksiksiz/.test(said[0]), JSON.stringify(await h.notices()));
  damage.now = null;
}

export default { name: 'damagedFiles', run: damagedFiles, roads };
