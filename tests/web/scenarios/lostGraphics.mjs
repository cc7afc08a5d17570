// The graphics lost while a miner works: the player is told and the
// income is saved.
import { sleep, waitFor } from '../site.mjs';
import { cannot, check, shot } from '../context.mjs';
import { playing } from '../page.mjs';

async function lostGraphics(d, h) {
  const { storedScore, storeSave, makeSaveOf, income, MINER } = h;
  await storeSave(makeSaveOf(0, MINER));
  check('the main screen before the graphics are lost', await playing(d));
  const lostFrom = Date.now();
  await sleep(2000);
  const lost = await d.eval(() => {
    const gl = Module.ctx || (typeof GLctx !== 'undefined' && GLctx);
    const ext = gl && gl.getExtension('WEBGL_lose_context');
    if (ext) ext.loseContext();
    return !!ext;
  }).catch(() => false);
  if (!lost) {
    cannot('the graphics lost', 'the browser has no WEBGL_lose_context here');
  } else {
    const lostAfter = Date.now() - lostFrom;
    check('lost graphics are said', await waitFor(async () => /Kayboldu/.test((await h.shown('graphics-lost')) || ''), 10));
    await d.screenshot(shot('graphics-lost'));
    const got = await storedScore();
    check("and the miner's income is saved", got !== null && got >= income(lostAfter - 1000),
          `stored ${got} after ${lostAfter} ms`);
  }
}

export default { name: 'lostGraphics', run: lostGraphics, also: 'keeps' };
