// The program's folder in the browser's storage and its panel: files dropped, added,
// replaced, deleted and downloaded; F7 and F8 on them; a reload and a second page; the
// storage refusing, or the folder deleted by another page.
import assert from 'node:assert/strict';
import { writeFile } from 'node:fs/promises';
import { join } from 'node:path';
import { describe, test } from 'node:test';

import { AddFiles, AnotherPage, Can, Count, DeleteFile, Drop, FileButton, FileNames, FolderFile, Idle, OpenPage, PageAddress,
  PixelsDiffering, Press, Shown, TextOf } from './browser.mjs';
import { RunNative, RunTool, Scratch } from './native.mjs';

describe('the folder', { concurrency: 4 }, () => {
  test('a document dropped on the page is retrieved with F8, and F7 saves the bytes a native save does', async (t) => {
    const made = await RunNative('n{Enter}Dear friend,{Enter}a letter.{F7}nletter.zy{Enter} ');
    const letter = await made.read('letter.zy');
    const native = await RunNative('n{Enter}{F8}LETTER.ZY{Enter}{Down}!{F7}nagain.zy{Enter} ', { files: { 'letter.zy': letter } });
    const page = await OpenPage(t, { keys: 'n{Enter}' });
    await Drop(page, [{ name: 'letter.zy', bytes: letter }]);
    await page.waitFor(() => document.getElementById('file-list').textContent.includes('letter.zy'), null, 10000);
    await Press(page, 'F8', ...'LETTER.ZY', 'Enter', 'ArrowDown', '!', 'F7', 'n', ...'again.zy', 'Enter', ' ');
    assert.equal(await PixelsDiffering(page, native.screen), 0);

    const saved = await page.download(FileButton('Download', 'again.zy'));
    assert.equal(saved.name, 'again.zy');
    assert.deepEqual(saved.bytes, await native.read('again.zy'));
    // The panel's button gives the keys back to the screen.
    await Press(page, 'x');
    assert.ok((await PixelsDiffering(page, native.screen)) > 0, 'a key after the download is typed');

    // The folder is in the browser's storage: a reload finds it as it was.
    await page.reload();
    await Idle(page);
    assert.deepEqual(await FolderFile(page, 'again.zy'), saved.bytes);
    assert.deepEqual(await FileNames(page), ['again.zy', 'letter.zy']);
  });

  test('after every control of the panel and the print view the keys are the screen\'s input\'s', async (t) => {
    const page = await OpenPage(t, { keys: 'n{Enter}a{F7}nkept.zy{Enter} {F6}' });
    page.answer = () => false; // the delete is thought better of
    // Each control pressed as a user presses it, from wherever the keys were.
    const pressed = async (selector, press = () => page.click(selector)) => {
      await page.evaluate((s) => document.querySelector(s).focus(), selector);
      await press();
      assert.equal(await page.waitFor(() => document.activeElement.id === 'typing' && document.activeElement.tagName, null, 10000),
        'INPUT', selector);
    };
    await pressed('#close-prints');
    await pressed('#show-prints');
    await pressed('.print button', () => page.download('.print button'));
    await pressed('#paper', () => page.evaluate(() => {
      const list = document.getElementById('paper');
      list.value = list.value === 'a4' ? 'letter' : 'a4';
      list.dispatchEvent(new Event('change', { bubbles: true }));
    }));
    await pressed('#close-prints');
    await pressed('#show-touch-keys');
    // The bar's Home from the keyboard.
    const home = await page.evaluate(() => 1 + Array.from(document.querySelectorAll('#touch-keys button')).findIndex((b) => b.textContent === 'Home'));
    await pressed(`#touch-keys button:nth-child(${home})`, () => page.press('Enter'));
    for (const button of [FileButton('Download', 'kept.zy'), FileButton('Download', 'kept.zy as text')]) {
      await pressed(button, () => page.download(button));
    }
    await pressed(FileButton('Delete', 'kept.zy'));
    await AddFiles(page, [{ name: 'added.zy', bytes: Buffer.from('ZYLK3\r\n') }]);
    // A phone keyboard's text, which comes only as input, reaches the program: over the
    // a, which Home went back to.
    await page.typeText('b');
    await Idle(page);
    assert.equal(await page.evaluate(() => document.getElementById('reader-line').textContent), 'Line 1, column 2: б');
  });

  test('a file of the folder is replaced or deleted only when the user says so', async (t) => {
    const page = await OpenPage(t, { keys: 'n{Enter}' });
    const answers = [];
    page.answer = () => answers.shift();
    const add = (text) => AddFiles(page, [{ name: 'a.zy', bytes: Buffer.from(text) }]);
    await add('first');
    for (const [yes, want] of [[false, 'first'], [true, 'second']]) {
      answers.push(yes);
      await add('second');
      assert.equal((await FolderFile(page, 'a.zy')).toString(), want);
    }
    for (const [yes, left] of [[false, 1], [true, 0]]) {
      answers.push(yes);
      await DeleteFile(page, 'a.zy');
      assert.equal((await FileNames(page)).length, left);
    }
    assert.equal(answers.length, 0, 'every change asked');
    assert.ok(!(await Shown(page, '#file-note')));
    // A folder that the browser's storage refuses is said to be so.
    await page.evaluate(() => { IDBFS.syncfs = (mount, populate, done) => done(new Error('quota')); });
    await add('kept here only');
    assert.ok(await Shown(page, '#file-note'));
  });

  test('a second page on the same folder waits until the first is closed', async (t) => {
    const first = await OpenPage(t, { keys: 'n{Enter}' });
    const second = await AnotherPage(t, first);
    await second.goto(PageAddress());
    await second.waitFor(() => !document.getElementById('waiting').hidden, null, 10000);
    assert.equal(await second.evaluate(() => zylk.idle()), false);
    // A file dropped there meanwhile is not taken, and the panel says why.
    await Drop(second, [{ name: 'early.zy', bytes: Buffer.from('ZYLK3\r\n') }]);
    assert.match(await TextOf(second, '#file-message'), /^Not added: the folder is in use by the program in another tab/);
    await first.close();
    await Idle(second);
    assert.ok(!(await Shown(second, '#waiting')));
  });

  test('a save that the browser\'s storage refuses is not saved', async (t) => {
    // The native program cannot save into a full disk either.
    const keys = 'n{Enter}lost{F7}nfull{Enter}';
    const native = await RunNative(keys, { links: { full: '/dev/full' } });
    // The new file is stored, then the folder with the file renamed into place: either
    // store refused is a save not done.
    for (const refused of [1, 2]) {
      const page = await OpenPage(t, { keys: 'n{Enter}lost' });
      await page.evaluate((n) => {
        const store = IDBFS.syncfs;
        let stores = 0;
        IDBFS.syncfs = (mount, populate, done) => (++stores === n ? done(new Error('quota')) : store(mount, populate, done));
      }, refused);
      await Press(page, 'F7', 'n', ...'full', 'Enter');
      assert.equal(await PixelsDiffering(page, native.screen), 0, `store ${refused} refused`);
    }
  });

  test('a name that F7 takes lands in the stored folder, or is an invalid file name', async (t) => {
    const invalid = await RunNative('n{Enter}lost{F7}nnone/x.zy{Enter}');
    const page = await OpenPage(t, { keys: 'n{Enter}lost' });
    // The drive's root, the host's root, above the folder, the program's own folder.
    for (const name of ['C:\\LETTER.ZY', '\\NOTES.ZY', '..\\UP.ZY', '/tmp/t.zy', 'C:\\ZYLK3\\X.ZY']) {
      await Press(page, 'F7', 'n', ...name, 'Enter');
      assert.equal(await PixelsDiffering(page, invalid.screen), 0, name);
      await Press(page, ' ');
    }
    // The folder named the DOS way is the folder.
    await Press(page, 'F7', 'n', ...'C:\\FILES\\KEPT.ZY', 'Enter', ' ');
    await page.reload();
    await Idle(page);
    assert.deepEqual(await FileNames(page), ['KEPT.ZY']);
  });

  test('a store over the storage quota ends as a save not done, and a dropped file is not kept', async (t) => {
    if (!Can(t, 'devtools')) return;
    const native = await RunNative('n{Enter}lost{F7}nfull{Enter}', { links: { full: '/dev/full' } });
    const page = await OpenPage(t, { keys: 'n{Enter}lost' });
    const devtools = await page.chromium.context().newCDPSession(page.chromium);
    const origin = new URL(PageAddress()).origin;
    await devtools.send('Storage.overrideQuotaForOrigin', { origin, quotaSize: 1 });
    // Idle waits a bounded time: a store that never ends fails here.
    await Press(page, 'F7', 'n', ...'full', 'Enter');
    assert.equal(await PixelsDiffering(page, native.screen), 0);
    await Press(page, ' ');
    await Drop(page, [{ name: 'dropped.zy', bytes: Buffer.from('ZYLK3\r\n!\r\n') }]);
    await page.waitFor(() => !document.getElementById('file-note').hidden, null, 10000);
    assert.deepEqual(await FileNames(page), []);
    // With room again the same save is made.
    await devtools.send('Storage.overrideQuotaForOrigin', { origin });
    await Press(page, 'F7', 'n', ...'full', 'Enter', ' ');
    await page.reload();
    await Idle(page);
    assert.deepEqual(await FileNames(page), ['full']);
  });

  test('a folder that another page deletes is gone: no save is "Saved" after, and a reload starts it empty', async (t) => {
    const native = await RunNative('n{Enter}kept{F7}ntwo.zy{Enter}', { links: { 'two.zy': '/dev/full' } });
    const page = await OpenPage(t, { keys: 'n{Enter}' });
    await Press(page, ...'kept', 'F7', 'n', ...'one.zy', 'Enter', ' ');
    // The guide's page deletes the folder's database, which waits for the editor's page
    // to let go of it.
    const guide = await AnotherPage(t, page);
    await guide.goto(PageAddress() + 'ZYLK3.html');
    await guide.evaluate(() => {
      window.deleted = new Promise((resolve, reject) => {
        const request = indexedDB.deleteDatabase('/files');
        request.onsuccess = resolve;
        request.onerror = () => reject(request.error);
      });
    });
    await page.waitFor(() => !document.getElementById('folder-gone').hidden, null, 10000);
    await guide.evaluate(() => deleted);
    await Press(page, 'F7', 'n', ...'two.zy', 'Enter');
    assert.equal(await PixelsDiffering(page, native.screen), 0);
    await Press(page, ' ');
    await page.reload();
    await Idle(page);
    assert.deepEqual(await FileNames(page), []);
    assert.ok(!(await Shown(page, '#folder-gone')));
  });

  test('files added together are checked against each other and the folder, a name in either case being one', async (t) => {
    const page = await OpenPage(t, { keys: 'n{Enter}' });
    await Press(page, ...'kept', 'F7', 'n', ...'KEPT.ZY', 'Enter', ' ');
    const text = Buffer.from('\u0434\u0430\n'), doc = (line) => Buffer.from(`ZYLK3\r\n${line}\r\n`);
    const dir = await Scratch();
    await writeFile(join(dir, 't.txt'), text);
    const fromText = (await RunTool(dir, 'from-text', 't.txt', '-o', '-')).stdout;
    // Each drop, the answer to its one question (if any), and then what the folder holds
    // and what the panel says. The user's answers are given in the page (the WebKit
    // driver can lose itself in a dialog that opens while it runs a script).
    const drops = [
      { files: [['pair.txt', text], ['pair.zy', doc('b')]], yes: false, holds: { 'pair.zy': fromText },
        says: 'pair.txt is added as the document pair.zy.' },
      { files: [['duo.txt', text], ['duo.zy', doc('c')]], yes: true, holds: { 'duo.zy': doc('c') },
        says: 'duo.txt is replaced by duo.zy.' },
      { files: [['dup.zy', doc('a')], ['dup.zy', doc('b')]], yes: true, holds: { 'dup.zy': doc('b') },
        says: 'dup.zy is replaced by the other file of that name.' },
      { files: [['dir/slash.zy', doc('s')], ['back\\slash.zy', doc('t')]], yes: false, holds: { 'slash.zy': doc('s') },
        says: 'dir/slash.zy is added as slash.zy.' },
      { files: [['kept.zy', doc('k')]], yes: true, holds: { 'KEPT.ZY': doc('k') }, says: 'kept.zy is added as KEPT.ZY.' },
      { files: [['.', doc('x')], ['..', doc('x')], ['.hidden.zy', doc('x')], ['', doc('x')]], holds: {},
        says: 'Not added (the folder takes no hidden file, and none without a name): ".", "..", ".hidden.zy", "".' },
    ];
    for (const { files, yes, holds, says } of drops) {
      await page.evaluate((answer) => {
        window.asked = 0;
        window.confirm = () => ++asked && answer;
      }, yes === true);
      await Drop(page, files.map(([name, bytes]) => ({ name, bytes })));
      assert.equal(await page.evaluate(() => asked), yes === undefined ? 0 : 1, files[0][0]);
      assert.equal(await TextOf(page, '#file-message'), says);
      for (const [name, bytes] of Object.entries(holds)) assert.deepEqual(await FolderFile(page, name), bytes, name);
    }
    assert.deepEqual(await FileNames(page), ['KEPT.ZY', 'duo.zy', 'dup.zy', 'pair.zy', 'slash.zy']);
    // F8 of the name added opens what was added under it.
    const native = await RunNative('n{Enter}{F8}kept.zy{Enter}', { files: { 'KEPT.ZY': doc('k') } });
    await Press(page, 'F8', ...'kept.zy', 'Enter');
    assert.equal(await PixelsDiffering(page, native.screen), 0);
  });

  test('a save cut short by a reload leaves the old document or the new, and nothing behind at the next start', async (t) => {
    const native = await RunNative('n{Enter}a{F7}nold.zy{Enter} {F4}y{F7}nnew.zy{Enter} ');
    const saved = [await native.read('old.zy'), await native.read('new.zy')];
    const page = await OpenPage(t, { keys: 'n{Enter}' });
    const Folder = () => page.evaluate(() => FS.readdir('/files').filter((name) => name !== '.' && name !== '..').sort());
    // The page left as soon as the save's new file is stored, before it is renamed into
    // place and the folder stored again. (The document is empty by then, so that nothing
    // asks before the page is left.)
    await Press(page, 'a', 'F7', 'n', ...'r.zy', 'Enter', ' ', 'F4', 'y');
    await page.evaluate(() => {
      window.cutShort = true;
      const store = IDBFS.syncfs;
      IDBFS.syncfs = (mount, populate) => store(mount, populate, () => location.reload());
    });
    await Press(page, 'F7', 'n', ...'r.zy');
    await page.press('Enter');
    await page.waitFor(() => !window.cutShort && window.zylk && zylk.idle(), null, 10000);
    assert.deepEqual(await Folder(), ['r.zy']);
    const kept = Buffer.from(await page.evaluate(() => Array.from(FS.readFile('/files/r.zy'))));
    assert.ok(saved.some((bytes) => bytes.equals(kept)));
    // Only the program's own unfinished saves go: a hidden name of another shape stays.
    const others = ['.zylk3-abcdefg', '.zylk3-abc', '.zylk3-', 'zylk3-abcdef', '.other'];
    await page.evaluate((names) => new Promise((resolve, reject) => {
      for (const name of [...names, '.zylk3-Ab3dEf']) FS.writeFile('/files/' + name, 'x');
      FS.syncfs(false, (error) => (error ? reject(error) : resolve()));
    }), others);
    await page.reload();
    await Idle(page);
    assert.deepEqual(await Folder(), [...others, 'r.zy'].sort());
  });

  test('the folder is not looked through at each key, even of 11,000 files, and a save still shows at once', async (t) => {
    const page = await OpenPage(t, { keys: 'n{Enter}' });
    // How often the panel lists the folder, from now on.
    const Counted = () => page.evaluate(() => {
      const readdir = FS.readdir;
      window.walks = 0;
      FS.readdir = (path) => {
        if (path === '/files') walks++;
        return readdir(path);
      };
    });
    const Walks = () => page.evaluate(() => walks);
    const Keys = async () => {
      for (let n = 0; n < 10; n++) await Press(page, 'x', 'Backspace');
    };
    await Counted();
    await Keys();
    assert.equal(await Walks(), 0);
    await Press(page, 'F7', 'n', ...'saved.zy', 'Enter');
    assert.equal(await Count(page, FileButton('Download', 'saved.zy')), 1);
    // 11,000 files of 1 KB, made in one go through the page's own files and stored, then
    // read in at a new start.
    await page.evaluate(() => new Promise((resolve, reject) => {
      const bytes = new Uint8Array(1024).fill(65);
      for (let n = 0; n < 11000; n++) FS.writeFile(`/files/f${String(n).padStart(5, '0')}.zy`, bytes);
      FS.syncfs(false, (error) => (error ? reject(error) : resolve()));
    }));
    await page.reload();
    await Idle(page);
    assert.equal(await Count(page, '#file-list li'), 11001);
    await Counted();
    await Keys();
    assert.equal(await Walks(), 0);
  });
});
