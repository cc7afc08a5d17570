// The web build in the three browser engines (Chromium, Firefox ESR,
// WebKitGTK), each driven through its own driver (engines.mjs) against
// dist/web/ served on 127.0.0.1 (site.mjs). Each scenario is a file of
// scenarios/, holding its checks and the roads it needs (the ways the world
// can treat the page: a slow or broken download, no WebGL, refused storage,
// the installed app...); the list below is the order they run in. Buttons
// are pressed where the game's own layout puts them (make_save buttons); the
// save is read from the page's file system and decoded by the game's own
// loader. A check an engine cannot run here is named, with why.
//
// Every wait is for the event it needs, within a limit scaled by how long
// the engine's first start of the game took: a busy machine waits longer.
//
//   node run.mjs <dist/web> <tappaloo-save> <make_save> [engine...]
//   TAPPALOO_WEB_ONLY=clicks,secondTab   only these scenarios; a scenario's
//                                        group name (keeps, screen) runs all of it
//   TAPPALOO_WEB_CONSOLE=1               the pages' console on standard output
//   TAPPALOO_WEB_SHOTS=<folder>          where the pictures go (else a folder of
//                                        the run's own, named at the end)
//   TAPPALOO_WEB_TIMES=<file>            each scenario's seconds appended there, a
//                                        line "engine<TAB>scenario<TAB>seconds"
//                                        (ctest sets it: scripts/test sums them up)
import fs from 'node:fs';
import path from 'node:path';
import { eachEngine, pace, privateDisplay, serve, watcherFor } from './site.mjs';
import { ctx, tally, check, cannot } from './context.mjs';
import { helpers } from './page.mjs';

// The scenarios, in the order they run (each is scenarios/<name>.mjs).
const order = [
  'start', 'clicks', 'tapToBuy', 'tampered', 'cannotStart',
  'tabLeaves', 'failedWrites', 'ownDatabase', 'silentStorage', 'refusedStorage', 'storageStates', 'lostGraphics',
  'secondTab', 'hiddenTab', 'backToFront',
  'damaged', 'leaving', 'cutPicture', 'fromDisk', 'playArea', 'frameRate', 'files', 'app', 'decoding',
  'density', 'fullScreen', 'equip', 'devices', 'presses', 'songs', 'deploys', 'damagedFiles', 'cachedFiles',
];

const [webDir, saveTool, makeSave, ...asked] = process.argv.slice(2);
// Skipped, by name, and not failed, where the build or the drivers were never
// made (scripts/web makes both; scripts/test --web runs it first).
if (!fs.existsSync(path.join(webDir, 'index.html'))) {
  console.log(`web_tests skipped: ${webDir}/index.html is missing (scripts/web makes it)`);
  process.exit(77);
}
for (const module of ['puppeteer-core', 'selenium-webdriver']) {
  try { await import(module); } catch {
    console.log(`web_tests skipped: ${module} is not installed (scripts/web installs it)`);
    process.exit(77);
  }
}
const version = fs.readdirSync(webDir).find((n) => /^v-[0-9a-f]+$/.test(n));
Object.assign(ctx, { webDir, saveTool, makeSave, version, versionDir: path.join(webDir, version) });

const scenarios = [];
// A file holds one scenario or a list of them.
for (const name of order) scenarios.push(...[].concat((await import(`./scenarios/${name}.mjs`)).default));
const only = (process.env.TAPPALOO_WEB_ONLY || '').split(',').filter(Boolean);
const unknown = only.filter((n) => !scenarios.some((s) => s.name === n || s.also === n));
if (unknown.length) {
  console.log(`web_tests: no scenario named ${unknown.join(', ')} (${scenarios.map((s) => s.name).join(', ')})`);
  process.exit(2);
}
const chosen = scenarios.filter((s) => !only.length || only.includes(s.name) || only.includes(s.also));

