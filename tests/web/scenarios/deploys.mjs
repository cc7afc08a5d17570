// A site updated under a player's page never looks like damage: each page
// reads only its own version's files; one whose version is gone from the
// server moves to the current one with the game kept (once), and one whose
// version the host keeps plays on. With and without the installed game's
// service worker, and with a host that answers a missing file with its own
// page.
import { sleep, waitFor } from '../site.mjs';
import { check, inVersion, shot, url } from '../context.mjs';
import { CHANGED_SONG, built, hostedSite, newerVersion, versionOf } from '../versions.mjs';

// /site/ and /installed/ (the service worker's road): one host's site. Song
// requests and the page's data are held while hold.songs / hold.data is set,
// then answered as the site is by then.
const site = hostedSite();
const hold = { songs: false, data: false, waiting: [], asked: [] };
const release = () => { hold.songs = hold.data = false; for (const go of hold.waiting.splice(0)) go(); };
const answer = async (req, res, name, file) => {
  const inside = inVersion(name) || '';
  if ((hold.songs && inside.startsWith('songs/')) || (hold.data && inside === 'index.data')) {
    hold.asked.push(inside);
    await new Promise((go) => { hold.waiting.push(go); });
  }
  return site.answer(req, res, name, file);
};
const roads = {
  site: { dir: () => site.dir, answer, end: () => { release(); site.end(); } },
  installed: { dir: () => site.dir, answer, serviceWorker: true },
};
const changed = `songs/${CHANGED_SONG}`;

// Back at the built version with a save owning the song that changes,
// every song held (the quiet fetches after start-up would otherwise bring
// it before the test asks), the tab as new (no move made in it, no notice).
async function fresh(h, points, owns = `owns=${CHANGED_SONG}`) {
  release();
  site.missingIsPage = false;
  site.deploy(built());
  await h.storeSave(h.makeSaveOf(points, owns));
  await h.freshTab();
  hold.asked = [];
  hold.songs = true;
}
// The song that changes equipped, its request held until the site is as
// asked.
async function equipWhile(d, h, deploy) {
  await h.equipSong();
  await waitFor(async () => hold.asked.includes(changed), 15);
  deploy();
  release();
}
const moved = (h) => h.tabNotices().then((all) => all.includes('Oyun güncellendi: yeni sürüm açılıyor'));
const notCorrupted = (d) => d.eval(() => window.corruptionSeen !== true).catch(() => false);

async function deploys(d, h) {
  const newer = newerVersion();
  // Installed, the equipped song never kept (the server refused songs on the
  // first visit); the site updated, the old version's files gone.
  await fresh(h, 5, `plays=${CHANGED_SONG}`);
  release();
  roads.installed.answer = (req, res, name, file) => ((inVersion(name) || '').startsWith('songs/')
    ? (res.writeHead(503), res.end(), true) : site.answer(req, res, name, file));
  try {
    await d.goto(url('installed'));
    check('installed: the first visit plays', await h.mainScreen());
    const kept = await waitFor(() => d.eval(async () => (await caches.keys()).some((n) => n.startsWith('tappaloo ')) &&
                                              !!navigator.serviceWorker.controller).catch(() => false), 90);
    check('installed: the game is kept for offline play', kept);
  } finally {
    roads.installed.answer = answer;
  }
  site.deploy(newer);
  await d.goto(url('installed') + '&corruption');
  check('installed, updated: the next visit reaches the main screen', await h.mainScreen());
  check('of the new version, with no corruption screen',
        (await versionOf(d)) === newer.name && (await notCorrupted(d)), `version ${await versionOf(d)}`);
  await d.heldClick(640, 400);
  check("installed, updated: the save's score goes on and a click is saved", await h.settlesAt(6),
        `score ${await h.score()}`);

  // A deploy while the equipped song is on its way: the page saves, moves
  // once to the new version and plays on. Without a service worker the host
  // answers the missing song with its own page; with one, a 404.
  for (const road of ['site', 'installed']) {
    await fresh(h, 7);
    site.missingIsPage = road === 'site';
    await d.goto(url(road) + '&corruption');
    check(`${road}: the old version plays`, (await h.mainScreen()) && (await versionOf(d)) === built().name);
    await equipWhile(d, h, () => site.deploy(newer));
    const onNew = await waitFor(async () => (await versionOf(d)) === newer.name && (await h.mainScreen()), 60);
    check(`${road}: a deploy while a song comes moves the page to the new version`, onNew,
          `version ${await versionOf(d)}`);
    check(`${road}: said once, with no corruption screen, the game kept`,
          (await moved(h)) && (await notCorrupted(d)) && (await h.score()) === 7,
          `score ${await h.score()}, ${JSON.stringify(await h.tabNotices())}`);
    await d.screenshot(shot(`moved-version-${road}`));
  }

  // A deploy between the page's first requests: its data asked for, then the
  // site updated before the data is sent. Never mixed: the new version plays.
  await fresh(h, 9);
  hold.songs = false;
  hold.data = true;
  await d.goto(url('site') + '&corruption');
  await waitFor(async () => hold.asked.includes('index.data'), 30);
  site.deploy(newer);
  release();
  check("a deploy between the first requests: the new version's main screen",
        await waitFor(async () => (await versionOf(d)) === newer.name && (await h.mainScreen()), 60),
        `version ${await versionOf(d)}`);
  check('with the save, and no corruption screen', (await h.score()) === 9 && (await notCorrupted(d)),
        `score ${await h.score()}`);

  // A host that keeps the old version: its open page plays on, unreloaded.
  await fresh(h, 11);
  await d.goto(url('site') + '&corruption');
  check('the old version plays before the host adds the new one', await h.mainScreen());
  await d.eval(() => { window.sameLoad = true; });
  await equipWhile(d, h, () => site.deploy(newer, { keep: true }));
  const playsOn = await waitFor(() => d.eval((song) => FS.streams.some((f) => f && f.path === `/images/${song}`),
                                              CHANGED_SONG).catch(() => false), 15);
  check('kept by the host, the old version plays on with its own song, never reloaded',
        playsOn && (await d.eval(() => window.sameLoad === true).catch(() => false)) &&
        (await versionOf(d)) === built().name && (await notCorrupted(d)) && !(await moved(h)),
        JSON.stringify(await h.tabNotices()));

  // Gone from a version the tab moved from once already: said as it is, no
  // second move.
  await fresh(h, 13);
  await d.goto(url('site') + '&corruption');
  check('a page that moved from its version once already', await h.mainScreen());
  await d.eval((v) => { sessionStorage.setItem(`tappaloo-moved-from:${v}`, '1'); }, built().name);
  await equipWhile(d, h, () => site.deploy(newer));
  const said = await waitFor(async () => (await h.notices()).includes('Şarkı indirilemedi'), 20);
  await sleep(1500);
  check('is not moved again: the song is said not fetched, the game plays on',
        said && (await versionOf(d)) === built().name && (await notCorrupted(d)) && !(await moved(h)),
        JSON.stringify(await h.notices()));
  site.deploy(built());
}

export default { name: 'deploys', run: deploys, roads };
