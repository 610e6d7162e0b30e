// The page's own logic (web/pre.js) in a made-up browser and runtime: the data folder's write-backs, the
// page hidden, the canvas fitted to the stage, the back key. Time is the test's own (a queue of timers).
// usage: node --test web/tests/
import assert from 'node:assert/strict';
import fs from 'node:fs';
import test from 'node:test';
import vm from 'node:vm';

const source = fs.readFileSync(new URL('../pre.js', import.meta.url), 'utf8');

function element(extra = {}) {
  const classes = new Set();
  return {
    style: {},
    attributes: {},
    textContent: '',
    classList: {add: c => classes.add(c), remove: c => classes.delete(c), contains: c => classes.has(c)},
    setAttribute(name, value) {
      this.attributes[name] = value;
    },
    ...extra,
  };
}

// The browser's IndexedDB as IDBFS uses it: one database of one store, a map of key to entry. Transactions run
// in the order they were made, when the test says (run: all of them, step: the first); a readwrite one lands
// whole or not at all. close() is the tab going away: only what was committed (commit() called) is kept,
// or with {lost: true} none of what is still queued, and nothing of the page runs any more.
function indexedDatabase(entries = {}) {
  const data = new Map(Object.entries(entries));
  const queue = [];
  let closed = false;
  const db = {
    transaction(stores, mode) {
      assert.ok(!closed, 'no transaction once the page is gone');
      const t = {mode, ops: [], cursors: [], committed: false, oncomplete: null, onabort: null, error: null};
      t.objectStore = () => ({
        put: (value, key) => t.ops.push(['put', key, structuredClone(value)]),
        delete: key => t.ops.push(['delete', key]),
        index: () => ({
          openKeyCursor() {
            const request = {onsuccess: null};
            t.cursors.push(request);
            return request;
          },
        }),
      });
      t.commit = () => (t.committed = true);
      t.abort = () => (t.aborted = true);
      queue.push(t);
      return t;
    },
  };
  function apply(t) {
    if (t.aborted) return;
    for (const [op, key, value] of t.ops) op === 'put' ? data.set(key, value) : data.delete(key);
  }
  const idb = {
    db, data, queue,
    step() {
      const t = queue.shift();
      if (t.mode === 'readwrite') {
        apply(t);
        if (t.oncomplete) t.oncomplete();
        return;
      }
      // A cursor over the timestamp index: the keys and timestamps as they are now, one callback each.
      for (const request of t.cursors) {
        for (const [key, value] of [...data].sort(([a], [b]) => (a < b ? -1 : 1)))
          request.onsuccess({target: {result: {primaryKey: key, key: value.timestamp, continue() {}}}});
        request.onsuccess({target: {result: null}});
      }
      if (t.oncomplete) t.oncomplete();
    },
    run() {
      while (queue.length) idb.step();
    },
    // lost: the browser drops even what was committed and not yet written (as a closing tab may).
    close({lost = false} = {}) {
      closed = true;
      for (const t of queue.splice(0)) if (t.committed && !lost) apply(t);
    },
    // The stored file as text, or null.
    text: key => (data.has(key) && data.get(key).contents ? new TextDecoder().decode(data.get(key).contents) : null),
  };
  return idb;
}

