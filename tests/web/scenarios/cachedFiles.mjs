// A host as README's "Updating a site" allows it: the version folders cached
// for a year (immutable), the page itself never. One file answered damaged
// once (a CDN's bad answer, 64 bytes flipped), right ever after: the game's
// script, a page script, the page's first script, the wasm, the decoder, the pictures' package. Each
// is refused before it runs and said as what it is; the page's own "Yeniden
// yükle" takes the file past the browser's cache, and the game plays (the
// decoder's: the game decodes its pictures itself, and the next visit has
// the decoder whole). A host that damages the wasm in every answer: after
// "Yeniden yükle" the page says the site's own files are damaged. A first
// visit refused for its pictures' package stores no save.
import fs from 'node:fs';
import { waitFor } from '../site.mjs';
import { check, ctx, inVersion, shot, url } from '../context.mjs';
import { near, shownBox as boxShown, soundOn, storage } from '../page.mjs';

// Each case on a road of its own, so that no case finds another's copies in
// the browser's cache: road -> {file, always}; and which were damaged once
// already, in which engine.
const cases = {
  'cached-script': { file: 'index.js' },
  'cached-page': { file: 'page/messages.js' },
  'cached-first': { file: 'page/integrity.js' },  // the one that checks the others
  'cached-wasm': { file: 'index.wasm' },
  'cached-decoder': { file: 'decoder.js' },
  'cached-data': { file: 'index.data' },
  'cached-always': { file: 'index.wasm', always: true },
};
const damaged = {};
const flipped = (bytes) => {
  const c = Buffer.from(bytes);
  for (let i = 0; i < 64; i++) c[(c.length >> 1) + i] ^= 0xff;
  return c;
};
const roads = Object.fromEntries(Object.entries(cases).map(([road, c]) => [road, {
  answer: (req, res, name, file) => {
    const inside = inVersion(name);
    if (!inside || !file || !fs.existsSync(file)) return false;
    let bytes = fs.readFileSync(file);
    const key = `${ctx.engine} ${road}`;  // once for each engine
    if (inside === c.file && (c.always || !damaged[key])) {
      damaged[key] = true;
      bytes = flipped(bytes);
    }
    const type = { js: 'text/javascript', wasm: 'application/wasm' }[name.split('.').pop()] || 'application/octet-stream';
    res.writeHead(200, { 'Content-Type': type, 'Content-Length': bytes.length,
                         'Cache-Control': 'public, max-age=31536000, immutable' });
    res.end(bytes);
    return true;
  },
}]));

const BOXES = ['files-damaged', 'refused-assets', 'site-damaged', 'download-failed'];
const shownBox = (d) => boxShown(d, BOXES);

// The engines where each case's behaviour is the browser's own: every engine
// checks digests and takes a file past its cache; Chromium alone for the rest.
const everyEngine = new Set(['cached-script', 'cached-page', 'cached-first']);

async function cachedFiles(d, h) {
  for (const [road, c] of Object.entries(cases)) {
    if (!everyEngine.has(road) && d.name !== 'chromium') continue;
    const first = road === 'cached-data';  // a first visit: no save stored yet
    if (first) {
      await h.blank();
      await d.eval(() => new Promise((done) => {
        const q = indexedDB.deleteDatabase('tappaloo-save');
        q.onsuccess = q.onerror = q.onblocked = () => done(true);
      }));
    } else {
      await h.storeSave(h.makeSaveOf(21));
    }
    await d.goto(`${url(road)}&corruption`);
    if (road === 'cached-decoder') {
      check(`${c.file} damaged once: the game plays, decoding its pictures itself`,
            (await h.mainScreen()) && (await h.score()) === 21, `score ${await h.score()}`);
      check(`${c.file} damaged once: the next visit has it whole`, await waitFor(async () => {
        const whole = await d.eval(() => Module.tappalooPage.files.whole(['decoder.js'])).catch(() => false);
        return whole;
      }, 20));
      continue;
    }
    // The box, or (where the engine itself asked again for a script it
    // refused) the game playing: what is kept must then be whole.
    let box = null, playing = false;
    await waitFor(async () => (box = await shownBox(d)) !== null ||
                              (!c.always && (playing = near(await h.pixel(24, 696), soundOn))), 60);
    if (playing && !box) {
      console.log(`NOTE [${d.name}]: ${c.file} damaged once: the browser asked for it again itself`);
      await d.goto(url(road));
      const shown = await h.mainScreen(), score = await h.score();
      check(`${c.file} damaged once: the game plays, and plays again on the next visit`,
            shown && score === (first ? null : 21), `score ${score}`);
      continue;
    }
    check(`${c.file} damaged${c.always ? ' always' : ' once'}: said as what it is, with "Yeniden yükle"`,
          !!box && box.id !== 'site-damaged' && box.buttons.includes('Yeniden yükle') && !/Bağlantınızı/.test(box.text),
          JSON.stringify(box));
    await d.screenshot(shot(`${road}-damaged`));
    if (first) {
      // The tab left after the refusal: what it stored as it went.
      await h.blank();
      const stored = await d.eval(storage.read);
      check('a first visit refused for its pictures stores no save, not even as the tab goes', stored === null,
            `${stored && stored.length} bytes stored`);
      await d.goto(`${url(road)}&corruption`);  // its damaged copy kept in the browser's cache
      await waitFor(async () => (box = await shownBox(d)) !== null, 60);
    }
    if (!box) continue;
    await h.press(box.id, 'Yeniden yükle');
    if (c.always) {
      let again = null;
      await waitFor(async () => (again = await shownBox(d)) !== null && again.id === 'site-damaged', 60);
      check(`${c.file} damaged in every answer: after "Yeniden yükle" the site's own files are said to be damaged,` +
            ' the save safe, with "Kaydı indir" and "Yeniden yükle"',
            !!again && again.id === 'site-damaged' && /sitede/.test(again.text) && /güvende/.test(again.text) &&
            again.buttons.includes('Kaydı indir') && again.buttons.includes('Yeniden yükle'), JSON.stringify(again));
      await d.screenshot(shot(`${road}-site-damaged`));
      continue;
    }
    // A first visit plays a new game (saved once it is played).
    const shown = await h.mainScreen(), score = await h.score();
    check(`${c.file} damaged once: "Yeniden yükle" plays, the save as it was`,
          shown && (first ? score === null || score === 0 : score === 21), `score ${score}`);
  }
}

export default { name: 'cachedFiles', run: cachedFiles, roads };
