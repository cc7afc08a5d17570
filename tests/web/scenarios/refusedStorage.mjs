// Storage and locks refused, as a private window may refuse them, and the
// browser's own setting that blocks every site's data: the game plays, says
// once that progress will be lost, and a click counts.
import { inOwnBrowser, waitFor } from '../site.mjs';
import { cannot, check, ctx, shot, url } from '../context.mjs';
import { look } from '../page.mjs';

// /nostorage/: a browser that refuses its storage and its locks.
const refused = "{ configurable: true, get() { throw new DOMException('The operation is insecure.', 'SecurityError'); } }";
const roads = {
  nostorage: { head: `Object.defineProperty(window, 'indexedDB', ${refused});` +
                     `Object.defineProperty(Navigator.prototype, 'locks', ${refused});` },
};

async function refusedStorage(d, h) {
  await d.goto(url('nostorage'));
  const notice = await waitFor(async () => /kaybolacak/.test((await h.shown('notice')) || ''), 60);
  check('refused storage is said once', notice, `shown: ${await h.shown('notice')}`);
  await d.screenshot(shot('no-storage'));
  check('and the game plays on', await h.mainScreen());
  await d.heldClick(640, 400);
  check('a click counts without storage', await h.settlesAt(1),
        `got ${await h.score()} ${h.why()} ${await d.eval(() => document.visibilityState)}`);
  // The same with the browser's own setting that blocks every site's data.
  if (ctx.engine === 'webkit') {
    cannot('all site data blocked by the browser\'s setting', 'WebKitWebDriver sets no such preference (the refused-storage page above stands for it)');
  } else {
    await h.blank();  // the first browser's game stops drawing while the second plays
    await inOwnBrowser(ctx.engine, { blockSiteData: true }, async (b) => {
      const blocked = look(b);
      await b.goto(url('play'));
      check('with all site data blocked the page says so once',
            await waitFor(async () => /kaybolacak/.test((await blocked.shown('notice')) || ''), 60));
      check('and the game plays', await blocked.mainScreen());
      await b.heldClick(640, 400);
      check('a click counts with all site data blocked', await h.settlesAt(1, blocked));
    });
  }
}

export default { name: 'refusedStorage', run: refusedStorage, also: 'keeps', roads };
