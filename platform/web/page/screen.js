// The emulated 80x25 PC screen in the page. It is drawn on a canvas in the
// device's own pixels: every cell is a whole number of them, the frames'
// lines and the blocks are drawn on that grid rather than taken from the
// font, and the canvas is sized and placed so that the browser shows each
// of its pixels as one pixel of the display, whatever the zoom. The text
// stays in the page as the canvas's content, a row of text for each row of
// the screen, for reading back, copying and assistive technology: the
// browser keeps it for them and neither lays it out nor paints it, so that
// a row that changes costs its drawing on the canvas alone.
"use strict";

const COLUMNS = 80;
const ROWS = 25;

// The PC's 16 colours, by number.
const PC_COLOURS = [
  "#000000", "#0000aa", "#00aa00", "#00aaaa", "#aa0000", "#aa00aa", "#aa5500", "#aaaaaa", "#555555",
  "#5555ff", "#55ff55", "#55ffff", "#ff5555", "#ff55ff", "#ffff55", "#ffffff"
];

// The line glyphs of code page 437, drawn as strokes on the cell's grid so
// that they meet their neighbours' on every side. Columns: the code point,
// then its arms toward the top, the right, the bottom and the left, each 0
// (none), 1 (a single line) or 2 (a double line).
const LINE_ARMS = new Map([
  [0x2500, "0101"], [0x2502, "1010"], [0x250c, "0110"], [0x2510, "0011"], [0x2514, "1100"],
  [0x2518, "1001"], [0x251c, "1110"], [0x2524, "1011"], [0x252c, "0111"], [0x2534, "1101"],
  [0x253c, "1111"], [0x2550, "0202"], [0x2551, "2020"], [0x2552, "0210"], [0x2553, "0120"],
  [0x2554, "0220"], [0x2555, "0012"], [0x2556, "0021"], [0x2557, "0022"], [0x2558, "1200"],
  [0x2559, "2100"], [0x255a, "2200"], [0x255b, "1002"], [0x255c, "2001"], [0x255d, "2002"],
  [0x255e, "1210"], [0x255f, "2120"], [0x2560, "2220"], [0x2561, "1012"], [0x2562, "2021"],
  [0x2563, "2022"], [0x2564, "0212"], [0x2565, "0121"], [0x2566, "0222"], [0x2567, "1202"],
  [0x2568, "2101"], [0x2569, "2202"], [0x256a, "1212"], [0x256b, "2121"], [0x256c, "2222"],
].map(([code, arms]) => [code, Array.from(arms, Number)]));

// The blocks: which halves of the cell each fills. Columns: the code
// point, then its left, top, right and bottom edge in halves of the cell.
const BLOCKS = new Map([
  [0x2580, [0, 0, 2, 1]], [0x2584, [0, 1, 2, 2]], [0x2588, [0, 0, 2, 2]], [0x258c, [0, 0, 1, 2]],
  [0x2590, [1, 0, 2, 2]]
]);

// The three shades, as which pixels of each square of two by two device
// pixels take the foreground (left top, right top, left bottom, right
// bottom): one in four, two and three, continuing across cells and rows.
const SHADES = new Map([[0x2591, [0, 1, 0, 0]], [0x2592, [0, 1, 1, 0]], [0x2593, [1, 1, 1, 0]]]);

// DejaVu Sans Mono's strokes of its single lines, per unit of its advance:
// across a horizontal line and across a vertical one.
const LINE_ACROSS = 172 / 1233;
const LINE_DOWN = 160 / 1233;

// Bit 7 of an attribute blinks the foreground, as the PC does in text
// modes, about twice a second.
const BLINK_MS = 534;

// The font's advance, full height and ascent per unit of font size, measured
// once the font has loaded; until then those of DejaVu Sans Mono.
let glyphWidth = 0.602;
let glyphHeight = 1.164;
let glyphAscent = 0.928;

// The smallest length of CSS pixels that is a whole number of device pixels
// at ratio (each to a CSS pixel), with that number: a box of a whole number
// of such lengths, at a whole number of them from the page's corner, covers
// whole device pixels exactly, where the browser rounds a box to whole CSS
// pixels (Chromium's emulated ratios) as where it rounds to device pixels.
// A ratio that no length up to 100 fits is taken as it is.
function pixelGrid(ratio) {
  for (let css = 1; css <= 100; css++) {
    const device = Math.round(css * ratio);
    if (Math.abs(css * ratio - device) < 1e-4 * css) return {css, device};
  }
  return {css: 1, device: ratio};
}

