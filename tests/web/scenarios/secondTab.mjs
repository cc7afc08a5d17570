// A second tab takes the game over: the first saves, stops and says so, and
// the second plays on from the first's last click; with Web Locks, and with
// messages between tabs where there are none.
import { sleep, waitFor } from '../site.mjs';
import { cannot, check, shot, url } from '../context.mjs';
import { look } from '../page.mjs';

// /nolocks/: a browser without Web Locks.
const roads = {
  nolocks: { head: "Object.defineProperty(Navigator.prototype, 'locks', { configurable: true, get() { return undefined; } });" },
};

async function secondTab(d, h) {
  const { storeSave, makeSaveOf } = h;
  for (const road of ['play', 'nolocks']) {
    if (!d.newTab) {
      cannot(`a second tab takes over (${road})`, 'its driver opens one window only');
      continue;
    }
    await storeSave(makeSaveOf(0));
    await d.goto(url(road));
    check(`the first tab plays (${road})`, await h.mainScreen());
    await d.heldClick(640, 400);
    await d.heldClick(640, 400);
    const second = await d.newTab();
    const other = look(second);
    await second.goto(url(road));
    check(`a second tab says the game is open elsewhere (${road})`,
          await waitFor(async () => /başka bir sekmede/.test((await other.shown('already-open')) || ''), 30));
    await second.screenshot(shot(`second-tab-${road}`));
    await d.front();
    await d.heldClick(640, 400);  // the first tab's last click
    await second.front();
    check(`"Burada oyna" is offered (${road})`, await other.press('already-open', 'Burada oyna'));
    check(`the second tab plays (${road})`, await other.mainScreen());
    check(`with the first tab's last click (${road})`, (await h.score(other)) === 3 ||
          (await sleep(1000), (await h.score(other)) === 3), `got ${await h.score(other)}`);
    check(`the first tab says the game moved (${road})`,
          await waitFor(async () => /Başka Sekmede/.test((await h.shown('moved')) || ''), 10));
    await d.screenshot(shot(`moved-${road}`));
    await second.closeTab();
    await d.front();
  }
}

export default { name: 'secondTab', run: secondTab, also: 'keeps', roads };
