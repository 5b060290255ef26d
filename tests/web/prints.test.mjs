// F6 and F9: the printer's bytes in the folder, the print view's pages on the paper of
// the browser's region or the user's choice, and what the print dialog makes of them.
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { writeFile } from 'node:fs/promises';
import { dirname, join } from 'node:path';
import { describe, test } from 'node:test';

import { Can, Count, FolderFile, Idle, OpenPage, PageAddress, PixelsDiffering, Press, Reopened, Shown } from './browser.mjs';
import { Native, RunNative, Scratch, ToText } from './native.mjs';

// The ink of a picture drawn at width by height: its bounds and how many pixels are dark.
const InkOf = (page, png, width, height) => page.evaluate(async ([base64, w, h]) => {
  const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
  const picture = await createImageBitmap(new Blob([bytes], { type: 'image/png' }));
  const c = new OffscreenCanvas(w, h).getContext('2d');
  c.fillStyle = '#fff';
  c.fillRect(0, 0, w, h);
  c.drawImage(picture, 0, 0, w, h);
  const data = c.getImageData(0, 0, w, h).data;
  let left = w, right = -1, top = h, bottom = -1, dark = 0;
  for (let i = 0; i < data.length; i += 4) {
    if (data[i] >= 128) continue;
    const x = (i / 4) % w, y = Math.floor(i / 4 / w);
    dark++;
    left = Math.min(left, x); right = Math.max(right, x);
    top = Math.min(top, y); bottom = Math.max(bottom, y);
  }
  return { left, right, top, bottom, dark };
}, [png.toString('base64'), width, height]);

const Run = (program, args) => new Promise((resolve, reject) => execFile(program, args,
  (error, stdout) => (error ? reject(error) : resolve(stdout))));

// The paper chosen, as the user chooses it from the list.
const ChoosePaper = (page, paper) => page.evaluate((p) => {
  const list = document.getElementById('paper');
  list.value = p;
  list.dispatchEvent(new Event('change', { bubbles: true }));
}, paper);

