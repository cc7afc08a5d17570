// The page's own words when the game cannot start: without WebGL, after a
// failed download, and in a frame sandboxed without its origin (which says
// the download failed, or plays: never a silent page; such a frame checks no
// script's digest, so the page's first script, the one without one, says it).
import { waitFor } from '../site.mjs';
import { check, inVersion, shot, url } from '../context.mjs';

// /nowebgl/: a browser whose WebGL cannot start. /broken/: index.data
// missing. /frame/: the game in a frame sandboxed without its origin.
const roads = {
  nowebgl: { head: 'HTMLCanvasElement.prototype.getContext = function () { return null; };' },
  broken: { answer: (req, res, name) => inVersion(name) === 'index.data' && (res.writeHead(404), res.end(), true) },
  frame: {
    answer: (req, res, name) => {
      if (name !== 'index.html') return false;
      res.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8', 'Cache-Control': 'no-store' });
      res.end('<!doctype html><body style="margin:0"><iframe sandbox="allow-scripts" src="/play/?keep-frames" ' +
              'width="1280" height="720" style="border:0"></iframe>');
      return true;
    },
  },
};

async function cannotStart(d, h) {
  await d.goto(url('nowebgl'));
  const noWebGL = await waitFor(async () => /WebGL/.test((await h.shown('no-webgl')) || ''), 30);
  check('without WebGL the page says so', noWebGL, `shown: ${await h.shown('no-webgl')}`);
  await d.screenshot(shot('no-webgl'));
  await d.goto(url('broken'));
  const broken = await waitFor(async () => /İndirilemedi/.test((await h.shown('download-failed')) || ''), 30);
  check('a failed download says so', broken, `shown: ${await h.shown('download-failed')}`);
  await d.screenshot(shot('download-failed'));
  await d.goto(url('frame'));
  let inFrame = '';
  await waitFor(async () => {
    inFrame = await d.frameEval(() => {
      const failed = document.getElementById('download-failed');
      if (failed) return failed.textContent;
      // Its scripts refused (an origin of its own cannot check their
      // digests): the page's own words for that, in plain HTML.
      const lost = document.getElementById('download-lost');
      if (lost && getComputedStyle(lost).visibility === 'visible') return lost.textContent;
      const c = document.getElementById('canvas');
      return c && c.width > 100 && !document.getElementById('download') ? 'playing' : '';
    }).catch(() => '');
    return /İndirilemedi|gelmedi|playing/.test(inFrame);
  }, 60);
  check('a sandboxed frame says the files did not come, or plays', /İndirilemedi|gelmedi|playing/.test(inFrame), inFrame);
  await d.screenshot(shot('sandboxed-frame'));
}

export default { name: 'cannotStart', run: cannotStart, roads };
