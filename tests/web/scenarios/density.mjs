// Sharp at any density: at a devicePixelRatio of 2 the canvas's backing store
// is twice its CSS size (the game still laid out in CSS pixels), and a click
// at a button's CSS position presses it.
import { cannot, check, shot, url } from '../context.mjs';

async function density(d, h) {
  if (!d.density) { cannot('the canvas at a devicePixelRatio of 2', 'the driver cannot set it'); return; }
  try {
    for (const ratio of [1, 2]) {
      await d.density(ratio);
      await d.goto(url('play'));
      check(`the main screen at a devicePixelRatio of ${ratio}`, await h.mainScreen());
      const size = await d.eval(() => {
        const c = document.getElementById('canvas');
        const r = c.getBoundingClientRect();
        return [devicePixelRatio, r.width, r.height, c.width, c.height];
      });
      check(`at a devicePixelRatio of ${ratio} the backing store is ${ratio} times the canvas's CSS size`,
            size[0] === ratio && size[3] === size[1] * ratio && size[4] === size[2] * ratio, JSON.stringify(size));
      await d.screenshot(shot(`density-${ratio}`));
      await d.heldClick(...h.at.market);  // at its CSS position
      check(`a click at the market button's CSS position opens the market at ${ratio}`,
            await h.waitPixel(Math.round(size[3] / 2), Math.round(size[4] / 2), [0, 0, 0], 5));
      await d.screenshot(shot(`density-${ratio}-market`));
    }
  } finally {
    await d.density(1);
  }
}

export default { name: 'density', run: density, also: 'screen' };