// The screen starts empty: the rows are drawn once it has a size (fit), and
// their glyphs once the font is in (measureFont), as the page's own text
// shows only in its font.
function Screen(element) {
  this.element = element;
  this.canvas = document.createElement("canvas");
  element.appendChild(this.canvas);
  this.context = this.canvas.getContext("2d");
  this.rows = [];  // the text of each row, for reading back
  this.shown = []; // what each row holds: {text, attrs, blinks}, or undefined
  for (let y = 0; y < ROWS; y++) {
    const row = document.createElement("div");
    this.canvas.appendChild(row);
    this.rows.push(row);
  }
  this.cell = 0; // device pixels to a cell, and to a row; 0 until fitted
  this.row = 0;
  this.fontIn = false; // whether glyphs are drawn (the font has loaded)
  this.patterns = new Map();
  this.joining = new Map(); // code -> whether its glyph joins others in a text (joins)
  this.blinkTimer = 0;
  this.blinkOff = false;
  // Where the cursor is and how it looks: column and row from 1, scan lines
  // first to last of the cell's 8, its PC colour, and whether it shows.
  this.cursor = {x: 1, y: 1, first: 6, last: 7, fg: 7, shown: false};
}

// Paints row y (1-25) from 80 UTF-16 code units and 80 PC attributes. Only
// the cells that changed are drawn again, with one more on either side (a
// glyph may reach a little into its neighbours).
Screen.prototype.paintRow = function(y, text, attrs) {
  const was = this.shown[y - 1];
  const shown = {text: String.fromCharCode.apply(null, text), attrs: Uint8Array.from(attrs)};
  shown.blinks = shown.attrs.some((a) => a & 0x80);
  this.shown[y - 1] = shown;
  let from = 0, to = COLUMNS;
  if (was) {
    while (from < to && was.text[from] === shown.text[from] &&
           was.attrs[from] === shown.attrs[from])
      from++;
    while (to > from && was.text[to - 1] === shown.text[to - 1] &&
           was.attrs[to - 1] === shown.attrs[to - 1])
      to--;
    if (from === to) return;
  }
  this.rows[y - 1].textContent = shown.text;
  this.drawRow(y, Math.max(0, from - 1), Math.min(COLUMNS, to + 1));
  this.keepBlinking();
};

// Puts the cursor on column x, row y (from 1), over scan lines first to
// last of the cell's 8, in PC colour fg; or hides it. The rows it leaves
// and enters are drawn again.
Screen.prototype.setCursor = function(x, y, first, last, fg, shown) {
  const was = this.cursor;
  if (was.x === x && was.y === y && was.first === first && was.last === last && was.fg === fg &&
      was.shown === !!shown)
    return;
  this.cursor = {x, y, first, last, fg, shown: !!shown};
  this.drawRow(was.y);
  if (y !== was.y) this.drawRow(y);
};

Screen.prototype.hideCursor = function() {
  const c = this.cursor;
  this.setCursor(c.x, c.y, c.first, c.last, c.fg, false);
};

// The screen's text, row by row, for whoever reads it back.
Screen.prototype.text = function() {
  return this.rows.map((row) => row.textContent);
};

// Draws the cells from column from to column to (from 0, to not drawn; the
// whole row without them) of row y (1-25) as they are held, with the cursor
// where it stands on them; nothing until the screen has a size. The
// backgrounds go first, a rectangle for each run of one colour, then the
// glyphs from the left, each run of cells that draw alike at once: the
// font's glyphs of one colour as one text, a shade or a line across as one
// rectangle. A step of the credit line is then a few calls to the canvas
// rather than two or three for each of its cells.
Screen.prototype.drawRow = function(y, from = 0, to = COLUMNS) {
  const shown = this.shown[y - 1];
  if (!this.cell || !shown) return;
  const g = this.context;
  const top = (y - 1) * this.row;
  g.save();
  this.fill = null;
  g.beginPath();
  g.rect(from * this.cell, top, (to - from) * this.cell, this.row);
  g.clip();
  for (let x = from; x < to;) x = this.drawBackground(shown.attrs, x, to, top);
  for (let x = from; x < to;) x = this.drawGlyphs(shown, x, from, to, top);
  const c = this.cursor;
  if (c.shown && c.y === y) {
    const from = top + Math.round(c.first * this.row / 8);
    this.paint(PC_COLOURS[c.fg]);
    g.fillRect(
        (c.x - 1) * this.cell, from, this.cell,
        top + Math.round((c.last + 1) * this.row / 8) - from);
  }
  g.restore();
};