// emscripten's file system in memory with IDBFS mounted on /data, as far as the page uses it: files and
// folders with a mode and an mtime (a clock of its own, one tick a write), the tracking delegate told of
// each write, rename and removal, and syncfs as IDBFS does it (the folder listed at once, IndexedDB's list
// read in a transaction, then the difference written in another, with the files as they are by then).
const DIR = 0o40777, FILE = 0o100666;
function memoryDisk(idb) {
  const nodes = new Map([['/data', {mode: DIR, mtime: 1}]]);
  let clock = 1000;
  const delegate = {};
  const parent = path => path.slice(0, path.lastIndexOf('/'));
  const IDBFS = {
    dbs: {}, DB_STORE_NAME: 'FILE_DATA',
    syncfs(populate, done) {
      IDBFS.dbs['/data'] = idb.db;
      const local = {type: 'local', entries: {}};
      for (const [path, node] of nodes) if (path !== '/data') local.entries[path] = {timestamp: new Date(node.mtime)};
      const remote = {type: 'remote', entries: {}};
      const t = idb.db.transaction(['FILE_DATA'], 'readonly');
      t.objectStore().index('timestamp').openKeyCursor().onsuccess = e => {
        const cursor = e.target.result;
        if (!cursor) return IDBFS.reconcile(populate ? remote : local, populate ? local : remote, done);
        remote.entries[cursor.primaryKey] = {timestamp: cursor.key};
      };
    },
    reconcile(src, dst, done) {
      const differ = Object.keys(src.entries).filter(k => !dst.entries[k] ||
                                                          dst.entries[k].timestamp.getTime() !== src.entries[k].timestamp.getTime());
      const gone = Object.keys(dst.entries).filter(k => !src.entries[k]);
      if (dst.type === 'local') {
        for (const k of differ.sort()) {
          const e = idb.data.get(k);
          nodes.set(k, {mode: e.mode, mtime: e.timestamp.getTime(), contents: e.contents && new Uint8Array(e.contents)});
        }
        for (const k of gone) nodes.delete(k);
        return done(null);
      }
      if (!differ.length && !gone.length) return done(null);
      const t = idb.db.transaction(['FILE_DATA'], 'readwrite');
      const store = t.objectStore();
      for (const k of differ.sort()) {
        const node = nodes.get(k);
        if (!node) return done(new Error('no such file ' + k));
        store.put({timestamp: new Date(node.mtime), mode: node.mode, ...(node.contents ? {contents: node.contents} : {})}, k);
      }
      for (const k of gone.sort().reverse()) store.delete(k);
      t.oncomplete = () => done(null);
    },
  };
  const FS = {
    trackingDelegate: delegate,
    mkdir(path) {
      if (!nodes.has(path)) nodes.set(path, {mode: DIR, mtime: ++clock});
    },
    mount() {},
    writeFile(path, bytes) {
      nodes.set(path, {mode: FILE, mtime: ++clock, contents: new Uint8Array(bytes)});
    },
    chmod(path, mode) {
      nodes.get(path).mode = mode;
    },
    utime(path, atime, mtime) {
      nodes.get(path).mtime = mtime;
    },
    unlink(path) {
      nodes.delete(path);
    },
    rmdir(path) {
      nodes.delete(path);
    },
    syncfs: (populate, done) => IDBFS.syncfs(populate, done),
    readdir(dir) {
      assert.ok(nodes.has(dir) && nodes.get(dir).mode === DIR, 'readdir of a folder: ' + dir);
      return ['.', '..', ...[...nodes.keys()].filter(p => p !== dir && parent(p) === dir).map(p => p.slice(dir.length + 1))];
    },
    stat(path) {
      const node = nodes.get(path);
      if (!node) throw new Error('ENOENT ' + path);
      return {mode: node.mode, mtime: new Date(node.mtime)};
    },
    isDir: mode => mode === DIR,
    isFile: mode => mode === FILE,
    readFile: path => new Uint8Array(nodes.get(path).contents),
  };
  const disk = {
    FS, IDBFS, nodes,
    write(path, text) {
      nodes.set(path, {mode: FILE, mtime: ++clock, contents: new TextEncoder().encode(text)});
      nodes.get(parent(path)).mtime = clock;
      if (delegate.onWriteToFile) delegate.onWriteToFile(path, text.length);
    },
    mkdir(path) {
      nodes.set(path, {mode: DIR, mtime: ++clock});
      if (delegate.onMakeDirectory) delegate.onMakeDirectory(path, DIR);
    },
    rename(from, to) {
      nodes.set(to, {...nodes.get(from)});
      nodes.delete(from);
      nodes.get(parent(to)).mtime = ++clock;
      if (delegate.onMovePath) delegate.onMovePath(from, to);
    },
    remove(path) {
      nodes.delete(path);
      nodes.get(parent(path)).mtime = ++clock;
      if (delegate.onDeletePath) delegate.onDeletePath(path);
    },
    text: path => (nodes.has(path) ? new TextDecoder().decode(nodes.get(path).contents) : null),
  };
  return disk;
}

