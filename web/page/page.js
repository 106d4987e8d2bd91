'use strict';
// The page: files in, a list of them, the settings the engine offers, the chosen file's
// original and result side by side, and downloads. The engine runs in a worker.

const $ = (selector) => document.querySelector(selector);
const kSettingsKey = 'tessaline.settings';

// --- Sizes and names -----------------------------------------------------------------------

function sizeText(bytes) {
  if (bytes < 1024) return bytes + ' 바이트';
  if (bytes < 1024 * 1024) return (bytes / 1024).toFixed(1) + ' KB';
  return (bytes / 1024 / 1024).toFixed(1) + ' MB';
}

// Longer names are not kept by every system: Linux keeps 255 bytes, and a browser adds its own
// ending to a file it is downloading.
const kMostNameBytes = 200;
const utf8Length = (text) => new TextEncoder().encode(text).length;

// `header` + `stem` + `ending`, the stem cut short (and marked so) where the whole would be
// longer than a name may be.
function fittedName(header, stem, ending) {
  const room = kMostNameBytes - utf8Length(header + ending);
  if (utf8Length(stem) <= room) return { name: header + stem + ending, shortened: false };
  let cut = '';
  for (const character of stem) {
    if (utf8Length(cut + character + '…') > room) break;
    cut += character;
  }
  return { name: header + cut + '…' + ending, shortened: true };
}

// TextDecoder's label for an encoding as the engine names it (its "EUC-KR" is code page 949).
function decoderLabel(encoding) {
  return { 'UTF-8': 'utf-8', 'UTF-16LE': 'utf-16le', 'UTF-16BE': 'utf-16be' }[encoding] || 'euc-kr';
}

// --- A text shown a screenful at a time ----------------------------------------------------

// Runs `work` when the page has nothing else to do, with the time it may take.
const whenIdle = window.requestIdleCallback
  ? (work) => requestIdleCallback(work)
  : (work) => setTimeout(() => work({ timeRemaining: () => 8 }));

// A scrolled list that lays out only the rows on screen, so that a list of millions costs no
// more than one of ten. The scroll bar moves through rows rather than pixels, so that a row
// wrapped over many lines costs no more than any other. A kind of list says how many rows it
// has (`total`, perhaps an estimate), whether row `index` can be shown (`has`) and what it
// holds (`fill`).
class ScreenList {
  constructor(element) {
    this.element = element;
    this.spacer = element.appendChild(document.createElement('div'));
    this.spacer.className = 'spacer';
    this.shown = element.appendChild(document.createElement('div'));
    this.shown.className = 'shown';
    element.addEventListener('scroll', () => this.draw());
    // A pane of another height has another scroll range: the row at the top stays.
    new ResizeObserver(() => {
      this.showLength(this.top);
      this.draw();
    }).observe(element);
  }

  // Shows the list's rows anew, from the top.
  restart() {
    this.rowHeight = parseFloat(getComputedStyle(this.shown).lineHeight) || 20;
    this.anchor = null;
    this.top = 0;
    this.element.scrollTop = 0;
    this.draw();
    this.showLength(0);
  }

  // The row at the top, with the fraction of it scrolled past, from where the scroll bar stands.
  topRow() {
    // The row last scrolled to stays exact, though the scroll bar stands only at whole pixels.
    if (this.anchor && this.anchor.scrollTop === this.element.scrollTop) return this.anchor.row;
    const room = this.element.scrollHeight - this.element.clientHeight;
    return room > 0 ? (this.element.scrollTop / room) * Math.max(this.total() - 1, 0) : 0;
  }

  // The scroll bar's length for the rows known now, the view staying at row `top`.
  showLength(top) {
    // Browsers cap an element's height; the spacer only gives the scroll bar its length.
    this.spacer.style.height = Math.min(this.total() * this.rowHeight, 8e6) + 'px';
    this.scrollTo(top);
  }

