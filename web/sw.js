// The installed game's files, for the version it was installed with: the page
// and its scripts, the game's script, the wasm, the start-up package of
// pictures and sounds, the pictures' decoder, the manifest and its icons,
// kept in one cache named for this version (scripts/web writes the version,
// a digest of those files, below). Each song of songs/ joins them there once
// the page has fetched it (it fetches them all, in turn, once the game
// plays). A second
// visit and a visit without network start from it. A new version fills a cache
// of its own while the old one plays on, and takes over only when a page asks
// for it at the start of a load, so one load never mixes files of two
// versions; the old cache goes then.
const VERSION = '@VERSION@';
// Every file of the page but this one and the songs (scripts/web writes the list).
const FILES = ['@FILES@'];
// Named for the page's place as well: another game on the same site keeps
// caches of its own.
const PREFIX = `tappaloo ${self.registration.scope} `;
const CACHE = PREFIX + VERSION;

self.addEventListener('install', (event) => {
  // Asked of the server afresh (a file the browser still holds is only
  // confirmed, not downloaded again): this version's files only.
  event.waitUntil(caches.open(CACHE).then((cache) =>
    cache.addAll(FILES.map((file) => new Request(file, { cache: 'no-cache' })))));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith(PREFIX) && n !== CACHE)
                                      .map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

// A page starting to load asks the waiting version to take over (the page's
// versions.js sends it).
self.addEventListener('message', (event) => {
  if (event.data === 'take-new-version') self.skipWaiting();
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(CACHE).then(async (cache) => {
    // Any address of the page (with a query, or the folder itself) is the page.
    const kept = request.mode === 'navigate'
      ? await cache.match('index.html')
      : await cache.match(request, { ignoreSearch: true });
    if (kept) return kept;
    const fetched = await fetch(request);
    if (fetched.ok && new URL(request.url).pathname.includes('/songs/')) {
      await cache.put(request, fetched.clone());
    }
    return fetched;
  }));
});
