// Presses faster than the frames, and the wheel. A burst of clicks on the
// play area with the page's processor slowed 40 times (Chromium, CDP), so
// that the game's frames come far slower than the clicks, then
// a press on the market button: every click counted once, where it was
// made, and the market opened once. The wheel in the market: one notch
// (the driver's wheel, 100 pixels, and the page's own event in lines) moves
// the list 30 pixels, down for a notch down and back up for a notch up.
import { HEIGHT, WIDTH, waitFor } from '../site.mjs';
import { cannot, check } from '../context.mjs';

// The list's buy buttons are green for a player who can buy everything:
// the top of the first whole button (46 pixels tall) in the buy buttons'
// column, below the list's top edge, where the list is scrolled to.
const firstWholeButton = (x, top, bottom) => {
  const c = document.getElementById('canvas');
  const copy = document.createElement('canvas');
  copy.width = c.width; copy.height = c.height;
  const k = copy.getContext('2d');
  k.drawImage(c, 0, 0);
  const d = k.getImageData(x, 0, 1, c.height).data;
  let from = -1;
  for (let y = top; y < bottom; y++) {
    const green = d[4 * y] < 60 && d[4 * y + 1] > 150 && d[4 * y + 2] < 90;
    if (green && from < 0) from = y;
    if (!green && from >= 0) {
      if (y - from >= 44 && y - from <= 48 && from > top) return from;
      from = -1;
    }
  }
  return null;
};
// How far the list is scrolled, from the first whole button's top: rows are
// 75 pixels apart, so within a row's height.
const ROW = 75;
const scrolledBy = (buttonTop, start) => ((start - buttonTop) % ROW + ROW) % ROW;

async function wheel(d, h) {
  await d.pageSize(WIDTH, HEIGHT);  // the layout the buttons' places are for, with a mouse
  if (!check('the main screen of a player who can buy everything', await h.playingWith(2000000000))) return;
  await d.heldClick(...h.at.market);
  const x = h.at.buy[0][0] - 64;  // the buy buttons' left edge, clear of their text
  const end = () => d.eval(firstWholeButton, x, 200, 700);
  let at = null;
  if (!check('the market open, its first buy button shown', await waitFor(async () => (at = await end()) !== null, 10))) return;
  // Each notch, then the list where it settles (the next frames draw it).
  const start = at;
  const scroll = async () => { const top = await end(); return top === null ? null : scrolledBy(top, start); };
  const moved = async (notch, want) => {
    await notch();
    let now = null;
    const ok = await waitFor(async () => (now = await scroll()) === want, 10);
    return { ok, now };
  };
  const byDriver = d.wheel ? (deltaY) => d.wheel(x, 400, deltaY) : null;
  const byPage = (deltaY, deltaMode) => () => d.eval((x, deltaY, deltaMode) => {
    const canvas = document.getElementById('canvas');
    const r = canvas.getBoundingClientRect();
    canvas.dispatchEvent(new WheelEvent('wheel', { deltaY, deltaMode, clientX: r.left + x, clientY: r.top + 400,
                                                   bubbles: true, cancelable: true }));
  }, x, deltaY, deltaMode);
  const steps = [
    ['one notch down (100 pixels) scrolls the list 30 pixels', byDriver && (() => byDriver(100)), 30],
    ['one notch up (-100 pixels) scrolls it back', byDriver && (() => byDriver(-100)), 0],
    ['one notch down in lines (3) scrolls it 30 pixels', byPage(3, 1), 30],
    ['a touchpad\'s ten small moves (10 pixels each) add up to one notch', async () => {
      for (let i = 0; i < 10; i++) await byPage(10, 0)();
    }, 60],
    ['one notch up in lines (-3) scrolls it back 30 pixels', byPage(-3, 1), 30],
  ];
  for (const [what, notch, want] of steps) {
    if (!notch) { cannot(what, 'the driver has no wheel'); continue; }
    const { ok, now } = await moved(notch, want);
    check(`the wheel: ${what}`, ok, `scrolled ${now} pixels (within a row), wanted ${want}`);
  }
}

async function slowBurst(d, h) {
  if (!d.slowDown) {
    cannot('a burst of clicks at a slow frame rate', 'only Chromium can slow the page\'s processor here');
    return;
  }
  await d.pageSize(WIDTH, HEIGHT);
  if (!check('the main screen before the slow burst', await h.playingWith(0))) return;
  await d.slowDown(40);
  try {
    // The page's own events on the canvas: forty clicks 20 ms apart on the
    // play area, then one on the market button, sent faster than the frames.
    await d.eval(async (play, market) => {
      const canvas = document.getElementById('canvas');
      const r = canvas.getBoundingClientRect();
      const click = (p) => {
        const at = { clientX: r.left + p[0], clientY: r.top + p[1], button: 0, bubbles: true, cancelable: true };
        canvas.dispatchEvent(new MouseEvent('mousemove', at));
        canvas.dispatchEvent(new MouseEvent('mousedown', { ...at, buttons: 1 }));
        canvas.dispatchEvent(new MouseEvent('mouseup', { ...at, buttons: 0 }));
      };
      for (let i = 0; i < 40; i++) {
        click(play);
        await new Promise((done) => { setTimeout(done, 20); });
      }
      click(market);
    }, h.at.play, h.at.market);
    check('slowed: forty clicks of a burst each counted once', await h.settlesAt(40), `got ${await h.score()}`);
    const [cx, cy] = [h.at.close[0] - 20, h.at.close[1] - 20];  // the close button's red corner
    check('slowed: the press on the market button at the burst\'s end opens the market once',
          await h.waitPixel(cx, cy, [230, 41, 55], 10), `${await h.pixel(cx, cy)}`);
  } finally {
    await d.slowDown(1);
  }
}

export default [
  { name: 'wheel', run: wheel },
  { name: 'slowBurst', run: slowBurst },
];
