// A tab brought back to the front takes its clicks at once. A player's
// browser holds a hidden page's timers for a second or a minute; here the
// page's own timers are held so (two minutes while the page is hidden), the tab is
// hidden until the game waits on such a timer, then brought to the front
// and clicked: the click is counted and saved long before the timer would
// have let the game go on.
import { waitFor } from '../site.mjs';
import { cannot, check } from '../context.mjs';
import { playing } from '../page.mjs';

const HELD_MS = 120000;  // past any wait of the check below, however slow the machine

async function backToFront(d, h) {
  if (!d.newTab) {
    cannot('a tab brought back to the front takes its clicks at once', 'its driver opens one window only');
    return;
  }
  await h.storeSave(h.makeSaveOf(0));
  if (!check('back to front: the main screen', await playing(d))) return;
  await d.eval((held) => {
    const plain = window.setTimeout;
    window.heldTimers = 0;
    window.setTimeout = (fn, ms, ...rest) => {
      if (!document.hidden) return plain(fn, ms, ...rest);
      window.heldTimers++;
      return plain(fn, Math.max(ms || 0, held), ...rest);
    };
  }, HELD_MS);
  const other = await d.newTab();
  await other.goto('about:blank');
  await other.front();
  const waiting = await waitFor(() => d.eval(() => document.hidden && window.heldTimers > 0).catch(() => false), 20);
  check('back to front: hidden, the game waits on a held timer', waiting);
  await d.front();
  await d.heldClick(...h.at.play);
  check('back to front: the first click is counted and saved at once, not when the held timer ends',
        await waitFor(async () => (await h.score()) === 1, 10), `score ${await h.score()}`);
  await other.closeTab();
}

export default { name: 'backToFront', run: backToFront };