// The roads: /play/ as served, /blank/ an empty page of the same origin (to
// read and plant storage while no game runs), and each scenario's own (a
// road may serve a folder of its own, dir()). On every road each notice the
// page shows is kept in window.notices (one may come and go while the game
// still loads), and in the tab's session storage across its reloads
// (tests-notices), and only the roads that say so serve the service worker.
const roads = {
  play: {},
  blank: {
    answer: (req, res) => {
      res.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8', 'Cache-Control': 'no-store' });
      res.end('<!doctype html><title>blank</title>');
      return true;
    },
  },
};
for (const s of scenarios) Object.assign(roads, s.roads || {});
const keepNotices = `window.notices = []; new MutationObserver((changes) => {
    changes.forEach((c) => { c.addedNodes.forEach((n) => {
      if (n.id !== 'notice') return;
      window.notices.push(n.textContent);
      try {
        const all = JSON.parse(sessionStorage.getItem('tests-notices') || '[]');
        sessionStorage.setItem('tests-notices', JSON.stringify(all.concat([n.textContent])));
      } catch (e) { /* no session storage */ } }); });
  }).observe(document.documentElement, { childList: true, subtree: true });`;
const { server, site } = await serve({
  dir: (road) => ((roads[road] || {}).dir ? roads[road].dir() : webDir),
  answer: async (req, res, road, name, file) => {
    const r = roads[road] || {};
    if (name === 'sw.js' && !r.serviceWorker) { res.writeHead(404); res.end(); return true; }
    return r.answer ? r.answer(req, res, name, file) : false;
  },
  head: (road, query, name) => (name === 'index.html' ? keepNotices + ((roads[road] || {}).head || '') + watcherFor(query) : ''),
  page: (road, html) => ((roads[road] || {}).page ? roads[road].page(html) : html),
});
ctx.site = site;
const display = await privateDisplay();
if (process.env.TAPPALOO_WEB_TIMES) {
  fs.mkdirSync(path.dirname(process.env.TAPPALOO_WEB_TIMES), { recursive: true });
  fs.writeFileSync(process.env.TAPPALOO_WEB_TIMES, '');
}

await eachEngine(asked, async (d, profile, name) => {
  ctx.engine = name;
  ctx.main = d;
  // The first start in this engine sets the pace of every wait after it.
  Object.assign(pace, { factor: 1, measured: false });
  for (const verb of ['goto', 'reload']) {
    const plain = d[verb];
    d[verb] = async (...args) => { pace.since = Date.now(); return plain(...args); };
  }
  const h = helpers(d, profile);
  const started = Date.now();
  for (const scenario of chosen) {
    // What depends on no engine's own behaviour is proved in the engines named.
    if (scenario.engines && !scenario.engines.includes(name)) {
      console.log(`[${name}] ${scenario.name}: proved in ${scenario.engines.join(', ')} (it depends on no engine)`);
      continue;
    }
    if (scenario.needs && !d[scenario.needs]) {
      cannot(scenario.name, `the driver has no ${scenario.needs}`);
      continue;
    }
    const begun = Date.now();
    try {
      await scenario.run(d, h);
    } catch (e) {
      check(`the ${scenario.name} scenario runs to its end`, false, e.stack);
    }
    const seconds = (Date.now() - begun) / 1000;
    console.log(`[${name}] ${scenario.name}: ${seconds.toFixed(0)} s`);
    if (process.env.TAPPALOO_WEB_TIMES) {
      fs.appendFileSync(process.env.TAPPALOO_WEB_TIMES, `${name}\t${scenario.name}\t${seconds.toFixed(1)}\n`);
    }
  }
  console.log(`[${name}] done in ${((Date.now() - started) / 1000).toFixed(0)} s`);
}, (name, why) => { ctx.engine = name; cannot('every scenario', why); });
for (const r of Object.values(roads)) if (r.end) r.end();
server.close();
if (display) display.stop();
console.log(`${tally.passed} passed, ${tally.failed} failed, ${tally.notRun} not run (named above); pictures in ${ctx.shots}`);
process.exit(tally.failed === 0 ? 0 : 1);