// The background of the cell at column x (from 0) of the row whose top is
// top, and of the cells after it, before column to, of the same colour.
// Returns the column after them.
Screen.prototype.drawBackground = function(attrs, x, to, top) {
  const bg = (attrs[x] >> 4) & 7;
  let end = x + 1;
  while (end < to && ((attrs[end] >> 4) & 7) === bg) end++;
  this.paint(PC_COLOURS[bg]);
  this.context.fillRect(x * this.cell, top, (end - x) * this.cell, this.row);
  return end;
};

// Whether a cell shows no glyph: a blank, or a blinking one while it is off.
Screen.prototype.blank = function(code, attr) {
  return code === 0x20 || code === 0xa0 || (attr & 0x80 && this.blinkOff);
};

// The glyph of the cell at column x (from 0) of shown, a row whose top is
// top drawn from column from, with those of the cells after it, before
// column to, that draw with it. Returns the column after them.
Screen.prototype.drawGlyphs = function(shown, x, from, to, top) {
  const code = shown.text.charCodeAt(x), attr = shown.attrs[x];
  if (this.blank(code, attr)) return x + 1;
  const fg = attr & 15;
  const arms = LINE_ARMS.get(code);
  const block = BLOCKS.get(code);
  const shade = SHADES.get(code);
  if (arms || block || shade) {
    // Shades, blocks the width of the cell and lines across continue from
    // cell to cell, so a run of one of them is drawn as one.
    let end = x + 1;
    if (shade || (block ? block[0] === 0 && block[2] === 2 : !arms[0] && !arms[2])) {
      while (end < to && shown.text.charCodeAt(end) === code && (shown.attrs[end] & 15) === fg &&
             !this.blank(code, shown.attrs[end]))
        end++;
    }
    this.paint(shade ? this.pattern(shade, fg) : PC_COLOURS[fg]);
    this.drawShape(x * this.cell, top, (end - x) * this.cell, arms, block);
    return end;
  }
  if (!this.fontIn) return x + 1;
  this.paint(PC_COLOURS[fg]);
  if (!this.joins(code)) return this.drawAlone(code, x, from, top);
  let end = x + 1, last = x + 1;
  while (end < to && end - x < this.runCells) {
    const next = shown.text.charCodeAt(end), nextAttr = shown.attrs[end];
    if (next === 0x20 || next === 0xa0) {
      end++;
    } else if ((nextAttr & 15) === fg && !this.blank(next, nextAttr) && this.joins(next)) {
      last = ++end;
    } else {
      break;
    }
  }
  this.context.fillText(shown.text.slice(x, last), x * this.cell, top + this.baseline);
  return last;
};

// A glyph of the font drawn on its own in the cell at column x, cut at the
// cell's right edge: drawn cell by cell, the next cell's background would
// cover what reaches past it. Returns the column after it.
Screen.prototype.drawAlone = function(code, x, from, top) {
  const g = this.context;
  g.save();
  g.beginPath();
  g.rect(from * this.cell, top, (x + 1 - from) * this.cell, this.row);
  g.clip();
  g.fillText(String.fromCharCode(code), x * this.cell, top + this.baseline);
  g.restore();
  return x + 1;
};

// Whether code is a glyph of the font that may be drawn in a text with
// others: not one drawn on the cell's grid, its advance the cell, its ink
// keeping to the cell's right edge. Measured once a glyph at each size.
Screen.prototype.joins = function(code) {
  let joins = this.joining.get(code);
  if (joins === undefined) {
    const box = this.context.measureText(String.fromCharCode(code));
    joins = !LINE_ARMS.has(code) && !BLOCKS.has(code) && !SHADES.has(code) &&
        Math.abs(box.width - this.cell) < 0.01 && box.actualBoundingBoxRight <= box.width;
    this.joining.set(code, joins);
  }
  return joins;
};

// A line glyph (its arms), a block, or else a shade, over width from left,
// top: a cell, or a run of like cells where they continue across.
Screen.prototype.drawShape = function(left, top, width, arms, block) {
  if (arms) {
    this.drawLines(left, top, arms, width);
  } else if (block) {
    const across = (half) => Math.floor(half * this.cell / 2);
    const down = (half) => Math.floor(half * this.row / 2);
    this.context.fillRect(
        left + across(block[0]), top + down(block[1]),
        width - this.cell + across(block[2]) - across(block[0]), down(block[3]) - down(block[1]));
  } else {
    this.context.fillRect(left, top, width, this.row);
  }
};

