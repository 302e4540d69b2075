// The page's service worker: it keeps the page's files in a cache of the
// browser's, so that after the first visit the page opens with no network.
// The build writes the cache's name from a hash of the files and their
// list into the two lines below, so that a new build is a new worker with
// a cache of its own, which takes the old one's place.
"use strict";

const CACHE = "vantorel";
const FILES = ["index.html"];
const PAGE = "index.html";

// The files are asked for again, but from the server's copy only when it
// changed: the browser's own cache holds what the first visit loaded, and
// the server answers the question "still the same?" without the bytes.
// The page is asked for at the address it was opened from, which is the
// one the browser's cache knows.
self.addEventListener("install", (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    const page = await pageAddress();
    await Promise.all(FILES.map(async (file) => {
      const response = await fetch(new Request(file === PAGE ? page : file, {cache: "no-cache"}));
      if (!response.ok) throw new Error(file + ": " + response.status);
      await cache.put(file, response);
    }));
    await self.skipWaiting();
  })());
});

// Where an open window of the page came from (its folder, or index.html,
// with its query), or index.html.
async function pageAddress() {
  const folder = new URL(self.registration.scope).pathname;
  for (const client of await self.clients.matchAll({type: "window", includeUncontrolled: true})) {
    const url = new URL(client.url);
    if (url.pathname === folder || url.pathname === folder + PAGE) return url.pathname + url.search;
  }
  return PAGE;
}

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys().then(
      (names) => Promise.all(names.filter((name) => name.startsWith("vantorel-") && name !== CACHE)
                                 .map((name) => caches.delete(name)))));
});

// The page itself at either of its addresses (its folder, or index.html,
// with or without a query), the other files by name; anything else from
// the network.
self.addEventListener("fetch", (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== "GET" || url.origin !== self.location.origin) return;
  const folder = new URL(self.registration.scope).pathname;
  const lookup = url.pathname === folder || url.pathname === folder + PAGE ? PAGE : request;
  event.respondWith(caches.open(CACHE)
                        .then((cache) => cache.match(lookup, {ignoreSearch: true}))
                        .then((cached) => cached || fetch(request)));
});
