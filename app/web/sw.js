// The page's offline keeper: after the first visit it answers the page, its script, the wasm,
// the data and the manifest from a cache named after this build's content hash, so
// the game starts with no network at all. A new build is a new worker (its hash differs): it
// fills its own cache beside the old one, waits until no page of the old build runs (or the
// page asks it to take over before the game starts), then deletes the old build's cache. Two
// builds' files never mix: a file whose bytes are not this build's fails the install.
// Only the Cache Storage is touched; the player's record (IndexedDB) is none of its business.
// scripts/web/offline.py writes BUILD and FILES into the copy the site serves.
"use strict";
const BUILD = "@BUILD@";
const FILES = @FILES@;  // path below the site: SHA-256 of its bytes
const CACHE = "stampshop-" + BUILD;
const PREFIX = "stampshop-";

function hex(buffer) {
  return Array.from(new Uint8Array(buffer), (b) => b.toString(16).padStart(2, "0")).join("");
}

async function keep(cache, path) {
  // Revalidated against the server, so what the page has just downloaded is not sent again.
  const response = await fetch(new Request(path, { cache: "no-cache" }));
  if (!response.ok) throw new Error(path + ": HTTP " + response.status);
  const bytes = await response.arrayBuffer();
  const sum = hex(await crypto.subtle.digest("SHA-256", bytes));
  if (sum !== FILES[path]) throw new Error(path + " is not this build's (another build is being served)");
  const headers = new Headers({ "Content-Type": response.headers.get("Content-Type") || "application/octet-stream" });
  await cache.put(path, new Response(bytes, { headers }));
}

self.addEventListener("install", (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    try {
      await Promise.all(Object.keys(FILES).map((path) => keep(cache, path)));
    } catch (err) {
      await caches.delete(CACHE);  // half a build is no build: tried again on the next visit
      throw err;
    }
    // The first build takes over at once; a later one waits for the old build's pages.
    if (!self.registration.active) await self.skipWaiting();
  })());
});

self.addEventListener("activate", (event) => {
  event.waitUntil((async () => {
    await self.clients.claim();  // first: a page waiting to take this build reloads at once
    for (const name of await caches.keys())
      if (name.startsWith(PREFIX) && name !== CACHE) await caches.delete(name);
  })());
});

// The page, still on its loader, asks a waiting new build to take over before the game starts.
self.addEventListener("message", (event) => {
  if (event.data === "take-over") event.waitUntil(self.skipWaiting());
});

function siteRelative(url) {
  const scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return null;
  return url.pathname.substring(scope.pathname.length);
}

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET") return;
  const url = new URL(request.url);
  let path = siteRelative(url);
  if (path === null) return;
  if (path === "") path = "index.html";  // the page, whatever its query
  if (FILES[path]) {
    event.respondWith((async () => {
      const cache = await caches.open(CACHE);
      return (await cache.match(path)) || fetch(request);
    })());
    return;
  }
  // Anything else of the site (the automation scripts): the network first, and the copy last
  // fetched when there is none.
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    try {
      const response = await fetch(request);
      if (response.ok) await cache.put(path, response.clone());
      return response;
    } catch (err) {
      const kept = await cache.match(path);
      if (kept) return kept;
      throw err;
    }
  })());
});