// The browser's localStorage of the site: it holds a value once setItem returns, and outlives the page.
function localStorageOf(items = new Map()) {
  return {
    items,
    getItem: key => (items.has(key) ? items.get(key) : null),
    setItem: (key, value) => items.set(key, String(value)),
    removeItem: key => items.delete(key),
  };
}

// A page with a stage of the given size and safe-area padding, and a runtime whose FS.syncfs answers when
// the test says (answer(err)); or, given a disk (memoryDisk), the page on that file system and its
// IndexedDB, read in before it returns.
function page({width = 390, height = 844, padding = [0, 0, 0, 0], indexedDB = true, search = '', disk = null,
               idb = null, storage = localStorageOf()} = {}) {
  const listeners = {};
  const on = target => (type, fn) => (listeners[target + ':' + type] ||= []).push(fn);
  const timers = [];
  let now = 0;
  const syncs = [];
  const calls = [];
  const history = [];
  const frames = [];
  const els = {
    stage: element({clientWidth: width, clientHeight: height}),
    canvas: element(),
    loading: element(),
    'loading-fill': element(),
    'loading-status': element(),
  };
  const Module = {};
  const context = {
    Module,
    console: {log() {}, warn() {}, error() {}},
    Event: class {
      constructor(type) {
        this.type = type;
      }
    },
    setTimeout(fn, ms) {
      const t = {fn, at: now + ms};
      timers.push(t);
      return t;
    },
    clearTimeout(t) {
      const i = timers.indexOf(t);
      if (i >= 0) timers.splice(i, 1);
    },
    document: {
      visibilityState: 'visible',
      getElementById: id => els[id],
      addEventListener: on('document'),
      createElement: () => ({getContext: () => null}),
    },
    URLSearchParams,
    btoa, atob,
    window: {
      localStorage: storage,
      location: {search},
      addEventListener: on('window'),
      dispatchEvent: e => (listeners['window:' + e.type] || []).forEach(fn => fn(e)),
      getComputedStyle: () => ({
        paddingTop: padding[0] + 'px', paddingRight: padding[1] + 'px',
        paddingBottom: padding[2] + 'px', paddingLeft: padding[3] + 'px',
      }),
      requestAnimationFrame: fn => frames.push(fn),
      history: {pushState: state => history.push(state)},
    },
    FS: disk ? disk.FS : {
      trackingDelegate: {},
      mkdir() {},
      mount() {},
      syncfs(populate, done) {
        syncs.push({populate, done});
      },
    },
    IDBFS: disk ? disk.IDBFS : {},
    ENV: {},
    dependencies: [],
    addRunDependency: id => context.dependencies.push('+' + id),
    removeRunDependency: id => context.dependencies.push('-' + id),
    UTF8ToString: p => 'text at ' + p,
  };
  vm.createContext(context);
  vm.runInContext(source, context);
  const p = {
    context, Module, els, syncs, calls, history, listeners,
    hooks: context.window.larkspire,
    // Runs the timers due within ms of virtual time, in order.
    advance(ms = 0) {
      const until = now + ms;
      for (;;) {
        timers.sort((a, b) => a.at - b.at);
        if (!timers.length || timers[0].at > until) break;
        const t = timers.shift();
        now = t.at;
        t.fn();
      }
      now = until;
    },
    // The pending write-backs (FS.syncfs(false)) not yet answered.
    pending: () => syncs.filter(s => !s.populate && !s.answered),
    answer(err = null) {
      const s = p.pending()[0];
      assert.ok(s, 'a write-back is running');
      s.answered = true;
      s.done(err);
    },
    write: path => context.FS.trackingDelegate.onWriteToFile(path, 10),
    rename: (from, to) => context.FS.trackingDelegate.onMovePath(from, to),
    fire(target, type, event = {}) {
      for (const fn of listeners[target + ':' + type] || []) fn(event);
    },
    // The game's exports, as the runtime makes them once it has started.
    start(game = {}) {
      for (const name of ['ready', 'dump', 'back', 'hidden'])
        Module['_larkspire_web_' + name] = game[name] || ((...args) => {
          calls.push([name, ...args]);
          return name === 'ready' ? 1 : 0;
        });
      Module.onRuntimeInitialized();
      while (frames.length) frames.shift()();
    },
  };
  // The runtime's preRun, then IndexedDB read in.
  for (const fn of Module.preRun) fn();
  if (disk) {
    idb.run();
    return p;
  }
  const load = syncs.find(s => s.populate);
  load.done(indexedDB ? null : new Error('no IndexedDB'));
  return p;
}

