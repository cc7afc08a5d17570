// A display faster than 60 Hz (Chromium with its frame-rate limit lifted,
// at a small canvas): the game draws at most 60 frames a second, and quick
// clicks still each count.
import { inOwnBrowser } from '../site.mjs';
import { cannot, check, ctx } from '../context.mjs';
import { look } from '../page.mjs';

async function frameRate(d, h) {
  if (ctx.engine !== 'chromium') {
    cannot('60 frames a second on a faster display', 'only Chromium can lift its frame-rate limit here');
    return;
  }
  await h.blank();  // the first browser's game stops drawing while this one draws as fast as it can
  await inOwnBrowser('chromium', { fastFrames: true }, async (b) => {
    await b.pageSize(640, 360);
    const fast = look(b);
    await b.goto(`${ctx.site}/play/?keep-frames&frames`);
    check('the main screen with the frame-rate limit lifted', await fast.mainScreen());
    // The display's animation frames and the game's frames, over 3 s.
    const rates = await b.eval(() => new Promise((done) => {
      const from = performance.now(), before = window.frames_.length;
      let shown = 0;
      const count = () => {
        shown += 1;
        const spent = performance.now() - from;
        if (spent < 3000) { requestAnimationFrame(count); return; }
        done({ display: Math.round(shown * 1000 / spent), game: Math.round((window.frames_.length - before) * 1000 / spent) });
      };
      requestAnimationFrame(count);
    }));
    console.log(`NOTE [${ctx.engine}]: with the frame-rate limit lifted: ${rates.display} animation frames a second, the game ${rates.game}`);
    if (rates.display <= 70) {
      cannot('at most 60 frames a second on a faster display', `the browser offered only ${rates.display} animation frames a second`);
    } else {
      check('on a faster display the game draws at most 60 frames a second', rates.game <= 62, JSON.stringify(rates));
    }
    // The clicks are the page's own mouse events on the canvas, which reach
    // the game's input as the browser's would: on a small machine a browser
    // drawing as fast as it can takes minutes to dispatch a driver's input.
    await b.eval(async () => {
      const canvas = document.getElementById('canvas');
      const r = canvas.getBoundingClientRect();
      const at = { clientX: r.left + 320, clientY: r.top + 250, button: 0, bubbles: true, cancelable: true };
      canvas.dispatchEvent(new MouseEvent('mousemove', at));
      for (let i = 0; i < 10; i++) {
        canvas.dispatchEvent(new MouseEvent('mousedown', { ...at, buttons: 1 }));
        canvas.dispatchEvent(new MouseEvent('mouseup', { ...at, buttons: 0 }));
        await new Promise((done) => { setTimeout(done, 150); });
      }
    });
    check('and ten quick clicks count ten', await h.settlesAt(10, fast), `got ${await h.score(fast)}`);
  });
}

export default { name: 'frameRate', run: frameRate };
