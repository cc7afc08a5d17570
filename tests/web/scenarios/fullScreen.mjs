// Full screen through the page: F11 as a player presses it, in and out; the
// canvas's backing store follows its displayed size each time, so the scene
// is whole and a click on the market button (drawn at the top left whatever
// the size) opens the market, whose black window covers the middle.
import { sleep, waitFor } from '../site.mjs';
import { cannot, check, ctx, shot, url } from '../context.mjs';

async function fullScreen(d, h) {
  if (!d.key) { cannot('full screen', "the driver cannot press keys here"); return; }
  const canvas = () => d.eval(() => {
    const c = document.getElementById('canvas');
    const r = c.getBoundingClientRect();
    const ratio = Math.min(devicePixelRatio, 2);
    return { full: !!document.fullscreenElement, width: c.width, height: c.height,
             shown: [Math.round(r.width * ratio), Math.round(r.height * ratio)], css: [r.width, r.height] };
  }).catch(() => null);
  const whole = (c) => c && c.width === c.shown[0] && c.height === c.shown[1];
  // In full screen (or out of it), then the page's resize landed: the
  // backing store at the displayed size, the same on two looks in a row.
  const settled = async (full) => {
    let last = null, now = null;
    await waitFor(async () => {
      now = await canvas();
      const done = now && now.full === full && whole(now) && JSON.stringify(now) === JSON.stringify(last);
      last = now;
      if (!done) await sleep(200);
      return done;
    }, 10);
    return now;
  };
  // Ten animation frames presented at the new size, then the press.
  const framesShown = () => d.eval(() => new Promise((done) => {
    let left = 10;
    const next = () => { if (--left > 0) requestAnimationFrame(next); else done(true); };
    requestAnimationFrame(next);
  })).catch(() => false);
  const marketOpens = async (c) => {
    await framesShown();
    await d.heldClick(...h.at.market);
    return h.waitPixel(Math.round(c.width / 2), Math.round(c.height / 2), [0, 0, 0], 5);
  };
  if (d.windowSize) await d.windowSize();
  try {
    for (const leave of [false, true]) await inAndOut(leave);
  } finally {
    if (d.density) await d.density(1);
  }
  async function inAndOut(leave) {
    await d.goto(url('play'));
    check('the main screen before full screen', await h.mainScreen());
    const before = await canvas();
    await d.key('F11');
    let now = await settled(true);
    const entered = now && now.full && whole(now);
    if (!check('F11 puts the page in full screen, the backing store at its displayed size', entered,
               `${JSON.stringify(before)} -> ${JSON.stringify(now)}`)) return;
    if (!leave) console.log(`[${ctx.engine}] full screen: ${before.width} x ${before.height} -> ${now.width} x ${now.height}`);
    if (leave) {
      await d.key('F11');
      now = await settled(false);
      const left = now && !now.full && whole(now);
      check('F11 again leaves full screen, the backing store at its displayed size again', left, JSON.stringify(now));
    }
    check(`a click on the market button opens the market ${leave ? 'after full screen' : 'in full screen'}`,
          await marketOpens(now), JSON.stringify(now));
    await d.screenshot(shot(`${leave ? 'after-' : ''}full-screen-market`));
  }
}

export default { name: 'fullScreen', run: fullScreen, also: 'screen' };