test('the game is started on the data folder and the data package, after IndexedDB is read in', () => {
  const p = page();
  assert.deepEqual([...p.Module.arguments], ['--data-dir', '/data', '--assets', '/assets']);
  assert.deepEqual(p.context.dependencies, ['+larkspire-data', '-larkspire-data']);
  assert.equal(p.hooks.storage, 'indexeddb');
});

test('a seed in the address reaches the game only as a whole number in the range of --seed', () => {
  const cases = [
    ['?seed=5', ['--seed', '5']], ['?lang=vi&seed=4294967295', ['--seed', '4294967295']],
    ['?seed=4294967296', []], ['?seed=-1', []], ['?seed=5%20--dev', []], ['?seed=', []], ['?seed=0x10', []],
    ['?seed=12345678901', []], ['', []],
  ];
  for (const [search, extra] of cases)
    assert.deepEqual([...page({search}).Module.arguments], ['--data-dir', '/data', '--assets', '/assets', ...extra], search);
});

test('the writes of one frame make one write-back a task later, and each finished one is counted', () => {
  const p = page();
  p.write('/data/profile.json.new');
  p.rename('/data/profile.json.new', '/data/profile.json');
  p.write('/data/prefs.sqlite');
  p.write('/assets/never.png');
  assert.equal(p.pending().length, 0, 'not while the frame is still writing');
  p.advance();
  assert.equal(p.pending().length, 1);
  assert.equal(p.hooks.saved, 0, 'counted only once IndexedDB has it');
  p.answer();
  assert.equal(p.hooks.saved, 1);
  p.advance(10000);
  assert.equal(p.pending().length, 0, 'nothing more to write');
});

test('outside the data folder nothing is written back', () => {
  const p = page();
  for (const path of ['/assets/a.png', '/tmp/x', '/database', '/data-other/x']) p.write(path);
  p.advance(10000);
  assert.equal(p.syncs.filter(s => !s.populate).length, 0);
});

test('a write during a write-back waits for it, then gets one of its own', () => {
  const p = page();
  p.write('/data/a');
  p.advance();
  p.write('/data/b');
  p.write('/data/c');
  p.advance(10000);
  assert.equal(p.pending().length, 1, 'never two at once');
  p.answer();
  assert.equal(p.hooks.saved, 1);
  p.advance();
  assert.equal(p.pending().length, 1, 'the later writes go too');
  p.answer();
  assert.equal(p.hooks.saved, 2);
  p.advance(10000);
  assert.equal(p.pending().length, 0);
});

test('a failed write-back is not counted and is tried again later, not at once', () => {
  const p = page();
  p.write('/data/a');
  p.advance();
  p.answer(new Error('quota'));
  assert.equal(p.hooks.saved, 0);
  p.advance(1000);
  assert.equal(p.pending().length, 0, 'no loop of retries');
  p.advance(5000);
  assert.equal(p.pending().length, 1);
  p.answer();
  assert.equal(p.hooks.saved, 1);
});

test('a hidden page saves the game and writes the folder back there and then', () => {
  let p;
  p = page();
  p.start({
    ready: () => 1,
    hidden: hidden => {
      p.calls.push(['hidden', hidden]);
      if (hidden) p.write('/data/prefs.sqlite');  // the game's pause save
    },
  });
  p.context.document.visibilityState = 'hidden';
  p.fire('document', 'visibilitychange');
  assert.deepEqual(p.calls, [['hidden', 1]]);
  assert.equal(p.pending().length, 1, 'without waiting for a timer: the page may not get one');
  p.fire('window', 'pagehide');
  assert.equal(p.pending().length, 1, 'still one at a time');
  p.answer();
  p.context.document.visibilityState = 'visible';
  p.fire('document', 'visibilitychange');
  assert.deepEqual(p.calls.at(-1), ['hidden', 0]);
});