describe('the prints', { concurrency: 4 }, () => {
  // The paper follows the browser's region unless the user chose one; the print comes
  // into sight, drawn where the preview places it, and the print dialog prints that sheet.
  const papers = [
    { language: 'ru-RU', paper: 'a4' },
    { language: 'en-US', paper: 'letter' },
    { language: 'en', paper: 'letter' },
    { language: 'ru-RU', chosen: 'letter', paper: 'letter' },
    { language: 'en-CA', chosen: 'a4', paper: 'a4' },
  ];
  const Sheets = { a4: { inches: [210 / 25.4, 297 / 25.4], points: [595.92, 842.88] }, letter: { inches: [8.5, 11], points: [612, 792] } };
  for (const { language, chosen, paper } of papers) {
    test(`F6 prints the native bytes and shows them on ${paper}: ${language}${chosen ? `, ${chosen} chosen` : ''}`, async (t) => {
      const keys = 'n{Enter}Printed{Enter}page{F6}';
      // The keys after F6 are still the editor's.
      const native = await RunNative(keys + '{F2}{F2}');
      const viewport = { width: 1280, height: 800 };
      let page;
      if (chosen) {
        // Chosen in an earlier visit of the page.
        const choosing = await OpenPage(t, { keys: 'n{Enter}x{F6}', printer: 'chosen.prn' }, { language, viewport });
        await ChoosePaper(choosing, chosen);
        page = await Reopened(t, choosing);
        await page.goto(PageAddress() + '?' + new URLSearchParams({ keys }));
        await Idle(page);
      } else {
        page = await OpenPage(t, { keys }, { language, viewport });
      }
      assert.equal(await page.evaluate(() => document.getElementById('paper').value), paper);
      assert.equal(await Count(page, '#print-list canvas'), 1);
      // In sight at once, at the sheet's own size, and the keys are still the editor's.
      const [inches, box, window] = await page.evaluate(() => {
        const c = document.querySelector('#print-list canvas'), r = c.getBoundingClientRect();
        return [[c.width / 180, c.height / 180], { left: r.left, top: r.top, width: r.width }, [innerWidth, innerHeight]];
      });
      assert.ok(box.top >= 0 && box.top < window[1] / 2 && box.left >= 0 && box.left + box.width <= window[0], JSON.stringify(box));
      assert.ok(Math.abs(box.width - Sheets[paper].inches[0] * 96) < 1, `${box.width} CSS pixels wide`);
      for (const i of [0, 1]) assert.ok(Math.abs(inches[i] - Sheets[paper].inches[i]) < 0.01, `${inches} inches`);
      await Press(page, 'F2', 'F2');
      assert.equal(await PixelsDiffering(page, native.screen), 0);

      // The view and the preview of the same bytes (and the print dialog's PDF): the ink
      // in the same place, as much of it (dots drawn smooth against the preview's sharp
      // ones).
      await Run(join(dirname(Native), 'zylk3tool'), ['preview', native.path('lpt1.prn'), '-o', native.path('page.png'), '--paper', paper]);
      const size = await page.evaluate(() => { const c = document.querySelector('#print-list canvas'); return [c.width, c.height]; });
      const drawn = await page.evaluate(() => document.querySelector('#print-list canvas').toDataURL());
      const view = await InkOf(page, Buffer.from(drawn.split(',')[1], 'base64'), ...size);
      const preview = await InkOf(page, await native.read('page-1.png'), ...size);
      assert.ok(view.dark > 500, `the page is inked (${view.dark})`);
      assert.ok(view.top > 30, 'the ink lies 5 mm in from the top');
      const inks = [['the view', view]];
      if (Can(t, 'pdf', 'the print dialog\'s PDF')) {
        const pdf = native.path('page.pdf');
        await writeFile(pdf, await page.pdf());
        const info = await Run('pdfinfo', [pdf]);
        assert.match(info, /^Pages: +1$/m);
        const [w, h] = info.match(/^Page size: +([\d.]+) x ([\d.]+) pts/m).slice(1).map(Number);
        assert.ok(Math.abs(w - Sheets[paper].points[0]) < 1 && Math.abs(h - Sheets[paper].points[1]) < 1, `${w} x ${h} pt`);
        await Run('pdftoppm', ['-r', '180', '-png', '-singlefile', pdf, native.path('printed')]);
        inks.push(['the PDF', await InkOf(page, await native.read('printed.png'), ...size)]);
      }
      for (const [what, ink] of inks) {
        for (const edge of ['left', 'right', 'top', 'bottom']) {
          assert.ok(Math.abs(ink[edge] - preview[edge]) <= 2, `${what}, ${edge}: ${ink[edge]}, the preview's ${preview[edge]}`);
        }
        assert.ok(Math.abs(ink.dark - preview.dark) < ink.dark / 3, `${what}: ${ink.dark} dark pixels, the preview's ${preview.dark}`);
      }
      // The print view lies over the file panel until it is closed.
      await page.click('#close-prints');
      assert.deepEqual(await FolderFile(page, 'lpt1.prn'), await native.read('lpt1.prn'));
    });
  }

  // The page's PDF of a print is the preview's: the same text over the same dots, which
  // pdftotext reads as to-text reads the print.
  test('"Download PDF" gives the print with the text of to-text where the preview puts it', async (t) => {
    const page = await OpenPage(t, { keys: 'n{Enter}Mockva, 1990 g.{Enter}{Enter}  vtopar ctpoka{F6}' });
    const dir = await Scratch();
    const { name, bytes } = await page.download('#print-list button[title="Download print 1 as PDF"]');
    assert.equal(name, 'print-1.pdf');
    const pdf = join(dir, name), stream = join(dir, 'lpt1.prn');
    await writeFile(pdf, bytes);
    await page.click('#close-prints');
    await writeFile(stream, await FolderFile(page, 'lpt1.prn'));
    const info = await Run('pdfinfo', [pdf]);
    assert.match(info, /^Title: +Print 1$/m);
    assert.match(info, /^Creator: +zylk3$/m);
    const Normal = (text) => text.split('\n').map((l) => l.replace(/ +/g, ' ').trim()).filter((l) => l && l !== '\f');
    const text = await ToText(stream);
    assert.ok(text.startsWith('Москва, 1990 г.\n'), text);
    assert.deepEqual(Normal(await Run('pdftotext', ['-layout', pdf, '-'])), Normal(text));
    // Word for word where the preview of the same bytes puts them, on the paper chosen.
    const paper = await page.evaluate(() => document.getElementById('paper').value);
    await Run(join(dirname(Native), 'zylk3tool'), ['preview', stream, '-o', join(dir, 'preview.pdf'), '--paper', paper]);
    const Words = async (file) => (await Run('pdftotext', ['-bbox', file, '-'])).replace(/<head>[^]*<\/head>/, '');
    assert.equal(await Words(pdf), await Words(join(dir, 'preview.pdf')));
  });

  test('the print view closes, and a later print or its button shows it again', async (t) => {
    const page = await OpenPage(t, { keys: 'n{Enter}one{F6}' });
    await page.click('#close-prints');
    assert.ok(!(await Shown(page, '#prints')));
    await Press(page, 'F9');
    assert.ok(await Shown(page, '#prints'));
    const labels = await page.evaluate(() => Array.from(document.querySelectorAll('.print span'), (e) => e.textContent));
    assert.deepEqual(labels, ['Print 1, page 1 of 1', 'Print 2, page 1 of 1']);
    await page.click('#close-prints');
    await page.click('#show-prints');
    assert.ok(await Shown(page, '#prints'));
    // The paper chosen lays every print out again.
    await ChoosePaper(page, 'a4');
    await ChoosePaper(page, 'letter');
    assert.equal(await Count(page, '#print-list canvas'), 2);
    assert.equal(await page.evaluate(() => document.querySelector('#print-list canvas').width), 8.5 * 180);
  });
});
