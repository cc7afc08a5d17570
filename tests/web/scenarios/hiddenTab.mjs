// A silent tab hidden as a player's browser keeps it (its timers and
// frames slowed to one wake-up a minute), then closed inside one of those
// throttled sleeps: the next start holds the miner's income up to the
// close, within 3 s of it. Chromium as a player runs it: headed on the run's
// X display, its background throttling left on, its intensive throttling
// starting 10 s after the tab is hidden (engines.mjs). The close waits for
// the throttled sleep itself: the game has drawn no frame for SLEPT_MS.
import { inOwnBrowser, waitFor } from '../site.mjs';
import { cannot, check, ctx, url } from '../context.mjs';
import { look, storage } from '../page.mjs';

const SLEPT_MS = 5000;  // a hidden game's frames come at least once a second until throttled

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
    await b.goto(`${url('play')}&frames`);  // each frame's drawing noted in the page
    if (!check('throttled: the main screen with a working miner', await tab.mainScreen())) return;
    await b.heldClick(...h.at.sound);  // silent: a tab playing sound is not slowed
    if (!check('throttled: the sound turned off', await tab.waitPixel(24, 696, [190, 33, 55], 10))) return;
    const other = await b.newTab();
    await other.goto(url('blank'));
    await other.front();
    const hidden = await waitFor(() => b.eval(() => document.visibilityState === 'hidden').catch(() => false), 10);
    if (!check('throttled: the game\'s tab is hidden behind another', hidden)) return;
    // The save made as it was hidden, read at once: the score then.
    let atHide = null;
    await waitFor(async () => (atHide = h.decode(await tab.readSave(), 'score')) !== null, 10);
    const hiddenAt = Date.now();
    const hiddenPage = await b.eval(() => performance.now());
    // How long since the game last drew a frame, as the page's clock has it,
    // and how many it drew hidden (a hidden game goes on drawing, slowed).
    const frames = () => b.eval((from) => {
      const f = window.frames_ || [];
      return { since: f.length ? performance.now() - f[f.length - 1][0] : 0,
               hidden: f.filter(([at]) => at > from).length };
    }, hiddenPage).catch(() => ({ since: 0, hidden: 0 }));
    const asleep = await waitFor(async () => (await frames()).since > SLEPT_MS, 120);
    const { since: slept, hidden: drawnHidden } = await frames();
    console.log(`NOTE [${ctx.engine}]: hidden ${Date.now() - hiddenAt} ms, the last frame ${Math.round(slept)} ms before, ${drawnHidden} frames drawn hidden`);
    const closedAt = Date.now();
    await b.closeTab();
    if (!check(`throttled: the tab closed inside a throttled sleep (no frame for ${SLEPT_MS / 1000} s, after frames drawn hidden)`,
               asleep && drawnHidden > 3,
               `${Math.round(slept)} ms since the last frame, ${drawnHidden} frames hidden, ${closedAt - hiddenAt} ms after hiding`)) return;
    const want = atHide + h.income(closedAt - hiddenAt);
    // The next start: the game as it loads (its miner earns from the first
    // frame on, so the score read as the main screen shows is at most the
    // seconds since the close ahead).
    const next = look(other);
    await other.goto(url('play'));
    const shown = await next.mainScreen();
    const got = h.decode(await next.readSave(), 'score'), since = Date.now() - closedAt;
    check(`throttled: closed ${((closedAt - hiddenAt) / 1000).toFixed(0)} s after hiding, ${(slept / 1000).toFixed(0)} s into a throttled sleep, the next start holds the income up to the close (within 3 s)`,
          shown && got !== null && got >= want - h.income(3000) && got <= want + h.income(since + 3000),
          `started with ${got}, ${want} earned by the close (${atHide} when hidden), read ${since} ms after it`);
  });
}

export default { name: 'hiddenTab', run: hiddenTab };
