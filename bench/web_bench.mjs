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
//  4. A first visit on a weak phone link (1.5 Mbit/s, 40 ms round trips,
//     the browser's own throttling, the cache off; Chromium): navigation to
//     the first frame of the main screen, against the floor of the bytes
//     start-up needs at that rate (the page and its scripts, the game's script
//     and wasm, the pictures' decoder, every picture and animation, the
//     default song and the scare sound). Medians of at most three runs; goal
//     at most 1.1.
//   node web_bench.mjs <dist/web> <dist/web-floor> [runs] [engine...]
import fs from 'node:fs';
import path from 'node:path';
import { eachEngine, lean, serve, sleep, watcherFor } from '../tests/web/site.mjs';

// The engines as players have them, without the suite's economies.
lean.on = false;

const [gameDir, floorDir, runsArg, ...asked] = process.argv.slice(2);
const runs = Number(runsArg || 5);
const median = (xs) => { const s = [...xs].sort((a, b) => a - b); return s[Math.floor(s.length / 2)]; };
const percentile = (xs, p) => { const s = [...xs].sort((a, b) => a - b); return s[Math.min(s.length - 1, Math.floor(s.length * p))]; };

// /game/ and /floor/, each page's files by name, never its service worker;
// ?watch and ?frames put the watchers of site.mjs in the page's head.
const { server, site } = await serve({
  dir: (road) => (road === 'game' ? gameDir : road === 'floor' ? floorDir : null),
  index: (road) => (road === 'floor' ? 'floor.html' : 'index.html'),
  answer: (req, res, road, name) => {
    if (name !== 'sw.js') return false;
    res.writeHead(404); res.end(); return true;
  },
  head: (road, query) => watcherFor(query),
});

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

// The bytes start-up needs, by file: what the first main screen cannot come
// without.
const LINK = { bitsPerSecond: 1.5e6, roundTripMs: 40 };
function startUpBytes() {
  const size = (f) => fs.statSync(f).size;
  const version = fs.readdirSync(gameDir).find((f) => /^v-[0-9a-f]+$/.test(f));
  const pageFiles = ['index.html', ...['index.js', 'index.wasm', 'decoder.js', 'decoder.wasm',
                     ...fs.readdirSync(path.join(gameDir, version, 'page')).map((f) => `page/${f}`)]
    .map((f) => `${version}/${f}`)];
  const images = path.join(gameDir, '..', '..', 'images');
  const pictures = fs.readdirSync(images).filter((f) => /\.(png|gif)$/.test(f) ||
                                                      f === 'background.mp3' || f === 'jk.mp3');
  return pageFiles.reduce((n, f) => n + size(path.join(gameDir, f)), 0) +
         pictures.reduce((n, f) => n + size(path.join(images, f)), 0);
}
async function firstVisitOnASlowLink(d, name) {
  if (!d.throttle) { console.log(`[${name}] a first visit on a slow link: not run (the driver cannot throttle)`); return; }
  const needed = startUpBytes();
  const floor = needed * 8 / LINK.bitsPerSecond;
  const times = [];
  try {
    await d.throttle(LINK);
    for (let i = 0; i < Math.min(runs, 3); i++) times.push((await startUp(d, 'game')).firstMain / 1000);
  } finally {
    await d.throttle(null);
  }
  const all = fs.statSync(path.join(gameDir, fs.readdirSync(gameDir).find((f) => /^v-/.test(f)), 'index.data')).size;
  console.log(`[${name}] first visit at 1.5 Mbit/s, 40 ms round trips: ${f2(median(times))} s to the main screen ` +
              `against the ${f2(floor)} s the ${f2(needed / 1e6)} MB start-up needs take: ratio ${f2(median(times) / floor)} ` +
              `(goal 1.1; medians of ${times.length}: ${times.map(f2).join(' ')}; the data package holds ${f2(all / 1e6)} MB)`);
}

const f1 = (x) => x.toFixed(1), f2 = (x) => x.toFixed(2);
await eachEngine(asked, async (d, _profile, name) => {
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
  await firstVisitOnASlowLink(d, name);
}, (name, why) => console.log(`[${name}] not run: ${why}`));
server.close();
