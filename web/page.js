// The page around Morvane's WebAssembly build: checks the browser, loads the
// module with a progress bar and runs the program at once, so that the music and
// the pictures are decoded and the scenes made before the viewer clicks Play; the
// program then waits for that click (browsers start audio only after a user
// gesture), where the audio context is woken and the music and the first frame
// start together. It keeps the
// canvas a 4:3 box, and shows what the program reports through the hooks at
// Module.morvane.
'use strict';

(() => {
  const $ = (id) => document.getElementById(id);
  const stage = $('stage');
  let canvas = $('canvas');

  // ?frame=S[&fps=N][&resolution=WxH] draws one exact frame of the frame-stepped clock (for
  // picture checks), at the show's own 640x480 or at W x H pixels.
  const DECIMAL = /^\d+(\.\d+)?$/;
  const SIZE = /^(\d{1,5})x(\d{1,5})$/;
  const query = new URLSearchParams(location.search);
  const frameMode = query.has('frame');
  const SHOW_WIDTH = 640, SHOW_HEIGHT = 480;
  let frameSize = { width: SHOW_WIDTH, height: SHOW_HEIGHT };

  // The show's own rate, asked of the audio context.
  const SHOW_SAMPLE_RATE = 44100;

  let audioContext = null;
  // The program's run in the latest module: { module, ended, release, playWanted }. release lets
  // the program go on while it waits for Play; playWanted says Play came before it was ready.
  let current = null;
  let runs = 0;
  let messageShown = false;

  // What the automated checks read; harmless for everyone else. Before the program runs, the
  // page calls window.morvaneBeforeRun(module) when a check has put one there.
  const test = (window.morvaneTest = {
    audioContext: null,
    waitingForPlay: false,         // the program has loaded and made everything and waits for Play
    readyAtPlay: null,             // whether it was waiting when Play was clicked
    playedAt: null,                // performance.now() of the click on Play
    firstFrameAt: null,            // performance.now() of the animation frame that showed the first frame
    firstSoundAt: null,            // performance.now() the music's start was heard, by the show's clock
    showSeconds: null,
    firstShowSeconds: null,        // music time of the first frame
    firstPositionAudioTime: null,  // audio clock when the first position arrived
    positionAudioTime: null,       // audio clock when the latest position arrived
    positionCalls: 0,
  });

  function resetTest() {
    Object.assign(test, { readyAtPlay: null, playedAt: null, firstFrameAt: null, firstSoundAt: null,
                          showSeconds: null, firstShowSeconds: null, firstPositionAudioTime: null,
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
      canvas.width = frameSize.width;
      canvas.height = frameSize.height;
      // One pixel of the picture on each CSS pixel, at the top left.
      for (const box of [stage, canvas]) {
        box.style.width = frameSize.width + 'px';
        box.style.height = frameSize.height + 'px';
      }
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

  // Where the page cannot go full screen (iPhone Safari has no full-screen API; a browser may not
  // allow it) the button would do nothing, so it is not shown.
  function fullscreenAvailable() {
    return document.fullscreenEnabled === true && typeof stage.requestFullscreen === 'function';
  }

  let idleTimer = 0;
  function wakePointer() {
    document.body.classList.remove('idle');
    clearTimeout(idleTimer);
    idleTimer = setTimeout(() => document.body.classList.add('idle'), 2000);
  }

  // ---- Progress: bytes of the data download (and of the high-resolution package, when it is
  // fetched), then the files still being decoded. What the program does after that (the music,
  // the pictures, the scenes) it cannot measure: the bar only says it is busy.

  let depsMax = 0, depsLeft = 0, shown = 0;
  const dataBytes = { loaded: 0, total: 0 }, hiresBytes = { loaded: 0, total: 0 };
  function drawProgress() {
    // Counted once the data's size is known, so that the bar never goes back.
    const total = dataBytes.total && dataBytes.total + hiresBytes.total;
    const downloaded = total ? (dataBytes.loaded + hiresBytes.loaded) / total : 0;
    const decoded = depsMax ? (depsMax - depsLeft) / depsMax : 0;
    shown = Math.max(shown, 0.9 * downloaded + 0.1 * (downloaded >= 1 ? decoded : 0));
    $('bar-fill').style.width = (100 * shown).toFixed(1) + '%';
    const bar = document.querySelector('.bar');
    bar.classList.remove('busy');
    bar.setAttribute('aria-valuenow', Math.round(100 * shown));
  }

  function showPreparing() {
    $('status').textContent = 'Preparing the show...';
    const bar = document.querySelector('.bar');
    bar.classList.add('busy');
    bar.removeAttribute('aria-valuenow');  // no measure: an indeterminate bar
    show('loading', true);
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

  // ---- The high-resolution textures (hires.js), worth their download only where the program
  // reads them: on a canvas drawn at more than the show's 640x480, on a GPU (a software
  // rasteriser draws at 640x480 whatever the canvas, as on the desktop); ?hires=1 or 0 decides
  // instead. Fetched once, beside the data and behind the same progress bar; every run starts with
  // them in its file system. They only add detail: when they cannot be had, the console says why
  // and the program uses the original textures, as the desktop does without them.

  const SOFTWARE_RENDERER = /SwiftShader|llvmpipe|softpipe|swrast|Software/i;
  // When wanted: { downloaded, decoded }, promises of the package and of its files, null on failure.
  let hires = null;

  function hiresWanted(gl) {
    const asked = query.get('hires');
    if (asked !== null) return asked === '1';
    if (canvas.width <= SHOW_WIDTH && canvas.height <= SHOW_HEIGHT) return false;
    const info = gl.getExtension('WEBGL_debug_renderer_info');
    return !SOFTWARE_RENDERER.test(info ? String(gl.getParameter(info.UNMASKED_RENDERER_WEBGL)) : '');
  }

  function hiresFailed(e) {
    console.warn(`Morvane: no high-resolution textures (${e && e.message ? e.message : e}); the originals are used`);
    return null;
  }

  function fetchHires() {
    const downloaded = loadScript('hires.js')
      .then(() => window.morvaneHighResolution.download((loaded, total) => {
        Object.assign(hiresBytes, { loaded, total });
        drawProgress();
      }))
      .catch(hiresFailed);
    const decoded = downloaded.then((bytes) => bytes && window.morvaneHighResolution.decode(bytes)).catch(hiresFailed);
    hires = { downloaded, decoded };
  }

  // ---- The module, one per run of the program, each with hooks of its own: a run that has
  // ended may still report its exit while the next one loads.

  function hooksFor(run) {
    return {
      showMessage,
      // The program has loaded and made everything: it goes on, with the music and the first
      // frame, once Play has been clicked. One exact frame waits for no one.
      waitForPlay() {
        if (frameMode || run !== current) return null;
        return new Promise((resolve) => {
          run.release = resolve;
          test.waitingForPlay = true;
          if (run.playWanted) start(run);
          else if (runs === 1) offerPlay();
          // A later run was made while the "Play again" overlay was up: it waits for that button.
        });
      },
      ended(status) {
        if (run.ended) return;
        run.ended = true;
        if (run !== current) return;
        test.waitingForPlay = false;
        document.body.classList.remove('playing');
        if (frameMode) return;
        if (status === 0) {
          show('again', true);
          $('play-again').focus();
          // The next run loads and waits behind the overlay, so that playing again starts at once.
          prepareRun();
        } else if (!messageShown) {
          showMessage('Morvane', `The show stopped (status ${status}).`);
        }
      },
      frameDrawn(seconds) {
        window.morvaneFrameDrawn = seconds;
        document.body.dataset.frameDrawn = String(seconds);
      },
      position(musicSeconds) {
        if (run !== current) return;
        const now = audioContext ? audioContext.currentTime : null;
        if (test.positionCalls === 0) {
          test.firstShowSeconds = musicSeconds;
          test.firstPositionAudioTime = now;
          // The frame is drawn before the page gets its turn again: the next animation frame shows it.
          requestAnimationFrame(() => { test.firstFrameAt = performance.now(); });
        }
        if (test.firstSoundAt === null && musicSeconds > 0) {
          test.firstSoundAt = performance.now() - 1000 * musicSeconds;
        }
        test.positionCalls++;
        test.showSeconds = musicSeconds;
        test.positionAudioTime = now;
      },
    };
  }

  function moduleConfig(hooks) {
    return {
      canvas,
      noInitialRun: true,
      morvane: hooks,
      morvaneAudioContext: audioContext,
      print: (text) => console.log(text),
      printErr: (text) => console.warn(text),
      // The loader's words while it loads; once the program runs, the page's own.
      setStatus(text) {
        if (!loading) return;
        const m = /\((\d+)\/(\d+)\)/.exec(text);
        if (m && +m[2] > 0) Object.assign(dataBytes, { loaded: +m[1], total: +m[2] });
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

  // The module with its data; null when loading failed (the page says why). quiet: behind the
  // "Play again" overlay, without the progress bar.
  function loadModule(run, quiet) {
    loading = true;
    depsMax = depsLeft = shown = 0;
    Object.assign(dataBytes, { loaded: 0, total: 0 });
    drawProgress();
    $('status').textContent = 'Loading...';
    show('loading', !quiet);
    return window.createMorvane(moduleConfig(hooksFor(run))).then(
      (m) => {
        if (!loading) return null;  // a failure was reported already
        loading = false;
        return m;
      },
      (e) => {
        loadFailed(e && e.message ? e.message : e);
        return null;
      });
  }

  // A run of the program in a fresh module: the live show, loaded and made up to its wait for
  // Play, or one exact frame.
  async function prepareRun(args = []) {
    const run = { module: null, ended: false, release: null, playWanted: false };
    current = run;
    if (++runs > 1) {
      await new Promise((resolve) => setTimeout(resolve, 0));  // the last run leaves first
      // A fresh canvas leaves nothing of the last run's GL state or event handlers behind.
      const fresh = canvas.cloneNode(false);
      canvas.replaceWith(fresh);
      canvas = fresh;
      layout();
    }
    const quiet = runs > 1;
    const m = await loadModule(run, quiet && !run.playWanted);
    if (!m || run !== current) return;
    run.module = m;
    if (typeof m.callMain !== 'function') {
      showMessage('The show could not start', 'morvane.js does not export callMain.');
      return;
    }
    if (hires) {
      if (!quiet || run.playWanted) $('status').textContent = 'Loading the high-resolution textures...';
      await hires.downloaded;
    }
    if (frameMode) {
      window.morvaneModule = m;
      show('loading', false);
    } else if (!quiet || run.playWanted) {
      showPreparing();
    }
    if (hires) {
      const files = await hires.decoded;
      try {
        if (files) window.morvaneHighResolution.install(m.FS, files);
      } catch (e) {
        hiresFailed(e);
      }
    }
    if (typeof window.morvaneBeforeRun === 'function') window.morvaneBeforeRun(m);
    m.callMain(args);
  }

  function offerPlay() {
    show('loading', false);
    show('start', true);
    $('play').focus();
  }

  // The waiting program goes on: the music and the first frame start.
  function start(run) {
    const release = run.release;
    run.release = null;
    test.waitingForPlay = false;
    run.module.morvaneAudioContext = audioContext;
    window.morvaneModule = run.module;
    show('loading', false);
    release();
  }

  // The page's audio context, made while the page loads: it waits suspended until the click
  // (browsers let sound start only then), but the browser starts its audio service now, which
  // would hold the click up by a fifth of a second. Null when made, else why it cannot be.
  function makeAudioContext() {
    let failure = null;
    for (const options of [{ sampleRate: SHOW_SAMPLE_RATE }, {}]) {
      if (audioContext) break;
      try {
        audioContext = test.audioContext = new AudioContext(options);
      } catch (e) {
        failure = String(e.message || e);
      }
    }
    return audioContext ? null : failure;
  }

  // Woken in the click (browsers allow it only then); false, with the reason in the page, when
  // the browser gives no context.
  function openAudio() {
    const failure = makeAudioContext();
    if (failure) {
      showMessage('Morvane', `This browser could not start its sound: ${failure}`);
      return false;
    }
    audioContext.resume().catch(() => {});
    return true;
  }

  // Play and Play again: the run waits for this click, or is still loading (then the page says
  // it is preparing, and the show starts as soon as it is made).
  function play() {
    const run = current;
    if (!run || run.ended || run.playWanted || !openAudio()) return;
    resetTest();
    test.playedAt = performance.now();
    test.readyAtPlay = run.release !== null;
    run.playWanted = true;
    show('start', false);
    show('again', false);
    document.body.classList.add('playing');
    wakePointer();
    canvas.focus();
    if (run.release) start(run);
    else if (run.module) showPreparing();
    else show('loading', true);  // still downloading: the progress bar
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

  // ?resolution=WxH: the size of a frame= picture; false, having said why, when it is not one.
  function readFrameSize(gl) {
    const resolution = query.get('resolution');
    if (resolution === null) return true;
    const m = SIZE.exec(resolution);
    const width = m ? Number(m[1]) : 0, height = m ? Number(m[2]) : 0;
    if (!frameMode || width * 3 !== height * 4 || width < SHOW_WIDTH) {
      showMessage('Morvane', 'resolution= goes with frame=, as WIDTHxHEIGHT: 4:3, from 640x480');
      return false;
    }
    const largest = gl.getParameter(gl.MAX_RENDERBUFFER_SIZE);
    if (width > largest) {
      showMessage('Morvane', `resolution= is larger than this browser draws (at most ${largest} pixels wide)`);
      return false;
    }
    frameSize = { width, height };
    return true;
  }

  async function main() {
    // A context of its own, for what the page asks of WebGL before the show starts.
    const gl = document.createElement('canvas').getContext('webgl2');
    if (!gl) {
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
    if (!['0', '1', null].includes(query.get('hires'))) {
      showMessage('Morvane', 'hires= needs 1 (fetch the high-resolution textures) or 0 (never)');
      return;
    }
    if (!readFrameSize(gl)) return;

    document.body.classList.toggle('frame', frameMode);
    layout();
    if (hiresWanted(gl)) fetchHires();
    const lose = gl.getExtension('WEBGL_lose_context');
    if (lose) lose.loseContext();
    if (!frameMode) {
      window.addEventListener('resize', layout);
      document.addEventListener('fullscreenchange', layout);
      $('fullscreen').hidden = !fullscreenAvailable();
      $('fullscreen').addEventListener('click', toggleFullscreen);
      window.addEventListener('keydown', (e) => {
        if ((e.key === 'f' || e.key === 'F') && !e.ctrlKey && !e.altKey && !e.metaKey && !e.repeat) {
          toggleFullscreen();
        }
      }, true);
      window.addEventListener('mousemove', wakePointer);
      for (const id of ['play', 'play-again']) {
        $(id).addEventListener('click', play);
        // Pressing the button already wakes the audio context, whose output takes the browser a
        // moment to start: the music is then nearer the first frame, which holds until it does.
        $(id).addEventListener('pointerdown', () => audioContext && audioContext.resume().catch(() => {}));
      }
      makeAudioContext();  // a failure is said on Play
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
    const size = query.has('resolution') ? ['--resolution', `${frameSize.width}x${frameSize.height}`] : [];
    await prepareRun(frameMode ? ['--frame', frame, '--fps', fps, ...size] : []);
  }

  main();
})();
