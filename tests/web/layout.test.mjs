// Where the page puts things: the question and the screen in view on a phone and on a
// page zoomed in, at 4:3 in whole dots, nothing sideways.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';

import { Can, OpenPage, Press } from './browser.mjs';

const Inside = (a, b) => a.left >= b.left - 0.5 && a.right <= b.right + 0.5 && a.top >= b.top - 0.5 && a.bottom <= b.bottom + 0.5;

describe('the layout', { concurrency: 2 }, () => {
  test('the screen\'s focus ring shows on all four sides, over the text screen and the picture alike', async (t) => {
    // What lies inside the monitor, against the ring round its edge while it has the
    // keys: no part of the screen covers any side of it.
    // How far in the ring reaches is its style's outline offset: a browser draws it only
    // in the window in front.
    const clear = (page) => page.evaluate(() => {
      const monitor = document.getElementById('monitor');
      const style = Array.from(document.styleSheets[0].cssRules).find((r) => r.selectorText === '#monitor:focus-within').style;
      const ring = -parseFloat(style.outlineOffset);
      const m = monitor.getBoundingClientRect();
      const parts = ['console', 'display'].map((id) => document.getElementById(id)).filter((e) => !e.hidden);
      return [document.activeElement.id, ring, parts.map((e) => {
        const r = e.getBoundingClientRect();
        return { id: e.id, left: r.left - m.left, top: r.top - m.top, right: m.right - r.right, bottom: m.bottom - r.bottom };
      })];
    });
    for (const viewport of [{ width: 800, height: 600 }, { width: 1280, height: 800 }, { width: 500, height: 900 }]) {
      const page = await OpenPage(t, {}, { viewport });
      for (const step of ['question', 'screen']) {
        const [focused, ring, parts] = await clear(page);
        assert.equal(focused, 'typing');
        assert.ok(ring >= 2, `a ring of ${ring} px`);
        for (const part of parts) {
          for (const side of ['left', 'top', 'right', 'bottom']) {
            assert.ok(part[side] >= ring - 0.5, `${JSON.stringify(viewport)}, the ${step}: ${part.id} is ${part[side]} px from the ${side}`);
          }
        }
        if (step === 'question') await Press(page, 'n', 'Enter');
      }
    }
  });

  // A phone held upright, and a desktop page zoomed to 200%.
  const devices = [
    { name: 'a phone', viewport: { width: 390, height: 844 }, scale: 3, touch: true },
    { name: 'a page at 200%', viewport: { width: 640, height: 400 }, scale: 2 },
  ];
  for (const { name, ...device } of devices) {
    test(`on ${name} the question is wholly in view, the screen at 4:3 across the width in whole dots, nothing sideways`, async (t) => {
      // Where the browser emulates no device, its window at the same size.
      const options = Can(t, 'scale', 'the device\'s pixel ratio and touch') ? device : { viewport: device.viewport };
      const page = await OpenPage(t, {}, options);
      // The question's own characters, inside the text screen, the monitor and the window.
      // The window is what its scroll bars leave.
      const question = await page.evaluate(() => {
        const screen = document.getElementById('console');
        const walker = document.createTreeWalker(screen, NodeFilter.SHOW_TEXT);
        let node;
        while ((node = walker.nextNode()) && !node.data.includes('(Y/N) [N] ?'));
        if (!node) return null;
        const range = document.createRange();
        const at = node.data.indexOf('(Y/N) [N] ?');
        range.setStart(node, at);
        range.setEnd(node, at + '(Y/N) [N] ?'.length);
        const box = (r) => ({ left: r.left, top: r.top, right: r.right, bottom: r.bottom });
        return { text: box(range.getBoundingClientRect()), screen: box(screen.getBoundingClientRect()),
          monitor: box(document.getElementById('monitor').getBoundingClientRect()),
          sideways: document.documentElement.scrollWidth - document.documentElement.clientWidth,
          width: document.documentElement.clientWidth, height: innerHeight };
      });
      assert.ok(question, 'the question is on the text screen');
      const view = { left: 0, top: 0, right: question.width, bottom: question.height };
      for (const [what, box] of [['text screen', question.screen], ['monitor', question.monitor], ['window', view]]) {
        assert.ok(Inside(question.text, box), `the question ${JSON.stringify(question.text)} is inside the ${what} ${JSON.stringify(box)}`);
      }
      assert.equal(question.sideways, 0, 'nothing scrolls sideways');

      await Press(page, 'n', 'Enter');
      const shown = await page.evaluate(() => {
        const box = (id) => document.getElementById(id).getBoundingClientRect().toJSON();
        const canvas = (id) => ({ width: document.getElementById(id).width, height: document.getElementById(id).height });
        return { display: box('display'), side: box('side'), monitor: box('monitor'),
          ring: parseFloat(getComputedStyle(document.getElementById('monitor')).paddingTop),
          sideways: document.documentElement.scrollWidth - document.documentElement.clientWidth,
          pixels: canvas('display'), dots: canvas('screen'), ratio: devicePixelRatio };
      });
      const { display, side, pixels, dots } = shown;
      // The canvas is the screen scaled by whole numbers (the browser scales the rest),
      // never larger than the picture it is shown as, but for the screen's own size.
      assert.ok(pixels.width % dots.width === 0 && pixels.height % dots.height === 0, `${JSON.stringify(pixels)} is whole dots`);
      for (const [axis, shownAs] of [['width', display.width], ['height', display.height]]) {
        assert.ok(pixels[axis] === dots[axis] || pixels[axis] <= shownAs * shown.ratio + 1,
          `${JSON.stringify(pixels)} is no larger than the picture`);
      }
      assert.ok(Math.abs(display.width * 3 - display.height * 4) <= 4, `the screen is 4:3 (${display.width} by ${display.height})`);
      assert.ok(Inside(display, view), `the screen ${JSON.stringify(display)} is in the window`);
      // As wide as the monitor inside its focus ring, or as tall where it is the shorter
      // (in whole CSS pixels);
      // the monitor as wide as the window, or as tall.
      const { monitor, ring } = shown;
      assert.ok(display.width >= monitor.width - 2 * ring - 2 || display.height >= monitor.height - 2 * ring - 2,
        `the screen ${JSON.stringify(display)} fills the monitor ${JSON.stringify(monitor)} one way`);
      assert.ok(monitor.width >= view.right - 1 || monitor.height >= view.bottom - 1, 'the monitor fills the window one way');
      assert.ok(side.top >= display.bottom - 0.5, 'the file panel is below the screen');
      assert.equal(shown.sideways, 0, 'nothing scrolls sideways');
    });
  }
});