test('without IndexedDB the game still starts, on a folder of this tab only', () => {
  const p = page({indexedDB: false});
  assert.equal(p.hooks.storage, 'memory');
  assert.deepEqual(p.context.dependencies, ['+larkspire-data', '-larkspire-data']);
  p.write('/data/a');
  p.advance(10000);
  assert.equal(p.pending().length, 0);
});

test('the canvas fills the stage less the safe area, portrait between 9:20 and 9:16', () => {
  const cases = [
    {stage: [390, 844], padding: [0, 0, 0, 0], canvas: [390, 844]},     // a phone: all of it
    {stage: [390, 844], padding: [47, 0, 34, 0], canvas: [390, 763]},   // under a notch and a home bar
    {stage: [1920, 1080], padding: [0, 0, 0, 0], canvas: [607, 1080]},  // a desktop: 9:16, bars aside
    {stage: [768, 1024], padding: [0, 0, 0, 0], canvas: [576, 1024]},   // a tablet
    {stage: [360, 1000], padding: [0, 0, 0, 0], canvas: [360, 800]},    // taller than 9:20: bars above, below
    {stage: [844, 390], padding: [0, 44, 21, 44], canvas: [207, 369]},  // a phone on its side
  ];
  for (const c of cases) {
    const p = page({width: c.stage[0], height: c.stage[1], padding: c.padding});
    const got = [parseFloat(p.els.canvas.style.width), parseFloat(p.els.canvas.style.height)];
    assert.deepEqual(got, c.canvas, JSON.stringify(c));
  }
});

test('a turned phone refits the canvas and tells SDL through a resize event', () => {
  const p = page({width: 390, height: 844});
  let resizes = 0;
  p.context.window.addEventListener('resize', () => ++resizes);
  p.els.stage.clientWidth = 844;
  p.els.stage.clientHeight = 390;
  p.fire('window', 'orientationchange');
  assert.equal(p.els.canvas.style.height, '390px');
  assert.equal(p.els.canvas.style.width, '219px');
  assert.equal(resizes, 1);
  p.fire('window', 'orientationchange');
  assert.equal(resizes, 1, 'no event when nothing changed');
});

test('the browser back and Backspace are the game back key once the game shows', () => {
  const p = page();
  p.fire('window', 'popstate');
  assert.deepEqual(p.calls, [], 'the loading page has no back');
  p.start();
  assert.equal(p.els.loading.classList.contains('done'), true);
  assert.equal(p.history.length, 1);
  p.calls.length = 0;
  p.fire('window', 'popstate');
  assert.deepEqual(p.calls, [['back', 0]]);
  assert.equal(p.history.length, 2, 'the next back is caught too');
  p.fire('window', 'keydown', {key: 'Backspace', repeat: false});
  p.fire('window', 'keydown', {key: 'Backspace', repeat: true});
  p.fire('window', 'keydown', {key: 'a', repeat: false});
  assert.deepEqual(p.calls, [['back', 0], ['back', 1]]);
});

test('the loading bar follows the data package download', () => {
  const p = page();
  p.Module.setStatus('Downloading data... (2621440/10485760)');
  assert.equal(p.els['loading-fill'].style.width, '25%');
  assert.match(p.els['loading-status'].textContent, /2\.5 of 10\.0 MB/);
  p.Module.setStatus('');
  assert.equal(p.els['loading-fill'].style.width, '25%');
});

// A page whose profile was saved before (in IndexedDB: the folder, the profile, SQLite's database and the
// journal of a transaction not yet over), read in and started; the game's pause save writes the database.
function savedPage(storage = localStorageOf()) {
  const stamp = ms => new Date(ms);
  const bytes = text => new TextEncoder().encode(text);
  const idb = indexedDatabase({
    '/data/profile.json': {timestamp: stamp(10), mode: FILE, contents: bytes('level 2 won')},
    '/data/prefs.sqlite': {timestamp: stamp(11), mode: FILE, contents: bytes('prefs 1')},
    '/data/prefs.sqlite-journal': {timestamp: stamp(12), mode: FILE, contents: bytes('journal 1')},
    '/data/saves': {timestamp: stamp(13), mode: DIR},
    '/data/saves/slot.bin': {timestamp: stamp(14), mode: FILE, contents: bytes('slot 1')},
  });
  const disk = memoryDisk(idb);
  let p;
  p = page({disk, idb, storage});
  p.start({
    ready: () => 1,
    hidden: hidden => {
      if (hidden) disk.write('/data/prefs.sqlite', 'prefs paused');
    },
  });
  assert.equal(disk.text('/data/profile.json'), 'level 2 won', 'read in from IndexedDB');
  return {p, idb, disk, storage};
}

