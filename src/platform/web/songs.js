// The songs that come after start-up. The page's start-up package holds every
// picture, the default song and the scare sound; each other song waits in
// songs/ in the folder of the page's version and is fetched when the game
// first plays it, then, once the game plays, the rest one after another at
// low priority, so that an installed game soon has them all without network
// (the service worker keeps each one fetched). A song the server no longer
// has moves the page to the site's current version (see gone). A song is put into the game's images/ folder only when
// its size and SHA-256 digest are the shipped file's (LATER_FILES, written in
// at build time); one that differs is refused, as an altered asset folder is.
// Built by cmake/Web.cmake inside one function whose `songs` becomes
// Module.tappalooSongs.
//
// Calls between the game (platform_web.cpp), this script and the page:
// | call                           | from -> to   | arguments       | promise                                    |
// |--------------------------------|--------------|-----------------|--------------------------------------------|
// | tappalooSongs.ask(name)        | game -> here | a file of       | 'here', 'coming', 'failed' or 'altered';   |
// |                                |              | images/         | fetched when neither here nor coming; a    |
// |                                |              |                 | 'failed' is answered once, and the next    |
// |                                |              |                 | ask fetches it again                       |
// | tappalooSongs.bytesToCome()    | game -> here |                 | the shipped sizes of the songs not here    |
// | tappalooSongs.fetchTheRest()   | game -> here |                 | once the game plays: every song not here   |
// |                                |              |                 | fetched in turn, quietly (a failure there  |
// |                                |              |                 | is said only if the game waits for it)     |
// | tappalooPage.notice(text, log) | here -> page | Turkish text    | "Şarkı indirilemedi", once per failed song |
// |                                |              |                 | the game waited for                        |
// | tappalooPage.isGone(status,    | here -> page | an answer's     | whether it says this version's file is     |
// |   type)                        |              | status, type    | gone from the server                       |
// | tappalooPage.versionGone(what) | here -> page | what is gone    | true: the page saves and moves to the      |
// |                                |              |                 | current version; false: it moved once      |
// | tappalooPage.afresh            | here reads   |                 | after "Yeniden yükle": fetch past caches   |
const FOLDER = '/images/', SERVED = 'songs/';
const REST_AFTER_MS = 1000;  // the rest waits for the main screen's first second
const songs = {};
// What the songs hold, in one record.
const held = {
  state: {},       // name -> 'here', 'failed' (told, not yet answered) or 'altered'
  wanted: {},      // names the game has asked for and waits on
  fetching: {},    // name -> the fetch under way: the song is coming
  restStarted: false,
  restGone: false,  // the quiet fetches after start-up stopped: this version is gone from the host
};

function page() {
  return Module.tappalooPage || { notice(text, log) { console.warn(log); }, afresh: '' };
}

// SHA-256 as hex: the browser's own where it has one (a secure page), this
// plain one elsewhere (a page served over http on a local network).
const K = [
  0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
  0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
  0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
  0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
  0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
  0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
  0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
  0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2,
];
function plainSha256(bytes) {
  const padded = new Uint8Array(((bytes.length + 9 + 63) >> 6) << 6);
  padded.set(bytes);
  padded[bytes.length] = 0x80;
  const view = new DataView(padded.buffer);
  view.setUint32(padded.length - 8, Math.floor(bytes.length / 0x20000000));
  view.setUint32(padded.length - 4, (bytes.length << 3) >>> 0);
  const h = [0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a, 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19];
  const w = new Uint32Array(64);
  const rotate = (x, n) => (x >>> n) | (x << (32 - n));
  for (let at = 0; at < padded.length; at += 64) {
    for (let i = 0; i < 16; i++) w[i] = view.getUint32(at + 4 * i);
    for (let i = 16; i < 64; i++) {
      const s0 = rotate(w[i - 15], 7) ^ rotate(w[i - 15], 18) ^ (w[i - 15] >>> 3);
      const s1 = rotate(w[i - 2], 17) ^ rotate(w[i - 2], 19) ^ (w[i - 2] >>> 10);
      w[i] = (w[i - 16] + s0 + w[i - 7] + s1) >>> 0;
    }
    let [a, b, c, d, e, f, g, k] = h;
    for (let i = 0; i < 64; i++) {
      const t1 = (k + (rotate(e, 6) ^ rotate(e, 11) ^ rotate(e, 25)) + ((e & f) ^ (~e & g)) + K[i] + w[i]) >>> 0;
      const t2 = ((rotate(a, 2) ^ rotate(a, 13) ^ rotate(a, 22)) + ((a & b) ^ (a & c) ^ (b & c))) >>> 0;
      [k, g, f, e, d, c, b, a] = [g, f, e, (d + t1) >>> 0, c, b, a, (t1 + t2) >>> 0];
    }
    [a, b, c, d, e, f, g, k].forEach((v, i) => { h[i] = (h[i] + v) >>> 0; });
  }
  return h.map((v) => v.toString(16).padStart(8, '0')).join('');
}
async function sha256(bytes) {
  if (!(self.crypto && crypto.subtle)) return plainSha256(bytes);
  const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', bytes));
  return Array.from(digest, (b) => b.toString(16).padStart(2, '0')).join('');
}