  draw() {
    const at = (this.top = this.topRow());
    const rows = this.total();
    const first = Math.floor(at);
    const height = this.element.clientHeight;
    this.shown.replaceChildren();
    let filled = 0;
    let firstHeight = 0;
    for (let index = first; filled < height * 2 + this.rowHeight && this.has(index); ++index) {
      const row = this.shown.appendChild(document.createElement('div'));
      this.fill(row, index);
      const rowHeight = row.offsetHeight;
      if (index === first) firstHeight = rowHeight;
      filled += rowHeight;
    }
    if (this.total() !== rows) this.showLength(at); // more rows became known for these
    this.shown.style.top = this.element.scrollTop - firstHeight * (at - first) + 'px';
  }

  scrollTo(row) {
    const room = this.element.scrollHeight - this.element.clientHeight;
    const total = this.total();
    const index = Math.min(row, Math.max(total - 1, 0)); // fewer rows than estimated
    this.element.scrollTop = total > 1 ? (index / (total - 1)) * room : 0;
    this.anchor = total > 1 && room > 0 ? { row: index, scrollTop: this.element.scrollTop } : null;
  }

  scrollToRow(index) {
    this.has(index);
    this.scrollTo(index);
    this.draw();
  }
}

// A file's text, a line a row, decoded only for the lines on screen. Its lines are found those
// on screen first and the rest while the page is idle, so that a large file shows at once and
// the page never waits for the whole; the file's head may come first and the whole later.
class TextView extends ScreenList {
  constructor(element) {
    super(element);
    this.setBytes(new Uint8Array(0), 'UTF-8');
  }

  // Shows `bytes`, the whole text or, when `length` is larger, its head until `extend` brings
  // the rest.
  setBytes(bytes, encoding, length = bytes.length) {
    this.bytes = bytes;
    this.length = length;
    this.decoder = new TextDecoder(decoderLabel(encoding));
    // A line break: LF, or in UTF-16 the LF unit, which must stand at an even offset.
    this.newline = { 'UTF-16LE': [10, 0], 'UTF-16BE': [0, 10] }[encoding] || [10];
    this.starts = new Uint32Array(1024);
    this.count = length ? 1 : 0;
    this.scanned = 0; // bytes searched for breaks so far
    this.complete = length === 0;
    this.restart();
    this.searchLater();
  }

  // The whole text, of which the bytes shown so far were the head.
  extend(bytes) {
    this.bytes = bytes;
    this.length = bytes.length;
    this.draw();
    this.searchLater();
  }

  // Finds the remaining lines in short turns while the page is idle, so that reading files and
  // scrolling come first, keeping the line at the top where it is.
  searchLater() {
    const search = (this.search = {}); // a later text or extension stops this search
    const searching = () => !this.complete && this.scanned + this.newline.length <= this.bytes.length;
    const more = (deadline) => {
      if (this.search !== search || !searching()) return;
      const top = this.topRow();
      const until = performance.now() + Math.min(deadline.timeRemaining(), 10);
      do this.scan(this.scanned + (256 << 10), Infinity);
      while (searching() && performance.now() < until);
      this.showLength(top);
      whenIdle(more);
    };
    whenIdle(more);
  }

  // Searches the bytes at hand for breaks up to byte `limit`, or until line `line` has its end.
  scan(limit, line) {
    const bytes = this.bytes;
    const unit = this.newline.length;
    const ten = this.newline.indexOf(10); // where LF stands in a break's unit
    const end = Math.min(limit, bytes.length);
    let at = this.scanned; // the start of a unit
    while (this.count <= line + 1) {
      const found = bytes.indexOf(10, at + ten);
      const start = found - ten; // of the unit holding the LF
      if (found < 0 || start + unit > end) {
        at = Math.max(at, end - (end % unit));
        break;
      }
      if (start % unit === 0 && (unit === 1 || bytes[start + 1 - ten] === 0)) {
        at = start + unit;
        this.add(at);
      } else {
        at = Math.ceil((found + 1 - ten) / unit) * unit;
      }
    }
    this.scanned = at;
    this.complete = at + unit > this.length;
  }

  add(start) {
    if (start >= this.length) return; // nothing after the last break
    if (this.count === this.starts.length) {
      const grown = new Uint32Array(this.starts.length * 2);
      grown.set(this.starts);
      this.starts = grown;
    }
    this.starts[this.count++] = start;
  }

