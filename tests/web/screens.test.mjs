// The page's screens against the native program run headless with the same keys: the
// same pixels, on every adapter, and the text phase before them.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';

import { ConsoleText, Idle, OpenPage, PixelsDiffering, Press, Shown } from './browser.mjs';
import { RunNative } from './native.mjs';

// A typed line: the page's real keys, against the native script's named keys.
const Typed = { keys: ['H', 'e', 'l', 'l', 'o', ',', ' ', 'S', 'h', 'i', 'f', 't', '!'], script: 'Hello, Shift!' };

describe('the screens', { concurrency: 4 }, () => {
  const screens = [
    { name: 'the title screen', keys: 'n' },
    { name: 'the main screen', keys: 'n{Enter}' },
    { name: 'a typed line', keys: 'n{Enter}', typed: Typed },
    { name: 'a line typed in insert mode', keys: 'n{Enter}abc{Home}{Ins}', typed: Typed },
    { name: 'the quit question', keys: 'n{Enter}q{Esc}' },
    { name: '32 lines', keys: 'y{Enter}{PgDn}long page' },
    { name: 'EGA', adapter: 'ega', keys: 'n{Enter}ega {F3}up' },
    { name: 'CGA', adapter: 'cga', keys: '{Enter}cga{Ins}{Left}{Left}x' },
    { name: 'Hercules, in two colours', adapter: 'herc', keys: '{Enter}herc{F3}mono' },
  ];
  for (const { name, keys, adapter = 'vga', typed } of screens) {
    test(`${name} shows the native pixels`, async (t) => {
      const native = await RunNative(keys + (typed ? typed.script : ''), { adapter });
      const page = await OpenPage(t, { adapter, keys });
      if (typed) await Press(page, ...typed.keys);
      assert.equal(await PixelsDiffering(page, native.screen), 0);
    });
  }

  test('a typed key sends the canvas only what it changed', async (t) => {
    const page = await OpenPage(t, { keys: 'n{Enter}' });
    const before = await page.evaluate(() => zylk.pixelsPut);
    await Press(page, 'a', 'End');
    const sent = (await page.evaluate(() => zylk.pixelsPut)) - before;
    // The glyph and the cursor's two cells, the cursor gone from one, the column count.
    assert.ok(sent > 0 && sent < 640 * 480 / 20, `${sent} pixels sent`);
    // The display, drawn again where the keys changed it, is the display drawn whole.
    await Press(page, ...'Privet', 'Enter', 'Home', 'Insert', 'x', 'ArrowUp');
    const differing = await page.evaluate(async () => {
      const frame = () => new Promise(requestAnimationFrame);
      await frame();
      const display = document.getElementById('display');
      const c = display.getContext('2d');
      const drawn = c.getImageData(0, 0, display.width, display.height).data;
      // A resize draws the whole display again.
      window.dispatchEvent(new Event('resize'));
      await frame();
      const whole = c.getImageData(0, 0, display.width, display.height).data;
      let n = 0;
      for (let i = 0; i < whole.length; i++) if (Math.abs(whole[i] - drawn[i]) > 1) n++;
      return n;
    });
    assert.equal(differing, 0);
  });

  test('lines=32 answers the page-size question', async (t) => {
    const native = await RunNative('y{Enter}');
    const page = await OpenPage(t, { lines: '32', keys: '{Enter}' });
    assert.equal(await PixelsDiffering(page, native.screen), 0);
  });

  test('the text phase shows the question on the text screen and takes its answer', async (t) => {
    const page = await OpenPage(t, { adapter: 'ega' });
    const text = await ConsoleText(page);
    assert.match(text, /^Your graphics system has been detected as EGA color\.\nDefault page size is 16 lines\. Do you wish 32 lines \(Y\/N\) \[N\] \?$/);
    assert.ok(!(await Shown(page, '#display')));
    await Press(page, 'y');
    assert.ok(await Shown(page, '#display'));
    assert.deepEqual(await page.evaluate(() => { const s = document.getElementById('screen'); return [s.width, s.height]; }), [640, 350]);
  });

  test('the keys of an address are typed only when the user says yes to them', async (t) => {
    const page = await OpenPage(t);
    let asked = '';
    page.answer = (type, message) => { asked = message; return false; };
    await page.goto(await page.evaluate(() => location.origin) + '/?' +
      new URLSearchParams({ keys: 'n{Enter}{F7}nletter.zy{Enter}', printer: 'letter.zy' }));
    await Idle(page);
    assert.match(asked, /keys typed before yours: n\{Enter\}\{F7\}nletter\.zy\{Enter\}\nprints go to: letter\.zy/);
    // Still at the page-size question: nothing was typed.
    assert.match(await ConsoleText(page), /\[N\] \?$/);
    assert.ok(!(await Shown(page, '#display')));
  });
});
