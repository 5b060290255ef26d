// The touch key bar, which gives the keys a phone's keyboard lacks, and a tap (or a
// click) on a key of the keyboard chart on the screen.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';

import { Can, Focused, FolderFile, Idle, OpenPage, PixelsDiffering, Press, Shown } from './browser.mjs';
import { RunNative } from './native.mjs';

// The bar's button of a key, by its name as a screen reader reads it.
const BarButton = (page, name) => page.evaluate((n) => {
  const buttons = Array.from(document.querySelectorAll('#touch-keys button'));
  const at = buttons.findIndex((b) => (b.getAttribute('aria-label') || b.textContent) === n);
  return at < 0 ? null : `#touch-keys button:nth-child(${at + 1})`;
}, name);

describe('the touch key bar and the keyboard chart', { concurrency: 2 }, () => {
  test('the bar shows on a phone, on a desktop once "Keys" is pressed, and types as the real keys', async (t) => {
    const desktop = await OpenPage(t, { keys: 'n{Enter}' });
    assert.ok(!(await Shown(desktop, '#touch-keys')));
    await desktop.click('#show-touch-keys');
    assert.ok(await Shown(desktop, '#touch-keys'));
    // A button pressed by the keyboard types its key too.
    await desktop.evaluate((s) => document.querySelector(s).focus(), await BarButton(desktop, 'F7'));
    await desktop.press('Enter');
    await desktop.waitFor(() => document.getElementById('reader-prompt').textContent.startsWith('Save as printer code'), null, 10000);

    // Letters from the keyboard, every other key from the bar, and the same saved bytes
    // and screen as the native keys: tapped on a phone, clicked elsewhere.
    const steps = [['abcd'], 'Home', 'Delete', 'End', 'Backspace', 'Left', 'Insert', ['x'], 'Enter', ['z'], 'Up', 'Down',
      'F3', 'F2', 'F1', 'Page Up', 'Page Down', 'F12', 'Shift+F12', 'Esc', ['n'], 'F7', ['nbar.zy'], 'Enter', [' ']];
    const native = await RunNative('n{Enter}abcd{Home}{Del}{End}{Backspace}{Left}{Ins}x{Enter}z{Up}{Down}{F3}{F2}{F1}'
      + '{PgUp}{PgDn}{F12}{Shift+F12}{Esc}n{F7}nbar.zy{Enter} ');
    const phone = Can(t, 'phone', 'a phone\'s taps (the bar is clicked)');
    const page = await OpenPage(t, { keys: 'n{Enter}' }, { phone });
    if (phone) assert.ok(await Shown(page, '#touch-keys'));
    else await page.click('#show-touch-keys');
    const focused = await Focused(page);
    for (const step of steps) {
      if (Array.isArray(step)) for (const key of step[0]) await page.press(key);
      else if (phone) await page.chromium.tap(await BarButton(page, step));
      else await page.click(await BarButton(page, step));
      await Idle(page);
    }
    assert.equal(await Focused(page), focused, 'the screen keeps the focus');
    assert.deepEqual(await FolderFile(page, 'bar.zy'), await native.read('bar.zy'));
    assert.equal(await PixelsDiffering(page, native.screen), 0);
  });

  test('a tap or a click on a key of the chart types its glyph', async (t) => {
    const native = await RunNative('n{Enter}!Q"<\\{{!a');
    const phone = Can(t, 'phone', 'a phone\'s taps (the chart is clicked)');
    const page = await OpenPage(t, { keys: 'n{Enter}' }, { phone });
    // The cells of VGA's 16 lines (13 by 9 pixels of its 640 by 200): column and row of a
    // blank beside no key, of each key, and of one blank beside Q (its nearer half). The
    // blank that types nothing comes first: in WebKit under load a page's very first click
    // now and then typed nothing, and each key's own click is what is checked here.
    const cells = [[5, 20], [15, 18], [17, 20], [37, 21], [33, 22], [40, 22], [36, 20], [16, 18]];
    for (const [column, row] of cells) {
      const [x, y] = await page.evaluate(([c, r]) => {
        const screen = document.getElementById('screen'), box = document.getElementById('display').getBoundingClientRect();
        return [box.x + (((c - 1) * 13 + 4) * box.width) / screen.width, box.y + (((r - 1) * 9 + 4) * box.height) / screen.height];
      }, [column, row]);
      if (phone) await page.chromium.touchscreen.tap(x, y);
      else await page.clickAt(x, y);
      await Idle(page);
    }
    await Press(page, 'a');
    assert.equal(await PixelsDiffering(page, native.screen), 0);
  });
});
