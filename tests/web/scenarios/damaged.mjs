// A damaged save stored in the browser: the corruption screen, then the ways
// on: its bytes downloaded as they are, a new game (the damaged save kept
// aside in the database), or a good save file loaded in its place.
import fs from 'node:fs';
import path from 'node:path';
import { waitFor } from '../site.mjs';
import { check, shot, url } from '../context.mjs';
import { catchDownloads, storage, takeDownload } from '../page.mjs';

async function damagedSave(d, h) {
  const damaged = Array.from(h.makeSaveOf(555));
  damaged[0] ^= 1;
  const offered = () => waitFor(async () => /bozuk/.test((await h.shown('save-damaged')) || ''), 60);
  await h.storeSave(damaged);
  await d.goto(url('play') + '&corruption');
  check('a damaged save shows the corruption screen', await h.corruptionShown(90));
  check('then the page offers the ways on', await offered(), `${await h.shown('save-damaged')}`);
  await d.screenshot(shot('save-damaged'));
  const labels = await d.eval(() => Array.from(document.querySelectorAll('#save-damaged button'), (b) => b.textContent));
  check('"Bozuk kaydı indir", "Kayıt yükle" and "Yeni oyun" are offered',
        JSON.stringify(labels) === JSON.stringify(['Bozuk kaydı indir', 'Kayıt yükle', 'Yeni oyun']), JSON.stringify(labels));
  await d.eval(catchDownloads);
  await h.press('save-damaged', 'Bozuk kaydı indir');
  const file = await takeDownload(d);
  check('"Bozuk kaydı indir" hands over the stored bytes unchanged',
        file && JSON.stringify(file.bytes) === JSON.stringify(damaged), file && file.name);
  await h.press('save-damaged', 'Yeni oyun');
  check('"Yeni oyun" plays a new game', await h.mainScreen());
  await d.heldClick(640, 400);
  check('whose click is saved', await h.settlesAt(1), `got ${await h.score()}`);
  await h.blank();
  check('the damaged save is kept aside',
        JSON.stringify(await d.eval(storage.readKey, 'damaged:save_data.txt')) === JSON.stringify(damaged));
  check('beside the new game', h.decode(await d.eval(storage.read), 'score') === 1, h.why());

  await h.storeSave(damaged);
  await d.goto(url('play'));
  check('damaged again, the ways on are offered', await offered());
  const good = path.join(h.profile, 'good.txt');
  fs.writeFileSync(good, h.makeSaveOf(4321));
  await d.chooseFile('#save-file', good);
  check('"Kayıt yükle" with a good save plays it',
        await waitFor(async () => (await h.score()) === 4321, 60) && await h.mainScreen(), `got ${await h.score()}`);
}

export default { name: 'damaged', run: damagedSave };
