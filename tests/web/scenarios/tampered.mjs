// A save altered in the browser's storage stops the game with the red screen.
import { check, shot, url } from '../context.mjs';

async function tamperedSave(d, h) {
  check('the main screen before the save is altered', await h.playingWith(5));
  const bytes = await h.readSave();
  if (!check('the save is in the browser storage', Array.isArray(bytes))) return;
  bytes[0] ^= 1;
  await h.storeSave(bytes);
  await d.goto(url('play') + '&corruption');
  check('a tampered save shows the corruption screen', await h.corruptionShown(90));
  await d.screenshot(shot('corrupt'));
}

// The game's own check of its save: the same in every engine.
export default { name: 'tampered', run: tamperedSave, engines: ['chromium'] };
