// The screen as a screen reader gets it: the mirror's live regions (the cursor's line and
// place, the prompt row, every wait), the document as text, and the controls' names.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';

import { Can, OpenPage, Press, TextOf } from './browser.mjs';
import { RunNative, ToText } from './native.mjs';

const Line = (page) => TextOf(page, '#reader-line');
const Prompt = (page) => page.evaluate(() => {
  const status = document.querySelector('[role="status"][aria-label="The prompt row"]');
  return status && status.textContent;
});

// What Chromium's accessibility tree gives a screen reader: every node's name and value.
async function Spoken(page) {
  const cdp = await page.chromium.context().newCDPSession(page.chromium);
  const { nodes } = await cdp.send('Accessibility.getFullAXTree');
  await cdp.detach();
  return nodes.filter((n) => !n.ignored).flatMap((n) => [n.name?.value, n.value?.value]).filter(Boolean).join('\n');
}

describe('the screen reader', { concurrency: 4 }, () => {
  test('the title screen is read, with the key it waits for', async (t) => {
    const page = await OpenPage(t, { keys: 'n' });
    const title = ['ZYLKA WORD PROCESSOR', 'Acoustic-Visual Keyboard Layout.  See ZYLK3.DOC file.', 'Cyrillic (Russian) Font :',
      'Press any key to proceed ..', 'Пожалуйста нажать кнопку ..'].join('\n');
    assert.equal(await Line(page), title);
    if (Can(t, 'devtools', 'the accessibility tree')) assert.match(await Spoken(page), /^ZYLKA WORD PROCESSOR .* Press any key to proceed \.\. /m);
    // The editing screen takes its place.
    await Press(page, ' ');
    assert.equal(await Line(page), 'Line 1, column 1: ');
  });

  test('the panel\'s buttons are named for what they do', async (t) => {
    const page = await OpenPage(t, { keys: 'n{Enter}{F7}nx.zy{Enter} ' });
    const names = await page.evaluate(() => Array.from(document.querySelectorAll('#file-list button'),
      (b) => [b.textContent, b.getAttribute('aria-label')]));
    assert.deepEqual(names, [['↓', 'Download x.zy'], ['txt', 'Download x.zy as text'], ['×', 'Delete x.zy']]);
    if (!Can(t, 'devtools', 'the accessibility tree')) return;
    const cdp = await page.chromium.context().newCDPSession(page.chromium);
    const { nodes } = await cdp.send('Accessibility.getFullAXTree');
    const buttons = nodes.filter((n) => n.role?.value === 'button').map((n) => n.name?.value);
    for (const name of ['Download x.zy', 'Download x.zy as text', 'Delete x.zy']) assert.ok(buttons.includes(name), buttons.join());
  });

  test('a screen reader reads the cursor\'s line, its place, the whole document and every prompt', async (t) => {
    const made = await RunNative('n{Enter}Privet, mir{Enter}abc{F7}nmade.zy{Enter} ');
    const text = await ToText(made.path('made.zy'));
    const [first, second] = text.split('\n');
    const page = await OpenPage(t, { keys: 'n{Enter}' });
    await Press(page, ...'Privet, mir', 'Enter', ...'abc');
    assert.equal(await Line(page), `Line 2, column 4: ${second}`);
    // The whole document follows once the browser is idle.
    await page.waitFor((t) => document.getElementById('reader-document').textContent === t, text, 10000);
    assert.equal(await page.evaluate(() => document.querySelector('[aria-label="The document as text"]').textContent), text);
    await Press(page, 'ArrowUp');
    assert.equal(await Line(page), `Line 1, column 1: ${first}`);
    assert.equal(await Prompt(page), '');

    // Each prompt as the prompt row shows it, the name as it is typed; gone once closed.
    await Press(page, 'F7');
    assert.equal(await Prompt(page), 'Save as printer code (Y/N) ? _');
    await Press(page, 'n', ...'a11y.zx', 'Backspace', 'y');
    assert.equal(await Prompt(page), 'Enter path & file name: a11y.zy');
    await Press(page, 'Enter');
    assert.match(await Prompt(page), /^Saved a11y\.zy \.\. Press any key/);
    if (Can(t, 'devtools', 'the accessibility tree')) assert.match(await Spoken(page), /^Saved a11y\.zy \.\. Press any key/m);
    await Press(page, ' ', 'F8', ...'gone.zy', 'Enter');
    assert.match(await Prompt(page), /^Cannot find gone\.zy \.\.\. Press any key$/);
    await Press(page, ' ');
    assert.equal(await Prompt(page), '');
    // Every other question and wait, and the row empty again once it is answered.
    for (const [keys, said, answer] of [
      [['Escape'], 'Quit program? Are you sure (Y/N) ?', 'n'],
      [['F4'], 'Clear all text? Are you sure (Y/N) ?', 'n'],
      [['F7', 'y', ...'p.prn', 'Enter'], 'Saved p.prn .. Press any key ...', ' '],
      [['F8', ...'p.prn', 'Enter'], 'File p.prn not correct format ... Press any key', ' '],
      [['F7', 'n', ...'no/x.zy', 'Enter'], 'Invalid file name ... Press any key ...', ' '],
    ]) {
      await Press(page, ...keys);
      assert.equal(await Prompt(page), said);
      await Press(page, answer);
      assert.equal(await Prompt(page), '', said);
    }
    // The line and its place under the prompts stayed the cursor's.
    assert.equal(await Line(page), `Line 1, column 1: ${first}`);
  });
});
