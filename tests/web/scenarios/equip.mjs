// A purchase seen on screen: the bought background equipped changes the picture.
import { sleep } from '../site.mjs';
import { check } from '../context.mjs';
import { near } from '../page.mjs';

async function equipABackground(d, h) {
  const { at } = h;
  check('the main screen with the rich save', await h.playingWith(1000000));
  const beforeBuy = await h.drawnPixel(640, 600);
  await d.heldClick(...at.market);
  await d.heldClick(...at.buy[0]);  // the first background
  await d.heldClick(...at.market);  // closes the market
  await d.heldClick(...at.inventory);
  await d.heldClick(...at.rows[1]);  // the bought background
  await sleep(500);
  const afterBuy = await h.drawnPixel(640, 600);
  check('the equipped background changes the picture',
        beforeBuy && afterBuy && !near(beforeBuy, afterBuy, 2), `${beforeBuy} -> ${afterBuy}`);
}

// The game's own rule, drawn: the same in every engine.
export default { name: 'equip', run: equipABackground, needs: 'newTab', engines: ['chromium'] };
