// The emulated 80x25 PC screen in the page: 25 rows of spans, one span for
// each run of cells of one attribute, and a steady cursor over them, the
// font sized so that block and line glyphs meet without a seam.
"use strict";

const COLUMNS = 80;
const ROWS = 25;

// The class of a span for each PC attribute: foreground f0-f15, background
// b0-b7, k for blinking (bit 7).
const ATTRIBUTE_CLASSES = Array.from(
    {length: 256}, (_, a) => "f" + (a & 15) + " b" + ((a >> 4) & 7) + (a & 128 ? " k" : ""));

// The font's advance and full height per unit of font size, measured once
// the font has loaded; until then those of DejaVu Sans Mono.
let glyphWidth = 0.602;
let glyphHeight = 1.164;

// The rows start empty (each is a row high all the same): the page's first
// layout, which may come before the program's first screen, then has no text
// of the screen to set in a font that may still be loading.
function Screen(element) {
  this.element = element;
  this.rows = [];
  for (let y = 0; y < ROWS; y++) {
    const row = document.createElement("div");
    row.className = "row";
    element.appendChild(row);
    this.rows.push(row);
  }
  this.cursor = document.createElement("div");
  this.cursor.className = "cursor";
  this.cursor.hidden = true;
  element.appendChild(this.cursor);
}

// The three shades (code page 437 B0h-B2h) are drawn as patterns of the
// page's own pixels, which tile across cells and rows as a font's glyphs do
// not; their glyphs stay in the text, unseen. Classes s1-s3, by code point.
const SHADE_CLASSES = {
  0x2591: " s1",
  0x2592: " s2",
  0x2593: " s3"
};

// The other line and block glyphs are stretched a little upwards and
// downwards past their row (class ln), which cuts them off at its edges:
// the browser places a glyph by its font's ascent rounded to a whole CSS
// pixel, which at some sizes leaves a glyph short of its row's edge by up
// to a device pixel and a half, a seam in a line that runs down.
function cellClass(code, attr) {
  const shade = SHADE_CLASSES[code];
  if (shade) return ATTRIBUTE_CLASSES[attr] + shade;
  return ATTRIBUTE_CLASSES[attr] + (code >= 0x2500 && code <= 0x259f ? " ln" : "");
}

// Line and block glyphs (U+2500-U+259F) begin spans of their own, one for
// each run of the same glyph, so that each starts on its cell's edge: a
// glyph placed by the font's advance after text would stand a fraction of
// a pixel off the one above or below it.
function runKey(code, attr) {
  return code >= 0x2500 && code <= 0x259f ? attr * 65536 + code : attr;
}

// Paints row y (1-25) from 80 UTF-16 code units and 80 PC attributes. When
// the row's runs are those it already shows, only the texts that changed
// are replaced (a step of the credit line is one text).
Screen.prototype.paintRow = function(y, text, attrs) {
  const runs = [];
  let start = 0;
  let key = runKey(text[0], attrs[0]);
  for (let x = 1; x <= COLUMNS; x++) {
    const next = x < COLUMNS ? runKey(text[x], attrs[x]) : -1;
    if (next === key) continue;
    const part = String.fromCharCode.apply(null, text.subarray(start, x));
    runs.push({key, start, cells: x - start, text: part});
    start = x;
    key = next;
  }
  const row = this.rows[y - 1];
  const shown = row.runs;
  if (shown && shown.length === runs.length &&
      runs.every((run, i) => run.key === shown[i].key && run.cells === shown[i].cells)) {
    runs.forEach((run, i) => {
      if (run.text !== shown[i].text) row.children[i].textContent = run.text;
    });
  } else {
    row.replaceChildren(...runs.map((run) => {
      const span = document.createElement("span");
      span.className = cellClass(text[run.start], attrs[run.start]);
      span.style.setProperty("--cells", run.cells);
      span.textContent = run.text;
      return span;
    }));
  }
  row.runs = runs;
};