  // Whether line `index` can be shown: it exists and its end is at hand.
  has(index) {
    if (!this.complete && index + 1 >= this.count) this.scan(Infinity, index);
    return index + 1 < this.count || (this.complete && index < this.count);
  }

  // The number of lines, estimated from the part searched until the search is done.
  total() {
    if (this.complete || this.scanned === 0) return this.count;
    return Math.max(this.count, Math.round((this.count * this.length) / this.scanned));
  }

  fill(row, index) {
    const end = index + 1 < this.count ? this.starts[index + 1] : this.length;
    row.textContent = this.decoder.decode(this.bytes.subarray(this.starts[index], end)).replace(/\r?\n$/, '');
  }
}

// A book's chapters, a title a row; choosing one calls `choose` with its line.
class ChapterList extends ScreenList {
  constructor(element) {
    super(element);
    this.setChapters([], () => {});
  }

  setChapters(chapters, choose) {
    this.chapters = chapters;
    this.choose = choose;
    this.restart();
  }

  total() {
    return this.chapters.length;
  }

  has(index) {
    return index < this.chapters.length;
  }

  fill(row, index) {
    const chapter = this.chapters[index];
    row.textContent = chapter.title;
    row.title = chapter.title;
    row.className = 'level' + chapter.level;
    row.addEventListener('click', () => this.choose(chapter.line));
  }
}

// --- The worker ----------------------------------------------------------------------------

const workerUrl = URL.createObjectURL(new Blob([kWorkerSource], { type: 'text/javascript' }));
const waiting = new Map(); // request id -> { resolve, progress, type }
let nextRequest = 1;
let worker = null;
let optionsShown = false;

// A worker with a fresh engine; the first one's options set up the page.
function startWorker() {
  worker = new Worker(workerUrl);
  worker.onmessage = ({ data }) => {
    if (data.type === 'ready') {
      if (!optionsShown) start(data.options);
      optionsShown = true;
      return;
    }
    const request = waiting.get(data.id);
    if (!request) return;
    if (data.type === 'progress') return request.progress && request.progress(data.text);
    waiting.delete(data.id);
    request.resolve(data);
  };
  worker.onerror = () => {
    $('#status').textContent = '변환 엔진을 시작하지 못했습니다. 최신 브라우저에서 열어 주세요.';
  };
}
startWorker();

function ask(message, progress) {
  const id = nextRequest++;
  return new Promise((resolve) => {
    waiting.set(id, { resolve, progress, type: message.type });
    worker.postMessage({ ...message, id });
  });
}

// Stops the conversion under way, if any: the engine cannot be interrupted, so its worker goes
// and a fresh one takes its place. What was asked of it is answered "stopped".
function stopConverting() {
  if (![...waiting.values()].some((request) => request.type === 'convert')) return false;
  worker.terminate();
  for (const [id, request] of waiting) {
    waiting.delete(id);
    request.resolve({ type: 'stopped', id });
  }
  startWorker();
  return true;
}

// --- Settings ------------------------------------------------------------------------------

let options = [];
let values = {};

function loadSettings() {
  let saved = {};
  try {
    saved = JSON.parse(localStorage.getItem(kSettingsKey) || '{}') || {};
  } catch (error) {
    saved = {};
  }
  values = {};
  for (const option of options) {
    const value = saved[option.key];
    const fits =
      option.kind === 'switch' ? typeof value === 'boolean'
      : option.kind === 'text' ? typeof value === 'string'
      : option.choices.some((choice) => choice.word === value);
    values[option.key] = fits ? value : option.value;
  }
}

function saveSettings() {
  try {
    localStorage.setItem(kSettingsKey, JSON.stringify(values));
  } catch (error) {
    // A browser that keeps nothing for a file:// page: the settings last this visit.
  }
}

