// A tap on a market row buys it once.
import { sleep, waitFor } from '../site.mjs';
import { cannot, check, shot } from '../context.mjs';
import { near } from '../page.mjs';

async function tapToBuy(d, h) {
  const { at } = h;
  try { await d.useTouch(true); } catch (e) {
    cannot('a tap on a market row', `the driver refuses touch input (${String(e.message || e).split('\n')[0]})`);
    return;
  }
  try {
    check('the main screen with a rich save', await h.playingWith(1000000));
    await d.tap(...at.market);
    check('a tap on the market button opens the market', await h.waitPixel(640, 360, [0, 0, 0], 10));
    // The multipliers' tab, filled otherwise once it is the chosen one (seen
    // below its label).
    const [x, y] = at.tabs[2];
    const unchosen = await h.drawnPixel(x, y + 15);
    await d.tap(x, y);
    check("a tap on the multipliers' tab chooses it", await waitFor(async () => {
      const p = await h.pixel(x, y + 15);
      return Array.isArray(p) && p[3] === 255 && !near(p, unchosen, 2);
    }, 10));
    await d.screenshot(shot('market-touch'));
    await d.tap(...at.buy[0]);
    const count = () => h.value('multipliers[0] 2 dk 2x count');
    check('a tap on a market row buys it once',
          await waitFor(async () => (await count()) === 1, 10) && (await sleep(600), (await count()) === 1),
          `count ${await count()}`);
  } finally {
    await d.useTouch(false);
  }
}

export default { name: 'tapToBuy', run: tapToBuy };
