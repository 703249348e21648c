// The browser side of engine/http_fetch.cpp, linked into the page as a
// JavaScript library.
mergeInto(LibraryManager.library, {
  // Aborts the XMLHttpRequest behind fetch `id`. emscripten_fetch_close()
  // only forgets a running request (the browser would go on reading the
  // body), so a transfer over its size limit is stopped here first. The
  // request list is an array indexed from 1 in this emscripten, a handle
  // table in later ones.
  zandri_fetch_abort__deps: ['$Fetch'],
  zandri_fetch_abort: function(id) {
    var xhrs = Fetch.xhrs;
    var xhr = xhrs.get ? (xhrs.has(id) ? xhrs.get(id) : null) : xhrs[id - 1];
    if (xhr && xhr.readyState > 0 && xhr.readyState < 4) xhr.abort();
  },
});
