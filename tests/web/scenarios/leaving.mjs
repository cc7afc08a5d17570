// What the tab leaves when it goes: every click made before a reload, a
// journal the game refuses never stored, and nothing from a tab that lost
// the save.
import { sleep, waitFor } from '../site.mjs';
import { cannot, check, url } from '../context.mjs';
import { look, storage } from '../page.mjs';

async function leavingSaves(d, h) {
  // A quick click (press and release before the next frame), then a reload
  // 0, 30 or 100 ms later, three times each, each start the next one's game.
  check('the main screen before the reloads', await h.playingWith(0));
  let want = 0;
  for (const after of [0, 30, 100]) {
    const got = [], wanted = [];
    for (let i = 0; i < 3; i++) {
      await d.quickClicks(640, 400);
      await sleep(after);
      await d.reload();
      wanted.push(want += 1);
      const score = (await h.mainScreen()) ? await h.score() : null;
      got.push(score);
      if (score !== null) want = score;
    }
    check(`a click ${after} ms before a reload is in the save, each time`,
          JSON.stringify(got) === JSON.stringify(wanted), `scores ${got.join(', ')} for ${wanted.join(', ')}`);
  }

  // A leaving save's journal the game refuses, left by the save's owner: the
  // stored save plays, the bytes are kept aside, and the journal is spent.
  check('the main screen before the journal is planted', await h.playingWith(55));
  const owner = await d.eval(storage.readKey, '.owner');
  await h.blank();
  const junk = Array.from(Buffer.from('not a save\n'));
  await d.eval(storage.plantJournal, owner, junk);
  await d.goto(url('play'));
  check('a refused journal: the stored save plays', (await h.mainScreen()) && (await h.score()) === 55,
        `got ${await h.score()}`);
  check('and it is said', await waitFor(async () => (await h.notices()).some((n) => /bozuk/.test(n)), 10),
        JSON.stringify(await h.notices()));
  await h.blank();
  check('the refused bytes are kept aside',
        JSON.stringify(await d.eval(storage.readKey, 'refused-journal:save_data.txt')) === JSON.stringify(junk));
  const journals = await d.eval(storage.journals);
  check('and the journal is spent', !journals.includes(`tappaloo-save:save_data.txt:${owner}`), JSON.stringify(journals));

  // Another tab took the game over while this one slept, then this one
  // leaves as soon as it wakes: the owner's save stays.
  check('the main screen before the take-over', await h.playingWith(5));
  await d.eval(storage.takeOverWhileAsleep, Array.from(h.makeSaveOf(777)), url('blank')).catch(() => {});
  // The page goes to the blank one itself: that navigation ends before the next.
  await waitFor(async () => (await d.eval(() => document.title).catch(() => '')) === 'blank', 30);
  await h.blank();
  check("a tab that lost the save stores nothing over the owner's when it leaves",
        h.decode(await d.eval(storage.read), 'score') === 777, h.why());
  check('nor at the next start', (await h.storedScore()) === 777, h.why());

  // The same with a tab frozen while another takes it over, woken and
  // closed at once (Chromium's lifecycle calls).
  if (!d.freeze || !d.newTab) {
    cannot('a frozen tab woken and closed after a take-over', 'only Chromium can freeze a page here');
    return;
  }
  await h.storeSave(h.makeSaveOf(0));
  const frozen = await d.newTab();
  await frozen.goto(url('play'));
  check('the main screen before the tab is frozen', await look(frozen).mainScreen());
  await frozen.heldClick(640, 400);
  await frozen.freeze();
  await d.front();
  await d.goto(url('play'));
  await waitFor(async () => /başka bir sekmede/.test((await h.shown('already-open')) || ''), 30);
  check('"Burada oyna" with the other tab frozen', await h.press('already-open', 'Burada oyna'));
  check('plays', await h.mainScreen());
  for (let i = 0; i < 3; i++) await d.heldClick(640, 400);
  const owned = await h.score();
  await frozen.wake();
  await frozen.closeTab();
  await d.front();
  check("a frozen tab woken and closed stores nothing over the new owner's",
        owned !== null && (await h.storedScore()) === owned, `owner had ${owned}, stored ${await h.storedScore()}`);
}

export default { name: 'leaving', run: leavingSaves };
