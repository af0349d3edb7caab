// Keeps the page's files so that it opens offline and reads item scores and simulates there. The
// network comes first, so a new version is seen as soon as it is served; the cache answers when
// there is no network.
// The build names the cache after what it holds, so a new build replaces the old one.
const CACHE = '@CACHE@';
const FILES = ['./', 'index.html', 'style.css', 'tarnik-page.js', 'tarnik-model.js', 'scores-worker.js', 'simulation-worker.js'];

self.addEventListener('install', (event) => {
  event.waitUntil(
    caches
      .open(CACHE)
      // From the server, not the browser's cache, which may still hold the last build's files.
      .then((cache) => cache.addAll(FILES.map((file) => new Request(file, { cache: 'reload' }))))
      .then(() => self.skipWaiting()),
  );
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches
      .keys()
      // Only this page's old caches: other pages of the same site keep theirs.
      .then((names) =>
        Promise.all(names.filter((name) => name.startsWith('tarnik-') && name !== CACHE).map((name) => caches.delete(name))),
      )
      .then(() => self.clients.claim()),
  );
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(
    fetch(request)
      .then((response) => {
        if (!response.ok) return caches.match(request, { ignoreSearch: true }).then((found) => found || response);
        const copy = response.clone();
        event.waitUntil(caches.open(CACHE).then((cache) => cache.put(request, copy)));
        return response;
      })
      .catch(() =>
        caches
          .match(request, { ignoreSearch: true })
          .then((found) => found || (request.mode === 'navigate' ? caches.match('index.html') : undefined))
          .then((found) => found || Response.error()),
      ),
  );
});
