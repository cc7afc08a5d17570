// Opened from disk, where the browser refuses the page its own files: the
// page says so and names the ways on.
import path from 'node:path';
import { waitFor } from '../site.mjs';
import { cannot, check, ctx, shot } from '../context.mjs';

async function fromDisk(d, h) {
  if (ctx.engine !== 'chromium') {
    cannot('the page opened from disk', 'only Chromium refuses a page opened from disk its files (Firefox plays it)');
    return;
  }
  await d.goto(`file://${path.resolve(ctx.webDir, 'index.html')}`);
  const said = await waitFor(async () => /web sunucusu/.test((await h.shown('opened-from-disk')) || ''), 60);
  const text = await h.shown('opened-from-disk');
  check('opened from disk, the page names a web server and the desktop build',
        said && /python3 -m http.server/.test(text) && /masaüstü/.test(text), `${text} / ${await h.shown('download-failed')}`);
  check('and never asks to check the connection', !/Bağlantınızı/.test(text || ''));
  await d.screenshot(shot('from-disk'));
}

export default { name: 'fromDisk', run: fromDisk };
