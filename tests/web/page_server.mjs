// A static server of build-web/ on 127.0.0.1, started and stopped by the tests that use it.
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { extname, join, normalize } from 'node:path';

const Types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript',
  '.css': 'text/css',
  '.wasm': 'application/wasm',
  '.webmanifest': 'application/manifest+json',
  '.png': 'image/png',
};

// `serve` puts another folder at the same address (a new build of the page), `refuse`
// answers 404 for some of its files, and `offline` leaves every request unanswered, as
// without the network.
export async function StartPageServer(folder) {
  let refused = new Set(), offline = false;
  const server = createServer(async (request, response) => {
    if (offline) return request.socket.destroy();
    // Any run of slashes is one, as static hosts take it.
    const path = normalize(decodeURIComponent(new URL(`http://page${request.url}`).pathname));
    const file = join(folder, path.endsWith('/') ? path + 'index.html' : path);
    try {
      if (refused.has(path.slice(1))) throw new Error('refused');
      const bytes = await readFile(file);
      response.writeHead(200, { 'content-type': Types[extname(file)] || 'application/octet-stream' });
      response.end(bytes);
    } catch {
      response.writeHead(404);
      response.end();
    }
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    // The browser's open connections too: a page's next request finds no server, as
    // without the network.
    close: () => new Promise((resolve) => {
      server.close(resolve);
      server.closeAllConnections();
    }),
    serve: (other) => { folder = other; },
    refuse: (names) => { refused = new Set(names); },
    offline: (on) => {
      offline = on;
      if (on) server.closeAllConnections();
    },
  };
}