// The settings as the engine takes them: KEY=VALUE lines, as the converter's --set.
function settingsText() {
  return options
    .map((option) => {
      const value = values[option.key];
      const text = option.kind === 'switch' ? (value ? '1' : '0') : String(value).replace(/[\r\n]/g, '');
      return option.key + '=' + text;
    })
    .join('\n');
}

// The result format stands in the toolbar, beside the downloads; the rest among the settings.
const kToolbarKey = 'CmbResultFormat';

function buildSettings() {
  const fields = $('#settings-fields');
  const toolbar = $('#format-field');
  fields.replaceChildren();
  toolbar.replaceChildren();
  for (const option of options) {
    const label = (option.key === kToolbarKey ? toolbar : fields).appendChild(document.createElement('label'));
    label.title = option.hint;
    let control;
    if (option.kind === 'switch') {
      control = document.createElement('input');
      control.type = 'checkbox';
      control.checked = values[option.key];
      control.addEventListener('change', () => changeSetting(option, control.checked));
      label.append(control, option.caption);
    } else if (option.kind === 'text') {
      control = document.createElement('input');
      control.type = 'text';
      control.value = values[option.key];
      control.addEventListener('change', () => changeSetting(option, control.value));
      label.append(option.caption, control);
    } else {
      control = document.createElement('select');
      for (const choice of option.choices) control.add(new Option(choice.caption, choice.word));
      control.value = values[option.key];
      control.addEventListener('change', () => changeSetting(option, control.value));
      label.append(control);
    }
    control.name = option.key;
    control.setAttribute('aria-label', option.caption);
  }
}

function changeSetting(option, value) {
  values[option.key] = value;
  saveSettings();
  reconvertAll();
}

// --- Files ---------------------------------------------------------------------------------

const entries = []; // { file, path, row, state, info, bytes, text, message }
let chosen = null;

function start(tableOptions) {
  options = tableOptions;
  loadSettings();
  buildSettings();
  document.body.dataset.ready = 'yes';
  $('#status').textContent = '준비됨';
  takeAppFiles();
}

function addFiles(list) {
  stopNote = '';
  for (const { file, path } of list) {
    const entry = { file, path: path || file.name, state: 'waiting' };
    entry.row = document.createElement('tr');
    entry.row.addEventListener('click', () => choose(entry));
    $('#files tbody').append(entry.row);
    entries.push(entry);
    drawRow(entry);
  }
  $('#files').hidden = entries.length === 0;
  $('#drop-hint').hidden = entries.length !== 0;
  $('#clear').disabled = entries.length === 0;
  convertWaiting();
}

function drawRow(entry) {
  const cells = [];
  const cell = (text, className) => {
    const td = document.createElement('td');
    td.textContent = text;
    if (className) td.className = className;
    cells.push(td);
    return td;
  };
  cell(entry.path, 'name');
  cell(entry.info ? entry.info.encoding : '');
  cell(sizeText(entry.file.size), 'number');
  cell(entry.info ? String(entry.info.chapters.length) : '', 'number');
  const state = {
    waiting: '대기 중',
    converting: (entry.restarted ? '설정이 바뀌어 처음부터 다시 변환합니다 ' : '') + (entry.progress || '변환 중'),
    done: '완료' + [entry.info && entry.info.series, entry.info && entry.info.warning]
      .filter(Boolean).map((note) => ' (' + note + ')').join(''),
    failed: entry.message,
  }[entry.state];
  const stateCell = cell(state);
  if (entry.state === 'failed') stateCell.className = 'failed';
  else if (entry.state === 'done' && entry.info.warning) stateCell.className = 'warned';
  const action = cell('');
  if (entry.state === 'done') {
    const button = action.appendChild(document.createElement('button'));
    button.textContent = '받기';
    button.addEventListener('click', (event) => {
      event.stopPropagation();
      const { name, shortened } = resultName(entry);
      download(new Blob([entry.bytes], { type: mediaType(entry) }), name);
      if (shortened) $('#status').textContent = '이름이 너무 길어 줄여서 받았습니다: ' + name;
    });
  }
  entry.row.replaceChildren(...cells);
  entry.row.classList.toggle('chosen', entry === chosen);
  entry.row.dataset.state = entry.state;
}

