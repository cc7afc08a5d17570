// The browser build timed in Chromium, Firefox and WebKit (scripts/web --bench
// runs it), each through the web tests' own drivers, with the files served
// from 127.0.0.1 (never cached, no service worker):
//  1. From navigation to the first frame of the main screen, against a floor
//     measured in the same run (bench/web_floor.cpp: the same page and
//     pictures, and only the work start-up must do). Alternating runs;
//     medians and their ratio. Goal: at most 1.15.
//  2. The same start-ups seen from the page: how many loading-bar widths the
//     browser presented (48 steps; goal 45 or more), and the longest time the
//     page's thread went without an animation frame between the download's
//     end and the main screen (Chromium also names its longest task). Goal:
//     at most 250 ms.
//  3. 10 s of frames on the main screen of the players' page: the median and
//     95th percentile time between frames (goal 16.7 +- 0.5 ms, at most 20)
//     and the mean work in a frame, beside the floor's bare frames (what the
//     machine's compositing allows); then the same at a devicePixelRatio of
//     2, where the driver can set it, and the ratio of the work.
//   node web_bench.mjs <dist/web> <dist/web-floor> [runs] [engine...]
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { engines, sleep, tempFolder } from '../tests/web/engines.mjs';

const [gameDir, floorDir, runsArg, ...asked] = process.argv.slice(2);
const runs = Number(runsArg || 5);
const median = (xs) => { const s = [...xs].sort((a, b) => a - b); return s[Math.floor(s.length / 2)]; };
const percentile = (xs, p) => { const s = [...xs].sort((a, b) => a - b); return s[Math.min(s.length - 1, Math.floor(s.length * p))]; };

// What the page records about itself, put in its head before anything runs.
//  ?watch: each animation frame, the loading bar's width, the first frame of
//          the main screen (the sound toggle's green), and the longest gap
//          between animation frames once the download is over.
//  ?frames: each frame's start and work: a frame is the task that makes WebGL
//          calls, from its first call to the task's end.
const watch = `(function () {
  var b = window.bench = { firstMain: 0, widths: [], downloaded: 0, longestGap: 0, longestTask: 0 };
  var kinds = (window.PerformanceObserver && PerformanceObserver.supportedEntryTypes) || [];
  if (kinds.indexOf('longtask') < 0) b.longestTask = -1;  // the engine does not report long tasks
  else try {
    new PerformanceObserver(function (list) {
      list.getEntries().forEach(function (e) {
        if (b.downloaded && !b.firstMain) b.longestTask = Math.max(b.longestTask, e.duration);
      });
    }).observe({ entryTypes: ['longtask'] });
  } catch (e) { b.longestTask = -1; }
  var row = document.createElement('canvas'); row.width = 768; row.height = 1;
  var corner = document.createElement('canvas'); corner.width = 1; corner.height = 1;
  var last = 0;
  var look = function (now) {
    if (!b.downloaded && !document.getElementById('download')) b.downloaded = now;
    if (b.downloaded && last) b.longestGap = Math.max(b.longestGap, now - last);
    last = now;
    var c = document.getElementById('canvas');
    if (c && c.width === 1280 && c.height === 720) {
      var ctx = row.getContext('2d', { willReadFrequently: true });
      ctx.clearRect(0, 0, 768, 1);
      ctx.drawImage(c, 256, 551, 768, 1, 0, 0, 768, 1);
      var d = ctx.getImageData(0, 0, 768, 1).data, width = 0;
      for (var x = 0; x < 768; x++) {
        if (d[4 * x] < 8 && Math.abs(d[4 * x + 1] - 228) < 8 && Math.abs(d[4 * x + 2] - 48) < 8) width = x + 1;
      }
      if (width > 0 && b.widths.indexOf(width) < 0) b.widths.push(width);
      var k = corner.getContext('2d', { willReadFrequently: true });
      k.drawImage(c, 24, c.height - 24, 1, 1, 0, 0, 1, 1);
      var p = k.getImageData(0, 0, 1, 1).data;
      if (p[0] < 8 && Math.abs(p[1] - 117) < 8 && Math.abs(p[2] - 44) < 8) { b.firstMain = now; return; }
    }
    requestAnimationFrame(look);
  };
  requestAnimationFrame(look);
})();`;
const frames = `(function () {
  window.frames_ = [];
  var start = -1;
  var end = function () { window.frames_.push([start, performance.now() - start]); start = -1; };
  var mark = function () { if (start < 0) { start = performance.now(); queueMicrotask(end); } };
  var plain = HTMLCanvasElement.prototype.getContext;
  HTMLCanvasElement.prototype.getContext = function () {
    var gl = plain.apply(this, arguments);
    if (gl && /webgl/.test(arguments[0]) && !gl.timed_) {
      gl.timed_ = true;
      ['clear', 'drawArrays', 'drawElements'].forEach(function (name) {
        var call = gl[name].bind(gl);
        gl[name] = function () { mark(); return call.apply(null, arguments); };
      });
    }
    return gl;
  };
})();`;

const types = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript',
                '.wasm': 'application/wasm', '.data': 'application/octet-stream' };
