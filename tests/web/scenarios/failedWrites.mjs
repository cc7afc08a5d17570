// Storage that refuses writes once the game runs: the main screen says
// "Kayit yapilamadi!" after the next click, and stops saying so once a write
// is stored again, with every click in the stored save.
import { waitFor } from '../site.mjs';
import { check, shot } from '../context.mjs';
import { look, playing } from '../page.mjs';

async function failedWrites(d, h) {
  const { storedScore, storeSave, makeSaveOf } = h;
  await storeSave(makeSaveOf(0));
  check('the main screen before storage fills up', await playing(d));
  await d.eval(() => {
    const put = IDBObjectStore.prototype.put;
    IDBObjectStore.prototype.put = function (...args) {
      if (window.refuseWrites) throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
      return put.apply(this, args);
    };
    window.refuseWrites = true;
  });
  const { saveFailureShown } = look(d);
  await d.heldClick(640, 400);
  check('a refused write shows "Kayit yapilamadi!"', await waitFor(saveFailureShown, 10));
  await d.screenshot(shot('save-refused'));
  await d.eval(() => { window.refuseWrites = false; });
  await d.heldClick(640, 400);
  check('and it goes once a write is stored again', await waitFor(async () => !(await saveFailureShown()), 10));
  check('with every click in the stored save', (await storedScore()) === 2, `stored ${await storedScore()}`);
}

// Writes refused by the test's own stand-in: the same in every engine.
export default { name: 'failedWrites', run: failedWrites, also: 'keeps', engines: ['chromium'] };