// The win's save as the game makes it: the profile's companion renamed over it, SQLite's transaction over
// (its journal gone), a folder of the game's emptied and removed.
function win(disk) {
  disk.write('/data/profile.json.new', 'level 3 won');
  disk.rename('/data/profile.json.new', '/data/profile.json');
  disk.write('/data/prefs.sqlite', 'prefs won');
  disk.remove('/data/prefs.sqlite-journal');
  disk.remove('/data/saves/slot.bin');
  disk.remove('/data/saves');
}

// Where the ordinary write-back started before the win is when the page goes: none started, still reading
// IndexedDB's list, or writing its difference.
function stage(p, idb, disk, at) {
  if (at === 'none') return;
  disk.write('/data/profile.json', 'level 2 won, coins spent');  // a save before the win
  p.advance();
  assert.equal(p.hooks.saved, 0);
  if (at === 'writing') idb.step();
  assert.equal(idb.queue.length, 1, 'the write-back is in flight');
  assert.equal(idb.queue[0].mode, at === 'reading' ? 'readonly' : 'readwrite');
}

const inFlight = ['none', 'reading', 'writing'];
const going = [['closed at once', idb => idb.close()], ['kept, its tasks run', (idb, p) => {
  for (let i = 0; i < 5; i++) {
    idb.run();
    p.advance(10000);
  }
}]];

test('a page hidden or closed, with or without a write-back in flight, leaves the last save in IndexedDB', () => {
  for (const at of inFlight)
    for (const [how, end] of going)
      for (const event of ['pagehide', 'visibilitychange']) {
        const what = `${event}, write-back ${at}, page ${how}`;
        const {p, idb, disk} = savedPage();
        stage(p, idb, disk, at);
        win(disk);
        if (event === 'pagehide') p.fire('window', 'pagehide');
        else {
          p.context.document.visibilityState = 'hidden';
          p.fire('document', 'visibilitychange');
        }
        end(idb, p);
        assert.equal(idb.text('/data/profile.json'), 'level 3 won', what);
        assert.equal(idb.text('/data/prefs.sqlite'), 'prefs paused', what + ': the pause save too');
        assert.equal(idb.data.get('/data/profile.json').timestamp.getTime(),
                     disk.nodes.get('/data/profile.json').mtime, what + ': stamped with the file\'s mtime');
        assert.equal(idb.data.has('/data/profile.json.new'), false, what + ': the companion is gone');
        if (how !== 'closed at once') assert.ok(p.hooks.saved >= 1, what + ': counted');
      }
});

test('a file removed since the last write-back does not come back from IndexedDB', () => {
  for (const at of inFlight)
    for (const [how, end] of going) {
      const what = `write-back ${at}, page ${how}`;
      const {p, idb, disk} = savedPage();
      stage(p, idb, disk, at);
      win(disk);
      p.fire('window', 'pagehide');
      end(idb, p);
      for (const gone of ['/data/prefs.sqlite-journal', '/data/saves/slot.bin', '/data/saves'])
        assert.equal(idb.data.has(gone), false, `${what}: ${gone} is deleted`);
      // The next start reads in what the last one left, and only that.
      const again = indexedDatabase(Object.fromEntries(idb.data));
      const next = memoryDisk(again);
      page({disk: next, idb: again});
      assert.equal(next.text('/data/profile.json'), 'level 3 won', what);
      assert.deepEqual([...next.nodes.keys()].sort(), ['/data', '/data/prefs.sqlite', '/data/profile.json'], what);
    }
});

