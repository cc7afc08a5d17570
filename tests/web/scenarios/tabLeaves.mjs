// What the save holds when the tab goes: a working miner's income since
// its last 5-second save when the tab is closed, hidden then closed, hidden
// and back then closed, or frozen (kept within one second of income of what
// was earned until then); and a click made 30 ms before the tab closes.
import { sleep, waitFor } from '../site.mjs';
import { cannot, check } from '../context.mjs';
import { playing, storage } from '../page.mjs';

// A closed tab's last save is stored after the browser has closed it
// (Firefox runs the page's pagehide after its close has returned, and that
// save's transaction ends later still), so the game is opened again, as a
// player would, once what is stored is no longer the save planted before the
// tab opened, or after ten seconds: a save that never lands still fails.
async function closedTabSaved(d, planted) {
  const was = JSON.stringify(Array.from(planted));
  await waitFor(async () => JSON.stringify(await d.eval(storage.read)) !== was, 10);
}

async function tabLeaves(d, h) {
  const { storedScore, storeSave, makeSaveOf, income, MINER } = h;
  const ways = [
    ['closed', async (tab) => { await tab.closeTab(); }],
    ['hidden, then closed while hidden', async (tab) => {
      await d.front();
      if ((await tab.eval(() => document.visibilityState)) !== 'hidden') return 'the tab behind stays visible';
      await sleep(2000);
      await tab.closeTab();
      return '';
    }],
    ['hidden, back, then closed', async (tab) => {
      await d.front();
      await sleep(2500);
      await tab.front();
      await sleep(500);
      await tab.closeTab();
    }],
    ['frozen, then closed', async (tab) => {
      await tab.freeze();
      await sleep(500);
      await tab.closeTab();
    }],
  ];
  for (const [how, leave] of ways) {
    const planted = makeSaveOf(0, MINER);
    await storeSave(planted);
    let tab = d, start = 0, elapsed = 0, left;
    if (d.newTab && (how !== 'frozen, then closed' || d.freeze)) {
      tab = await d.newTab();
      if (!check(`the main screen before the tab is ${how}`, await playing(tab))) continue;
      start = Date.now();
      await sleep(3000);
      elapsed = Date.now() - start;
      left = await leave(tab);
      // A closed tab earns nothing: its time ends at the close, not when the
      // save it left is seen (on a busy machine seconds later).
      const closed = Date.now();
      await d.front();
      await closedTabSaved(d, planted);
      if (left) { cannot(`a miner's income kept when the tab is ${how}`, left); continue; }
      if (how !== 'closed') elapsed = closed - start - 500;  // the last half second may not be saved
    } else if (how === 'closed') {
      // One window only: the page is left by going to another page.
      if (!check('the main screen before the page is left', await playing(d))) continue;
      start = Date.now();
      await sleep(3000);
      elapsed = Date.now() - start;
    } else {
      cannot(`a miner's income kept when the tab is ${how}`,
             d.newTab ? 'only Chromium can freeze a page here' : 'its driver opens one window only');
      continue;
    }
    const got = await storedScore();
    check(`a miner's income is kept when the tab is ${d.newTab ? how : 'left for another page'}`,
          got !== null && got >= income(elapsed - 1000) && got <= income(elapsed + 6000),
          `stored ${got} for ${(elapsed / 1000).toFixed(1)} s of ${income(1000)} KZ/s ${h.why()}`);
  }

  // A click, and the tab closed 30 ms after the release.
  const planted = makeSaveOf(0);
  await storeSave(planted);
  if (d.newTab) {
    const tab = await d.newTab();
    check('the main screen before the quick close', await playing(tab));
    await tab.heldClick(640, 400, 30);
    await tab.closeTab();
    await d.front();
    await closedTabSaved(d, planted);
  } else {
    check('the main screen before the quick leave', await playing(d));
    await d.heldClick(640, 400, 30);
  }
  check('a click just before the tab goes is kept', (await storedScore()) === 1, `stored ${await storedScore()}`);
}

export default { name: 'tabLeaves', run: tabLeaves, also: 'keeps' };