// /game/ and /floor/, each page's files by name; the pages get their watcher.
const server = http.createServer((req, res) => {
  const [address, query = ''] = req.url.split('?');
  const [, road, rest] = /^\/(game|floor)\/(.*)$/.exec(address) || [];
  const dir = road === 'game' ? gameDir : floorDir;
  const name = rest || (road === 'game' ? 'index.html' : 'floor.html');
  const file = path.join(dir || '', path.basename(name));
  if (!road || name === 'sw.js' || !fs.existsSync(file)) { res.writeHead(404); res.end(); return; }
  const headers = { 'Content-Type': types[path.extname(file)] || 'application/octet-stream',
                    'Cache-Control': 'no-store' };
  if (path.extname(file) === '.html') {
    const script = /(^|&)watch/.test(query) ? watch : /(^|&)frames/.test(query) ? frames : '';
    res.writeHead(200, headers);
    res.end(fs.readFileSync(file, 'utf8').replace('<head>', `<head><script>${script}</script>`));
    return;
  }
  res.writeHead(200, headers);
  fs.createReadStream(file).pipe(res);
});
await new Promise((r) => server.listen(0, '127.0.0.1', r));
const site = `http://127.0.0.1:${server.address().port}`;

async function startUp(d, road) {
  await d.goto(`${site}/${road}/?keep-frames&watch`);
  const end = Date.now() + 120000;
  let b = null;
  while (Date.now() < end) {
    b = await d.eval(() => (window.bench && window.bench.firstMain > 0 ? window.bench : null)).catch(() => null);
    if (b) return b;
    await sleep(100);
  }
  throw new Error(`${road}: no main screen within 120 s`);
}

// 10 s of the main screen's frames, from the twelfth second after navigation
// (start-up is over by then), on the players' page; the floor's main screen
// (a clear and nothing else) tells what the machine's compositing allows.
async function frameCost(d, road = 'game') {
  await d.goto(`${site}/${road}/?frames`);
  const end = Date.now() + 120000;
  while (Date.now() < end && !(await d.eval(() => performance.now() > 22000).catch(() => false))) await sleep(200);
  const all = await d.eval(() => window.frames_);
  const shown = all.filter(([t]) => t >= 12000 && t < 22000);
  const gaps = shown.slice(1).map(([t], i) => t - shown[i][0]);
  // The mean work: Firefox gives the page's clock in whole milliseconds.
  const work = shown.reduce((n, [, w]) => n + w, 0) / Math.max(1, shown.length);
  return { interval: median(gaps), p95: percentile(gaps, 0.95), work, count: shown.length };
}

const f1 = (x) => x.toFixed(1), f2 = (x) => x.toFixed(2);
const chosen = asked.length ? asked : Object.keys(engines);
for (const name of chosen) {
  if (!fs.existsSync(engines[name].needs)) { console.log(`[${name}] not run: ${engines[name].needs} is missing`); continue; }
  const profile = tempFolder(`bench-${name}`);
  const d = await engines[name].open(name, profile);
  try {
    const game = [], floor = [];
    for (let i = 0; i < runs; i++) {  // alternating, so both see the same machine
      game.push(await startUp(d, 'game'));
      floor.push(await startUp(d, 'floor'));
    }
    const g = median(game.map((b) => b.firstMain)), f = median(floor.map((b) => b.firstMain));
    console.log(`[${name}] navigation to the main screen: ${f2(g / 1000)} s against the floor's ${f2(f / 1000)} s: ` +
                `ratio ${f2(g / f)} (goal 1.15; medians of ${runs}; game ${game.map((b) => f2(b.firstMain / 1000)).join(' ')}, ` +
                `floor ${floor.map((b) => f2(b.firstMain / 1000)).join(' ')})`);
    const widths = game.map((b) => b.widths.length), gaps = game.map((b) => b.longestGap);
    const tasks = game.map((b) => b.longestTask).filter((t) => t >= 0);
    console.log(`[${name}] loading-bar widths presented: median ${median(widths)} of 48 (runs ${widths.join(' ')}); ` +
                `longest time without a frame after the download: median ${f1(median(gaps))} ms ` +
                `(runs ${gaps.map(f1).join(' ')}; floor ${f1(median(floor.map((b) => b.longestGap)))} ms)` +
                (tasks.length ? `; longest task ${f1(median(tasks))} ms (runs ${tasks.map(f1).join(' ')})`
                              : '; the engine reports no long tasks') + ' (goal at most 250 ms)');
    const one = await frameCost(d);
    const bare = await frameCost(d, 'floor');
    console.log(`[${name}] 10 s of main-screen frames: ${f1(one.interval)} ms apart (median), 95th percentile ` +
                `${f1(one.p95)} ms, ${f2(one.work)} ms of work in a frame on the page's thread (mean; ` +
                `${one.count} frames); the floor's bare frames: ${f1(bare.interval)} ms apart, 95th percentile ` +
                `${f1(bare.p95)} ms (goal 16.7 +- 0.5, at most 20)`);
    if (d.density) {
      await d.density(2);
      const two = await frameCost(d);
      await d.density(1);
      console.log(`[${name}] the same at a devicePixelRatio of 2: ${f1(two.interval)} ms apart, 95th percentile ` +
                  `${f1(two.p95)} ms, ${f2(two.work)} ms of work: ${f2(two.work / one.work)} times the work at 1`);
    } else {
      console.log(`[${name}] a devicePixelRatio of 2: not run (the driver cannot set it)`);
    }
  } finally {
    await d.close().catch(() => {});
    fs.rmSync(profile, { recursive: true, force: true });
  }
}
server.close();
