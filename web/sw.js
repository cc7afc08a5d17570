// The installed game. Each version of the game lives in a folder of its own,
// named for a digest of its files (scripts/lib/web-version writes this file
// for one version: its name and the size and SHA-256 of every file it keeps),
// so one address always holds the same bytes and no version can be handed
// another's file. Beside the folders, only the page (index.html), its
// manifest and this worker have names every version shares.
//
// - Installing keeps the version whole: the page, the manifest and every file
//   of the folder but the songs, each checked against its size and digest
//   (the page, which a host may add to, must be whole and name this version's
//   script; a
//   file another version kept with the same bytes is taken from there, one
//   that does not match is fetched once more). A version that still does not
//   match is not installed: the page plays from the network, as on a first
//   visit. A song joins the version's cache once the page has fetched it and
//   it matches too. Nothing is kept unchecked.
// - A new version takes over as soon as it is installed; a page of an older
//   version plays on, its files served from its own version's cache (kept
//   while a page of that version is open) or from the network.
// - The page and its manifest come from the network while it answers (a site
//   update is seen at the next load), from the newest kept copy otherwise.
//   Another address under the game's folder is the host's to answer.
//
// Messages with the pages (each a record with a type):
// | type           | from -> to   | meaning                                                 |
// |----------------|--------------|---------------------------------------------------------|
// | playing        | page -> here | {version}: the version this page plays                  |
// | which-version  | here -> page | asked when a page's version is not known (answered with |
// |                |              | playing)                                                |
// | version        | here -> page | {version}: this version has taken over                  |
// | not-installed  | here -> page | {room, damaged}: this version could not be installed;   |
// |                |              | room when the browser had no room for it, damaged when  |
// |                |              | a file did not come as shipped, even fetched afresh     |
const VERSION = '@VERSION@';
// [path, size, sha256]: kept when this version installs.
const FILES = [
  '@FILES@',
];
// [path, size, sha256]: kept once the page has fetched them.
const SONGS = [
  '@SONGS@',
];
// Named for the page's place as well: another game on the same site keeps
// caches of its own.
const PREFIX = `tappaloo ${self.registration.scope} `;
const CACHE = PREFIX + VERSION;
const SCOPE = new URL(self.registration.scope);
const at = (path) => new URL(path, SCOPE).href;
const shipped = new Map([...FILES, ...SONGS].map(([path, size, sha256]) => [at(path), { path, size, sha256 }]));
const SHARED = [at('index.html'), at('manifest.webmanifest')];
const NETWORK_MS = 5000;  // a page the network has not answered by then comes from the kept copy

async function digest(bytes) {
  const hash = new Uint8Array(await crypto.subtle.digest('SHA-256', bytes));
  return Array.from(hash, (b) => b.toString(16).padStart(2, '0')).join('');
}
// The response's bytes when they are the shipped file's: a response of
// them, else null. The page is this version's when it is whole and names
// this version's script (a host may add to a page it serves).
async function asShipped(response, want) {
  if (!response || !response.ok) return null;
  const bytes = new Uint8Array(await response.arrayBuffer());
  const page = want.path === 'index.html';
  if (page) {
    const text = new TextDecoder().decode(bytes);
    if (!text.includes(`"${VERSION}/index.js"`) || !/<\/html>\s*$/.test(text)) return null;
  } else if (bytes.length !== want.size || (await digest(bytes)) !== want.sha256) {
    return null;
  }
  return new Response(bytes, { status: 200, headers: response.headers });
}
function ourCaches() {
  return caches.keys().then((names) => names.filter((n) => n.startsWith(PREFIX)));
}
// The same bytes kept by another version, under the same name in its folder.
async function keptElsewhere(want) {
  const name = want.path.replace(/^v-[0-9a-f]+\//, '');
  for (const cacheName of await ourCaches()) {
    if (cacheName === CACHE) continue;
    const cache = await caches.open(cacheName);
    for (const request of await cache.keys()) {
      if (!new URL(request.url).pathname.endsWith('/' + name)) continue;
      const found = await asShipped(await cache.match(request), want);
      if (found) return found;
    }
  }
  return null;
}
// Fetched, and fetched again past the browser's cache when it does not
// match (a damaged copy kept there is then replaced).
async function fetchedAsShipped(url, want) {
  for (const cache of ['no-cache', 'reload']) {
    const found = await asShipped(await fetch(new Request(url, { cache })), want);
    if (found) return found;
  }
  const e = new Error(`${want.path} is not as shipped`);
  e.damaged = true;
  throw e;
}
async function tellPages(message) {
  for (const page of await self.clients.matchAll({ type: 'window', includeUncontrolled: true })) {
    page.postMessage(message);
  }
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    try {
      const files = [];
      for (const [path] of FILES) {
        const url = at(path), want = shipped.get(url);
        files.push([url, (await keptElsewhere(want)) || (await fetchedAsShipped(url, want))]);
      }
      const cache = await caches.open(CACHE);
      for (const [url, response] of files) await cache.put(url, response);
    } catch (e) {
      await caches.delete(CACHE);
      console.warn(`kurulum yok: ${VERSION}: ${e}`);
      await tellPages({ type: 'not-installed', room: !!e && e.name === 'QuotaExceededError', damaged: !!e && !!e.damaged });
      throw e;
    }
    await self.skipWaiting();
  })());
});