function mediaType(entry) {
  return entry.info.format === 'epub' ? 'application/epub+zip' : 'text/plain';
}

// The result's file name: the header, then the file's name with the result's extension, and
// " (n)" before it where `number` is given; shortened to fit, and saying so.
function resultName(entry, number) {
  // Control characters, which browsers save each their own way, become "_", as in a ZIP file.
  const name = entry.path.slice(entry.path.lastIndexOf('/') + 1).replace(/[\x00-\x1f\x7f]/g, '_');
  const dot = name.lastIndexOf('.');
  const stem = dot > 0 ? name.slice(0, dot) : name;
  return fittedName(values.EdtFileHeader || '', stem, (number ? ` (${number})` : '') + '.' + entry.info.format);
}

let converting = false;
let stopNote = ''; // why the list is empty, when a conversion was stopped for it
let generation = 0; // which settings the results belong to

async function convertWaiting() {
  if (converting) return;
  converting = true;
  for (;;) {
    const entry = entries.find((e) => e.state === 'waiting');
    if (!entry) break;
    const asked = generation;
    entry.state = 'converting';
    entry.progress = '';
    drawRow(entry);
    showProgress();
    const reply = await ask({ type: 'convert', file: entry.file, settings: settingsText() }, (text) => {
      entry.progress = text;
      drawRow(entry);
    });
    if (!entries.includes(entry)) continue;
    if (asked !== generation || reply.type === 'stopped') {
      entry.state = 'waiting';
      entry.restarted = true;
      continue;
    }
    entry.restarted = false;
    if (reply.type === 'done') {
      Object.assign(entry, { state: 'done', info: reply.info, bytes: reply.bytes, text: reply.text });
    } else {
      Object.assign(entry, { state: 'failed', message: reply.message, info: null, bytes: null, text: null });
    }
    drawRow(entry);
    if (entry === chosen) showChosen();
  }
  converting = false;
  showProgress();
}

function reconvertAll() {
  ++generation;
  for (const entry of entries) {
    if (entry.state === 'converting') {
      entry.restarted = true;
      entry.progress = '';
    } else entry.state = 'waiting';
  }
  stopConverting();
  entries.forEach(drawRow);
  convertWaiting();
}

function showProgress() {
  const done = entries.filter((e) => e.state === 'done' || e.state === 'failed').length;
  const bar = $('#progress');
  bar.hidden = !converting;
  bar.max = Math.max(entries.length, 1);
  bar.value = done;
  $('#status').textContent = converting
    ? `변환 중... ${done}/${entries.length}`
    : entries.length ? `${done}개 파일 변환 완료` : stopNote || '준비됨';
  $('#download-all').disabled = converting || !entries.some((e) => e.state === 'done');
  document.body.dataset.busy = converting ? 'yes' : 'no';
}

$('#clear').addEventListener('click', () => {
  entries.length = 0;
  chosen = null;
  delete document.body.dataset.chosen;
  const stopped = stopConverting();
  $('#files tbody').replaceChildren();
  $('#files').hidden = true;
  $('#drop-hint').hidden = false;
  $('#viewer').hidden = true;
  $('#clear').disabled = true;
  showProgress();
  stopNote = stopped ? '목록을 비워 변환을 멈췄습니다' : '';
  showProgress();
});

// --- Choosing and viewing ------------------------------------------------------------------

const originalView = new TextView($('#original'));
const resultView = new TextView($('#result'));
const chapterList = new ChapterList($('#chapters'));

function choose(entry) {
  chosen = entry;
  document.body.dataset.chosen = '';
  entries.forEach((e) => e.row.classList.toggle('chosen', e === chosen));
  if (phone.matches && entry.state === 'done') showTab('view');
  showChosen();
}

const kHeadBytes = 1 << 20; // even, for UTF-16

// A file's bytes, or null when it cannot be read again (gone, or changed since).
async function readBytes(blob) {
  try {
    return new Uint8Array(await blob.arrayBuffer());
  } catch (error) {
    return null;
  }
}

