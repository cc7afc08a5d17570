// The browser's save through what its storage goes through: full (the
// claim's write refused), cleared while the game plays, and a journal entry
// judged by its generation. No progress is lost, and the page says only
// what is true.
import { inOwnBrowser, waitFor } from '../site.mjs';
import { cannot, check, ctx, shot, url } from '../context.mjs';
import { look, storage } from '../page.mjs';

const stored = (d, h) => d.eval(storage.read).then((bytes) => h.decode(bytes, 'score'));

// The site's storage full with a save stored (a browser whose quota for the
// site is 4 KB, filled up): the save plays, the page says new progress
// cannot be stored now, a reload keeps what was played, and once there is
// room the next save point stores the newest. A browser of its own: its
// quota must be held before the site first uses its storage.
async function fullStorage(d, h) {
  if (ctx.engine !== 'chromium') {
    cannot('storage full at the start', 'only Chromium lets a driver set a quota');
    return;
  }
  await h.blank();  // the first browser's game stops drawing while the second plays
  await inOwnBrowser('chromium', {}, async (b) => {
    const tab = look(b);
    await b.goto(url('blank'));
    await b.quota(ctx.site, 4000);
    await b.eval(storage.write, Array.from(h.makeSaveOf(6)));
    // Full: a write of the save itself is refused (the browser may let a few
    // through after its first refusal).
    let full = false, filled = '';
    for (let round = 0; round < 5 && !full; round++) {
      filled = await b.eval(storage.fill);
      full = await b.eval(storage.write, Array.from(h.makeSaveOf(6))).then(() => false, () => true);
    }
    if (!check('full: the site\'s storage refuses writes', full, `the filler ended with ${filled}`)) return;
    await b.goto(url('play'));
    check('full: the stored score plays', (await tab.mainScreen()) && (await h.score(tab)) === 6,
          `score ${await h.score(tab)}`);
    // A click played while the storage is full. Chromium counts a site's
    // usage loosely (its database shrinks as it is compacted), so the game's
    // own writes may still fit for a while: filled again before each click,
    // until one click's save is refused.
    let score = 6, refused = false;
    for (let round = 0; round < 3 && !refused; round++) {
      await b.eval(storage.fill);
      await b.heldClick(640, 400);
      score += 1;
      if (!check('full: a click is played', await h.settlesAt(score, tab), `score ${await h.score(tab)}`)) return;
      refused = await waitFor(tab.saveFailureShown, 10);
    }
    check('full: and shown as not stored', refused);
    // Said once the browser refuses (the claim's small write may still fit).
    const said = await waitFor(async () => (await tab.notices()).some((n) => /yeni ilerlemeyi saklayamıyor/.test(n)), 10);
    check('full: the page says new progress cannot be stored now, not that storage is refused',
          said && !(await tab.notices()).some((n) => /izin vermiyor/.test(n)), JSON.stringify(await tab.notices()));
    await b.screenshot(shot('storage-full'));
    await b.reload();
    check('full: a reload shows what was played', (await tab.mainScreen()) && (await h.score(tab)) === score,
          `score ${await h.score(tab)}`);
    await b.quota(ctx.site, null);
    await b.heldClick(640, 400);
    check('room again: the next save point stores the newest score',
          await waitFor(async () => (await stored(b, h)) === score + 1 && !(await tab.saveFailureShown()), 15),
          `stored ${await stored(b, h)}`);
  });
}

// Site data cleared while the game plays (Chromium's own clear; elsewhere
// the database deleted from the page): the next save point stores the game
// again, and a reload plays on from there.
async function clearedStorage(d, h) {
  await h.storeSave(h.makeSaveOf(500));
  await d.goto(url('play'));
  check('cleared: the game plays', await h.mainScreen());
  await d.heldClick(640, 400);
  check('cleared: a click stored', await waitFor(async () => (await stored(d, h)) === 501, 15));
  if (d.clearSiteData) await d.clearSiteData(ctx.site);
  else await d.eval(() => new Promise((done) => { const q = indexedDB.deleteDatabase('tappaloo-save'); q.onsuccess = q.onerror = q.onblocked = () => done(true); }));
  await d.heldClick(640, 400);
  check('cleared: the next save point stores the game again',
        await waitFor(async () => (await stored(d, h)) === 502 && !(await h.saveFailureShown()), 15),
        `stored ${await stored(d, h)}`);
  await d.heldClick(640, 400);
  await waitFor(async () => (await stored(d, h)) === 503, 15);
  check('cleared: after a reload the score is the one played', (await h.storedScore()) === 503, h.why());
}

// A journal entry of the save's owner beside the stored save: taken only
// when it is newer by its generation. Each case: the owner, the stored
// save's score and generation, the journal entry's, what plays.
const generations = [
  { owner: 'tab-x', stored: [500, 5], journal: [100, 4], plays: 500,
    says: 'a stored save newer than its owner\'s journal entry stays' },
  { owner: 'tab-y', stored: [500, 5], journal: [600, 6], plays: 600,
    says: 'a journal entry newer than the stored save is taken' },
];

async function journalGenerations(d, h) {
  for (const c of generations) {
    await h.blank();
    await d.eval(storage.write, Array.from(h.makeSaveOf(c.stored[0])), c.stored[1], c.owner);
    await d.eval(storage.plantJournal, c.owner, Array.from(h.makeSaveOf(c.journal[0])), c.journal[1]);
    await d.goto(url('play'));
    check(c.says, (await h.mainScreen()) && (await h.score()) === c.plays, `score ${await h.score()}`);
  }
  const taken = generations.at(-1).plays;  // the last case's entry, taken, is stored too
  check('and stored', await waitFor(async () => (await stored(d, h)) === taken, 15), `stored ${await stored(d, h)}`);
}

export default [
  { name: 'fullStorage', run: fullStorage },
  { name: 'clearedStorage', run: clearedStorage },
  // The journal's order depends on no engine (proved in Node too).
  { name: 'journalGenerations', run: journalGenerations, engines: ['chromium'] },
];
