// The page without the network: the service worker keeps this build's files (only a
// secure page, https or this machine's own, can have one; elsewhere the page works as
// it does without). Registered once the page has loaded, so that its files come first.
export function KeepForOffline() {
  if (navigator.serviceWorker) navigator.serviceWorker.register('service_worker.js').catch(() => {});
}
