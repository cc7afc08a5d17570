// The songs that come after start-up: each fetched when it is played, the
// music silent until it arrives and then started once, from its beginning;
// one that cannot be fetched said once while the game plays on; one whose
// bytes are not the shipped file's refused as an altered asset folder, with
// "Yeniden yükle" bringing the game back; the
// equipped song of a save there from the first frame. What the game plays is
// read from the page's own file system: the song's file opened by the music
// stream, and how often.
import fs from 'node:fs';
import path from 'node:path';
import { sleep, waitFor } from '../site.mjs';
import { check, ctx, inVersion, shot, url } from '../context.mjs';

// /songs-held/: every song request held until held.release(), then served.
// /songs-missing/: every song refused (503, a server in trouble: not a
// version gone, which deploys.mjs tries) while missing.now is set. /songs-altered/:
// every song served with one byte changed while altered.now is set.
const held = { waiting: [], open: false, asked: [] };
const missing = { now: true }, altered = { now: true };
held.release = () => { held.open = true; for (const go of held.waiting.splice(0)) go(); };
const song = (name) => ((inVersion(name) || '').startsWith('songs/') ? inVersion(name).slice('songs/'.length) : null);
const sendSong = (res, bytes) => {
  res.writeHead(200, { 'Content-Type': 'audio/mpeg', 'Cache-Control': 'no-store', 'Content-Length': bytes.length });
  res.end(bytes);
};
const roads = {
  'songs-held': {
    answer: async (req, res, name, file) => {
      if (!song(name) || !file || !fs.existsSync(file)) return false;
      held.asked.push(song(name));
      if (!held.open) await new Promise((go) => { held.waiting.push(go); });
      if (!res.destroyed) sendSong(res, fs.readFileSync(file));
      return true;
    },
    end: () => held.release(),
  },
  'songs-missing': {
    answer: (req, res, name) => {
      if (!song(name) || !missing.now) return false;
      res.writeHead(503); res.end();
      return true;
    },
  },
  'songs-altered': {
    answer: (req, res, name, file) => {
      if (!altered.now || !song(name) || !file || !fs.existsSync(file)) return false;
      const bytes = fs.readFileSync(file);
      bytes[bytes.length >> 1] ^= 0x40;
      sendSong(res, bytes);
      return true;
    },
  },
};

// In the page: every open of a song's file from now on, and the song streams
// open now (the default song's and the scare sound's names included).
const watchOpens = () => {
  if (window.songOpens) return true;
  window.songOpens = [];
  const open = FS.open;
  // Opened for reading, as the music stream opens its file (the page's
  // songs script writes each arrived song through FS.open as well).
  FS.open = function (where, flags, ...rest) {
    const reading = typeof flags === 'string' ? flags === 'r' : (flags & 3) === 0;
    if (reading && /\.mp3$/.test(String(where))) window.songOpens.push(String(where));
    return open.call(this, where, flags, ...rest);
  };
  return true;
};
const songs = (d) => d.eval(() => ({
  opens: window.songOpens || [],
  open: FS.streams.filter((s) => s && /\.mp3$/.test(s.path || '')).map((s) => s.path),
  here: FS.readdir('/images').filter((n) => /\.mp3$/.test(n)),
})).catch(() => null);

