// The page without the network: the service worker keeps this build's files (only a
// secure page, https or this machine's own, can have one; elsewhere the page works as
// it does without). Registered once the page has loaded, so that its files come first;
// from the page's folder with each run of slashes one, as the host takes it, so that
// an address such as `//` makes no second copy of the page with a worker of its own.
export function KeepForOffline() {
  const folder = location.pathname.replace(/\/\/+/g, '/').replace(/[^/]*$/, '');
  if (navigator.serviceWorker) navigator.serviceWorker.register(folder + 'service_worker.js').catch(() => {});
}
