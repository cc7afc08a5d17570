// Presses released at once, as a quick click or a touchpad tap sends them:
// each counts once, in bursts too; a burst that still waits for its frames
// when the pointer moves on counts where it was made; touch taps each count
// once; the score survives a reload.
import { sleep } from '../site.mjs';
import { cannot, check, ctx, shot, url } from '../context.mjs';
import { red } from '../page.mjs';

async function clicks(d, h) {
  const { at, score, settlesAt } = h;
  check('the main screen of a new player', await h.playingWith(0));
  for (let i = 0; i < 10; i++) { await d.quickClicks(640, 400); await sleep(150); }
  check('ten quick clicks 150 ms apart count ten', await settlesAt(10), `got ${await score()}`);
  await d.quickClicks(640, 400, 3);
  check('three quick clicks in one burst count three', await settlesAt(13), `got ${await score()}`);

  // Ten taps in one burst, then straight onto the market button: the taps
  // that wait for their frames are tested on the play area, where they were made.
  await d.quickClicks(...at.play, 10);
  await d.movePointer(...at.market);
  check('a burst of clicks then a move onto the market button counts the whole burst',
        await settlesAt(23), `got ${await score()}`);
  await d.screenshot(shot('burst-then-move'));
  const [cx, cy] = at.close;
  check('and leaves the market closed (no red close button)',
        !(await h.waitPixel(Math.round(cx) - 20, Math.round(cy) - 20, red, 1)),
        `${await h.pixel(Math.round(cx) - 20, Math.round(cy) - 20)}`);

  let touch = true;
  try {
    await d.useTouch(true);
    await d.goto(url('play'));
    check('the main screen on a touch screen', await h.mainScreen());
    await d.tap(640, 400);
  } catch (e) {
    touch = false;
    cannot('touch taps', `the driver refuses touch input (${String(e.message || e).split('\n')[0]})`);
  }
  if (touch) {
    if (d.note) console.log(`NOTE [${ctx.engine}]: ${d.note}`);
    check('one tap counts one click', await settlesAt(24), `got ${await score()}`);
    for (let i = 0; i < 9; i++) { await d.tap(640, 400); await sleep(150); }
    check('taps in quick succession each count', await settlesAt(33), `got ${await score()}`);
  }
  await d.useTouch(false);
  await d.goto(url('play'));
  check('the main screen after a reload', await h.mainScreen());
  const kept = touch ? 33 : 23;
  check('the score survives the reload', (await score()) === kept, `got ${await score()}`);
}

export default { name: 'clicks', run: clicks, needs: 'movePointer' };
