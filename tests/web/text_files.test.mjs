// Documents as text in the file panel: a document downloads as the text of to-text, and
// a text added becomes the document of from-text --pass-over (what no glyph shows passed
// over, as the paste passes it over), or is refused as from-text refuses it.
import assert from 'node:assert/strict';
import { readFile, writeFile } from 'node:fs/promises';
import { join } from 'node:path';
import { describe, test } from 'node:test';

import { AddFiles, Count, FileButton, FolderFile, OpenPage, TextOf } from './browser.mjs';
import { RunNative, RunTool } from './native.mjs';

describe('texts', () => {
  test('a document downloads as the text of to-text, and a text added becomes the document of from-text --pass-over', async (t) => {
    const made = await RunNative('n{Enter}Privet, mir!{Enter}{Enter}  vtoraq{F7}nletter.zy{Enter} ');
    const { dir } = made;
    const text = (await RunTool(dir, 'to-text', 'letter.zy', '-o', '-')).stdout;
    assert.match(text.toString(), /^\p{Script=Cyrillic}+, \p{Script=Cyrillic}+!\n\n {2}\p{Script=Cyrillic}+\n$/u);
    const page = await OpenPage(t, { keys: 'n{Enter}' });
    await AddFiles(page, [{ name: 'letter.zy', bytes: await made.read('letter.zy') }]);
    const download = await page.download(FileButton('Download', 'letter.zy as text'));
    assert.equal(download.name, 'letter.txt');
    assert.deepEqual(download.bytes, text);
    // Only documents have the button.
    await AddFiles(page, [{ name: 'notes.prn', bytes: Buffer.from('ZYLK') }]);
    assert.equal(await Count(page, FileButton('Download', 'notes.prn as text')), 0);

    // Refused: not UTF-8, a line over 49 characters, more than 300 lines.
    const texts = [
      { name: 'back.txt', bytes: text },
      { name: 'yo.txt', bytes: Buffer.from('Ёлка\nи ёж\n') },
      { name: 'long.txt', bytes: Buffer.from('а'.repeat(50)), refused: true },
      { name: 'latin.txt', bytes: Buffer.from('да x') },
      { name: 'semicolons.txt', bytes: Buffer.from('да;\nнет;\tЁж\n') },
      { name: 'bytes.txt', bytes: Buffer.from([0xd0, 0xb0, 0xff]), refused: true },
      { name: 'lines.txt', bytes: Buffer.from('а;\n'.repeat(301)), refused: true },
    ];
    for (const { name, bytes, refused } of texts) {
      await writeFile(join(dir, name), bytes);
      const document = name.replace('.txt', '.zy');
      const native = await RunTool(dir, 'from-text', name, '-o', document, '--pass-over');
      assert.equal(native.code !== 0, !!refused, name);
      await AddFiles(page, [{ name, bytes }]);
      const said = await TextOf(page, '#file-message');
      if (native.code === 0) {
        assert.deepEqual(await FolderFile(page, document), await readFile(join(dir, document)), name);
        assert.equal(said, [`${name} is added as the document ${document}.`].concat(native.messages || []).join('\n'));
      } else {
        assert.equal(said, native.messages);
        assert.equal(await Count(page, FileButton('Download', document)), 0, name);
      }
    }
    assert.deepEqual(await FolderFile(page, 'back.zy'), await made.read('letter.zy'));
  });
});
