// The save as a file: downloaded byte for byte (read from what the page
// hands the browser to download) and accepted by the desktop's save tool;
// brought back from a file made by the desktop's own save code; refused,
// with the current save untouched, when damaged, a picture or 10 MB of zeros.
import fs from 'node:fs';
import path from 'node:path';
import { waitFor } from '../site.mjs';
import { check, ctx, shot, url } from '../context.mjs';
import { catchDownloads, takeDownload } from '../page.mjs';

async function saveFiles(d, h) {
  const { profile } = h;
  await h.storeSave(h.makeSaveOf(0));
  await d.goto(url('play'));
  check('the main screen before the save files', await h.mainScreen());
  check('the save controls show', /Kaydı indir/.test((await h.shown('save-files')) || ''));
  await d.heldClick(640, 400);
  await d.heldClick(640, 400);
  check('two clicks saved', await h.settlesAt(2));
  await d.screenshot(shot('save-controls'));
  await d.eval(catchDownloads);
  await d.eval(() => document.getElementById('save-download').click());
  const file = await takeDownload(d);
  const inPage = await h.readSave();
  check('"Kaydı indir" gives the save byte for byte',
        file && inPage && JSON.stringify(file.bytes) === JSON.stringify(inPage), file && file.name);
  check('named for the day', file && /^tappaloo-save-\d{4}-\d\d-\d\d\.txt$/.test(file.name), file && file.name);
  check("and the desktop's save tool reads it", file && h.decode(file.bytes, 'score') === 2, h.why());

  const saved = await h.readSave();
  const picked = (name, bytes) => {
    const at = path.join(profile, name);
    fs.writeFileSync(at, bytes);
    return at;
  };
  const damaged = Buffer.from(h.makeSaveOf(555));
  damaged[0] ^= 1;
  const refusals = [
    ['a damaged save', picked('damaged.txt', damaged)],
    ['a picture', path.join(ctx.webDir, '..', '..', 'images', 'Logo.png')],  // the game's icon
    ['10 MB of zeros', picked('zeros.txt', Buffer.alloc(10 * 1024 * 1024))],
  ];
  for (const [what, at] of refusals) {
    const before = Date.now();
    await d.chooseFile('#save-file', path.resolve(at));
    const said = await waitFor(async () => /yüklenemedi/.test((await h.shown('notice')) || ''), 15);
    check(`${what} is refused with a message`, said, `${await h.shown('notice')}`);
    check(`${what} is refused at once`, Date.now() - before < 10000);
    await d.screenshot(shot(`save-refused-${what.split(' ').pop()}`));
    check(`${what} leaves the save as it was`, JSON.stringify(await h.readSave()) === JSON.stringify(saved));
    await d.eval(() => document.querySelectorAll('#notice').forEach((n) => n.remove()));
  }
  check('the game still plays after the refusals', await h.mainScreen());
  await d.chooseFile('#save-file', picked('desktop.txt', h.makeSaveOf(4321)));
  check('a save from the desktop game loads and plays', await waitFor(async () => (await h.score()) === 4321, 60)
        && await h.mainScreen(), `got ${await h.score()}`);
}

export default { name: 'files', run: saveFiles };
