// The installed game: a manifest the browser takes, with every icon it names;
// the game's files kept by the service worker; a start without network that
// still saves; a newer build said when ready, taken on the next load, its
// files alone kept then.
import fs from 'node:fs';
import path from 'node:path';
import { waitFor } from '../site.mjs';
import { cannot, check, ctx, shot, url } from '../context.mjs';

// /app/: the only road that serves the service worker (sw.js, a 404 on every
// other road): the installed game, its network cut while app.offline is set,
// and a newer build's service worker served while app.version is set.
const app = { offline: false, version: null };
const roads = {
  app: {
    serviceWorker: true,
    answer: (req, res, name) => {
      if (app.offline) { req.socket.destroy(); return true; }
      if (name !== 'sw.js' || !app.version) return false;
      const worker = fs.readFileSync(path.join(ctx.webDir, name), 'utf8')
        .replace(/const VERSION = '[^']*'/, `const VERSION = '${app.version}'`);
      res.writeHead(200, { 'Content-Type': 'text/javascript', 'Cache-Control': 'no-store' });
      res.end(worker);
      return true;
    },
  },
};

async function installedApp(d, h) {
  // Per cache, how many of the page's files it holds, and how many songs.
  const kept = () => d.eval(async () => {
    const names = (await caches.keys()).filter((n) => n.startsWith('tappaloo '));
    const keys = await Promise.all(names.map(async (n) => (await caches.open(n)).keys()));
    const isSong = (r) => /\/songs\//.test(r.url);
    return { names, files: keys.map((k) => k.filter((r) => !isSong(r)).length),
             songs: keys.map((k) => k.filter(isSong).length), controlled: !!navigator.serviceWorker.controller };
  }).catch(() => null);
  const songCount = fs.readdirSync(path.join(ctx.webDir, 'songs')).length;
  // The page controlled, one version's cache alone, holding every file the
  // service worker lists.
  const listed = JSON.parse(`[${/const FILES = \[([^\]]*)\]/.exec(fs.readFileSync(path.join(ctx.webDir, 'sw.js'), 'utf8'))[1]
    .replace(/'/g, '"')}]`).length;
  const alone = (k, version = '') => k && k.controlled && k.names.length === 1 &&
                                     k.names[0].endsWith(version) && k.files[0] === listed;
  await h.storeSave(h.makeSaveOf(0));
  await d.goto(url('app'));
  check('the installable page plays', await h.mainScreen());
  let first = null;
  const installed = await waitFor(async () => {
    first = await kept();
    return alone(first);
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

  app.offline = true;
  if (d.offline) await d.offline(true);
  await d.goto(url('app'));
  check('without network the game starts from the kept files', await h.mainScreen());
  await d.screenshot(shot('app-offline'));
  await d.heldClick(640, 400);
  check('and a click there is saved', await h.settlesAt(1), `score ${await h.score()}`);
  // A song fetched once plays without network: a save that plays it.
  const song = 'bg7.mp3';
  if (d.offline) await d.offline(false);
  app.offline = false;
  await h.storeSave(h.makeSaveOf(1, `plays=${song}`));
  app.offline = true;
  if (d.offline) await d.offline(true);
  await d.goto(url('app'));
  check('without network, a save whose song came later starts', await h.mainScreen());
  const open = await d.eval(() => FS.streams.filter((s) => s && /\.mp3$/.test(s.path || '')).map((s) => s.path))
    .catch(() => null);
  check('and plays that song from the kept files', open && open.join() === `/images/${song}`, JSON.stringify(open));
  app.offline = false;
  if (d.offline) await d.offline(false);

  app.version = 'a-newer-build';
  try {
    await d.goto(url('app'));
    check('the page plays on while a newer version installs', await h.mainScreen());
    const told = await waitFor(async () => (await h.notices()).some((n) => /Yeni sürüm hazır/.test(n)), 90);
    check('a newer version on the server is said when ready', told, JSON.stringify(await h.notices()));
    await d.screenshot(shot('app-new-version'));
    await d.goto(url('app'));
    check('the next load plays', await h.mainScreen());
    let now = null;
    const taken = await waitFor(async () => {
      now = await kept();
      return alone(now, ' a-newer-build');
    }, 90);
    check("the next load takes the newer version, whose files alone are kept", taken, JSON.stringify(now));
    check('and the save is still there', (await h.score()) === 1, `score ${await h.score()}`);
  } finally {
    app.version = null;
  }
}

export default { name: 'app', run: installedApp, roads };
