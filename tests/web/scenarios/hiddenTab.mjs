// A silent tab hidden for a while as a player's browser keeps it (its timers
// and frames slowed: about one wake-up a minute), then closed while hidden:
// the next start holds the miner's income up to the close, within 3 s of
// it. Chromium as a player runs it: headed on the run's X display, its
// background throttling left on.
import { inOwnBrowser, sleep, waitFor } from '../site.mjs';
import { cannot, check, ctx, url } from '../context.mjs';
import { look, storage } from '../page.mjs';

const HIDDEN_S = 150;

async function hiddenTab(d, h) {
  if (ctx.engine !== 'chromium' || !process.env.DISPLAY) {
    cannot('a silent tab hidden as a player\'s browser keeps it, then closed',
           'the test runs Chromium headed with its background throttling; other drivers turn it off or cannot');
    return;
  }
  await h.blank();  // the first browser's game stops drawing while the second plays
  await inOwnBrowser('chromium', { throttled: true }, async (b) => {
    const tab = look(b);
    await b.goto(url('blank'));
    await b.eval(storage.write, Array.from(h.makeSaveOf(0, h.MINER)));
    await b.goto(url('play'));
    if (!check('throttled: the main screen with a working miner', await tab.mainScreen())) return;
    await b.heldClick(...h.at.sound);  // silent: a tab playing sound is not slowed
    await sleep(1000);
    const other = await b.newTab();
    await other.goto(url('blank'));
    await other.front();
    const hidden = await waitFor(() => b.eval(() => document.visibilityState === 'hidden').catch(() => false), 10);
    if (!check('throttled: the game\'s tab is hidden behind another', hidden)) return;
    // The save made as it was hidden, read at once: the score then.
    let atHide = null;
    await waitFor(async () => (atHide = h.decode(await tab.readSave(), 'score')) !== null, 10);
    const hiddenAt = Date.now();
    await sleep(HIDDEN_S * 1000);
    const closedAt = Date.now();
    await b.closeTab();
    const want = atHide + h.income(closedAt - hiddenAt);
    // The next start: the game as it loads (its miner earns from the first
    // frame on, so the score read as the main screen shows is at most the
    // seconds since the close ahead).
    const next = look(other);
    await other.goto(url('play'));
    const shown = await next.mainScreen();
    const got = h.decode(await next.readSave(), 'score'), since = Date.now() - closedAt;
    check(`throttled: closed after ${HIDDEN_S} s hidden, the next start holds the income up to the close (within 3 s)`,
          shown && got !== null && got >= want - h.income(3000) && got <= want + h.income(since + 3000),
          `started with ${got}, ${want} earned by the close (${atHide} when hidden), read ${since} ms after it`);
  });
}

export default { name: 'hiddenTab', run: hiddenTab };
