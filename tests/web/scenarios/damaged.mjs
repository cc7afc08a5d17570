// A damaged save stored in the browser: the corruption screen, then the ways
// on: its bytes downloaded as they are, a new game (the damaged save kept
// aside in the database), or a good save file loaded in its place.
import fs from 'node:fs';
import path from 'node:path';
import { waitFor } from '../site.mjs';
import { cannot, check, shot, url } from '../context.mjs';
import { catchDownloads, look, storage, takeDownload } from '../page.mjs';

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
  // Pressed twice at once: one new game, and no word against storage.
  await h.freshTab();
  await d.eval(() => {
    const b = Array.from(document.querySelectorAll('#save-damaged button')).find((e) => e.textContent === 'Yeni oyun');
    b.click();
    b.click();
  });
  check('"Yeni oyun", pressed twice, plays one new game', await h.mainScreen());
  check('with no notice that storage failed', !(await h.tabNotices()).some((n) => /başlatılamadı|kullanılamıyor/.test(n)),
        JSON.stringify(await h.tabNotices()));
  await d.heldClick(640, 400);
  check('whose click is saved', await h.settlesAt(1), `got ${await h.score()}`);
  // The damaged copy kept aside is offered beside the save controls.
  await d.eval(catchDownloads);
  const offered2 = await waitFor(async () => (await h.shown('save-damaged-copy')) === 'Bozuk kaydı indir', 10);
  await d.screenshot(shot('damaged-copy-offered'));
  await d.eval(() => { document.getElementById('save-damaged-copy').click(); });
  const copy = await takeDownload(d);
  check('"Bozuk kaydı indir" beside the save controls hands over the damaged bytes kept aside',
        offered2 && copy && JSON.stringify(copy.bytes) === JSON.stringify(damaged), copy && copy.name);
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
  await inTwoTabs(d, h, damaged);
}

// A damaged save open in two tabs, "Burada oyna" in the second: the first
// says the game moved, over its own ways on, and stores nothing.
async function inTwoTabs(d, h, damaged) {
  if (!d.newTab) {
    cannot('a damaged save in two tabs', 'its driver opens one window only');
    return;
  }
  await h.storeSave(damaged);
  await d.goto(url('play'));
  check('two tabs: the first offers the ways on', await waitFor(async () => /bozuk/.test((await h.shown('save-damaged')) || ''), 60));
  const second = await d.newTab();
  const other = look(second);
  await second.goto(url('play'));
  await waitFor(async () => /başka bir sekmede/.test((await other.shown('already-open')) || ''), 30);
  check('two tabs: "Burada oyna" in the second', await other.press('already-open', 'Burada oyna'));
  check('two tabs: the second offers the ways on', await waitFor(async () => /bozuk/.test((await other.shown('save-damaged')) || ''), 60));
  await d.front();
  check('two tabs: the first says "Oyun Başka Sekmede" in place of its ways on',
        await waitFor(async () => /Başka Sekmede/.test((await h.shown('moved')) || '') && !(await h.shown('save-damaged')), 15),
        `${await h.shown('save-damaged')}`);
  await d.screenshot(shot('moved-over-damaged'));
  await second.eval(storage.read).then((bytes) => {
    check('two tabs: and nothing was stored over the damaged save', JSON.stringify(bytes) === JSON.stringify(damaged));
  });
  await second.closeTab();
  await d.front();
  await h.storeSave(h.makeSaveOf(0));  // the scenarios after this one start from a good save
}

export default { name: 'damaged', run: damagedSave };
