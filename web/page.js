// The page's side of the game, run before the program starts: the command
// line from the address, the saved data folder, and the hooks the page shows
// progress and problems with (web/shell.html defines Module's display parts).

// ?scene=match&seed=7 starts with --scene match --seed 7. Only options that
// make sense in a page are taken.
(function () {
  var allowed = ['scene', 'seed', 'ads', 'remote-config', 'house-ad-host'];
  var args = [];
  new URLSearchParams(window.location.search).forEach(function (value, key) {
    if (allowed.indexOf(key) >= 0) args.push('--' + key, value);
  });
  Module['arguments'] = args;
})();

// The game keeps its settings and saves where SDL_GetPrefPath points, under
// /libsdl. That folder lives in the browser's IndexedDB: it is read before
// main() runs and written back shortly after every change the program makes
// there, and once more when the page is hidden or left.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  var root = '/libsdl';
  FS.mkdir(root);
  var persistent = typeof indexedDB !== 'undefined';
  if (!persistent) {
    console.warn('Zandri: this browser keeps no storage; settings last until the page closes.');
    return;
  }
  FS.mount(IDBFS, {}, root);

  var syncing = false, again = false, scheduled = false;
  function syncNow() {
    scheduled = false;
    if (syncing) { again = true; return; }
    syncing = true;
    FS.syncfs(false, function (err) {
      syncing = false;
      if (err) console.warn('Zandri: could not store the saved data (' + err + ')');
      if (again) { again = false; syncNow(); }
    });
  }
  function changed(path) {
    if (typeof path !== 'string' || path.indexOf(root + '/') !== 0 || scheduled) return;
    // After the frame that wrote: one copy for all of its writes.
    scheduled = true;
    setTimeout(syncNow, 0);
  }
  function watch(name, pathOf) {
    var original = FS[name];
    FS[name] = function () {
      var result = original.apply(FS, arguments);
      try { changed(pathOf.apply(null, arguments)); } catch (e) { /* an unknown descriptor: nothing to copy */ }
      return result;
    };
  }
  function streamPath(stream) { return stream && stream.path; }
  function fdPath(fd) { var s = FS.getStream(fd); return s && s.path; }
  function firstArgument(path) { return path; }
  watch('write', streamPath);
  watch('ftruncate', fdPath);
  watch('truncate', firstArgument);
  watch('unlink', firstArgument);
  watch('rename', function (from, to) { return to; });
  watch('mkdir', firstArgument);
  watch('rmdir', firstArgument);

  function leaving() {
    if (Module['_zandriSaveNow'] && runtimeInitialized) Module['_zandriSaveNow']();
    syncNow();
  }
  window.addEventListener('pagehide', leaving);
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') leaving();
  });

  addRunDependency('zandri-saved-data');
  FS.syncfs(true, function (err) {
    if (err) console.warn('Zandri: could not read the saved data (' + err + '); starting afresh.');
    removeRunDependency('zandri-saved-data');
  });
});

// Browsers let sound start only from a person's gesture. Emscripten's own
// helper waits for touchstart, which phone browsers do not count as one (the
// end of the touch they do), and the mixer opens only after the first frame;
// so every gesture of the page checks the sound until it runs.
(function () {
  function resumeSound() {
    var context = Module['SDL2'] && Module['SDL2'].audioContext;
    if (context && context.state === 'suspended') context.resume();
  }
  ['touchend', 'pointerup', 'mousedown', 'keydown', 'click'].forEach(function (type) {
    document.addEventListener(type, resumeSound, true);
  });
})();
