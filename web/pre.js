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
  const saver = {dirty: false, busy: false, timer: null};

  function schedule(ms) {
    if (saver.timer === null) saver.timer = setTimeout(writeBack, ms);
  }
  function inData(path) {
    return typeof path === 'string' && (path === DATA || path.startsWith(DATA + '/'));
  }
  function changed(...paths) {
    if (!paths.some(inData)) return;
    saver.dirty = true;
    if (!saver.busy) schedule(0);
  }
  function writeBack() {
    if (saver.timer !== null) clearTimeout(saver.timer);
    saver.timer = null;
    if (saver.busy || !saver.dirty || hooks.storage !== 'indexeddb') return;
    saver.dirty = false;
    saver.busy = true;
    FS.syncfs(false, function (err) {
      saver.busy = false;
      if (err) {
        saver.dirty = true;
        console.warn('The data folder could not be written to IndexedDB (tried again shortly): ' + err);
        schedule(RETRY_MS);
        return;
      }
      hooks.saved += 1;
      if (saver.dirty) schedule(0);
    });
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
  // which saves there and then, and the data folder is written back at once, while the page still runs.
  function hidden(isHidden) {
    call('hidden', isHidden ? 1 : 0);
    if (isHidden) writeBack();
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
    // main waits for the saved folder.
    addRunDependency('larkspire-data');
    FS.syncfs(true, function (err) {
      if (err) {
        hooks.storage = 'memory';
        console.warn('IndexedDB cannot be read (' + err + '): the progress stays in this tab only');
      } else {
        hooks.storage = 'indexeddb';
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
