// The page's download on a slow connection: the download bar, then the
// game's loading screen with its own bar (watched in every animation frame:
// the widths seen are the loading frames the browser presented), then the
// main screen; and a download that stalls, said so.
import fs from 'node:fs';
import { sleep, waitFor } from '../site.mjs';
import { check, inVersion, shot, url } from '../context.mjs';

// /slow/: index.data sent at about 1.7 MB/s. /stall/: index.data stops
// coming at about a third, the connection left open until the server ends.
const held = new Set();
let stalledSince = 0;  // when the stalled answer stopped coming
const sendSlowly = (stall) => async (req, res, name, file) => {
  if (inVersion(name) !== 'index.data') return false;
  const bytes = fs.readFileSync(file);
  res.writeHead(200, { 'Content-Type': 'application/octet-stream', 'Cache-Control': 'no-store',
                       'Content-Length': bytes.length });
  const stop = stall ? Math.floor(bytes.length * 0.35) : bytes.length;
  for (let at = 0; at < stop && !res.destroyed; at += 256 * 1024) {
    res.write(bytes.subarray(at, Math.min(stop, at + 256 * 1024)));
    await sleep(150);
  }
  if (!stall) { res.end(); return true; }
  stalledSince = Date.now();
  held.add(res);
  res.on('close', () => held.delete(res));
  return true;
};
const roads = {
  slow: { answer: sendSlowly(false) },
  stall: { answer: sendSlowly(true), end: () => { for (const res of held) res.destroy(); } },
};

async function startOnASlowConnection(d, h) {
  await d.goto(url('slow') + '&watch');
  let bar = null, barShot = false;
  const sawBar = await waitFor(async () => {
    const text = await h.shown('download-bytes');
    const fill = await d.eval(() => {
      const f = document.querySelector('#download .fill');
      return f ? parseFloat(f.style.width) || 0 : -1;
    }).catch(() => -1);
    if (text && /MB indirildi/.test(text) && fill > 20) {
      bar = text;
      if (!barShot) { await d.screenshot(shot('download')); barShot = true; }
      return fill > 40;
    }
    return false;
  }, 60);
  check('the download bar shows the bytes done on a slow connection', sawBar, `last: ${bar}`);
  check('then the main screen', await h.mainScreen());
  const widths = await d.eval(() => (window.bench ? window.bench.widths : [])).catch(() => []);
  // 48 steps; a few may share a width or fall between two looks on a busy machine.
  check("the game's loading screen came between, its bar presented at 40 widths or more",
        widths.length >= 40, `${widths.length}: ${widths.join(' ')}`);
  await d.screenshot(shot('main'));

  // A download that stalls says so.
  stalledSince = 0;
  await d.goto(url('stall'));
  const stalled = await waitFor(async () => /ilerlemiyor/.test((await h.shown('download-stalled')) || ''), 40);
  const stalledFor = Date.now() - stalledSince;
  check('a stalled download is said within 20 s of its stop', stalled && stalledSince > 0 && stalledFor <= 20000,
        `after ${stalledFor} ms`);
  await d.screenshot(shot('download-stalled'));
}

export default { name: 'start', run: startOnASlowConnection, roads };
