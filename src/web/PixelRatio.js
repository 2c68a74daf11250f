// Pixels of the drawing buffer per CSS pixel of the canvas. SDL asks for it when it opens the
// window and again on every resize, and sizes the buffer (and the game's output) to the canvas's
// CSS size times it. The screen's own ratio keeps text sharp, but at most 2 (a 3x phone would
// fill 2.25 times the pixels of 2x for little to see), and lower still where a big window would
// make more than MAX_PIXELS to fill on every frame; never below the screen's ratio or 1.
mergeInto(LibraryManager.library, {
  emscripten_get_device_pixel_ratio: function () {
    var MAX_RATIO = 2;
    var MAX_PIXELS = 2560 * 1440;
    var screenRatio = (typeof devicePixelRatio == "number" && devicePixelRatio) || 1.0;
    var ratio = Math.min(screenRatio, MAX_RATIO);
    var canvas = Module["canvas"];
    if (canvas) {
      var rect = canvas.getBoundingClientRect();
      var area = rect.width * rect.height;
      if (area > 0) ratio = Math.min(ratio, Math.sqrt(MAX_PIXELS / area));
    }
    return Math.max(ratio, Math.min(screenRatio, 1));
  }
});