// Sets the canvas's fill style where it is another: the browser parses a
// colour at each setting, and a row sets one for each of its cells.
Screen.prototype.paint = function(style) {
  if (this.fill === style) return;
  this.context.fillStyle = style;
  this.fill = style;
};

// The strokes of a line glyph in the cell at left, top, with arms toward
// the top, right, bottom and left, its right arm reaching width from left
// (a cell, or a run of lines across). A single line runs through the
// middle of the cell; a double line is two strokes, one on either side of
// where the single one would be, so that single and double lines meet.
Screen.prototype.drawLines = function(left, top, [up, right, down, leftArm], width) {
  const g = this.context;
  const across = Math.max(1, Math.round(this.cell * LINE_ACROSS)); // a horizontal stroke's height
  const wide = Math.max(1, Math.round(this.cell * LINE_DOWN));     // a vertical stroke's width
  const cx = left + Math.floor((this.cell - wide) / 2);
  const cy = top + Math.floor((this.row - across) / 2);
  const strokes = (weight) => (weight === 2 ? [-1, 1] : weight === 1 ? [0] : []);
  for (const side of strokes(leftArm)) {
    const end = lineReach(side, up, down, cx, wide);
    g.fillRect(left, cy + side * across, end - left, across);
  }
  for (const side of strokes(right)) {
    const start = 2 * cx + wide - lineReach(side, up, down, cx, wide);
    g.fillRect(start, cy + side * across, left + width - start, across);
  }
  for (const side of strokes(up)) {
    const end = lineReach(side, leftArm, right, cy, across);
    g.fillRect(cx + side * wide, top, wide, end - top);
  }
  for (const side of strokes(down)) {
    const start = 2 * cy + across - lineReach(side, leftArm, right, cy, across);
    g.fillRect(cx + side * wide, start, wide, top + this.row - start);
  }
};

// Where an arm from the left (or the top) of a cell ends, in device pixels
// along it: its stroke is side (0 a single line's, -1 and 1 a double line's
// before and after the middle), the arms across it are before and after
// (0, 1 or 2), and a single line across starts at start, width wide. An
// arm from the right (or the bottom) is its mirror image. Through a single
// line across, or none, the arm reaches the middle; a double line across
// on both sides stops it at its near stroke; a double line across on one
// side is a corner, whose outer stroke reaches the far stroke's far edge
// and inner one the near stroke.
function lineReach(side, before, after, start, wide) {
  if (Math.max(before, after) < 2) return start + wide;
  if (before === 2 && after === 2) return start;
  const outer = side === 0 || (after === 2 ? side < 0 : side > 0);
  return outer ? start + 2 * wide : start;
}

// The pattern of a shade in PC colour fg, aligned to the canvas's pixels.
Screen.prototype.pattern = function(shade, fg) {
  const key = shade.join("") + fg;
  if (!this.patterns.has(key)) {
    const tile = document.createElement("canvas");
    tile.width = tile.height = 2;
    const g = tile.getContext("2d");
    g.fillStyle = PC_COLOURS[fg];
    shade.forEach((on, i) => on && g.fillRect(i % 2, i >> 1, 1, 1));
    this.patterns.set(key, this.context.createPattern(tile, "repeat"));
  }
  return this.patterns.get(key);
};

// Blinking cells are drawn again twice a second while there are any; with
// none, nothing runs.
Screen.prototype.keepBlinking = function() {
  const blinking = this.shown.some((row) => row && row.blinks);
  if (blinking && !this.blinkTimer) {
    this.blinkTimer = setInterval(() => {
      this.blinkOff = !this.blinkOff;
      this.shown.forEach((row, i) => row && row.blinks && this.drawRow(i + 1));
    }, BLINK_MS);
  } else if (!blinking && this.blinkTimer) {
    clearInterval(this.blinkTimer);
    this.blinkTimer = 0;
    this.blinkOff = false;
  }
};

