// The game's offline copy: every file of one build of the page, kept in a cache named after the
// build. The page registers it once the later package has arrived (src/web/LaterPackage.cpp), so
// that it never competes with the game's own downloads. The build writes the name and the list
// (tools/web/WriteServiceWorker.cmake).
"use strict";
const CACHE = "arc-rally-@ARC_WEB_BUILD@";
const FILES = [@ARC_WEB_FILES@];

// A new build waits, as browsers do, until no page of the old one is open: a page never mixes
// the files of two builds.
self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys().then((names) => Promise.all(
    names.filter((name) => name.startsWith("arc-rally-") && name !== CACHE).map((name) => caches.delete(name)))));
});

// The page's own files from the cache (a page opened with a query, ?scene=..., is index.html);
// anything else (a game server on the same host) goes to the network as it would without us.
self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET") return;
  const url = new URL(request.url);
  const scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return;
  const name = request.mode === "navigate" ? "index.html" : url.pathname.slice(scope.pathname.length);
  if (!FILES.includes(name)) return;
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(name, { ignoreVary: true }))
    .then((cached) => cached || fetch(request)));
});
