'use strict';
// The installed page's service worker: the page and its icons come from a cache filled at
// install, so that it starts without a network; a text file shared to the page (a phone's
// "share") is kept here until the page takes it. Nothing goes anywhere.

const kVersion = '@VERSION@';
const kFiles = @FILES@;
const kCache = 'tessaline-' + kVersion;
const kShared = 'tessaline-shared';

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(kCache).then((cache) => cache.addAll(kFiles)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) if (name !== kCache && name !== kShared) await caches.delete(name);
    await self.clients.claim();
  })());
});

// Shared files wait under made-up addresses, with their names and dates beside them.
async function keepShared(request) {
  const form = await request.formData();
  const cache = await caches.open(kShared);
  let number = 0;
  for (const file of form.getAll('texts')) {
    if (!(file instanceof File)) continue;
    const headers = { 'X-Name': encodeURIComponent(file.name), 'X-Modified': String(file.lastModified) };
    await cache.put(new Request(`shared/${Date.now()}-${number++}`), new Response(file, { headers }));
  }
  return Response.redirect('./?shared', 303);
}

self.addEventListener('fetch', (event) => {
  const url = new URL(event.request.url);
  if (url.origin !== location.origin) return;
  if (event.request.method === 'POST' && url.pathname.endsWith('/share')) {
    event.respondWith(keepShared(event.request));
    return;
  }
  if (event.request.method !== 'GET') return;
  event.respondWith((async () => {
    const cache = await caches.open(kCache);
    const key = event.request.mode === 'navigate' ? './' : event.request;
    return (await cache.match(key, { ignoreSearch: true })) || fetch(event.request);
  })());
});