Screen.prototype.drawAll = function() {
  for (let y = 1; y <= ROWS; y++) this.drawRow(y);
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
// to whole device pixels, and a row is the whole number of them just under
// the font's full height at the size whose advance is the cell. The canvas
// is a whole number of the pixel grid's lengths wide and high, with one of
// them clear all round the screen (so that where the browser places it a
// fraction of a pixel off, only clear pixels are cut by its edges), and
// stands on that grid, the screen centred where it fits, else from the
// box's top left corner, the box then scrolling.
Screen.prototype.fit = function(box) {
  const ratio = window.devicePixelRatio || 1;
  const rowFor = (cell) => Math.floor(cell / glyphWidth * glyphHeight);
  const area = box.getBoundingClientRect();
  const fitted = [area.left, area.top, area.width, area.height, ratio].join();
  if (fitted === this.fitted) return;
  this.fitted = fitted;
  // What the box would measure at a zoom of 1, in the CSS pixels of now:
  // the window grows by the zoom, the page's other parts keep their size.
  const zoom = pageZoom();
  const width = Math.max(area.width, area.width + window.innerWidth * (zoom - 1));
  const height = Math.max(area.height, area.height + window.innerHeight * (zoom - 1));
  let cell = Math.max(1, Math.floor(width * ratio / COLUMNS));
  while (cell > 1 && rowFor(cell) * ROWS > height * ratio) cell--;
  const row = rowFor(cell);
  const grid = pixelGrid(ratio);
  const lengths = (pixels) => Math.ceil(pixels / grid.device) + 2;
  const across = lengths(COLUMNS * cell), down = lengths(ROWS * row);
  const resized = cell !== this.cell || row !== this.row ||
      this.canvas.width !== across * grid.device || this.canvas.height !== down * grid.device;
  if (resized) {
    this.canvas.width = across * grid.device;
    this.canvas.height = down * grid.device;
  }
  const canvas = this.canvas.style;
  canvas.width = across * grid.css + "px";
  canvas.height = down * grid.css + "px";
  canvas.left = canvas.top = -grid.css + "px";
  this.margin = grid.device;
  this.cell = cell;
  this.row = row;
  const style = this.element.style;
  style.width = COLUMNS * cell / ratio + "px";
  style.height = ROWS * row / ratio + "px";
  const onGrid = (at) => Math.round(at / grid.css) * grid.css;
  const left = Math.max(0, (area.width - COLUMNS * cell / ratio) / 2);
  const top = Math.max(0, (area.height - ROWS * row / ratio) / 2);
  // The box scrolls only to a screen larger than itself: the canvas's
  // clear edge alone never makes it scroll.
  const fits = COLUMNS * cell / ratio <= area.width && ROWS * row / ratio <= area.height;
  box.style.overflow = fits ? "hidden" : "auto";
  style.left = onGrid(area.left + left) - area.left + "px";
  style.top = onGrid(area.top + top) - area.top + "px";
  if (resized) {
    this.context.setTransform(1, 0, 0, 1, this.margin, this.margin);
    this.setFont();
    this.drawAll();
  }
};

// The canvas's font at the size whose advance is a cell, and where its
// baseline falls in a row: the font's full height centred on the row, as a
// line box centres it, on a whole device pixel.
Screen.prototype.setFont = function() {
  const size = this.cell / glyphWidth;
  this.context.font = size + "px VantorelMono, monospace";
  this.joining = new Map();
  // The browser rounds the size it draws at, so a glyph's advance is the
  // cell give or take a little, which adds up along a text: a text spans
  // only as many cells as keep its last glyph within 0.06 of a device
  // pixel of its cell, where the browser puts it on the same fraction of a
  // pixel (a quarter of one) as it would drawn alone at the cell's edge.
  const miss = Math.abs(this.context.measureText("\u2588").width - this.cell);
  this.runCells = miss > 0 ? Math.max(1, Math.floor(0.06 / miss)) : COLUMNS;
  this.context.textBaseline = "alphabetic";
  this.baseline = Math.round((this.row - size * glyphHeight) / 2 + size * glyphAscent);
};

// Measures the font's advance, full height and ascent once it has loaded
// (or failed to, when the browser's own monospace font stands in), and
// draws the glyphs from then on.
Screen.prototype.measureFont = function() {
  const g = this.context;
  g.font = "100px VantorelMono, monospace";
  const box = g.measureText("\u2588");
  if (box.width > 0 && box.fontBoundingBoxAscent > 0) {
    glyphWidth = box.width / 100;
    glyphAscent = box.fontBoundingBoxAscent / 100;
    glyphHeight = glyphAscent + box.fontBoundingBoxDescent / 100;
  }
  this.fontIn = true;
  // The next fit sizes the rows for these measures, and draws.
  this.cell = 0;
  this.fitted = "";
};