// The moment a pane first shows the chosen file, for the benchmark; only the last is kept.
function marked(name) {
  performance.clearMarks(name);
  performance.mark(name);
}

async function showChosen() {
  const entry = chosen;
  // A file that failed has nothing to show; one being converted again keeps its last result.
  if (entry && entry.state === 'failed') $('#viewer').hidden = true;
  if (!entry || entry.state !== 'done') return;
  $('#viewer').hidden = false;
  // A book shows its text; a text file, its own bytes.
  if (entry.info.format === 'epub') resultView.setBytes(entry.text, 'UTF-8');
  else resultView.setBytes(entry.bytes, entry.info.resultEncoding);
  marked('result shown');
  chapterList.setChapters(entry.info.chapters, (line) => {
    showPane('result');
    resultView.scrollToRow(line);
  });
  // The head first, enough for a screen, so that a large file shows before it is read whole.
  const head = entry.file.size > kHeadBytes ? await readBytes(entry.file.slice(0, kHeadBytes)) : null;
  if (chosen !== entry) return;
  if (head) {
    originalView.setBytes(head, entry.info.encoding, entry.file.size);
    marked('original shown');
  }
  const whole = await readBytes(entry.file);
  if (chosen !== entry) return;
  if (!whole) originalView.setBytes(new TextEncoder().encode('(원본을 다시 읽을 수 없습니다)'), 'UTF-8');
  else if (head) originalView.extend(whole);
  else originalView.setBytes(whole, entry.info.encoding);
  if (!head) marked('original shown');
}

// --- Downloads -----------------------------------------------------------------------------

function download(blob, name) {
  const link = document.createElement('a');
  link.href = URL.createObjectURL(blob);
  link.download = name;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 60000);
}

// Now on this computer's clock, as seconds a UTC calendar reads: unpacked files are dated in
// the reader's time, as ZIP dates are.
function localSeconds(date) {
  return Math.floor(date.getTime() / 1000) - date.getTimezoneOffset() * 60;
}

$('#download-all').addEventListener('click', async () => {
  const taken = new Set();
  const list = [];
  let shortened = 0;
  for (const entry of entries) {
    if (entry.state !== 'done') continue;
    const folder = entry.path.slice(0, entry.path.lastIndexOf('/') + 1);
    let result = resultName(entry);
    for (let n = 2; taken.has(folder + result.name); ++n) result = resultName(entry, n);
    taken.add(folder + result.name);
    if (result.shortened) ++shortened;
    list.push({ name: folder + result.name, bytes: entry.bytes });
  }
  const reply = await ask({ type: 'zip', entries: list, seconds: localSeconds(new Date()) });
  if (reply.type === 'zipped') download(new Blob([reply.bytes], { type: 'application/zip' }), 'tessaline.zip');
  if (reply.type === 'failed') $('#status').textContent = reply.message;
  else if (reply.type === 'zipped' && shortened)
    $('#status').textContent = `이름이 너무 긴 파일 ${shortened}개는 줄여서 묶었습니다`;
});

// --- Taking files in -----------------------------------------------------------------------

$('#choose-files').addEventListener('change', (event) => {
  addFiles([...event.target.files].map((file) => ({ file })));
  event.target.value = '';
});

// A folder gives its text files, as the desktop program takes a dropped folder.
const isText = (name) => /\.txt$/i.test(name);

$('#choose-folder').addEventListener('change', (event) => {
  const files = [...event.target.files].filter((file) => isText(file.name));
  files.sort((a, b) => a.webkitRelativePath.localeCompare(b.webkitRelativePath, 'ko', { numeric: true }));
  addFiles(files.map((file) => ({ file, path: file.webkitRelativePath })));
  event.target.value = '';
});

function readEntries(reader) {
  return new Promise((resolve, reject) => reader.readEntries(resolve, reject));
}

async function filesBelow(entry, path) {
  if (entry.isFile) return [{ file: await new Promise((resolve, reject) => entry.file(resolve, reject)), path }];
  const found = [];
  const reader = entry.createReader();
  for (let batch; (batch = await readEntries(reader)).length; ) {
    for (const child of batch) {
      if (child.isFile && !isText(child.name)) continue;
      found.push(...(await filesBelow(child, path + '/' + child.name)));
    }
  }
  return found.sort((a, b) => a.path.localeCompare(b.path, 'ko', { numeric: true }));
}

