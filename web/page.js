// The page around Morvane's WebAssembly build: checks the browser, loads the
// module with a progress bar, starts the show on a click (browsers start audio
// only after a user gesture), keeps the canvas a 4:3 box, and shows what the
// program reports through the hooks at Module.morvane.
'use strict';

(() => {
  const $ = (id) => document.getElementById(id);
  const stage = $('stage');
  let canvas = $('canvas');

  // ?frame=S[&fps=N] draws one exact frame of the frame-stepped clock (for picture checks).
  const DECIMAL = /^\d+(\.\d+)?$/;
  const query = new URLSearchParams(location.search);
  const frameMode = query.has('frame');

  let audioContext = null;
  let module = null;
  let runEnded = false;
  let messageShown = false;

  // What the automated checks read; harmless for everyone else.
  const test = (window.morvaneTest = {
    audioContext: null,
    showSeconds: null,
    firstShowSeconds: null,
    firstPositionAudioTime: null,  // audio clock when the first position arrived
    positionAudioTime: null,       // audio clock when the latest position arrived
    positionCalls: 0,
  });

  function resetTest() {
    Object.assign(test, { showSeconds: null, firstShowSeconds: null, firstPositionAudioTime: null,
                          positionAudioTime: null, positionCalls: 0 });
  }

  function show(id, visible) {
    $(id).hidden = !visible;
  }

  function showMessage(caption, text) {
    messageShown = true;
    $('message-caption').textContent = caption;
    $('message-text').textContent = text;
    show('loading', false);
    show('start', false);
    show('again', false);
    show('message', true);
    document.body.classList.remove('playing');
  }

  // ---- Layout: the largest 4:3 box in the window, drawn at device resolution.

  function layout() {
    if (frameMode) {
      canvas.width = 640;
      canvas.height = 480;
      return;
    }
    // Whole CSS pixels, so the picture is not resampled by a fraction.
    const cssHeight = Math.floor(Math.min(stage.clientHeight, (stage.clientWidth * 3) / 4));
    const cssWidth = Math.round((cssHeight * 4) / 3);
    canvas.style.width = cssWidth + 'px';
    canvas.style.height = cssHeight + 'px';
    const ratio = window.devicePixelRatio || 1;
    const width = Math.max(1, Math.round(cssWidth * ratio));
    const height = Math.max(1, Math.round(cssHeight * ratio));
    // Setting the size clears the drawing buffer, so only when it changes.
    if (canvas.width !== width) canvas.width = width;
    if (canvas.height !== height) canvas.height = height;
  }

  // ---- Full screen: the button, and the F key. Escape is left to the browser and the show.

  function toggleFullscreen() {
    if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
    else if (stage.requestFullscreen) stage.requestFullscreen().catch(() => {});
  }

  let idleTimer = 0;
  function wakePointer() {
    document.body.classList.remove('idle');
    clearTimeout(idleTimer);
    idleTimer = setTimeout(() => document.body.classList.add('idle'), 2000);
  }

  // ---- Progress: bytes of the data download, then the files still being decoded.

  let downloaded = 0, depsMax = 0, depsLeft = 0, shown = 0;
  function drawProgress() {
    const decoded = depsMax ? (depsMax - depsLeft) / depsMax : 0;
    shown = Math.max(shown, 0.9 * downloaded + 0.1 * (downloaded >= 1 ? decoded : 0));
    $('bar-fill').style.width = (100 * shown).toFixed(1) + '%';
    document.querySelector('.bar').setAttribute('aria-valuenow', Math.round(100 * shown));
  }

  // ---- Loading failures. A failed data download throws inside the loader's own
  // request handler, so it arrives as a window error and the module never resolves.
  // The loader's words seldom name the file, so the files are asked for again to say which.

  const SHOW_FILES = ['morvane.js', 'morvane.wasm', 'morvane.data'];
  let loading = false;

  async function failedFiles() {
    const failed = await Promise.all(SHOW_FILES.map(async (name) => {
      try {
        const r = await fetch(new URL(name, location.href), { method: 'HEAD', cache: 'no-store' });
        return r.ok ? null : `${name} (HTTP ${r.status})`;
      } catch (e) {
        return `${name} (no answer)`;
      }
    }));
    return failed.filter(Boolean);
  }

  function loadFailed(what, fallback = 'A file could not be loaded.') {
    if (!loading) return;
    loading = false;
    what = String(what || '');
    showMessage('The show could not load', what || fallback);
    failedFiles().then((files) => {
      if (!files.length) return;
      showMessage('The show could not load', 'Could not load ' + files.join(', ') + '.');
    });
  }

  window.addEventListener('error', (e) => loadFailed(e.message));
  window.addEventListener('unhandledrejection', (e) => loadFailed(e.reason && (e.reason.message || e.reason)));

  // ---- The module.

  const hooks = {
    showMessage,
    ended(status) {
      if (runEnded) return;
      runEnded = true;
      document.body.classList.remove('playing');
      if (frameMode) return;
      if (status === 0) {
        show('again', true);
        $('play-again').focus();
      } else if (!messageShown) {
        showMessage('Morvane', `The show stopped (status ${status}).`);
      }
    },
    frameDrawn(seconds) {
      window.morvaneFrameDrawn = seconds;
      document.body.dataset.frameDrawn = String(seconds);
    },
    position(musicSeconds) {
      const now = audioContext ? audioContext.currentTime : null;
      if (test.positionCalls === 0) {
        test.firstShowSeconds = musicSeconds;
        test.firstPositionAudioTime = now;
      }
      test.positionCalls++;
      test.showSeconds = musicSeconds;
      test.positionAudioTime = now;
    },
  };

  function moduleConfig() {
    return {
      canvas,
      noInitialRun: true,
      morvane: hooks,
      morvaneAudioContext: audioContext,
      print: (text) => console.log(text),
      printErr: (text) => console.warn(text),
      setStatus(text) {
        const m = /\((\d+)\/(\d+)\)/.exec(text);
        if (m && +m[2] > 0) downloaded = +m[1] / +m[2];
        $('status').textContent = text.replace(/\s*\(\d+\/\d+\)/, '');
        drawProgress();
      },
      monitorRunDependencies(left) {
        depsMax = Math.max(depsMax, left);
        depsLeft = left;
        drawProgress();
      },
      locateFile: (path) => new URL(path, location.href).href,
      onAbort(what) {
        if (loading) loadFailed(what);
        else if (!messageShown) showMessage('The show stopped', String(what));
      },
      // A program that leaves without saying how still ends the run.
      onExit: (status) => hooks.ended(status),
    };
  }

  function loadModule() {
    loading = true;
    downloaded = depsMax = depsLeft = shown = 0;
    drawProgress();
    $('status').textContent = 'Loading...';
    show('loading', true);
    return window.createMorvane(moduleConfig()).then(
      (m) => {
        if (!loading) return null;  // a failure was reported already
        loading = false;
        module = window.morvaneModule = m;
        show('loading', false);
        return m;
      },
      (e) => {
        loadFailed(e && e.message ? e.message : e);
        return null;
      });
  }

  function run(args) {
    runEnded = false;
    if (typeof module.callMain !== 'function') {
      showMessage('The show could not start', 'morvane.js does not export callMain.');
      return;
    }
    module.callMain(args);
  }

  function play() {
    if (!audioContext) {
      try {
        audioContext = new AudioContext({ sampleRate: 44100 });
      } catch (e) {
        audioContext = new AudioContext();
      }
      test.audioContext = audioContext;
    }
    module.morvaneAudioContext = audioContext;
    audioContext.resume();
    resetTest();
    show('start', false);
    show('again', false);
    document.body.classList.add('playing');
    wakePointer();
    canvas.focus();
    run([]);
  }

  async function playAgain() {
    show('again', false);
    resetTest();
    // A fresh canvas leaves nothing of the last run's GL state or event handlers behind.
    const fresh = canvas.cloneNode(false);
    canvas.replaceWith(fresh);
    canvas = fresh;
    layout();
    if (await loadModule()) play();
  }

  function loadScript(src) {
    return new Promise((resolve, reject) => {
      const script = document.createElement('script');
      script.src = src;
      script.onload = resolve;
      script.onerror = () => reject(new Error('Could not load ' + src + '.'));
      document.body.appendChild(script);
    });
  }

  async function main() {
    if (!document.createElement('canvas').getContext('webgl2')) {
      showMessage('Morvane', 'This browser has no WebGL2: the show needs it.');
      return;
    }
    if (!window.AudioContext) {
      showMessage('Morvane', 'This browser has no Web Audio: the show needs it.');
      return;
    }
    const frame = query.get('frame');
    const fps = query.get('fps') ?? '10';
    if (frameMode && !DECIMAL.test(frame)) {
      showMessage('Morvane', 'frame= needs a time in seconds');
      return;
    }
    if (frameMode && !(DECIMAL.test(fps) && Number(fps) > 0)) {
      showMessage('Morvane', 'fps= needs a number of frames per second above 0');
      return;
    }

    document.body.classList.toggle('frame', frameMode);
    layout();
    if (!frameMode) {
      window.addEventListener('resize', layout);
      document.addEventListener('fullscreenchange', layout);
      $('fullscreen').addEventListener('click', toggleFullscreen);
      window.addEventListener('keydown', (e) => {
        if ((e.key === 'f' || e.key === 'F') && !e.ctrlKey && !e.altKey && !e.metaKey && !e.repeat) {
          toggleFullscreen();
        }
      }, true);
      window.addEventListener('mousemove', wakePointer);
      $('play').addEventListener('click', play);
      $('play-again').addEventListener('click', playAgain);
    }

    loading = true;
    try {
      await loadScript('morvane.js');
    } catch (e) {
      loadFailed('', e.message);  // the failed request, when known, says more
      return;
    }
    if (typeof window.createMorvane !== 'function') {
      loadFailed('morvane.js does not define createMorvane.');
      return;
    }
    if (!(await loadModule())) return;
    if (frameMode) {
      run(['--frame', frame, '--fps', fps]);
    } else {
      show('start', true);
      $('play').focus();
    }
  }

  main();
})();
