'use strict';
// The page: files in, a list of them, the settings the engine offers, the chosen file's
// original and result side by side, and downloads. The engine runs in a worker.

const $ = (selector) => document.querySelector(selector);
const kSettingsKey = 'tessaline.settings';
const kFormatKey = 'tessaline.format';
const kFormats = { txt: { caption: 'TXT', extension: '.txt' }, epub: { caption: 'EPUB', extension: '.epub' } };

// --- Sizes and names -----------------------------------------------------------------------

function sizeText(bytes) {
  if (bytes < 1024) return bytes + ' 바이트';
  if (bytes < 1024 * 1024) return (bytes / 1024).toFixed(1) + ' KB';
  return (bytes / 1024 / 1024).toFixed(1) + ' MB';
}

function withExtension(name, extension) {
  const dot = name.lastIndexOf('.');
  const slash = name.lastIndexOf('/');
  return (dot > slash + 1 ? name.slice(0, dot) : name) + extension;
}

// TextDecoder's label for an encoding as the engine names it (its "EUC-KR" is code page 949).
function decoderLabel(encoding) {
  return { 'UTF-8': 'utf-8', 'UTF-16LE': 'utf-16le', 'UTF-16BE': 'utf-16be' }[encoding] || 'euc-kr';
}

// --- A text shown a screenful at a time ----------------------------------------------------

// Lays out only the lines on screen. The scroll bar moves through lines rather than pixels,
// so that a paragraph wrapped over many rows costs no more than any other line.
class LineView {
  constructor(element) {
    this.element = element;
    this.spacer = element.appendChild(document.createElement('div'));
    this.spacer.className = 'spacer';
    this.shown = element.appendChild(document.createElement('div'));
    this.shown.className = 'shown';
    this.text = '';
    this.starts = new Uint32Array(1);
    this.count = 0;
    element.addEventListener('scroll', () => this.draw());
    new ResizeObserver(() => this.draw()).observe(element);
  }

  setText(text) {
    this.text = text;
    let starts = new Uint32Array(1024);
    let count = 0;
    for (let at = 0; at <= text.length; ) {
      if (count === starts.length) {
        const grown = new Uint32Array(starts.length * 2);
        grown.set(starts);
        starts = grown;
      }
      starts[count++] = at;
      const lf = text.indexOf('\n', at);
      if (lf < 0) break;
      at = lf + 1;
    }
    if (count > 1 && starts[count - 1] === text.length) --count; // after the last break
    this.starts = starts;
    this.count = text.length === 0 ? 0 : count;
    this.rowHeight = parseFloat(getComputedStyle(this.shown).lineHeight) || 20;
    // Browsers cap an element's height; the spacer only gives the scroll bar its length.
    this.spacer.style.height = Math.min(this.count * this.rowHeight, 8e6) + 'px';
    this.element.scrollTop = 0;
    this.draw();
  }

  line(index) {
    const end = index + 1 < this.count ? this.starts[index + 1] : this.text.length;
    return this.text.slice(this.starts[index], end).replace(/\r?\n$/, '');
  }

  // The line at the top and how far into it, from where the scroll bar stands.
  position() {
    const room = this.element.scrollHeight - this.element.clientHeight;
    const at = room > 0 ? (this.element.scrollTop / room) * Math.max(this.count - 1, 0) : 0;
    return { first: Math.floor(at), into: at - Math.floor(at) };
  }

  draw() {
    const { first, into } = this.position();
    const height = this.element.clientHeight;
    const rows = [];
    this.shown.replaceChildren();
    let filled = 0;
    for (let index = first; index < this.count && filled < height * 2 + this.rowHeight; ++index) {
      const row = this.shown.appendChild(document.createElement('div'));
      row.textContent = this.line(index);
      rows.push(row);
      filled += row.offsetHeight;
    }
    const offset = rows.length ? rows[0].offsetHeight * into : 0;
    this.shown.style.top = this.element.scrollTop - offset + 'px';
  }

  scrollToLine(index) {
    const room = this.element.scrollHeight - this.element.clientHeight;
    this.element.scrollTop = this.count > 1 ? (index / (this.count - 1)) * room : 0;
    this.draw();
  }
}

// --- The worker ----------------------------------------------------------------------------

const worker = new Worker(URL.createObjectURL(new Blob([kWorkerSource], { type: 'text/javascript' })));
const waiting = new Map(); // request id -> { resolve, progress }
let nextRequest = 1;

function ask(message, progress) {
  const id = nextRequest++;
  return new Promise((resolve) => {
    waiting.set(id, { resolve, progress });
    worker.postMessage({ ...message, id });
  });
}

worker.onmessage = ({ data }) => {
  if (data.type === 'ready') return start(data.options, data.formats);
  const request = waiting.get(data.id);
  if (!request) return;
  if (data.type === 'progress') return request.progress && request.progress(data.text);
  waiting.delete(data.id);
  request.resolve(data);
};

worker.onerror = () => {
  $('#status').textContent = '변환 엔진을 시작하지 못했습니다. 최신 브라우저에서 열어 주세요.';
};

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