const dropArea = document.body;
dropArea.addEventListener('dragover', (event) => {
  event.preventDefault();
  $('#drop').classList.add('over');
});
dropArea.addEventListener('dragleave', () => $('#drop').classList.remove('over'));
dropArea.addEventListener('drop', async (event) => {
  event.preventDefault();
  $('#drop').classList.remove('over');
  const items = [...event.dataTransfer.items].filter((item) => item.kind === 'file');
  const dropped = items.map((item) => ({ entry: item.webkitGetAsEntry && item.webkitGetAsEntry(), file: item.getAsFile() }));
  const list = [];
  for (const { entry, file } of dropped) {
    try {
      if (entry && entry.isDirectory) list.push(...(await filesBelow(entry, entry.name)));
      else if (file) list.push({ file });
    } catch (error) {
      $('#status').textContent = '끌어다 놓은 폴더를 읽을 수 없습니다';
    }
  }
  addFiles(list);
});

$('#show-settings').addEventListener('click', () => {
  const open = document.body.dataset.settings !== 'open';
  if (open) document.body.dataset.settings = 'open';
  else delete document.body.dataset.settings;
  $('#show-settings').setAttribute('aria-expanded', String(open));
});

// On a phone the list, the result and the settings each fill the screen, one at a time.
const phone = window.matchMedia('(max-width: 700px)');

function showTab(tab) {
  document.body.dataset.tab = tab;
  for (const button of document.querySelectorAll('#tabs button'))
    button.setAttribute('aria-selected', String(button.dataset.tab === tab));
}

function showPane(pane) {
  document.body.dataset.pane = pane;
  for (const button of document.querySelectorAll('#panes button'))
    button.setAttribute('aria-selected', String(button.dataset.pane === pane));
}

for (const button of document.querySelectorAll('#tabs button'))
  button.addEventListener('click', () => showTab(button.dataset.tab));
for (const button of document.querySelectorAll('#panes button'))
  button.addEventListener('click', () => showPane(button.dataset.pane));

$('#reset-settings').addEventListener('click', () => {
  for (const option of options) values[option.key] = option.value;
  saveSettings();
  buildSettings();
  reconvertAll();
});

// --- The installed app -----------------------------------------------------------------------

// Served as an app (the page with a manifest): its service worker keeps it for starts without a
// network, and brings files shared to it; the system may also open text files with it.
const isApp = document.querySelector('link[rel=manifest]') && 'serviceWorker' in navigator;
if (isApp) {
  navigator.serviceWorker.register('sw.js').catch(() => {
    // Without it the page still works; it only does not start offline.
  });
}

// Files shared to the app wait in its service worker's cache until the page takes them.
async function takeSharedFiles() {
  if (!new URLSearchParams(location.search).has('shared') || !('caches' in window)) return;
  history.replaceState(null, '', location.pathname);
  const cache = await caches.open('tessaline-shared');
  const list = [];
  for (const request of await cache.keys()) {
    const response = await cache.match(request);
    const name = decodeURIComponent(response.headers.get('X-Name') || 'shared.txt');
    const lastModified = Number(response.headers.get('X-Modified')) || Date.now();
    list.push({ file: new File([await response.blob()], name, { lastModified }) });
    await cache.delete(request);
  }
  if (list.length) {
    showTab('files');
    addFiles(list);
  }
}

function takeAppFiles() {
  if (!isApp) return;
  takeSharedFiles().catch(() => {
    $('#status').textContent = '공유받은 파일을 읽을 수 없습니다';
  });
  // Text files opened with the app from the system.
  if ('launchQueue' in window) {
    window.launchQueue.setConsumer(async ({ files }) => {
      const list = [];
      for (const handle of files || []) list.push({ file: await handle.getFile() });
      if (list.length) addFiles(list);
    });
  }
}
