// What the web tests and the web benchmark share: a server for a built page
// on 127.0.0.1 (its files by road, never cached, a script put in a page's
// head), each browser engine opened and closed in turn (engines.mjs holds
// the drivers), and the scripts that watch the page's frames from inside it.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { engines, lean, sleep, tempFolder } from './engines.mjs';

export { engines, lean, sleep, tempFolder };
export { WIDTH, HEIGHT } from './engines.mjs';

const types = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript',
                '.wasm': 'application/wasm', '.data': 'application/octet-stream',
                '.png': 'image/png', '.webmanifest': 'application/manifest+json' };

// A server for built pages. Each request is /road/name?query; a road is a
// way of serving the page (the tests' slow or broken roads, the bench's
// game and floor). The hooks, all optional:
//   dir(road)            the folder of the road's files (null: no such road)
//   index(road)          the page a road's bare address serves (index.html)
//   answer(req, res, road, name, file)  true when it has answered itself
//   head(road, query, name)  a script put first in an HTML page's head
//   page(road, html)     an HTML page as this road serves it (as built by default)
// Names are cleaned of empty, `.` and `..` parts: no file outside the road's
// folder is served. Everything is sent with Cache-Control: no-store.
export async function serve({ dir, index = () => 'index.html', answer = () => false, head = () => '',
                              page = (road, html) => html }) {
  const server = http.createServer(async (req, res) => {
    const [address, query = ''] = req.url.split('?');
    const [, road, rest] = /^\/([a-z-]+)\/(.*)$/.exec(address) || [];
    const folder = road ? dir(road) : null;
    const name = rest === '' ? index(road)
      : (rest || '').split('/').filter((part) => part && part !== '.' && part !== '..').join('/');
    const file = folder && name ? path.join(folder, name) : null;
    if (await answer(req, res, road, name, file)) return;
    // A file a scenario removes while a page still asks for it (a site put
    // in another folder's place) is missing, or its answer cut short, as
    // from a host whose files change under it: never the server's end.
    const missing = () => { if (res.headersSent) res.destroy(); else { res.writeHead(404); res.end(); } };
    try {
      if (!file || !fs.existsSync(file) || !fs.statSync(file).isFile()) { missing(); return; }
      const headers = { 'Content-Type': types[path.extname(file)] || 'application/octet-stream',
                        'Cache-Control': 'no-store' };
      const script = path.extname(file) === '.html' ? head(road, query, name) : '';
      if (path.extname(file) === '.html') {
        const html = page(road, fs.readFileSync(file, 'utf8'));
        res.writeHead(200, headers);
        res.end(script ? html.replace('<head>', `<head><script>${script}</script>`) : html);
        return;
      }
      const size = fs.statSync(file).size;
      const bytes = fs.createReadStream(file);
      bytes.on('open', () => { res.writeHead(200, { ...headers, 'Content-Length': size }); bytes.pipe(res); });
      bytes.on('error', missing);
    } catch (e) {
      if (e.code !== 'ENOENT') throw e;
      missing();
    }
  });
  await new Promise((r) => server.listen(0, '127.0.0.1', r));
  return { server, site: `http://127.0.0.1:${server.address().port}`, types };
}

// An X display of this process's own, for the engines that draw on one
// (WebKit's MiniBrowser, Firefox where it can make touch events): Xvfb picks
// a free number itself (-displayfd), so runs side by side never share a
// display or race for a number. The environment's DISPLAY names it from
// then on; null (and DISPLAY left as it was) where Xvfb is not installed or
// did not start.
export async function privateDisplay() {
  if (!fs.existsSync('/usr/bin/Xvfb')) return null;
  const server = spawn('/usr/bin/Xvfb', ['-displayfd', '3', '-screen', '0', '2000x1200x24', '-nolisten', 'tcp',
                                         '-noreset'], { stdio: ['ignore', 'ignore', 'ignore', 'pipe'] });
  const number = await new Promise((done) => {
    let text = '';
    server.stdio[3].on('data', (b) => { text += b; if (text.includes('\n')) done(text.trim()); });
    server.on('exit', () => done(null));
    setTimeout(() => done(null), 60000);
  });
  if (!number) { server.kill(); return null; }
  process.env.DISPLAY = `:${number}`;
  return { name: process.env.DISPLAY, stop: () => server.kill() };
}