function buildSettings() {
  const fields = $('#settings-fields');
  fields.replaceChildren();
  for (const option of options) {
    const label = fields.appendChild(document.createElement('label'));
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

const entries = []; // { file, path, row, state, info, bytes, message, format }
let chosen = null;
let format = 'txt';
let formats = ['txt'];

function start(tableOptions, engineFormats) {
  options = tableOptions;
  formats = engineFormats;
  loadSettings();
  buildSettings();
  const select = $('#format');
  for (const name of formats) select.add(new Option(kFormats[name].caption, name));
  const savedFormat = localStorage.getItem(kFormatKey);
  format = formats.includes(savedFormat) ? savedFormat : formats[0];
  select.value = format;
  document.body.dataset.ready = 'yes';
  $('#status').textContent = '준비됨';
}

$('#format').addEventListener('change', (event) => {
  format = event.target.value;
  try {
    localStorage.setItem(kFormatKey, format);
  } catch (error) {
    // kept for this visit only
  }
  reconvertAll();
});

function addFiles(list) {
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
    converting: entry.progress || '변환 중',
    done: entry.info && entry.info.warning ? '완료 (' + entry.info.warning + ')' : '완료',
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
      download(new Blob([entry.bytes], { type: mediaType(entry) }), resultName(entry));
    });
  }
  entry.row.replaceChildren(...cells);
  entry.row.classList.toggle('chosen', entry === chosen);
  entry.row.dataset.state = entry.state;
}

function mediaType(entry) {
  return entry.format === 'epub' ? 'application/epub+zip' : 'text/plain';
}

function resultName(entry) {
  const header = values.EdtFileHeader || '';
  const slash = entry.path.lastIndexOf('/');
  const name = header + entry.path.slice(slash + 1);
  return withExtension(name, kFormats[entry.format].extension);
}

let converting = false;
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
    const reply = await ask({ type: 'convert', file: entry.file, settings: settingsText(), format }, (text) => {
      entry.progress = text;
      drawRow(entry);
    });
    if (!entries.includes(entry)) continue;
    if (asked !== generation) {
      entry.state = 'waiting';
      continue;
    }
    if (reply.type === 'done') {
      Object.assign(entry, { state: 'done', info: reply.info, bytes: reply.bytes, text: reply.text, format });
    } else {
      Object.assign(entry, { state: 'failed', message: reply.message, bytes: null });
    }
    drawRow(entry);
    if (entry === chosen) showChosen();
  }
  converting = false;
  showProgress();
}

function reconvertAll() {
  ++generation;
  for (const entry of entries) if (entry.state !== 'converting') entry.state = 'waiting';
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
    : entries.length ? `${done}개 파일 변환 완료` : '준비됨';
  $('#download-all').disabled = converting || !entries.some((e) => e.state === 'done');
  document.body.dataset.busy = converting ? 'yes' : 'no';
}

$('#clear').addEventListener('click', () => {
  entries.length = 0;
  chosen = null;
  $('#files tbody').replaceChildren();
  $('#files').hidden = true;
  $('#drop-hint').hidden = false;
  $('#viewer').hidden = true;
  $('#clear').disabled = true;
  showProgress();
});

// --- Choosing and viewing ------------------------------------------------------------------

const originalView = new LineView($('#original'));
const resultView = new LineView($('#result'));

function choose(entry) {
  chosen = entry;
  entries.forEach((e) => e.row.classList.toggle('chosen', e === chosen));
  showChosen();
}

async function showChosen() {
  const entry = chosen;
  if (!entry || entry.state !== 'done') return;
  $('#viewer').hidden = false;
  // A book shows its text; a text file, its own bytes.
  const shown = entry.format === 'epub' ? entry.text : entry.bytes;
  resultView.setText(new TextDecoder(decoderLabel(entry.info.resultEncoding)).decode(shown));
  const toc = $('#toc ol');
  toc.replaceChildren();
  for (const chapter of entry.info.chapters) {
    const item = toc.appendChild(document.createElement('li'));
    item.textContent = chapter.title;
    item.className = 'level' + chapter.level;
    item.addEventListener('click', () => resultView.scrollToLine(chapter.line));
  }
  let original = '';
  try {
    original = new TextDecoder(decoderLabel(entry.info.encoding)).decode(await entry.file.arrayBuffer());
  } catch (error) {
    original = '(원본을 다시 읽을 수 없습니다)';
  }
  if (chosen === entry) originalView.setText(original);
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

function dosStamp(date) {
  return {
    date: ((date.getFullYear() - 1980) << 9) | ((date.getMonth() + 1) << 5) | date.getDate(),
    time: (date.getHours() << 11) | (date.getMinutes() << 5) | (date.getSeconds() >> 1),
  };
}

$('#download-all').addEventListener('click', async () => {
  const taken = new Set();
  const list = [];
  for (const entry of entries) {
    if (entry.state !== 'done') continue;
    const slash = entry.path.lastIndexOf('/');
    let name = entry.path.slice(0, slash + 1) + resultName(entry);
    for (let n = 2; taken.has(name); ++n) name = withExtension(resultName(entry), ` (${n})${kFormats[entry.format].extension}`);
    taken.add(name);
    list.push({ name, bytes: entry.bytes });
  }
  const reply = await ask({ type: 'zip', entries: list, ...dosStamp(new Date()) });
  if (reply.type === 'zipped') download(new Blob([reply.bytes], { type: 'application/zip' }), 'tessaline.zip');
  else $('#status').textContent = reply.message;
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
  const section = $('#settings');
  section.hidden = !section.hidden;
  $('#show-settings').setAttribute('aria-expanded', String(!section.hidden));
});

$('#reset-settings').addEventListener('click', () => {
  for (const option of options) values[option.key] = option.value;
  saveSettings();
  buildSettings();
  reconvertAll();
});
