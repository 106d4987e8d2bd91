'use strict';
// The engine away from the page, so that a long conversion never freezes it. One request at a
// time, in the order they came.

let engine = null;
let current = null; // the conversion under way, which progress texts belong to
const encoder = new TextEncoder();

// WebAssembly memory never shrinks: an engine that grew this large for one file is replaced by
// a fresh one, so that the memory goes back once the file is done.
const kKeptMemory = 64 << 20;

// The engine is compiled at once from its script's own bytes: compiling it in the background
// first asks for them by a request, which the page's policy blocks with an error every start.
function startEngine() {
  engine = TessalineEngine({
    onProgress: (text) => postMessage({ type: 'progress', id: current, text }),
  });
  return Promise.resolve();
}

let ready = startEngine().then(() => {
  const options = JSON.parse(engine.UTF8ToString(engine._tessaline_options()));
  postMessage({ type: 'ready', options });
});

function cString(text) {
  const bytes = encoder.encode(text + '\0');
  const at = engine._malloc(bytes.length);
  if (!at) throw new Error('메모리가 부족합니다');
  engine.HEAPU8.set(bytes, at);
  return at;
}

// The engine's last result, copied out of its memory, which it then gives back.
function takeResult() {
  const info = JSON.parse(engine.UTF8ToString(engine._tessaline_result_info()));
  const at = engine._tessaline_result_data();
  const bytes = engine.HEAPU8.slice(at, at + engine._tessaline_result_size());
  const textAt = engine._tessaline_result_text();
  const text = engine.HEAPU8.slice(textAt, textAt + engine._tessaline_result_text_size());
  engine._tessaline_result_release();
  return { info, bytes, text };
}

// Why a chosen file cannot be read now, in the page's words. A file's contents are read once it
// is converted: the browser refuses one changed since it was chosen, lest it mix two versions.
async function unreadable(file) {
  try {
    await file.arrayBuffer();
    return '파일을 읽을 수 없습니다';
  } catch (error) {
    if (error.name === 'NotReadableError') return '고른 뒤에 바뀐 파일이라 읽지 않았습니다 (파일을 다시 골라 주세요)';
    return '파일을 읽을 수 없습니다 (지워졌거나 읽기 권한이 없습니다)';
  }
}

// The engine could not take a piece: its message.
class Refused extends Error {}

// The pieces handed to the engine: the first must hold the first 64 KB of a file, or all of it.
const kPieceBytes = 1 << 20;

// Reads `file` into the engine as it streams, a piece at a time, so that a large file is never
// held whole but in the engine's text: nothing, or a message.
async function readIntoEngine(file, settingsAt) {
  if (!engine._tessaline_read_begin(settingsAt, file.size)) return takeResult().info.error;
  const pieces = [];
  let pending = 0;
  const hand = () => {
    const at = engine._tessaline_read_buffer(pending);
    if (!at) throw new Refused('메모리가 부족해 변환하지 못했습니다');
    let filled = at;
    for (const piece of pieces) {
      engine.HEAPU8.set(piece, filled);
      filled += piece.length;
    }
    pieces.length = 0;
    const taken = engine._tessaline_read_piece(pending);
    pending = 0;
    if (!taken) throw new Refused(takeResult().info.error);
  };
  let read = 0;
  try {
    const reader = file.stream().getReader();
    for (let piece; !(piece = await reader.read()).done; ) {
      read += piece.value.length;
      if (read > file.size) throw new Error('grown');
      pieces.push(piece.value);
      pending += piece.value.length;
      if (pending >= kPieceBytes) hand();
    }
    if (pending) hand();
    if (read !== file.size) throw new Error('shrunk');
  } catch (error) {
    if (error instanceof Refused) return error.message;
    return await unreadable(file);
  }
  return '';
}

async function convert({ id, file, settings }) {
  const settingsAt = cString(settings);
  const message = await readIntoEngine(file, settingsAt);
  engine._free(settingsAt);
  if (message) return { type: 'failed', id, message };
  const nameAt = cString(file.name);
  current = id;
  const done = engine._tessaline_convert_read(nameAt, Math.floor(file.lastModified / 1000));
  current = null;
  engine._free(nameAt);
  const result = takeResult();
  if (!done) return { type: 'failed', id, message: result.info.error };
  return { type: 'done', id, info: result.info, bytes: result.bytes, text: result.text };
}

function zip({ id, entries, seconds }) {
  engine._tessaline_zip_begin(seconds);
  for (const entry of entries) {
    const name = cString(entry.name);
    const data = engine._malloc(Math.max(entry.bytes.length, 1));
    if (!data) {
      engine._free(name);
      return { type: 'failed', id, message: '메모리가 부족해 ZIP 파일을 만들지 못했습니다' };
    }
    engine.HEAPU8.set(entry.bytes, data);
    const added = engine._tessaline_zip_add(name, data, entry.bytes.length);
    engine._free(name);
    engine._free(data);
    if (!added) {
      const message = takeResult().info.error;
      engine._tessaline_zip_finish();
      engine._tessaline_result_release();
      return { type: 'failed', id, message };
    }
  }
  engine._tessaline_zip_finish();
  return { type: 'zipped', id, bytes: takeResult().bytes };
}

let queue = Promise.resolve();
onmessage = (event) => {
  queue = queue.then(async () => {
    await ready;
    let reply;
    try {
      reply = event.data.type === 'zip' ? zip(event.data) : await convert(event.data);
    } catch (error) {
      reply = { type: 'failed', id: event.data.id, message: '변환하지 못했습니다: ' + error.message };
    }
    postMessage(reply, [reply.bytes, reply.text].filter(Boolean).map((bytes) => bytes.buffer));
    if (engine.HEAPU8.length > kKeptMemory) {
      engine = null;
      ready = startEngine();
    }
  });
};
