// The browser build in Chromium, timed (scripts/web --bench runs it):
//  1. From navigation to the first frame of the main screen, with the files
//     served from 127.0.0.1, against a floor measured in the same run: the
//     same page downloading the same pictures and a raylib canvas that only
//     clears (bench/web_floor.c). Alternating runs; medians and their ratio.
//  2. One frame's cost on the players' page against the same page keeping
//     its drawing buffer (?keep-frames, which the tests use): the median time
//     between frames on the main screen, and the median work in a frame.
//   node web_bench.mjs <dist/web> <dist/web-floor> [runs]
import fs from 'node:fs';
import http from 'node:http';
import { createRequire } from 'node:module';
import path from 'node:path';

const [gameDir, floorDir, runsArg] = process.argv.slice(2);
const runs = Number(runsArg || 7);
// The web tests' own driver (scripts/web installs it).
const puppeteer = createRequire(new URL('../tests/web/package.json', import.meta.url))('puppeteer-core');

const types = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript',
                '.wasm': 'application/wasm', '.data': 'application/octet-stream' };
const serve = (dir) => new Promise((resolve) => {
  const server = http.createServer((req, res) => {
    const name = path.basename(req.url.split('?')[0]) || 'index.html';
    const file = path.join(dir, name);
    if (!fs.existsSync(file)) { res.writeHead(404); res.end(); return; }
    res.writeHead(200, { 'Content-Type': types[path.extname(file)], 'Cache-Control': 'no-store' });
    fs.createReadStream(file).pipe(res);
  });
  server.listen(0, '127.0.0.1', () => resolve({ server, url: `http://127.0.0.1:${server.address().port}/` }));
});
const game = await serve(gameDir), floor = await serve(floorDir);
floor.url += 'floor.html';
const median = (xs) => { const s = [...xs].sort((a, b) => a - b); return s[Math.floor(s.length / 2)]; };

const browser = await puppeteer.launch({
  executablePath: '/usr/bin/chromium',
  headless: true,
  args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
         '--autoplay-policy=no-user-gesture-required'],
});
// Every shown frame is looked at from the page itself: the time of the first
// whose sound-toggle corner is the main screen's green (the floor clears to it).
const watch = () => {
  window.firstMainFrame = 0;
  const copy = document.createElement('canvas');
  const look = (now) => {
    const c = document.getElementById('canvas');
    if (c && c.width > 100 && c.height > 100) {
      copy.width = c.width; copy.height = c.height;
      const ctx = copy.getContext('2d', { willReadFrequently: true });
      ctx.drawImage(c, 0, 0);
      const [r, g, b] = ctx.getImageData(24, c.height - 24, 1, 1).data;
      if (r < 8 && Math.abs(g - 117) < 8 && Math.abs(b - 44) < 8) { window.firstMainFrame = now; return; }
    }
    requestAnimationFrame(look);
  };
  requestAnimationFrame(look);
};
async function startUp(url) {
  const context = await browser.createBrowserContext();  // nothing cached, no save
  const page = await context.newPage();
  await page.setViewport({ width: 1280, height: 720 });
  await page.evaluateOnNewDocument(watch);
  await page.goto(url + '?keep-frames', { waitUntil: 'domcontentloaded' });
  await page.waitForFunction(() => window.firstMainFrame > 0, { timeout: 120000, polling: 50 });
  const ms = await page.evaluate(() => window.firstMainFrame);  // since navigation started
  await context.close();
  return ms / 1000;
}
// The game's frames run from timers, not from requestAnimationFrame (which a
// busy page gets rarely): a frame is the task that makes WebGL calls, from the
// first call to the task's end, seen through the canvas's own context.
const frameClock = () => {
  window.frames_ = [];  // [start, busy] of each frame, in ms
  let start = -1;
  const end = () => { window.frames_.push([start, performance.now() - start]); start = -1; };
  const mark = () => { if (start < 0) { start = performance.now(); queueMicrotask(end); } };
  const plain = HTMLCanvasElement.prototype.getContext;
  HTMLCanvasElement.prototype.getContext = function (...args) {
    const gl = plain.apply(this, args);
    if (gl && /webgl/.test(args[0]) && !gl.timed_) {
      gl.timed_ = true;
      for (const name of ['clear', 'drawArrays', 'drawElements']) {
        const call = gl[name].bind(gl);
        gl[name] = (...a) => { mark(); return call(...a); };
      }
    }
    return gl;
  };
};
async function frameCost(url) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 1280, height: 720 });
  await page.evaluateOnNewDocument(frameClock);
  await page.goto(url, { waitUntil: 'domcontentloaded' });
  // The main screen is up within a few seconds; the players' page cannot be
  // read back to see it, so the frames are timed from the twelfth second on.
  await page.waitForFunction(() => performance.now() > 12000 && window.frames_.length > 400,
                             { timeout: 120000, polling: 200 });
  await sleep(3000);
  const frames = (await page.evaluate(() => window.frames_)).slice(-150);
  await context.close();
  const gaps = frames.slice(1).map(([t], i) => t - frames[i][0]);
  return { interval: median(gaps), busy: median(frames.map(([, b]) => b)) };
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

const gameTimes = [], floorTimes = [];
for (let i = 0; i < runs; i++) {  // alternating, so both see the same machine
  gameTimes.push(await startUp(game.url));
  floorTimes.push(await startUp(floor.url));
}
const g = median(gameTimes), f = median(floorTimes);
console.log(`start-up to the main screen: ${g.toFixed(2)} s (median of ${runs}; runs ${gameTimes.map((t) => t.toFixed(2)).join(' ')})`);
console.log(`floor (same page and pictures, a canvas that only clears): ${f.toFixed(2)} s (runs ${floorTimes.map((t) => t.toFixed(2)).join(' ')})`);
console.log(`ratio: ${(g / f).toFixed(2)}`);

const plain = [], kept = [];
for (let i = 0; i < 3; i++) {
  plain.push(await frameCost(game.url));
  kept.push(await frameCost(game.url + '?keep-frames'));
}
const show = (xs, key) => xs.map((x) => x[key].toFixed(1)).join(' ');
const mid = (xs, key) => median(xs.map((x) => x[key]));
console.log(`one frame on the main screen, players' page: ${mid(plain, 'interval').toFixed(1)} ms apart, ` +
            `${mid(plain, 'busy').toFixed(1)} ms of work (runs ${show(plain, 'interval')})`);
console.log(`the same keeping its drawing buffer (?keep-frames): ${mid(kept, 'interval').toFixed(1)} ms apart, ` +
            `${mid(kept, 'busy').toFixed(1)} ms of work (runs ${show(kept, 'interval')})`);
console.log(`ratio (frame interval, kept / players'): ${(mid(kept, 'interval') / mid(plain, 'interval')).toFixed(2)}`);
await browser.close();
game.server.close(); floor.server.close();