// Puts the cursor on column x, row y (from 1), over scan lines first to
// last of the cell's 8, in PC colour fg; or hides it.
Screen.prototype.setCursor = function(x, y, first, last, fg, shown) {
  // A frame that moved nothing leaves the cursor's style alone, which
  // spares the browser a style pass on every step of the credit line.
  const where = [x, y, first, last, fg, shown].join();
  if (where === this.cursorWhere) return;
  this.cursorWhere = where;
  const style = this.cursor.style;
  style.setProperty("--x", x - 1);
  style.setProperty("--y", y - 1);
  style.setProperty("--first", first);
  style.setProperty("--lines", last - first + 1);
  this.cursor.className = "cursor c" + fg;
  this.cursor.dataset.x = x;
  this.cursor.dataset.y = y;
  this.cursor.hidden = !shown;
};

Screen.prototype.hideCursor = function() {
  this.cursorWhere = "";
  this.cursor.hidden = true;
};

// The screen's text, row by row, for whoever reads it back.
Screen.prototype.text = function() {
  return this.rows.map((row) => row.textContent);
};

// The page's zoom (Ctrl and +), as far as the browser tells it: the
// window's outer size does not change with it where the inner one does
// (Chromium, Safari). The outer width also counts the window's borders, a
// few pixels, so a ratio that near 1 is no zoom; and the outer height
// counts the browser's bars, so a ratio that leaves them no plausible
// height is a panel beside the page (a side bar, the developer tools), not
// a zoom.
function pageZoom() {
  const zoom = window.outerWidth / window.innerWidth;
  const bars = window.outerHeight - window.innerHeight * zoom;
  return Math.abs(zoom - 1) > 0.04 && bars > -8 && bars < 250 ? zoom : 1;
}

// Sizes and places the screen in its box. The cell is chosen in CSS
// pixels, as large as fits the box would have at a zoom of 1, so that
// zooming in enlarges the screen as it does text (the box then scrolls),
// and never smaller than fits the box as it is; then it is rounded down
// to whole device pixels: a cell is a whole number of them wide, a row the
// whole number just under the font's full height (a row's box cuts off
// the rest of a line glyph's height), and each span as many cells wide as
// it holds, so that its colours and shades begin and end on the grid
// whatever the font's own advance comes to at that size. Line glyphs then
// meet their neighbours, and shades continue across spans and rows.
Screen.prototype.fit = function(box) {
  const ratio = window.devicePixelRatio || 1;
  const rowFor = (cell) => Math.floor(cell / glyphWidth * glyphHeight);
  const area = box.getBoundingClientRect();
  // What the box would measure at a zoom of 1, in the CSS pixels of now:
  // the window grows by the zoom, the page's other parts keep their size.
  const zoom = pageZoom();
  const width = Math.max(area.width, area.width + window.innerWidth * (zoom - 1));
  const height = Math.max(area.height, area.height + window.innerHeight * (zoom - 1));
  let cell = Math.max(1, Math.floor(width * ratio / COLUMNS));
  while (cell > 1 && rowFor(cell) * ROWS > height * ratio) cell--;
  const row = rowFor(cell);
  const style = this.element.style;
  style.setProperty("--font", cell / glyphWidth / ratio + "px");
  style.setProperty("--cell", cell / ratio + "px");
  style.setProperty("--row", row / ratio + "px");
  style.setProperty("--dot", 1 / ratio + "px");
  // Past each edge half a CSS pixel (the rounding of the ascent) and one
  // device pixel more.
  style.setProperty("--stretch", (row + 2 * (ratio / 2 + 1)) / row);
  // Centred where it fits, else from the box's top left corner, on the
  // device pixels' grid.
  const grid = (at) => Math.round(at * ratio) / ratio;
  const left = Math.max(0, (area.width - COLUMNS * cell / ratio) / 2);
  const top = Math.max(0, (area.height - ROWS * row / ratio) / 2);
  style.left = grid(area.left + left) - area.left + "px";
  style.top = grid(area.top + top) - area.top + "px";
};

// Measures the font's advance and full height (an inline box of text is
// as high as the font's ascent and descent) once it has loaded.
Screen.prototype.measureFont = function() {
  const probe = document.createElement("div");
  const text = document.createElement("span");
  probe.className = "probe";
  text.textContent = "\u2588".repeat(10);
  probe.appendChild(text);
  this.element.appendChild(probe);
  const box = text.getBoundingClientRect();
  probe.remove();
  if (box.width > 0 && box.height > 0) {
    glyphWidth = box.width / 10 / 100;
    glyphHeight = box.height / 100;
  }
};
