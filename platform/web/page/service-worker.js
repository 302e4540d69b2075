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
self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE)
    .then((cache) => cache.addAll(FILES.map((file) => new Request(file, { cache: "no-cache" }))))
    .then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys().then((names) => Promise.all(names
    .filter((name) => name.startsWith("vantorel-") && name !== CACHE)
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
  event.respondWith(caches.open(CACHE).then((cache) => cache.match(lookup, { ignoreSearch: true }))
    .then((cached) => cached || fetch(request)));
});
