// Storage that never answers: within 5 s of the download's end the player
// may play without saving (and a late answer changes nothing stored), or try
// again and play once it answers.
import { sleep, waitFor } from '../site.mjs';
import { check, shot, url } from '../context.mjs';
import { look } from '../page.mjs';

// /stuck/: every open of a database waits until window.storageAnswers, then
// goes to the real one.
const roads = {
  stuck: { head: `(() => {
    const real = IDBFactory.prototype.open;
    IDBFactory.prototype.open = function () {
      const factory = this, args = arguments, late = {};
      if (window.storageAnswers) return real.apply(factory, args);
      const wake = setInterval(() => {
        if (!window.storageAnswers) return;
        clearInterval(wake);
        const r = real.apply(factory, args);
        r.onupgradeneeded = (e) => { late.result = r.result; late.transaction = r.transaction;
                                     if (late.onupgradeneeded) late.onupgradeneeded(e); };
        r.onsuccess = (e) => { late.result = r.result; if (late.onsuccess) late.onsuccess(e); };
        r.onerror = (e) => { late.error = r.error; if (late.onerror) late.onerror(e); };
      }, 50);
      return late;
    };
  })();` },
};

async function silentStorage(d, h) {
  const { storedScore, storeSave, makeSaveOf } = h;
  await storeSave(makeSaveOf(77));
  const stuck = look(d);
  await d.goto(url('stuck'));
  await waitFor(async () => !(await stuck.shown('download')), 90);
  const downloaded = Date.now();
  const asked = await waitFor(async () => /yanıt vermiyor/.test((await stuck.shown('storage-silent')) || ''), 10);
  check('storage that never answers is said within 5 s', asked && Date.now() - downloaded <= 5500,
        `after ${Date.now() - downloaded} ms`);
  await d.screenshot(shot('storage-silent'));
  check('"Kaydetmeden oyna" is offered', await stuck.press('storage-silent', 'Kaydetmeden oyna'));
  check('and plays', await stuck.mainScreen());
  await d.heldClick(640, 400);
  await d.screenshot(shot('without-saving'));
  check('a click counts without saving', await h.settlesAt(1),
        `got ${await h.score()} ${h.why()} ${await d.eval(() => document.visibilityState)}`);
  await d.eval(() => { window.storageAnswers = true; });
  await sleep(500);
  await d.heldClick(640, 400);
  check('a late answer is never written to', (await storedScore()) === 77, `stored ${await storedScore()}`);
  await d.goto(url('stuck'));
  await waitFor(async () => /yanıt vermiyor/.test((await stuck.shown('storage-silent')) || ''), 20);
  check('"Tekrar dene" is offered', await stuck.press('storage-silent', 'Tekrar dene'));
  await d.eval(() => { window.storageAnswers = true; });
  check('and plays once storage answers', await stuck.mainScreen());
  check('with the stored save', await h.settlesAt(77));
}

// Storage held silent by the test's own stand-in: the same in every engine.
export default { name: 'silentStorage', run: silentStorage, also: 'keeps', roads, engines: ['chromium'] };
