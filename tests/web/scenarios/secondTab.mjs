// A second tab takes the game over: the first saves, stops and says so, and
// the second plays on from the first's last click; with Web Locks, and with
// messages between tabs where there are none.
import { waitFor } from '../site.mjs';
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
    check(`the first tab's clicks saved (${road})`, await h.settlesAt(3));
    // Three quick clicks, and the tab asked to hand the game over before any
    // frame takes them: the save it hands on (put in its journal at once, read
    // in the same turn of the page) holds all three.
    const handed = await d.eval((at) => {
      const canvas = document.getElementById('canvas');
      const r = canvas.getBoundingClientRect();
      const p = { clientX: r.left + at[0], clientY: r.top + at[1], button: 0, bubbles: true, cancelable: true };
      canvas.dispatchEvent(new MouseEvent('mousemove', p));
      for (let i = 0; i < 3; i++) {
        canvas.dispatchEvent(new MouseEvent('mousedown', { ...p, buttons: 1 }));
        canvas.dispatchEvent(new MouseEvent('mouseup', { ...p, buttons: 0 }));
      }
      Module._tappaloo_leaving();  // what the tab does when another asks for the game
      const key = Object.keys(localStorage).find((k) => k.startsWith('tappaloo-save:save_data.txt:'));
      const entry = key && JSON.parse(localStorage.getItem(key));
      return entry ? Array.from(atob(entry.bytes), (c) => c.charCodeAt(0)) : null;
    }, h.at.play);
    check(`three clicks held when the game is handed on are in the save it hands on (${road})`,
          h.decode(handed, 'score') === 6, `the save handed on holds ${h.decode(handed, 'score')}`);
    await second.front();
    check(`"Burada oyna" is offered (${road})`, await other.press('already-open', 'Burada oyna'));
    check(`the second tab plays (${road})`, await other.mainScreen());
    check(`with every click of the first tab's (${road})`,
          await waitFor(async () => (await h.score(other)) === 6, 10), `got ${await h.score(other)}`);
    check(`the first tab says the game moved (${road})`,
          await waitFor(async () => /Başka Sekmede/.test((await h.shown('moved')) || ''), 10));
    await d.screenshot(shot(`moved-${road}`));
    await second.closeTab();
    await d.front();
  }
}

export default { name: 'secondTab', run: secondTab, also: 'keeps', roads };
