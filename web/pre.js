// The page around the game, run before main (emcc --pre-js): the canvas fitted to the phone's screen, the
// loading bar, the player's data folder kept in IndexedDB, the back gesture and keys, the sound unlocked on
// the first touch, and the hooks tests read (window.larkspire).
//
// It runs in the scope of emscripten's runtime: Module, FS, IDBFS, ENV, UTF8ToString, addRunDependency and
// removeRunDependency are the runtime's own. The game's functions it calls are those of src/app/WebHooks.cpp.
(function () {
  'use strict';

  // The player's data folder in the browser's file system, and the assets of the data package.
  const DATA = '/data';
  const ASSETS = '/assets';
  // A write-back that failed is tried again this much later (in ms), rather than at once in a loop.
  const RETRY_MS = 2000;
  // The hidden page's copy of what it wrote, in localStorage (see keepJournal), and the most characters it
  // may take there (a site has about five million).
  const JOURNAL = 'larkspire:data-journal';
  const JOURNAL_MAX = 2500000;
  // The game's canvas is portrait, between these width-over-height ratios; the rest of a wider or taller
  // screen is black.
  const WIDEST = 9 / 16;
  const NARROWEST = 9 / 20;

  const doc = document;
  const win = window;
  const canvas = doc.getElementById('canvas');
  const stage = doc.getElementById('stage');
  const loading = doc.getElementById('loading');
  const fill = doc.getElementById('loading-fill');
  const statusLine = doc.getElementById('loading-status');

  let runtime = false;  // the module's functions can be called
  let shown = false;    // the first frame is drawn and the loading page gone

  function game(name) {
    const fn = runtime && Module['_larkspire_web_' + name];
    return typeof fn === 'function' ? fn : null;
  }
  function call(name, ...args) {
    const fn = game(name);
    if (!fn) return undefined;
    try {
      return fn(...args);
    } catch (e) {
      console.error('larkspire_web_' + name + ' failed: ' + e);
      return undefined;
    }
  }

  // What tests and the developer read: ready once the first frame is drawn; dump() the state dump's text
  // (the headless dump command's); saved the number of completed write-backs of the data folder; storage
  // "indexeddb" when the data folder is kept, "memory" when the browser gives no IndexedDB.
  const hooks = {
    saved: 0,
    storage: 'starting',
    get ready() {
      return call('ready') === 1;
    },
    dump() {
      const text = call('dump');
      // The text lives in the module's memory until the next call: copied out at once.
      return text ? UTF8ToString(text) : '';
    },
  };
  win.larkspire = hooks;

  // ---- Loading ----------------------------------------------------------------------------------------

  function progress(share, text) {
    const percent = Math.max(0, Math.min(100, Math.round(share * 100)));
    fill.style.width = percent + '%';
    loading.setAttribute('aria-valuenow', String(percent));
    if (text !== undefined) statusLine.textContent = text;
  }

  // emscripten reports the data package's download as "Downloading data... (done/total)".
  Module.setStatus = function (text) {
    const m = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text || '');
    if (m && Number(m[2]) > 0) {
      const done = Number(m[1]);
      const total = Number(m[2]);
      progress(done / total, 'Downloading ' + (done / 1048576).toFixed(1) + ' of ' +
                             (total / 1048576).toFixed(1) + ' MB');
    }
  };
  Module.monitorRunDependencies = function (left) {
    if (left === 0 && !shown) progress(1, 'Starting…');
  };
  Module.onAbort = function (what) {
    loading.classList.remove('done');
    loading.classList.add('failed');
    statusLine.textContent = 'The game stopped: ' + what;
  };

  function whenShown() {
    if (shown) return;
    if (!hooks.ready) {
      win.requestAnimationFrame(whenShown);
      return;
    }
    shown = true;
    loading.classList.add('done');
    loading.setAttribute('aria-hidden', 'true');
    // One history entry of the game's own, so the browser's back gesture stays on the page (popstate).
    win.history.pushState({larkspire: true}, '');
  }

  // ---- The canvas on the screen --------------------------------------------------------------------------

  // Fits the canvas into the stage (the viewport less the safe area), portrait between 9:20 and 9:16, in
  // whole CSS pixels. SDL takes the game's window size from this CSS size and makes the drawable that times
  // the device pixel ratio. Answers whether the size changed.
  function fitCanvas() {
    const style = win.getComputedStyle(stage);
    const w = stage.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
    const h = stage.clientHeight - parseFloat(style.paddingTop) - parseFloat(style.paddingBottom);
    if (!(w > 0 && h > 0)) return false;
    const width = Math.floor(Math.min(w, h * WIDEST));
    const height = Math.floor(Math.min(h, width / NARROWEST));
    const cssWidth = width + 'px';
    const cssHeight = height + 'px';
    if (canvas.style.width === cssWidth && canvas.style.height === cssHeight) return false;
    canvas.style.width = cssWidth;
    canvas.style.height = cssHeight;
    canvas.style.aspectRatio = 'auto';
    return true;
  }
  fitCanvas();
  Module.canvas = canvas;

  // The window's resize event reaches this listener before SDL's (registered when the game opens its
  // window), so SDL reads the new size. A change seen elsewhere (a turned phone, the address bar showing)
  // is told to SDL with a resize event of its own.
  let ownResize = false;
  win.addEventListener('resize', function () {
    if (!ownResize) fitCanvas();
  });
  function refit() {
    if (!fitCanvas()) return;
    ownResize = true;
    try {
      win.dispatchEvent(new Event('resize'));
    } finally {
      ownResize = false;
    }
  }
  win.addEventListener('orientationchange', refit);
  if (win.visualViewport) win.visualViewport.addEventListener('resize', refit);

  // The page never scrolls, zooms or opens a menu under a finger: every touch is the game's.
  doc.addEventListener('touchmove', function (e) {
    e.preventDefault();
  }, {passive: false});
  for (const type of ['gesturestart', 'gesturechange', 'dblclick', 'contextmenu'])
    doc.addEventListener(type, function (e) {
      e.preventDefault();
    }, {passive: false});

  // ---- Sound ---------------------------------------------------------------------------------------------

  // A browser starts sound only from a gesture. SDL asks for a resume on the first press; phones count only
  // the end of a touch (or a click) as a gesture, so every press resumes a context still suspended.
  function unlockAudio() {
    const sdl = Module.SDL2;
    const context = sdl && sdl.audioContext;
    if (context && context.state === 'suspended') context.resume();
  }
  for (const type of ['touchend', 'pointerup', 'click', 'keydown'])
    doc.addEventListener(type, unlockAudio, true);

  // ---- The back key --------------------------------------------------------------------------------------

  // The browser's back (a phone's back gesture) is the game's back key; the page's history entry is pushed
  // again at once, so the next back is the game's too. Escape reaches the game through SDL as it is;
  // Backspace is the back key unless a text field is being edited (the game decides).
  win.addEventListener('popstate', function () {
    if (!shown) return;
    call('back', 0);
    win.history.pushState({larkspire: true}, '');
  });
  win.addEventListener('keydown', function (e) {
    if (e.key === 'Backspace' && !e.repeat) call('back', 1);
  }, true);

  // ---- The data folder in IndexedDB ----------------------------------------------------------------------

  // Every write of the data folder (a file written, a companion renamed over a file, SQLite's database and
  // journal) marks it changed; a task later, once the frame that wrote is over, it is written back to
  // IndexedDB. Never two write-backs at once: a change during one asks for another when it is done, so
  // the last state always arrives.
  //
  // That write-back is FS.syncfs, which reads IndexedDB's list of entries before it writes: a page closed in
  // between writes nothing. So a page being hidden (or closed) also writes what changed there and then, in
  // one transaction of its own (see writeNow).
  const saver = {
    dirty: false,
    busy: false,
    timer: null,
    // The paths reported changed since the running write-back started (since the last one, when none runs),
    // and those the running one was started for.
    touched: new Set(),
    sending: null,
    // Each path and its mtime (ms) as IndexedDB holds them, as far as this page knows; and the folder as the
    // running write-back found it, which IndexedDB holds once it is done.
    stored: new Map(),
    listed: null,
    // Set when a write of the hidden page came while the running write-back was still reading IndexedDB:
    // that one then writes nothing (it would put back what the folder was when it started).
    superseded: false,
    skipped: false,
    // Counts the writes of the hidden page, so a write-back knows one came while it ran.
    nowWrites: 0,
    startedAfter: 0,
    // The journal in localStorage is there until IndexedDB holds it: the count of writes of the hidden page
    // when it was last written (a write-back started from then on drops it), or null when there is none.
    journal: null,
  };

  function schedule(ms) {
    if (saver.timer === null) saver.timer = setTimeout(writeBack, ms);
  }
  function inData(path) {
    return typeof path === 'string' && (path === DATA || path.startsWith(DATA + '/'));
  }
  function changed(...paths) {
    const ours = paths.filter(inData);
    if (!ours.length) return;
    for (const path of ours) saver.touched.add(path);
    saver.dirty = true;
    if (!saver.busy) schedule(0);
  }

  // Every path below the data folder with its stat, as IDBFS lists the folder (the folder itself is not one).
  function listing() {
    const found = new Map();
    const open = [DATA];
    while (open.length) {
      const dir = open.pop();
      for (const name of FS.readdir(dir)) {
        if (name === '.' || name === '..') continue;
        const path = dir + '/' + name;
        const stat = FS.stat(path);
        found.set(path, stat);
        if (FS.isDir(stat.mode)) open.push(path);
      }
    }
    return found;
  }
  function stamps(list) {
    const out = new Map();
    list.forEach(function (stat, path) {
      out.set(path, stat.mtime.getTime());
    });
    return out;
  }

  function writeBack() {
    if (saver.timer !== null) clearTimeout(saver.timer);
    saver.timer = null;
    if (saver.busy || !saver.dirty || hooks.storage !== 'indexeddb') return;
    saver.dirty = false;
    saver.busy = true;
    saver.sending = saver.touched;
    saver.touched = new Set();
    try {
      saver.listed = stamps(listing());
    } catch (e) {
      saver.listed = null;
    }
    saver.superseded = false;
    saver.skipped = false;
    saver.startedAfter = saver.nowWrites;
    FS.syncfs(false, function (err) {
      saver.busy = false;
      const sent = saver.sending;
      saver.sending = null;
      if (err) {
        for (const path of sent) saver.touched.add(path);
        saver.dirty = true;
        console.warn('The data folder could not be written to IndexedDB (tried again shortly): ' + err);
        schedule(RETRY_MS);
        return;
      }
      // A write-back left to the hidden page's write wrote nothing and is not counted.
      if (!saver.skipped) {
        hooks.saved += 1;
        if (saver.listed && saver.nowWrites === saver.startedAfter) saver.stored = saver.listed;
        if (saver.journal !== null && saver.startedAfter >= saver.journal) dropJournal();
      }
      saver.listed = null;
      if (saver.dirty) schedule(0);
    });
  }

  // IDBFS's write-back compares the folder it listed at its start with the list it read from IndexedDB and
  // then writes the difference. One that was still reading when the hidden page wrote would delete what
  // that write put and the folder did not hold at its start: it is left out instead.
  function guardWriteBacks() {
    const reconcile = IDBFS.reconcile;
    if (typeof reconcile !== 'function') return;
    IDBFS.reconcile = function (src, dst, callback) {
      if (dst && dst.type === 'remote' && saver.busy && saver.superseded) {
        saver.skipped = true;
        return callback(null);
      }
      return reconcile.apply(this, arguments);
    };
  }

  // ---- The hidden page's journal -------------------------------------------------------------------------
  //
  // A closing page cannot wait for IndexedDB: a transaction still running when the tab goes may be lost with
  // it, however early it was committed. localStorage holds a value the moment setItem returns, so the hidden
  // page also keeps there what it writes to IndexedDB at once: the files that changed (smallest first, as
  // many as JOURNAL_MAX allows; the rest are left to IndexedDB alone) and the paths removed, joined with a
  // journal an earlier hiding left. The next start puts it back over what IndexedDB gave (a file only where
  // IndexedDB's is older), and it is dropped once IndexedDB holds it.

  function localStore() {
    try {
      return win.localStorage || null;
    } catch (e) {
      return null;
    }
  }
  function toBase64(bytes) {
    let text = '';
    for (let i = 0; i < bytes.length; i += 0x8000)
      text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return btoa(text);
  }
  function fromBase64(text) {
    const chars = atob(text);
    const bytes = new Uint8Array(chars.length);
    for (let i = 0; i < chars.length; i++) bytes[i] = chars.charCodeAt(i);
    return bytes;
  }
  function readJournal(storage) {
    const text = storage.getItem(JOURNAL);
    if (!text) return null;
    try {
      const journal = JSON.parse(text);
      if (journal && Array.isArray(journal.puts) && Array.isArray(journal.removes)) return journal;
    } catch (e) {
      // set aside below
    }
    console.warn('The data folder\'s journal in localStorage cannot be read: it is dropped');
    storage.removeItem(JOURNAL);
    return null;
  }
  function dropJournal() {
    const storage = localStore();
    if (storage) storage.removeItem(JOURNAL);
    saver.journal = null;
  }

  // Keeps the puts (paths of the listing) and removes in the journal, joined with the one there.
  function keepJournal(list, puts, removes) {
    const storage = localStore();
    if (!storage) return;
    const entries = new Map();
    const gone = new Set();
    const earlier = readJournal(storage);
    if (earlier) {
      for (const entry of earlier.puts) entries.set(entry.path, entry);
      for (const path of earlier.removes) gone.add(path);
    }
    const files = [];
    for (const path of puts) {
      const stat = list.get(path);
      gone.delete(path);
      if (FS.isDir(stat.mode)) entries.set(path, {path: path, mode: stat.mode, mtime: stat.mtime.getTime()});
      else if (FS.isFile(stat.mode)) files.push({path: path, stat: stat, bytes: FS.readFile(path)});
    }
    for (const path of removes) {
      entries.delete(path);
      gone.add(path);
    }
    let size = 0;
    entries.forEach(function (entry) {
      size += entry.contents ? entry.contents.length : 0;
    });
    const left = [];
    files.sort(function (a, b) {
      return a.bytes.length - b.bytes.length;
    });
    for (const file of files) {
      const earlierSize = entries.has(file.path) && entries.get(file.path).contents ?
                            entries.get(file.path).contents.length : 0;
      const contents = toBase64(file.bytes);
      if (size - earlierSize + contents.length > JOURNAL_MAX) {
        left.push(file.path);
        continue;
      }
      size += contents.length - earlierSize;
      entries.set(file.path, {path: file.path, mode: file.stat.mode, mtime: file.stat.mtime.getTime(), contents: contents});
    }
    try {
      storage.setItem(JOURNAL, JSON.stringify({puts: [...entries.values()], removes: [...gone]}));
      saver.journal = saver.nowWrites + 1;
    } catch (e) {
      console.warn('The data folder\'s journal cannot be kept in localStorage: ' + e);
      return;
    }
    if (left.length) console.warn('Left to IndexedDB alone, too large for the journal: ' + left.join(', '));
  }

  // At start, once IndexedDB is read in: the journal of a page that went before IndexedDB held what it
  // wrote, put back. Answers the paths it changed (a write-back is to follow).
  function replayJournal() {
    const storage = localStore();
    const journal = storage && readJournal(storage);
    if (!journal) return [];
    const changedPaths = [];
    const mtimeOf = function (path) {
      try {
        return FS.stat(path).mtime.getTime();
      } catch (e) {
        return null;
      }
    };
    try {
      // Folders before the files in them.
      for (const entry of journal.puts.slice().sort((a, b) => (a.path < b.path ? -1 : 1))) {
        if (!inData(entry.path) || entry.path === DATA) continue;
        const have = mtimeOf(entry.path);
        if (have !== null && have >= entry.mtime) continue;
        if (FS.isDir(entry.mode)) {
          if (have === null) FS.mkdir(entry.path);
        } else {
          FS.writeFile(entry.path, fromBase64(entry.contents));
          FS.chmod(entry.path, entry.mode);
        }
        FS.utime(entry.path, entry.mtime, entry.mtime);
        changedPaths.push(entry.path);
      }
      // Files before the folders they leave.
      for (const path of journal.removes.slice().sort().reverse()) {
        if (!inData(path) || path === DATA || mtimeOf(path) === null) continue;
        if (FS.isDir(FS.stat(path).mode)) FS.rmdir(path);
        else FS.unlink(path);
        changedPaths.push(path);
      }
    } catch (e) {
      console.warn('The data folder\'s journal could not be put back whole: ' + e);
    }
    // Dropped by the first write-back, which starts after this.
    saver.journal = saver.nowWrites;
    return changedPaths;
  }

  // The page hidden or closing: every path of the data folder that changed since the last completed
  // write-back is put into IndexedDB, and every path removed since then deleted, in one transaction made
  // here and committed at once, with nothing to wait for first (the database stays open after the folder
  // was read in). The entries are IDBFS's own (the database named after the folder, its store, the path as
  // the key, {timestamp, mode[, contents]}), so the next start reads them in as any other. Transactions on
  // one store run in the order they were made: an ordinary write-back that is already writing lands before
  // this one. Answers whether the folder is on its way (false: nothing could be done here).
  function writeNow() {
    if (hooks.storage !== 'indexeddb' || typeof IDBFS !== 'object' || !IDBFS.dbs) return false;
    const db = IDBFS.dbs[DATA];
    if (!db) return false;
    const storeName = IDBFS.DB_STORE_NAME || 'FILE_DATA';
    let list;
    try {
      list = listing();
    } catch (e) {
      console.warn('The data folder could not be listed: ' + e);
      return false;
    }
    const paths = new Set(saver.touched);
    for (const path of saver.sending || []) paths.add(path);
    const puts = [];
    list.forEach(function (stat, path) {
      if (paths.has(path) || saver.stored.get(path) !== stat.mtime.getTime()) puts.push(path);
    });
    const removes = [];
    for (const path of new Set([...saver.stored.keys(), ...paths]))
      if (path !== DATA && inData(path) && !list.has(path)) removes.push(path);
    if (!puts.length && !removes.length) return true;
    keepJournal(list, puts, removes);
    const journalAt = saver.journal;
    const redo = function () {
      for (const path of puts.concat(removes)) saver.touched.add(path);
      saver.dirty = true;
      if (!saver.busy) schedule(RETRY_MS);
    };
    let transaction;
    try {
      transaction = db.transaction([storeName], 'readwrite');
      const store = transaction.objectStore(storeName);
      // Folders before the files in them, files before the folders they leave.
      for (const path of puts.sort()) {
        const stat = list.get(path);
        if (FS.isDir(stat.mode)) store.put({timestamp: stat.mtime, mode: stat.mode}, path);
        else if (FS.isFile(stat.mode))
          store.put({timestamp: stat.mtime, mode: stat.mode, contents: FS.readFile(path)}, path);
      }
      for (const path of removes.sort().reverse()) store.delete(path);
    } catch (e) {
      if (transaction) {
        try {
          transaction.abort();
        } catch (ignored) {
          // already ended
        }
      }
      console.warn('The data folder could not be written to IndexedDB at once: ' + e);
      return false;
    }
    transaction.oncomplete = function () {
      hooks.saved += 1;
      if (journalAt !== null && saver.journal === journalAt) dropJournal();
    };
    transaction.onabort = function () {
      console.warn('The data folder could not be written to IndexedDB at once: ' + transaction.error);
      redo();
    };
    // Sent to the browser now rather than when this task ends: a closing page may not get that far.
    if (typeof transaction.commit === 'function') transaction.commit();
    saver.stored = stamps(list);
    saver.touched = new Set();
    saver.nowWrites += 1;
    if (saver.busy) saver.superseded = true;
    return true;
  }

  function trackWrites() {
    const delegate = FS.trackingDelegate;
    delegate.onWriteToFile = function (path) {
      changed(path);
    };
    delegate.onMovePath = function (from, to) {
      changed(from, to);
    };
    delegate.onDeletePath = function (path) {
      changed(path);
    };
    delegate.onMakeDirectory = function (path) {
      changed(path);
    };
  }

  // The page hidden (another tab, the phone locked, the tab closing): the game leaves for the background,
  // which saves there and then, the changes go to IndexedDB in one transaction at once, and an ordinary
  // write-back follows (it finds nothing left to write, or does what the one at once could not).
  function hidden(isHidden) {
    call('hidden', isHidden ? 1 : 0);
    if (!isHidden) return;
    writeNow();
    writeBack();
  }
  doc.addEventListener('visibilitychange', function () {
    hidden(doc.visibilityState === 'hidden');
  });
  win.addEventListener('pagehide', function () {
    hidden(true);
  });
  win.addEventListener('pageshow', function (e) {
    if (e.persisted) hidden(false);
  });

  // ---- Start ---------------------------------------------------------------------------------------------

  // A browser with WebGL draws through it at the device pixel ratio; without it SDL's own surface draws at
  // one pixel per CSS pixel (that surface has no other size).
  function chooseRenderer() {
    if (typeof ENV === 'undefined') return;
    let gl = null;
    try {
      gl = doc.createElement('canvas').getContext('webgl');
    } catch (e) {
      gl = null;
    }
    if (gl) {
      ENV.SDL_RENDER_DRIVER = 'opengles2';
      const lose = gl.getExtension('WEBGL_lose_context');
      if (lose) lose.loseContext();
    } else {
      ENV.SDL_VIDEO_HIGHDPI_DISABLED = '1';
    }
  }

  // The page's address may fix the random deals for a test run: ?seed=N, N a whole number in the range of
  // the game's --seed. Anything else in it is ignored, never handed on.
  function seedArguments() {
    const seed = new URLSearchParams(win.location.search).get('seed');
    if (seed === null || !/^[0-9]{1,10}$/.test(seed) || Number(seed) > 4294967295) return [];
    return ['--seed', seed];
  }

  Module.arguments = ['--data-dir', DATA, '--assets', ASSETS].concat(seedArguments());
  Module.preRun = [].concat(Module.preRun || [], function () {
    chooseRenderer();
    FS.mkdir(DATA);
    try {
      FS.mount(IDBFS, {}, DATA);
    } catch (e) {
      hooks.storage = 'memory';
      console.warn('No IndexedDB folder (' + e + '): the progress stays in this tab only');
      return;
    }
    guardWriteBacks();
    // main waits for the saved folder.
    addRunDependency('larkspire-data');
    FS.syncfs(true, function (err) {
      if (err) {
        hooks.storage = 'memory';
        console.warn('IndexedDB cannot be read (' + err + '): the progress stays in this tab only');
      } else {
        hooks.storage = 'indexeddb';
        try {
          saver.stored = stamps(listing());
        } catch (e) {
          saver.stored = new Map();
        }
        const putBack = replayJournal();
        if (putBack.length) changed(...putBack);
      }
      // Tracked from here on: reading the folder in is no change of it.
      trackWrites();
      removeRunDependency('larkspire-data');
    });
  });
  Module.onRuntimeInitialized = function () {
    runtime = true;
    win.requestAnimationFrame(whenShown);
  };
})();
