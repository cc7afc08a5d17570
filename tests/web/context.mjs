// What every scenario shares with the runner (run.mjs): the built page and
// the game's tools, the site it is served on, the engine now running, where
// pictures go, the tally of checks, and how slow this machine is today.
// The runner fills it in before the first scenario runs.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

export const ctx = {
  webDir: '',     // dist/web
  version: '',    // the folder of the built version in it (v-<digest>)
  versionDir: '', // that folder
  saveTool: '',   // tappaloo-save: the desktop's save loader
  makeSave: '',   // make_save: saves and the buttons' places from the game's own code
  site: '',       // http://127.0.0.1:<port>
  engine: '',     // chromium, firefox or webkit
  main: null,     // the engine's driver: its first tab
  // Where this run's pictures go: TAPPALOO_WEB_SHOTS (ctest gives each entry
  // its own under the build folder), else a folder of this run's own.
  shots: process.env.TAPPALOO_WEB_SHOTS || fs.mkdtempSync(path.join(os.tmpdir(), 'tappaloo-web-shots-')),
};
fs.mkdirSync(ctx.shots, { recursive: true });

// The name of a file inside a version's folder (a road's name
// v-<digest>/songs/bg1.mp3 is songs/bg1.mp3), or null for a file beside it.
export const inVersion = (name) => ((/^v-[0-9a-f]+\/(.+)$/.exec(name || '') || [])[1] || null);

// The page on a road; ?keep-frames keeps the canvas readable between frames.
export const url = (road) => `${ctx.site}/${road}/?keep-frames`;
// A picture of the check, named for the engine.
export const shot = (name) => path.join(ctx.shots, `${ctx.engine}-${name}.png`);

export const tally = { passed: 0, failed: 0, notRun: 0 };
export function check(what, ok, detail = '') {
  if (ok) tally.passed++; else { tally.failed++; console.log(`FAIL [${ctx.engine}]: ${what} ${detail}`); }
  return ok;
}
export function cannot(what, why) {
  tally.notRun++;
  console.log(`NOT RUN [${ctx.engine}]: ${what}: ${why}`);
}
