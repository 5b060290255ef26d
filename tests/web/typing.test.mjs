// How keys and text reach the program: a Russian layout's keys, text with no key, a
// phone's keyboard, the clipboard keys, the bell, and the keys that stay the browser's.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';

import { Can, FolderFile, Idle, OpenPage, PixelsDiffering, Press } from './browser.mjs';
import { RunNative, ToText } from './native.mjs';

const Beeps = (page) => page.evaluate(() => zylk.beeps);

describe('typing', { concurrency: 4 }, () => {
  test('a Russian layout types the glyphs its keys show, and its punctuation its own', async (t) => {
    // The keys whose glyphs show П р и в е т м and the punctuation, as the native script
    // types them.
    const native = await RunNative('n{Enter}{{pnvet, mnp; "t".{F7}npy.zy{Enter} ');
    const page = await OpenPage(t, { keys: 'n{Enter}' }, { russian: true });
    await page.typeRussian('Привет, мир; "т".');
    await Idle(page);
    // At the name prompt the same keys arrive: р and у name the file py.
    await Press(page, 'F7', 'n');
    await page.typeRussian('ру');
    await Press(page, ...'.zy', 'Enter', ' ');
    assert.deepEqual(await FolderFile(page, 'py.zy'), await native.read('py.zy'));
    assert.equal(await PixelsDiffering(page, native.screen), 0);
    // Its № that no glyph shows types nothing and rings the bell once.
    await page.typeRussian('№');
    await Idle(page);
    assert.equal(await Beeps(page), 1);
    assert.equal(await PixelsDiffering(page, native.screen), 0);
  });

  test('text that comes with no key is typed as the paste types it', async (t) => {
    // Ё as Е, ж by j, ASCII by its own key, a line end as Enter.
    const native = await RunNative('n{Enter}Ej, n!{Enter}{{pnvet{F7}nnokey.zy{Enter} ');
    const page = await OpenPage(t, { keys: 'n{Enter}' });
    // As an input method or dictation sends it to the focused screen.
    await page.typeText('Ёж, n!\nПривет');
    await Idle(page);
    assert.equal(await Beeps(page), 0);
    await page.typeText('ß');
    await Idle(page);
    assert.equal(await Beeps(page), 1);
    await Press(page, 'F7', 'n', ...'nokey.zy', 'Enter', ' ');
    assert.deepEqual(await FolderFile(page, 'nokey.zy'), await native.read('nokey.zy'));
    assert.equal(await PixelsDiffering(page, native.screen), 0);
  });

  test('text that a line cannot take, or that holds controls, rings one bell and loses nothing after them', async (t) => {
    if (!Can(t, 'devtools')) return;
    // A mebibyte at the start of a line: its 49 letters typed, the rest passed over; then
    // the letters around a NUL, a BEL, an Esc and a Backspace, each text one bell.
    const native = await RunNative(`n{Enter}${'a'.repeat(49)}{Enter}xyzwv{F7}nlong.zy{Enter} `);
    const page = await OpenPage(t, { keys: 'n{Enter}' });
    const devtools = await page.chromium.context().newCDPSession(page.chromium);
    const insert = async (text) => {
      await devtools.send('Input.insertText', { text });
      await Idle(page);
    };
    await insert('a'.repeat(1 << 20));
    assert.equal(await Beeps(page), 1);
    await Press(page, 'Enter');
    await insert('x\u0000y\u0007z\u001bw\bv');
    assert.equal(await Beeps(page), 2);
    await Press(page, 'F7', 'n', ...'long.zy', 'Enter', ' ');
    assert.deepEqual(await FolderFile(page, 'long.zy'), await native.read('long.zy'));
    assert.equal(await PixelsDiffering(page, native.screen), 0);
    assert.deepEqual(await page.errors(), []);
  });

  test('a phone\'s keyboard types, composes, deletes and saves through the screen\'s input', async (t) => {
    if (!Can(t, 'phone')) return;
    // The Latin keys whose glyphs show the Russian line; "xy" composed, one y deleted.
    const native = await RunNative('n{Enter}{{pnvet, mnp xy{Backspace}{F7}nphone.zy{Enter} ');
    const page = await OpenPage(t, {}, { phone: true });
    const phone = page.chromium;
    await phone.tap('#monitor');
    const input = await page.evaluate(() => {
      const e = document.activeElement;
      return { id: e.id, editable: e.matches('input:not([readonly]):not([disabled])'),
        off: ['autocapitalize', 'autocomplete', 'autocorrect'].map((a) => e.getAttribute(a)), spellcheck: e.spellcheck };
    });
    assert.deepEqual(input, { id: 'typing', editable: true, off: ['off', 'off', 'off'], spellcheck: false });
    const cdp = await phone.context().newCDPSession(phone);
    // A phone keyboard sends text, Enter and Backspace as input, not as keys.
    const insert = async (text) => {
      await cdp.send('Input.insertText', { text });
      await Idle(page);
    };
    const asInput = async (inputType) => {
      await page.evaluate((type) => {
        const input = document.getElementById('typing');
        if (input.dispatchEvent(new InputEvent('beforeinput', { inputType: type, bubbles: true, cancelable: true }))) {
          throw new Error(`${type} was left to the input`);
        }
      }, inputType);
      await Idle(page);
    };
    await insert('n');
    await asInput('insertLineBreak');
    await insert('Привет, мир ');
    // A composition typed once, when it is committed.
    await cdp.send('Input.imeSetComposition', { text: 'x', selectionStart: 1, selectionEnd: 1 });
    await cdp.send('Input.imeSetComposition', { text: 'xy', selectionStart: 2, selectionEnd: 2 });
    await cdp.send('Input.insertText', { text: 'xy' });
    await Idle(page);
    await asInput('deleteContentBackward');
    // The field keeps its one character, so that the next Backspace still arrives.
    assert.equal(await page.evaluate(() => document.getElementById('typing').value), ' ');
    await cdp.send('Input.dispatchKeyEvent', { type: 'keyDown', key: 'F7', code: 'F7', windowsVirtualKeyCode: 118 });
    await cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', key: 'F7', code: 'F7', windowsVirtualKeyCode: 118 });
    await insert('n');
    await insert('phone.zy');
    await asInput('insertParagraph');
    await insert(' ');
    assert.deepEqual(await FolderFile(page, 'phone.zy'), await native.read('phone.zy'));
    assert.equal(await PixelsDiffering(page, native.screen), 0);
  });

  test('outside full screen Tab goes through the page\'s controls and the browser keeps its Ctrl keys', async (t) => {
    const native = await RunNative('n{Enter}x{F5}{F10}{F7}ntab.zy{Enter} ');
    const page = await OpenPage(t, { keys: 'n{Enter}{F7}nkept.zy{Enter} ' });
    // What the keys reach, one Tab after another from the screen, and back with Shift+Tab.
    const focused = () => page.evaluate(() => {
      const e = document.activeElement;
      return e.id || e.getAttribute('aria-label') || e.textContent;
    });
    const path = [];
    const order = ['fullscreen', 'show-touch-keys', 'guide', 'Download kept.zy', 'Download kept.zy as text',
      'Delete kept.zy', 'add-files'];
    for (let n = 0; n < order.length; n++) {
      await page.press('Tab');
      path.push(await focused());
    }
    assert.deepEqual(path, order);
    for (let n = 0; n < order.length; n++) await page.press('Shift+Tab');
    assert.equal(await focused(), 'typing');
    // Which keydowns the page keeps from the browser.
    // The listener is in place before the key is pressed.
    const kept = async (key) => {
      await page.evaluate(() => {
        window.keptKey = null;
        const seen = (e) => {
          if (e.key === 'Control') return;
          document.removeEventListener('keydown', seen);
          setTimeout(() => { window.keptKey = { prevented: e.defaultPrevented }; });
        };
        document.addEventListener('keydown', seen);
      });
      await page.press(key);
      return (await page.waitFor(() => window.keptKey, null, 10000)).prevented;
    };
    for (const [key, keeps] of [['Control+f', false], ['Control+Equal', false], ['Control+0', false],
      ['F5', true], ['F10', true], ['Control+h', true], ['Tab', false]]) {
      assert.equal(await kept(key), keeps, `${key} is ${keeps ? '' : 'not '}kept from the browser`);
    }
    await page.press('Shift+Tab');
    await Idle(page);
    // None of the browser's keys reached the program; F5 and F10 did, as the native run
    // reads them.
    await Press(page, 'Backspace', 'x', 'F5', 'F10', 'F7', 'n', ...'tab.zy', 'Enter', ' ');
    assert.deepEqual(await FolderFile(page, 'tab.zy'), await native.read('tab.zy'));
    assert.equal(await PixelsDiffering(page, native.screen), 0);
  });

  test('F12 and Shift+F12 carry the document as the text of to-text', async (t) => {
    const made = await RunNative('n{Enter}Da{F7}nda.zy{Enter} ');
    const text = await ToText(made.path('da.zy'));
    const typed = await RunNative('n{Enter}Da{F3}Da');
    // Without the browser's clipboard the page keeps one of its own.
    const page = await OpenPage(t, { keys: 'n{Enter}' });
    await Press(page, 'D', 'a', 'F12', 'F3', 'Shift+F12');
    assert.equal(await PixelsDiffering(page, typed.screen), 0);
    if (!Can(t, 'clipboard', 'the browser\'s own clipboard')) return;
    // With it, the text goes through the browser's clipboard.
    const pasted = await RunNative('n{Enter}Da');
    const copying = await OpenPage(t, { keys: 'n{Enter}Da{F12}' }, { clipboard: true });
    assert.equal(await copying.evaluate(() => navigator.clipboard.readText()), text);
    // A page that never typed the line pastes it from the browser's clipboard.
    const pasting = await OpenPage(t, { keys: 'n{Enter}' }, { clipboard: true });
    await pasting.evaluate((t) => navigator.clipboard.writeText(t), text);
    await Press(pasting, 'Shift+F12');
    assert.equal(await PixelsDiffering(pasting, pasted.screen), 0);
  });

  test('the bell rings as often as the native program rings it', async (t) => {
    // In insert mode a full line of 49 refuses the two keys after it.
    const keys = 'n{Enter}{Ins}' + 'x'.repeat(51);
    const native = await RunNative(keys);
    assert.equal(native.bells, 2);
    const page = await OpenPage(t, { keys });
    assert.equal(await Beeps(page), native.bells);
  });

  test('leaving the page asks first only while the document holds text', async (t) => {
    const page = await OpenPage(t, { keys: 'n{Enter}' });
    // The browser's own question comes when the event is cancelled.
    const asks = () => page.evaluate(() => {
      const leaving = new Event('beforeunload', { cancelable: true });
      window.dispatchEvent(leaving);
      return leaving.defaultPrevented;
    });
    assert.equal(await asks(), false);
    await Press(page, 'a');
    assert.equal(await asks(), true);
    await Press(page, 'F2');
    assert.equal(await asks(), false);
  });
});
