// The installed game: a manifest the browser takes, with every icon it names;
// the game's files kept by the service worker; a start without network that
// still saves; a newer build installed while an old page plays on, said
// when ready, taken on the next load, its files alone kept then; another
// address under the game's folder answered by the host, never a page that
// hangs; and a browser with no room to install it, said once while the game
// plays and saves.
import fs from 'node:fs';
import path from 'node:path';
import { waitFor } from '../site.mjs';
import { cannot, check, ctx, shot, url } from '../context.mjs';
import { look, storage } from '../page.mjs';
import { built, hostedSite, newerVersion, versionOf } from '../versions.mjs';

// /app/: a host's site, the only road with the service worker besides the
// update scenarios', its network cut while app.offline is set. /roomless/:
// the same, for the browser with no room.
const app = { offline: false };
const site = hostedSite();
const roads = {
  app: {
    dir: () => site.dir,
    serviceWorker: true,
    answer: (req, res, name, file) => {
      if (app.offline) { req.socket.destroy(); return true; }
      return site.answer(req, res, name, file);
    },
    end: () => site.end(),
  },
  roomless: { serviceWorker: true },
};
// How many files a version's worker installs.
const installs = (dir) => (/const FILES = \[([\s\S]*?)\];/.exec(fs.readFileSync(path.join(dir, 'sw.js'), 'utf8'))[1]
  .match(/\['/g) || []).length;

async function offline(d, on) {
  app.offline = on;
  if (d.offline) await d.offline(on);
}

async function installedApp(d, h) {
  // Per cache, how many of the page's files it holds, and how many songs.
  const kept = () => d.eval(async () => {
    const names = (await caches.keys()).filter((n) => n.startsWith('tappaloo '));
    const keys = await Promise.all(names.map(async (n) => (await caches.open(n)).keys()));
    const isSong = (r) => /\/songs\//.test(r.url);
    return { names, files: keys.map((k) => k.filter((r) => !isSong(r)).length),
             songs: keys.map((k) => k.filter(isSong).length), controlled: !!navigator.serviceWorker.controller };
  }).catch(() => null);
  const songCount = fs.readdirSync(path.join(ctx.versionDir, 'songs')).length;
  // The page controlled, one version's cache alone, holding every file its
  // service worker installs.
  const alone = (k, version) => k && k.controlled && k.names.length === 1 &&
                                k.names[0].endsWith(` ${version.name}`) && k.files[0] === installs(version.dir);
  site.deploy(built());
  await h.storeSave(h.makeSaveOf(0));
  await d.goto(url('app'));
  check('the installable page plays', await h.mainScreen());
  let first = null;
  const installed = await waitFor(async () => {
    first = await kept();
    return alone(first, built());
  }, 90);
  if (!check("the game's files are kept for this version", installed, JSON.stringify(first))) return;
  const icons = await d.eval(async () => {
    const manifest = await (await fetch('manifest.webmanifest')).json();
    return Promise.all(manifest.icons.map((icon) => new Promise((done) => {
      const picture = new Image();
      picture.onload = () => done([icon.sizes, `${picture.naturalWidth}x${picture.naturalHeight}`]);
      picture.onerror = () => done([icon.sizes, 'missing']);
      picture.src = icon.src;
    })));
  });
  check('every icon the manifest names is there at its size',
        icons.length === 3 && icons.every(([want, got]) => want === got), JSON.stringify(icons));
  if (d.installabilityErrors) {
    const errors = await d.installabilityErrors();
    check('Chromium finds the page installable', errors.length === 0, JSON.stringify(errors));
  } else {
    cannot('the browser finds the page installable', 'only Chromium tells a driver why it would not install a page');
  }

  // The songs come while the game plays, each kept once fetched.
  let withSongs = null;
  const allSongs = await waitFor(async () => {
    withSongs = await kept();
    return withSongs && withSongs.songs[0] === songCount;
  }, 90);
  check('while the game plays every song is fetched and kept', allSongs, JSON.stringify(withSongs));

  await offline(d, true);
  await d.goto(url('app'));
  check('without network the game starts from the kept files', await h.mainScreen());
  await d.screenshot(shot('app-offline'));
  await d.heldClick(640, 400);
  check('and a click there is saved', await h.settlesAt(1), `score ${await h.score()}`);
  // A song fetched once plays without network: a save that plays it.
  const song = 'bg7.mp3';
  await offline(d, false);
  await h.storeSave(h.makeSaveOf(1, `plays=${song}`));
  await offline(d, true);
  await d.goto(url('app'));
  check('without network, a save whose song came later starts', await h.mainScreen());
  const open = await d.eval(() => FS.streams.filter((s) => s && /\.mp3$/.test(s.path || '')).map((s) => s.path))
    .catch(() => null);
  check('and plays that song from the kept files', open && open.join() === `/images/${song}`, JSON.stringify(open));

  // Another address under the game's folder, online and offline: the host's
  // answer (here a 404) or the browser's own, never the game's page waiting.
  for (const cut of [false, true]) {
    await offline(d, cut);
    await d.goto(`${ctx.site}/app/oyun/`).catch(() => {});
    const hangs = await waitFor(() => d.eval(() => !!document.getElementById('download-bytes')).catch(() => false), 3);
    check(`an address under the game's folder ${cut ? 'offline' : 'online'} is not the game's page`, !hangs);
  }
  await offline(d, false);

  // A newer build on the server: the browser finds it (its periodic check,
  // asked for here) while an old page plays on; said once it has taken over,
  // it is the next load's, and its files alone are kept then.
  const newer = newerVersion();
  await d.goto(url('app'));
  check('the page plays before a newer version is on the server', await h.mainScreen());
  // A second tab asks "Oyun Zaten Açık!" meanwhile: a box that ends play there.
  const asking = d.newTab ? await d.newTab() : null;
  if (asking) {
    await asking.goto(url('app'));
    check('a second tab asks whether to play there', await waitFor(async () => (await look(asking).shown('already-open')) !== null, 30));
  }
  site.deploy(newer, { keep: true });
  await d.eval(() => navigator.serviceWorker.getRegistration().then((r) => r.update())).catch(() => {});
  const told = await waitFor(async () => (await h.notices()).some((n) => /Yeni sürüm hazır/.test(n)), 90);
  check('a newer version on the server is said when ready', told, JSON.stringify(await h.notices()));
  if (asking) {
    const heard = await waitFor(() => asking.eval((v) => Module.tappalooPage.newest === v, newer.name).catch(() => false), 30);
    const said = await look(asking).notices();
    check('but not over the box of the tab that asks', heard && !said.some((n) => /Yeni sürüm hazır/.test(n)),
          `heard ${heard}: ${JSON.stringify(said)}`);
    await asking.closeTab();
  }
  await d.heldClick(640, 400);
  check('and the old page plays on meanwhile', (await versionOf(d)) === built().name && (await h.settlesAt(2)),
        `score ${await h.score()}`);
  await d.screenshot(shot('app-new-version'));
  await d.goto(url('app'));
  check('the next load plays the newer version', (await h.mainScreen()) && (await versionOf(d)) === newer.name);
  let now = null;
  const taken = await waitFor(async () => {
    now = await kept();
    return alone(now, newer);
  }, 90);
  check('whose files alone are kept', taken, JSON.stringify(now));
  check('and the save is still there', (await h.score()) === 2, `score ${await h.score()}`);
  await roomless(d, h);
}

// No room for the installed game (the browser's quota at 1 MB): the game
// plays and saves, and says once that it cannot be played offline.
async function roomless(d, h) {
  if (!d.quota) {
    cannot('a browser with no room to install the game', 'only Chromium lets a driver set a quota');
    return;
  }
  // Nothing else of the site's kept: the quota is the origin's.
  await h.blank();
  await d.eval(async () => {
    for (const reg of await navigator.serviceWorker.getRegistrations()) await reg.unregister();
    for (const name of await caches.keys()) await caches.delete(name);
  });
  await d.eval(storage.write, Array.from(h.makeSaveOf(3)));
  await d.quota(ctx.site, 1e6);
  try {
    await d.goto(url('roomless'));
    check('with no room to install, the game plays', await h.mainScreen());
    const room = () => h.notices().then((all) => all.filter((n) => /çevrimdışı/.test(n)).length);
    check('and says once that it cannot be played offline', await waitFor(async () => (await room()) > 0, 90),
          JSON.stringify(await h.notices()));
    await d.screenshot(shot('app-no-room'));
    await d.heldClick(640, 400);
    check('a click there is saved', (await h.settlesAt(4)) && (await room()) === 1, `score ${await h.score()}`);
  } finally {
    await d.quota(ctx.site, null);
  }
}

export default { name: 'app', run: installedApp, roads };