// Runs run(driver, profile, name) in each engine asked for (all by default),
// each with a profile folder of its own, removed after. An engine that cannot
// run here is handed to notRun(name, why) instead.
export async function eachEngine(asked, run, notRun) {
  for (const name of asked.length ? asked : Object.keys(engines)) {
    if (!engines[name]) { notRun(name, 'no such engine'); continue; }
    if (!fs.existsSync(engines[name].needs)) {
      notRun(name, `${engines[name].needs} is not installed (scripts/web installs it)`);
      continue;
    }
    if (name === 'webkit' && !process.env.DISPLAY) {
      notRun(name, 'WebKitWebDriver has no headless mode and there is no X display');
      continue;
    }
    await inOwnBrowser(name, {}, (d, profile) => run(d, profile, name));
  }
}

// Runs run(browser, profile) in a browser of the engine named, opened with
// the options its open takes on a profile folder of its own; the browser is
// closed and the folder removed after, however run ends.
export async function inOwnBrowser(name, options, run) {
  const profile = tempFolder(`web-${name}`);
  let b = null;
  try {
    b = await engines[name].open(name, profile, options);
    return await run(b, profile);
  } finally {
    if (b) await b.close().catch(() => {});
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

// The loading screen's bar as the page presents it, from the page's head:
// each animation frame, the width of the bar's green (256 to 1024 at y 551 in
// a 1280 x 720 canvas), the first frame of the main screen (the sound
// toggle's green in the bottom-left corner), and the longest gap between
// animation frames once the download is over (with the longest task, where
// the engine reports tasks). In window.bench:
//   { firstMain, widths, downloaded, longestGap, longestTask }
export const watchLoading = `(() => {
  const b = window.bench = { firstMain: 0, widths: [], downloaded: 0, longestGap: 0, longestTask: 0 };
  const kinds = (window.PerformanceObserver && PerformanceObserver.supportedEntryTypes) || [];
  if (kinds.indexOf('longtask') < 0) b.longestTask = -1;  // the engine does not report long tasks
  else try {
    new PerformanceObserver((list) => {
      list.getEntries().forEach((e) => {
        if (b.downloaded && !b.firstMain) b.longestTask = Math.max(b.longestTask, e.duration);
      });
    }).observe({ entryTypes: ['longtask'] });
  } catch (e) { b.longestTask = -1; }
  const row = document.createElement('canvas'); row.width = 768; row.height = 1;
  const corner = document.createElement('canvas'); corner.width = 1; corner.height = 1;
  let last = 0;
  const look = (now) => {
    if (!b.downloaded && !document.getElementById('download')) b.downloaded = now;
    if (b.downloaded && last) b.longestGap = Math.max(b.longestGap, now - last);
    last = now;
    const c = document.getElementById('canvas');
    if (c && c.width === 1280 && c.height === 720) {
      const ctx = row.getContext('2d', { willReadFrequently: true });
      ctx.clearRect(0, 0, 768, 1);
      ctx.drawImage(c, 256, 551, 768, 1, 0, 0, 768, 1);
      const d = ctx.getImageData(0, 0, 768, 1).data;
      let width = 0;
      for (let x = 0; x < 768; x++) {
        if (d[4 * x] < 8 && Math.abs(d[4 * x + 1] - 228) < 8 && Math.abs(d[4 * x + 2] - 48) < 8) width = x + 1;
      }
      if (width > 0 && b.widths.indexOf(width) < 0) b.widths.push(width);
      const k = corner.getContext('2d', { willReadFrequently: true });
      k.drawImage(c, 24, c.height - 24, 1, 1, 0, 0, 1, 1);
      const p = k.getImageData(0, 0, 1, 1).data;
      if (p[0] < 8 && Math.abs(p[1] - 117) < 8 && Math.abs(p[2] - 44) < 8) { b.firstMain = now; return; }
    }
    requestAnimationFrame(look);
  };
  requestAnimationFrame(look);
})();`;

// Each frame's start and work, from the page's head: a frame is the task
// that makes WebGL calls, from its first call to the task's end. In
// window.frames_: [start, work] in ms.
export const watchFrames = `(() => {
  window.frames_ = [];
  let start = -1;
  const end = () => { window.frames_.push([start, performance.now() - start]); start = -1; };
  const mark = () => { if (start < 0) { start = performance.now(); queueMicrotask(end); } };
  const plain = HTMLCanvasElement.prototype.getContext;
  HTMLCanvasElement.prototype.getContext = function () {
    const gl = plain.apply(this, arguments);
    if (gl && /webgl/.test(arguments[0]) && !gl.timed_) {
      gl.timed_ = true;
      ['clear', 'drawArrays', 'drawElements'].forEach((name) => {
        const call = gl[name].bind(gl);
        gl[name] = function () { mark(); return call.apply(null, arguments); };
      });
    }
    return gl;
  };
})();`;

// Whether any frame the browser presented was the corruption screen (its
// red at 20, 20): the screen shows for five seconds, which a busy machine's
// slow reads from outside the page can miss. In window.corruptionSeen (a
// check may set it back to false and watch again).
export const watchCorruption = `(() => {
  window.corruptionSeen = false;
  const dot = document.createElement('canvas'); dot.width = 1; dot.height = 1;
  const look = () => {
    const c = document.getElementById('canvas');
    if (c && c.width > 20 && c.height > 20) {
      const k = dot.getContext('2d', { willReadFrequently: true });
      k.drawImage(c, 20, 20, 1, 1, 0, 0, 1, 1);
      const p = k.getImageData(0, 0, 1, 1).data;
      if (Math.abs(p[0] - 230) < 8 && Math.abs(p[1] - 41) < 8 && Math.abs(p[2] - 55) < 8) {
        window.corruptionSeen = true;
      }
    }
    requestAnimationFrame(look);
  };
  requestAnimationFrame(look);
})();`;

// The head script a query asks for: ?watch the loading screen, ?frames the
// frames' work, ?corruption the corruption screen.
export const watcherFor = (query) =>
  /(^|&)watch(&|$)/.test(query) ? watchLoading : /(^|&)frames(&|$)/.test(query) ? watchFrames
    : /(^|&)corruption(&|$)/.test(query) ? watchCorruption : '';

// How much longer than on a quiet machine every wait may take: the web
// tests set it from their first start of the game in each engine (1 on a
// quiet machine, where a first start takes up to QUIET_START_MS, the
// slowest seen on 2 quiet cores with a little to spare; at most 6).
export const pace = { factor: 1, measured: false, since: 0 };
const QUIET_START_MS = { chromium: 5500, firefox: 4000, webkit: 8000 };
// A start that took this long, from the navigation to the main screen: the
// first one sets the factor.
export function startTook(ms, engine) {
  if (pace.measured) return;
  pace.measured = true;
  pace.factor = Math.min(6, Math.max(1, ms / (QUIET_START_MS[engine] || 8000)));
  console.log(`[${engine}] first start: ${(ms / 1000).toFixed(1)} s; waits scaled by ${pace.factor.toFixed(2)}`);
}

// Waits for ready() to come true, polling every 50 ms: false after seconds
// (scaled by pace.factor).
export async function waitFor(ready, seconds) {
  const end = Date.now() + seconds * 1000 * pace.factor;
  while (Date.now() < end) { if (await ready()) return true; await sleep(50); }
  return false;
}