test('a write-back still reading IndexedDB when the page is hidden does not undo what the page wrote then', () => {
  // The journal removed (the write-back starts without it), then made again by SQLite's next transaction
  // before the page is hidden: the write-back's difference would delete it from IndexedDB afterwards.
  const {p, idb, disk} = savedPage();
  disk.remove('/data/prefs.sqlite-journal');
  stage(p, idb, disk, 'reading');
  disk.write('/data/prefs.sqlite-journal', 'journal 2');
  p.fire('window', 'pagehide');
  // IndexedDB's work, before any timer of the page's: the page may be gone by the next.
  idb.run();
  assert.equal(idb.text('/data/prefs.sqlite-journal'), 'journal 2', 'right after');
  assert.equal(idb.text('/data/prefs.sqlite'), 'prefs paused', 'right after');
  for (let i = 0; i < 5; i++) {
    p.advance(10000);
    idb.run();
  }
  assert.equal(idb.text('/data/prefs.sqlite-journal'), 'journal 2', 'in the end');
  assert.equal(idb.text('/data/prefs.sqlite'), 'prefs paused', 'in the end');
});

test('a page closed before IndexedDB held what it wrote gets it back from localStorage at the next start', () => {
  for (const at of inFlight) {
    const what = `write-back ${at}`;
    const {p, idb, disk, storage} = savedPage();
    stage(p, idb, disk, at);
    win(disk);
    p.fire('window', 'pagehide');
    idb.close({lost: true});
    assert.notEqual(idb.text('/data/profile.json'), 'level 3 won', what + ': IndexedDB lost the win');

    const again = indexedDatabase(Object.fromEntries(idb.data));
    const next = memoryDisk(again);
    const q = page({disk: next, idb: again, storage});
    assert.equal(next.text('/data/profile.json'), 'level 3 won', what);
    assert.equal(next.text('/data/prefs.sqlite'), 'prefs paused', what + ': the pause save too');
    assert.equal(next.nodes.get('/data/profile.json').mtime, disk.nodes.get('/data/profile.json').mtime,
                 what + ': with its mtime');
    for (const gone of ['/data/prefs.sqlite-journal', '/data/saves/slot.bin', '/data/saves', '/data/profile.json.new'])
      assert.equal(next.nodes.has(gone), false, `${what}: ${gone} stays removed`);
    // Written back to IndexedDB, and then no longer kept in localStorage.
    for (let i = 0; i < 5; i++) {
      q.advance(10000);
      again.run();
    }
    assert.equal(again.text('/data/profile.json'), 'level 3 won', what + ': in IndexedDB again');
    assert.equal(again.data.has('/data/saves'), false, what);
    assert.equal(storage.items.size, 0, what + ': the journal is dropped once IndexedDB holds it');
  }
});

test('a journal older than what IndexedDB holds changes nothing, and one a page kept is dropped', () => {
  const {p, idb, disk, storage} = savedPage();
  win(disk);
  p.fire('window', 'pagehide');
  assert.equal(storage.items.size, 1, 'kept while IndexedDB works');
  idb.run();
  p.advance(10000);
  idb.run();
  assert.equal(storage.items.size, 0, 'dropped once its transaction completed');

  // A journal left by a page whose IndexedDB transaction did land, then a newer save written back.
  storage.setItem('larkspire:data-journal', JSON.stringify({
    puts: [{path: '/data/profile.json', mode: FILE, mtime: 5, contents: btoa('level 1 won')}], removes: [],
  }));
  const held = () => indexedDatabase(Object.fromEntries(idb.data));
  const startOn = db => {
    const on = memoryDisk(db);
    page({disk: on, idb: db, storage});
    return on;
  };
  assert.equal(startOn(held()).text('/data/profile.json'), 'level 3 won');

  for (const text of ['not json', '{"puts": 3}']) {
    storage.setItem('larkspire:data-journal', text);
    assert.equal(startOn(held()).text('/data/profile.json'), 'level 3 won', text);
    assert.equal(storage.items.size, 0, text + ': a journal that cannot be read is dropped');
  }
});

test('a file too large for the journal is left to IndexedDB, and the small ones are kept', () => {
  const {p, idb, disk, storage} = savedPage();
  win(disk);
  disk.write('/data/larkspire.log', 'x'.repeat(2000000));
  p.fire('window', 'pagehide');
  idb.close({lost: true});
  const journal = JSON.parse(storage.getItem('larkspire:data-journal'));
  assert.deepEqual(journal.puts.map(e => e.path).sort(), ['/data/prefs.sqlite', '/data/profile.json']);
});