// A song of this version the server no longer has (a 404, or the host's
// page in its place): the site was updated. One the game waits for moves the
// page to the site's current version (the page saves first), or, when the
// page has moved from this version already, is said as not fetched; the
// quiet fetches after start-up just stop.
function gone(name, why) {
  if (!held.wanted[name]) {
    held.restGone = true;
    delete held.state[name];
    return;
  }
  const p = page();
  if (p.versionGone && p.versionGone(`${SERVED}${name}: ${why}`)) return;  // the page moves: still coming
  failed(name, why);
}
function failed(name, why) {
  // Said only when the game waits for it; otherwise asked again later.
  if (held.wanted[name]) {
    held.state[name] = 'failed';
    page().notice('Şarkı indirilemedi', `UYARI: ${name} indirilemedi: ${why}`);
  } else {
    delete held.state[name];
  }
}
// One song fetched from this version's folder, checked and put into the
// game's folder; low for the quiet fetches after start-up.
function fetchSong(name, low) {
  if (held.fetching[name]) return held.fetching[name];
  const shipped = LATER_FILES[name];
  const options = {};
  if (low) options.priority = 'low';
  if (page().afresh) options.cache = 'reload';  // "Yeniden yükle": past every cache
  held.fetching[name] = fetch(locateFile(SERVED + encodeURIComponent(name)), options)
    .then(async (response) => {
      const type = response.headers.get('content-type');
      if (page().isGone && page().isGone(response.status, type)) {
        gone(name, `${response.status} ${type || ''}`);
        return;
      }
      if (!response.ok) throw new Error(`HTTP ${response.status}`);
      const bytes = new Uint8Array(await response.arrayBuffer());
      const digest = await sha256(bytes);
      if (bytes.length !== shipped.size || digest !== shipped.sha256) {
        held.state[name] = 'altered';
        console.error(`HATA: ${name} degistirilmis (${bytes.length} bayt, sha256 ${digest})`);
        return;
      }
      FS.writeFile(FOLDER + name, bytes);
      held.state[name] = 'here';
    })
    .catch((e) => { failed(name, String(e && e.message || e)); })
    .finally(() => { delete held.fetching[name]; });
  return held.fetching[name];
}

songs.ask = (name) => {
  if (!LATER_FILES[name]) return 'here';
  const now = held.state[name];
  if (now === 'here' || now === 'altered') return now;
  if (now === 'failed') {  // answered once: the next ask fetches it again
    delete held.state[name];
    delete held.wanted[name];
    return 'failed';
  }
  held.wanted[name] = true;
  fetchSong(name, false);  // or the fetch already under way
  return 'coming';
};

songs.bytesToCome = () => Object.keys(LATER_FILES)
  .filter((name) => held.state[name] !== 'here')
  .reduce((total, name) => total + LATER_FILES[name].size, 0);

songs.fetchTheRest = () => {
  if (held.restStarted) return;
  held.restStarted = true;
  setTimeout(async () => {
    for (const name of Object.keys(LATER_FILES)) {
      if (held.restGone) return;
      if (!held.state[name] && !held.fetching[name]) await fetchSong(name, true);
    }
  }, REST_AFTER_MS);
};
