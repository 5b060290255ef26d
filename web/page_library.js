// The calls that the web backends (src/platform/page.h) make into the page: each hands
// over to the page's own script (page.js, Module.page), in the browser's own terms.
mergeInto(LibraryManager.library, {
  PageOpenScreen: function (width, height) {
    Module.page.openScreen(width, height);
  },

  PagePutPixels: function (rgba, x, y, w, h) {
    Module.page.putPixels(HEAPU32, rgba >> 2, x, y, w, h);
  },

  PageCloseScreen: function () {
    Module.page.closeScreen();
  },

  PageSetTitle: function (title) {
    document.title = UTF8ToString(title);
  },

  PageWriteScreenPicture__deps: ['$FS'],
  PageWriteScreenPicture: function (path) {
    var name = UTF8ToString(path);
    return Asyncify.handleAsync(async function () {
      var bytes = await Module.page.screenPicture();
      if (!bytes) return 0;
      try {
        FS.writeFile(name, bytes);
      } catch (e) {
        return 0;
      }
      return 1;
    });
  },

  PageWaitForKeys: function (timeoutMs) {
    return Asyncify.handleSleep(function (wakeUp) {
      Module.page.waitForKeys(timeoutMs, function () { wakeUp(0); });
    });
  },

  PageTakeKey: function () {
    return Module.page.takeKey();
  },

  // Its length goes apart: the text may hold a NUL.
  PageTakeText: function (length) {
    var text = Module.page.takeText();
    var size = lengthBytesUTF8(text) + 1;
    var copy = _malloc(size);
    stringToUTF8(text, copy, size);
    HEAP32[length >> 2] = size - 1;
    return copy;
  },

  PageBeep: function () {
    Module.page.beep();
  },

  PagePutClipboard: function (text) {
    Module.page.putClipboard(UTF8ToString(text));
  },

  PageClipboardText: function () {
    return Asyncify.handleAsync(async function () {
      var text = await Module.page.clipboardText();
      if (text === null) return 0;
      var size = lengthBytesUTF8(text) + 1;
      var copy = _malloc(size);
      stringToUTF8(text, copy, size);
      return copy;
    });
  },

  PageShowPrint: function (print, paper, dots, width, height, places, pages, stream, size) {
    var rowBytes = (width + 7) >> 3;
    Module.page.showPrint(print, UTF8ToString(paper), HEAPU8.slice(dots, dots + rowBytes * height * pages), width, height,
                          HEAPF64.slice(places >> 3, (places >> 3) + 3 * pages), pages, HEAPU8.slice(stream, stream + size));
  },

  PageRunEnded: function (code) {
    Module.page.runEnded(code);
  },

  // The folder's connection to the browser's storage, which IDBFS keeps open for good.
  // A store that the browser refuses as it commits (over the origin's quota, the
  // profile's disk full) only aborts its IndexedDB transaction, which IDBFS hears
  // nothing of: it would wait for good. Every store of the folder now ends, as a failure,
  // at the abort of a transaction it made, or after a bound. Another page of the site
  // that deletes the folder's database asks the connection to close, and waits until it
  // does: it closes at once, and the folder is gone for this page. Every store from then
  // on fails, one under way too, and the database is never opened again (IDBFS would
  // make a new one, empty, and a save would be "Saved" in a folder that the next start
  // does not have); the page says so.
  $StoredFolder__deps: ['$IDBFS'],
  $StoredFolder__postset: 'StoredFolder();',
  $StoredFolder: function () {
    var store = IDBFS.syncfs, getDB = IDBFS.getDB, ending = null, removed = null;
    IDBFS.getDB = function (name, callback) {
      if (removed) return callback(removed);
      getDB(name, function (error, db) {
        if (db && !db.watched) {
          var transaction = db.transaction.bind(db);
          db.transaction = function (stores, mode) {
            var made = transaction(stores, mode), end = ending;
            if (end) made.addEventListener('abort', function () { end(made.error || new Error('aborted')); });
            return made;
          };
          db.onversionchange = function () {
            db.close();
            delete IDBFS.dbs[name];
            removed = new Error('the folder was removed from the browser\'s storage');
            if (ending) ending(removed);
            Module.page.folderRemoved();
          };
          db.watched = true;
        }
        callback(error, db);
      });
    };
    IDBFS.syncfs = function (mount, populate, callback) {
      var ended = false, timer;
      var end = function (error) {
        if (ended) return;
        ended = true;
        clearTimeout(timer);
        if (ending === end) ending = null;
        callback(error);
      };
      timer = setTimeout(function () { end(new Error('the storage did not answer')); }, 30000);
      ending = end;
      store(mount, populate, end);
    };
  },

  // fsync stores the file's folder in the browser's storage, and says so only when it
  // got there: emscripten's own passes a failure on as success. A file outside the
  // stored folder never gets there: EROFS, which the save takes as a name it cannot use.
  // The file panel hears of each store, and only then looks at the folder again.
  fd_sync__deps: ['$FS', '$StoredFolder'],
  fd_sync__sig: 'ii',
  fd_sync: function (fd) {
    var stream;
    try {
      stream = SYSCALLS.getStreamFromFD(fd);
    } catch (e) {
      return e.errno;
    }
    var mount = stream.node.mount;
    if (!mount.type.syncfs) return {{{ cDefine('EROFS') }}};
    return Asyncify.handleSleep(function (wakeUp) {
      mount.type.syncfs(mount, false, function (error) {
        Module.page.fileStored();
        wakeUp(error ? {{{ cDefine('EIO') }}} : 0);
      });
    });
  },
});
