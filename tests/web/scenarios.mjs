// Every scenario in one process and one browser, ZYLK3_BROWSER's, a file's tests at a
// time (each file runs a few at once), as ctest runs them: on two cores a browser a
// file (node --test tests/web/) takes half as long again.
//   ZYLK3_BROWSER=firefox node tests/web/scenarios.mjs
import { readdir } from 'node:fs/promises';

const here = new URL('.', import.meta.url);
for (const name of (await readdir(here)).filter((n) => n.endsWith('.test.mjs')).sort()) await import(new URL(name, here));
