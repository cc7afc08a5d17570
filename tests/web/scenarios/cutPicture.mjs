// A start-up picture cut short by less than the size check's tolerance: the
// assets' refusal, naming the file.
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import { waitFor } from '../site.mjs';
import { check, ctx, inVersion, shot, url } from '../context.mjs';

// /cut/: market.png cut short by 4000 bytes (inside the size check's
// tolerance) in the packed pictures, the page's errors kept. The page names
// the changed script's digest, as a host whose build cut the picture would:
// the game's own check of its pictures is what refuses it.
const cutScript = (file) => fs.readFileSync(file, 'utf8').replace(
  /("filename":"\/images\/market\.png","start":\d+,"end":)(\d+)/, (all, head, end) => head + (Number(end) - 4000));
const roads = {
  cut: {
    head: `window.errors = []; (() => { const e = console.error;
      console.error = function () { window.errors.push(Array.from(arguments).join(' ')); return e.apply(console, arguments); }; })();`,
    answer: (req, res, name, file) => {
      if (inVersion(name) !== 'index.js') return false;
      res.writeHead(200, { 'Content-Type': 'text/javascript', 'Cache-Control': 'no-store' });
      res.end(cutScript(file));
      return true;
    },
    page: (html) => {
      const digest = crypto.createHash('sha256').update(cutScript(path.join(ctx.versionDir, 'index.js'))).digest('base64');
      return html.replace(/(src="[^"]*\/index\.js" integrity=")[^"]*"/, `$1sha256-${digest}"`);
    },
  },
};

async function cutPicture(d, h) {
  await d.goto(url('cut') + '&corruption');
  check('a picture that cannot be decoded shows the corruption screen', await h.corruptionShown(90));
  const said = await waitFor(async () => (await d.eval(() => window.errors || [])).some((e) => /HATA: resim cozulemedi: images\/market\.png/.test(e)), 20);
  check('and names the picture', said, JSON.stringify(await d.eval(() => window.errors || [])));
  await d.screenshot(shot('picture-cut'));
}

// The game's own check of its pictures: the same in every engine.
export default { name: 'cutPicture', run: cutPicture, roads, engines: ['chromium'] };