// The version each open page plays, as the pages say (a worker woken again
// asks them afresh): a version's cache goes once no open page plays it.
const versionOf = new Map();
async function tidy() {
  const used = new Set([VERSION]);
  let unknown = false;
  for (const page of await self.clients.matchAll({ type: 'window', includeUncontrolled: true })) {
    if (versionOf.has(page.id)) {
      used.add(versionOf.get(page.id));
    } else {
      unknown = true;
      page.postMessage({ type: 'which-version' });
    }
  }
  if (unknown) return;  // tidied again as they answer
  for (const name of await ourCaches()) {
    if (!used.has(name.slice(PREFIX.length))) await caches.delete(name);
  }
}

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    await self.clients.claim();
    await tellPages({ type: 'version', version: VERSION });
    await tidy();
  })());
});

self.addEventListener('message', (event) => {
  const m = event.data || {};
  if (m.type === 'playing' && event.source && typeof m.version === 'string') {
    versionOf.set(event.source.id, m.version);
    event.waitUntil(tidy());
  }
});

// A copy kept by this version, else by an older one still kept.
async function keptCopy(url) {
  const names = await ourCaches();
  for (const name of [CACHE, ...names.filter((n) => n !== CACHE).reverse()]) {
    if (!names.includes(name)) continue;
    const found = await (await caches.open(name)).match(url);
    if (found) return found;
  }
  return null;
}
// The page or its manifest: the network's while it answers in time, else the
// newest kept copy.
async function shared(request, keptAt) {
  const fresh = fetch(request.mode === 'navigate' ? request : new Request(request, { cache: 'no-cache' }));
  const late = new Promise((done) => { setTimeout(() => done(null), NETWORK_MS); });
  const answer = await Promise.race([fresh.catch(() => null), late]);
  if (answer && answer.ok) return answer;
  return (await keptCopy(keptAt)) || answer || fresh;
}
// A version's file: kept, else the network's; a song of this version is
// kept once it is as shipped.
async function versionFile(request) {
  const url = request.url.split('?')[0];
  const kept = await keptCopy(url);
  if (kept) return kept;
  const fetched = await fetch(request);
  const want = shipped.get(url);
  if (!want || !/\/songs\//.test(url) || !fetched.ok) return fetched;
  const bytes = new Uint8Array(await fetched.arrayBuffer());
  const answer = () => new Response(bytes, { status: fetched.status, headers: fetched.headers });
  if (bytes.length === want.size && (await digest(bytes)) === want.sha256) {
    // No room: played, not kept.
    await caches.open(CACHE).then((cache) => cache.put(url, answer())).catch(() => {});
  }
  return answer();
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== self.location.origin) return;
  const page = url.pathname === SCOPE.pathname || url.pathname === SCOPE.pathname + 'index.html';
  if (request.mode === 'navigate' && !page) return;  // not the game's page: the host answers
  const plain = url.href.split('?')[0];
  if (page || SHARED.includes(plain)) {
    event.respondWith(shared(request, page ? at('index.html') : plain));
    return;
  }
  event.respondWith(versionFile(request));
});