async function songsWhenPlayed(d, h) {
  // A song not in the start-up package, and the last the quiet fetches after
  // start-up would reach: one asked for is asked for by the game.
  const later = 'bg9.mp3';
  const equip = h.equipSong;
  const playingNow = (name) => waitFor(async () => {
    const now = await songs(d);
    return now && now.open.includes(`/images/${name}`);
  }, 15);

  // Start-up fetched no song but its own two: every other waits.
  held.open = false;
  held.asked = [];
  await h.storeSave(h.makeSaveOf(5, `owns=${later}`));
  await d.goto(url('songs-held'));
  check('the main screen with every song held back', await h.mainScreen());
  let now = await songs(d);
  check('the page started with no song but the default song and the scare sound',
        now && now.here.sort().join() === 'background.mp3,jk.mp3', JSON.stringify(now));
  await d.eval(watchOpens);
  await equip();
  const asked = await waitFor(async () => held.asked.includes(later), 10);
  now = await songs(d);
  check('a song equipped before it arrived is asked for and the music is silent meanwhile',
        asked && now && now.open.length === 0 && now.opens.length === 0, JSON.stringify({ asked: held.asked, now }));
  await sleep(500);
  held.release();
  const playing = await playingNow(later);
  await sleep(1000);
  now = await songs(d);
  check('once it arrives it plays, its stream opened once',
        playing && now.opens.filter((p) => p.endsWith(`/${later}`)).length === 1 &&
        now.open.length === 1, JSON.stringify(now));
  const arrived = await d.eval((name) => Array.from(FS.readFile(`/images/${name}`)), later).catch(() => null);
  check('the song in the folder is the shipped file',
        arrived && Buffer.from(arrived).equals(fs.readFileSync(path.join(ctx.versionDir, 'songs', later))));

  // A save whose song comes later plays it from the first frame.
  await h.storeSave(h.makeSaveOf(5, `plays=${later}`));
  await d.goto(url('play'));
  check('the main screen of a save whose song comes later', await h.mainScreen());
  now = await songs(d);
  check('and that song plays from the first frame', now && now.open.join() === `/images/${later}`,
        JSON.stringify(now));

  // A song the server cannot give now: said once, the game plays on; once
  // the server gives it, equipping it again fetches it again.
  missing.now = true;
  await h.storeSave(h.makeSaveOf(5, `owns=${later}`));
  await d.goto(url('songs-missing'));
  check('the main screen where no song can be fetched', await h.mainScreen());
  await equip();
  const told = () => h.notices().then((all) => all.filter((n) => n === 'Şarkı indirilemedi').length);
  const said = await waitFor(async () => (await told()) > 0, 15);
  await d.screenshot(shot('song-missing'));
  await sleep(1500);
  check('a song that cannot be fetched is said once', said && (await told()) === 1, `${await told()} times`);
  await d.heldClick(640, 400);
  check('and the game plays on: a click counts', await h.settlesAt(6), `score ${await h.score()}`);
  missing.now = false;
  await equip(0);
  await equip(1);
  check('equipped again once the server has it, it is fetched again and plays', await playingNow(later),
        JSON.stringify(await songs(d)));

  // A song whose bytes are not the shipped file's, at its own version's
  // address: refused, then "Yeniden yükle" takes it afresh once the server
  // has it whole.
  altered.now = true;
  await h.storeSave(h.makeSaveOf(5, `owns=${later}`));
  await d.goto(url('songs-altered') + '&corruption');
  check('the main screen before an altered song arrives', await h.mainScreen());
  await d.eval(() => { window.corruptionSeen = false; });  // from the song's arrival on
  await equip();
  check('an altered song is refused with the corruption screen', await h.corruptionShown(30));
  await d.screenshot(shot('song-altered'));
  const refusal = await waitFor(async () => /Bozulmuş/.test((await h.shown('refused-assets')) || ''), 30);
  check('then the page says so with "Yeniden yükle" and "Kaydı indir"', refusal &&
        JSON.stringify(await d.eval(() => Array.from(document.querySelectorAll('#refused-assets button'),
                                                     (b) => b.textContent))) === '["Yeniden yükle","Kaydı indir"]',
        `${await h.shown('refused-assets')}`);
  await d.screenshot(shot('song-altered-ways-on'));
  altered.now = false;
  await h.press('refused-assets', 'Yeniden yükle');
  check('"Yeniden yükle" brings the game back once the song is whole', await h.mainScreen());
  check('with the score kept and the song playing', (await h.score()) === 5 && (await playingNow(later)),
        `score ${await h.score()}, ${JSON.stringify(await songs(d))}`);
}

// On a weak phone connection, the main screen comes before any song but the
// two start-up plays is asked for; then the rest come, one after another.
async function songsAfterTheMainScreen(d, h) {
  await h.storeSave(h.makeSaveOf(0));
  await d.throttle({ bitsPerSecond: 1.5e6, roundTripMs: 40 });
  try {
    await d.goto(url('play') + '&watch');
    check('the main screen at 1.5 Mbit/s', await waitFor(
      async () => (await d.eval(() => (window.bench ? window.bench.firstMain : 0)).catch(() => 0)) > 0, 120));
    await d.screenshot(shot('slow-link-main'));
    let seen = null;
    const came = await waitFor(async () => {
      seen = await d.eval(() => ({
        firstMain: window.bench.firstMain,
        songs: performance.getEntriesByType('resource').filter((e) => /\/songs\//.test(e.name))
          .map((e) => [e.name.replace(/.*\//, ''), Math.round(e.startTime)]),
      })).catch(() => null);
      return seen && seen.songs.length >= 2;
    }, 30);
    check('songs are asked for only after the main screen, in turn',
          came && seen.songs.every(([, at]) => at >= seen.firstMain), JSON.stringify(seen));
  } finally {
    await d.throttle(null);
  }
}

export default [
  { name: 'songs', run: songsWhenPlayed, roads },
  { name: 'slowLink', run: songsAfterTheMainScreen, needs: 'throttle', also: 'songs' },
];
