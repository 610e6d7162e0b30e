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

// A page with a stage of the given size and safe-area padding, and a runtime whose FS.syncfs answers when
// the test says (answer(err)).
function page({width = 390, height = 844, padding = [0, 0, 0, 0], indexedDB = true, search = ''} = {}) {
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
    window: {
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
    FS: {
      trackingDelegate: {},
      mkdir() {},
      mount() {},
      syncfs(populate, done) {
        syncs.push({populate, done});
      },
    },
    IDBFS: {},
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
