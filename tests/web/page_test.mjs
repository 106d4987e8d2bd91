// Drives the browser page in headless Chromium: a table of files, converted with several
// settings to text files and to books, must come down as exactly the files tessaline-convert
// writes, byte for byte. Also: the page makes
// no request, and its policy stops one that a script would try.
//   node page_test.mjs PAGE_HTML TESSALINE_CONVERT SAMPLE_TXT
// Exit 77 (skipped) when Chromium cannot be started here.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

const [pagePath, converter, sample] = process.argv.slice(2);
delete process.env.SOURCE_DATE_EPOCH; // a book is dated as its file, in the page as in the converter
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'tessaline-page-'));
const kChromium = process.env.CHROMIUM || '/usr/bin/chromium';

function iconv(bytes, to) {
  return execFileSync('iconv', ['-f', 'CP949', '-t', to], { input: bytes });
}

// The files, each a case the reading layer must get right.
function makeInputs() {
  const cp949 = fs.readFileSync(sample);
  const utf8 = iconv(cp949, 'UTF-8');
  const lf = Buffer.from(utf8.toString('utf8').replace(/\r\n/g, '\n'));
  const beyond = Buffer.from(lf.toString('utf8').replace('서연은', '서연😀은 ệ ゔ 𠀋'));
  const binary = Buffer.alloc(3000);
  for (let i = 0; i < binary.length; ++i) binary[i] = (i * 73 + 11) & 0xff;
  const inputs = {
    'cp949-crlf.txt': cp949,
    'cp949-lf.txt': Buffer.from(cp949.toString('latin1').replace(/\r\n/g, '\n'), 'latin1'),
    'utf8-lf.txt': lf,
    'utf8-mark-crlf.txt': Buffer.concat([Buffer.from([0xef, 0xbb, 0xbf]), utf8]),
    'utf16le.txt': Buffer.concat([Buffer.from([0xff, 0xfe]), iconv(cp949, 'UTF-16LE')]),
    'utf16be.txt': Buffer.concat([Buffer.from([0xfe, 0xff]), iconv(cp949, 'UTF-16BE')]),
    'beyond-cp949.txt': beyond,
    'empty.txt': Buffer.alloc(0),
    'binary.dat': binary,
  };
  // A file longer than the head the viewer reads first, in the encoding whose breaks are hardest
  // to find, to be shown but not compared with the converter.
  const long = Buffer.concat([Buffer.from([0xfe, 0xff]), ...Array(2500).fill(iconv(cp949, 'UTF-16BE'))]);
  fs.writeFileSync(path.join(work, 'long-utf16be.txt'), long);
  const folder = path.join(work, 'in');
  fs.mkdirSync(folder);
  for (const [name, bytes] of Object.entries(inputs)) fs.writeFileSync(path.join(folder, name), bytes);
  return Object.keys(inputs).map((name) => path.join(folder, name));
}

// A text file's lines as a reader sees them: its encoding from its mark, else UTF-8 if it is
// valid, else CP949.
function linesOf(bytes) {
  const marks = [['utf-16le', [0xff, 0xfe]], ['utf-16be', [0xfe, 0xff]], ['utf-8', [0xef, 0xbb, 0xbf]]];
  const marked = marks.find(([, mark]) => mark.every((byte, i) => bytes[i] === byte));
  let text;
  if (marked) text = new TextDecoder(marked[0]).decode(bytes);
  else {
    try {
      text = new TextDecoder('utf-8', { fatal: true }).decode(bytes);
    } catch (error) {
      text = new TextDecoder('euc-kr').decode(bytes);
    }
  }
  return text.replace(/\r?\n$/, '').split(/\r?\n/);
}

// The rows the viewer's pane `pane` shows.
function shownRows(page, pane) {
  return page.$$eval(`#${pane} .shown div`, (rows) => rows.map((row) => row.textContent));
}

// Settings as the page's controls set them, and the converter's arguments for the same.
const cases = [
  { name: 'default', set: {} },
  { name: 'smart', set: { ChkSmartReflow: true } },
  {
    name: 'other rules',
    set: { ChkDot: true, ChkDblResult: true, ChkIndent: false, EdtLineEnd: '.!?"”', CmbResultEncoding: 'utf-8' },
  },
  { name: 'source read as CP949', set: { CmbSourceEncoding: 'cp949', ChkDelMarks: false } },
];

function converterArgs(set) {
  const args = [];
  for (const [key, value] of Object.entries(set)) {
    if (key === 'CmbSourceEncoding') args.push('--input-encoding', value);
    else if (key === 'CmbResultEncoding') args.push('--output-encoding', value);
    else args.push('--set', `${key}=${value === true ? 1 : value === false ? 0 : value}`);
  }
  return args;
}

// The converter's result; as the page does, it converts a file cut at a zero byte as far as it
// was read (the page's row warns of the rest).
function nativeResult(input, args) {
  const output = path.join(work, 'native.' + (args.includes('epub') ? 'epub' : 'txt'));
  execFileSync(converter, ['--allow-partial', ...args, input, '-o', output], { stdio: ['ignore', 'ignore', 'ignore'] });
  return fs.readFileSync(output);
}

// The entries of a ZIP file, by name (stored or deflated), through Python's zipfile.
function zipEntries(file) {
  const script =
    'import sys,zipfile,json,base64\n' +
    'z=zipfile.ZipFile(sys.argv[1])\n' +
    'print(json.dumps({n: base64.b64encode(z.read(n)).decode() for n in z.namelist()}))';
  const listed = JSON.parse(execFileSync('python3', ['-c', script, file]).toString());
  return Object.fromEntries(Object.entries(listed).map(([name, data]) => [name, Buffer.from(data, 'base64')]));
}

async function waitForFile(file) {
  for (let i = 0; i < 600; ++i) {
    if (fs.existsSync(file)) return fs.readFileSync(file);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  throw new Error('no download: ' + file);
}

async function launch() {
  try {
    return await puppeteer.launch({
      executablePath: kChromium,
      headless: true,
      args: ['--no-sandbox', '--disable-gpu', '--disable-dev-shm-usage', '--no-first-run'],
    });
  } catch (error) {
    console.log('SKIPPED: Chromium could not be started here: ' + error.message);
    process.exit(77);
  }
}

const failures = [];
function check(ok, what) {
  if (!ok) failures.push(what);
}

const inputs = makeInputs();
// Books are compared once the converter makes them too.
const formats = execFileSync(converter, ['--help']).toString().includes('--format') ? ['txt', 'epub'] : ['txt'];
if (formats.length === 1) console.log('The converter makes no books: the page\'s books are not compared.');
const browser = await launch();
try {
  const page = await browser.newPage();
  const requests = [];
  page.on('request', (request) => requests.push(request.url()));
  const cdp = await page.createCDPSession();
  await cdp.send('Network.enable');
  cdp.on('Network.requestWillBeSent', (event) => requests.push(event.request.url));
  const startErrors = [];
  page.on('console', (message) => message.type() === 'error' && startErrors.push(message.text()));
  const pageUrl = 'file://' + path.resolve(pagePath);
  await page.goto(pageUrl);
  await page.waitForSelector('body[data-ready=yes]', { timeout: 30000 });
  // The engine starts without a word in the console (no request the policy has to block).
  check(startErrors.length === 0, 'errors in the console at the start: ' + startErrors.join(' | '));

  const inputHandle = await page.$('#choose-files');
  await inputHandle.uploadFile(...inputs);
  const idle = () => page.waitForFunction(
    (count) => document.body.dataset.busy === 'no' &&
      document.querySelectorAll('#files tbody tr[data-state=done], #files tbody tr[data-state=failed]').length === count,
    { timeout: 120000 }, inputs.length);

  const table = [];
  for (const [index, testCase] of cases.entries()) {
    // Every setting back to its default, then this case's changes, through the controls.
    await page.evaluate(() => document.querySelector('#reset-settings').click());
    await idle();
    for (const [key, value] of Object.entries(testCase.set)) {
      await page.$eval(`[name=${key}]`, (control, value) => {
        if (control.type === 'checkbox') control.checked = value;
        else control.value = value;
        control.dispatchEvent(new Event('change'));
      }, value);
      await idle();
    }
    if (index === 0) {
      // A binary file comes through as far as it can be read, and its row says what was lost.
      const state = await page.$$eval('#files tbody tr', (rows) =>
        rows.filter((row) => row.cells[0].textContent === 'binary.dat').map((row) => row.cells[4].className + ' ' + row.cells[4].textContent));
      check(/^warned 완료 \(0 바이트 뒤의 \d+바이트를 읽지 못함/.test(state[0]), 'the binary file\'s row: ' + state[0]);
    }
    for (const format of formats) {
      await page.$eval('[name=CmbResultFormat]', (select, format) => {
        select.value = format;
        select.dispatchEvent(new Event('change'));
      }, format);
      await idle();
      const downloads = path.join(work, `downloads-${index}-${format}`);
      await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
      await page.click('#download-all');
      const zip = path.join(downloads, 'tessaline.zip');
      await waitForFile(zip);
      await new Promise((resolve) => setTimeout(resolve, 200));
      const entries = zipEntries(zip);
      const args = [...converterArgs(testCase.set), ...(format === 'epub' ? ['--format', 'epub'] : [])];
      for (const input of inputs) {
        const expected = nativeResult(input, args);
        const got = entries['[#]' + path.basename(input).replace(/\.(txt|dat)$/, '.' + format)];
        const same = got !== undefined && Buffer.compare(got, expected) === 0;
        table.push({ file: path.basename(input), settings: testCase.name, format: format.toUpperCase(), equal: same });
        check(same, `${path.basename(input)} with ${testCase.name} to ${format}: ${got ? got.length : 'no entry'} bytes, native ${expected.length}`);
      }
    }
  }
  await page.$eval('[name=CmbResultFormat]', (select) => {
    select.value = 'txt';
    select.dispatchEvent(new Event('change'));
  });
  await idle();

  // One file's own download, after a reload: the settings were kept.
  await page.reload();
  await page.waitForSelector('body[data-ready=yes]');
  const kept = await page.$eval('[name=CmbSourceEncoding]', (control) => control.value);
  check(kept === 'cp949', 'settings kept across a reload: ' + kept);

  // A rule list with a character CP949 lacks: every file fails with a Korean message.
  await (await page.$('#choose-files')).uploadFile(inputs[0]);
  await page.waitForFunction(() => document.body.dataset.busy === 'no' &&
    document.querySelector('#files tbody tr[data-state=done]'), { timeout: 60000 });
  const single = path.join(work, 'single');
  await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: single });
  await page.click('#files tbody tr button');
  const one = await waitForFile(path.join(single, '[#]cp949-crlf.txt'));
  const expectedOne = nativeResult(inputs[0], converterArgs(cases[3].set));
  check(Buffer.compare(one, expectedOne) === 0, 'a single download equals the converter');
  await page.$eval('[name=EdtLineEnd]', (control) => {
    control.value = '.😀';
    control.dispatchEvent(new Event('change'));
  });
  await page.waitForFunction(() => document.querySelector('#files tbody tr[data-state=failed]'), { timeout: 60000 });
  const message = await page.$eval('#files tbody tr[data-state=failed] .failed', (cell) => cell.textContent);
  check(message === "설정 '행말문자': CP949에 없는 문자가 있습니다", 'message for a rule CP949 cannot hold: ' + message);

  // The policy stops a request that a script tries.
  const attempt = await page.evaluate(() =>
    fetch('http://127.0.0.1:9/').then(() => 'sent', () => 'blocked'));
  check(attempt === 'blocked', 'a fetch from the page was ' + attempt);

  // The viewer: each file's first screen shows its first lines, original and result, and the
  // end of a long file is its last line.
  await page.evaluate(() => {
    document.querySelector('#reset-settings').click();
    document.querySelector('#clear').click();
  });
  const shown = [...inputs.filter((input) => !input.endsWith('.dat')), path.join(work, 'long-utf16be.txt')];
  await (await page.$('#choose-files')).uploadFile(...shown);
  await page.waitForFunction((count) => document.body.dataset.busy === 'no' &&
    document.querySelectorAll('#files tbody tr[data-state=done]').length === count, { timeout: 120000 }, shown.length);
  for (const [index, input] of shown.entries()) {
    await page.evaluate(() => performance.clearMarks());
    await page.click(`#files tbody tr:nth-child(${index + 1})`);
    await page.waitForFunction(() => performance.getEntriesByName('original shown').length, { timeout: 30000 });
    const name = path.basename(input);
    for (const [pane, lines] of [['original', linesOf(fs.readFileSync(input))], ['result', linesOf(nativeResult(input, []))]]) {
      const rows = await shownRows(page, pane);
      const empty = fs.statSync(input).size === 0;
      const same = (empty || rows.length > 5) && rows.every((row, i) => row === lines[i]);
      check(same, `${name}: the ${pane} pane shows ${JSON.stringify(rows.slice(0, 3))}..., not its first lines`);
    }
    if (name.startsWith('long')) {
      const lines = linesOf(fs.readFileSync(input));
      const last = await page.waitForFunction((last) => {
        const pane = document.querySelector('#original');
        pane.scrollTop = pane.scrollHeight;
        pane.dispatchEvent(new Event('scroll'));
        const rows = [...pane.querySelectorAll('.shown div')];
        return rows.length === 1 && rows[0].textContent === last;
      }, { timeout: 30000, polling: 200 }, lines[lines.length - 1]).then(() => true, () => false);
      check(last, `${name}: the original's end is not its last line`);
    }
  }

  // A conversion under way stops when a setting changes (its row says it starts again) and when
  // the list is cleared (the status line says so); the next file is not kept waiting behind it.
  const big = path.join(work, 'big.txt');
  fs.writeFileSync(big, Buffer.concat(Array(60000).fill(fs.readFileSync(sample))));
  await page.evaluate(() => document.querySelector('#clear').click());
  await (await page.$('#choose-files')).uploadFile(big);
  await page.waitForSelector('#files tbody tr[data-state=converting]');
  await page.$eval('[name=ChkSmartReflow]', (control) => {
    control.checked = !control.checked;
    control.dispatchEvent(new Event('change'));
  });
  const restarted = await page.$eval('#files tbody tr', (row) => [row.dataset.state, row.cells[4].textContent]);
  check(restarted[0] === 'converting' && restarted[1].startsWith('설정이 바뀌어 처음부터 다시 변환합니다'),
    'a conversion under way when a setting changed: ' + restarted.join(' '));
  await page.waitForSelector('#files tbody tr[data-state=converting]');
  await page.evaluate(() => document.querySelector('#clear').click());
  await page.waitForFunction(() => document.body.dataset.busy === 'no');
  const cleared = await page.$eval('#status', (status) => status.textContent);
  check(cleared === '목록을 비워 변환을 멈췄습니다', 'the status line after clearing a conversion under way: ' + cleared);
  await (await page.$('#choose-files')).uploadFile(shown[1]);
  await page.waitForSelector('#files tbody tr[data-state=done]', { timeout: 60000 });

  // Names: a tab in a file's name gives the book the converter's title; a result name too long
  // to be saved is shortened, keeping its header and extension, and the status line says so.
  const tabbed = path.join(work, '탭\t이름.txt');
  const long = path.join(work, '가'.repeat(80) + '.txt');
  for (const file of [tabbed, long]) fs.copyFileSync(sample, file);
  await page.evaluate(() => document.querySelector('#clear').click());
  await page.select('[name=CmbResultFormat]', 'epub');
  await (await page.$('#choose-files')).uploadFile(tabbed, long);
  await page.waitForFunction(() => document.querySelectorAll('#files tbody tr[data-state=done]').length === 2,
    { timeout: 60000 });
  const named = path.join(work, 'named');
  await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: named });
  await page.click('#files tbody tr:nth-child(1) button');
  const tabbedBook = await waitForFile(path.join(named, '[#]탭_이름.epub'));
  check(Buffer.compare(tabbedBook, nativeResult(tabbed, ['--format', 'epub'])) === 0,
    'a book of a file with a tab in its name differs from the converter\'s');
  await page.click('#files tbody tr:nth-child(2) button');
  const shortName = '[#]' + '가'.repeat(63) + '….epub';
  await waitForFile(path.join(named, shortName));
  const told = await page.$eval('#status', (status) => status.textContent);
  check(told === '이름이 너무 길어 줄여서 받았습니다: ' + shortName, 'the status line after a long name: ' + told);
  await page.click('#download-all');
  await waitForFile(path.join(named, 'tessaline.zip'));
  await new Promise((resolve) => setTimeout(resolve, 200));
  const zipped = zipEntries(path.join(named, 'tessaline.zip'));
  const toldAll = await page.$eval('#status', (status) => status.textContent);
  check(Object.keys(zipped).includes(shortName) && toldAll === '이름이 너무 긴 파일 1개는 줄여서 묶었습니다',
    'the ZIP of a long name: ' + Object.keys(zipped).join(', ') + '; ' + toldAll);
  // A book is dated as its file in 64 bits, before 1980 (a ZIP's first date), past 2038 (a 32-bit
  // time's last) and in 2100, as the converter dates it.
  const dated = [['1970-01-01T00:00:00Z', 'dated-1970.txt'], ['2038-01-20T00:00:00Z', 'dated-2038.txt'],
    ['2100-01-01T00:00:00Z', 'dated-2100.txt']].map(([when, name]) => {
    const file = path.join(work, name);
    fs.copyFileSync(sample, file);
    fs.utimesSync(file, new Date(when), new Date(when));
    return file;
  });
  await page.evaluate(() => document.querySelector('#clear').click());
  await (await page.$('#choose-files')).uploadFile(...dated);
  await page.waitForFunction(() => document.querySelectorAll('#files tbody tr[data-state=done]').length === 3,
    { timeout: 60000 });
  for (const [index, file] of dated.entries()) {
    await page.click(`#files tbody tr:nth-child(${index + 1}) button`);
    const book = await waitForFile(path.join(named, '[#]' + path.basename(file, '.txt') + '.epub'));
    const native = nativeResult(file, ['--format', 'epub']);
    // The DOS time and date of the first entry.
    check(book.subarray(10, 14).equals(native.subarray(10, 14)), path.basename(file) + ': its entries dated otherwise');
  }
  await page.select('[name=CmbResultFormat]', 'txt');
  await page.evaluate(() => document.querySelector('#clear').click());
  await (await page.$('#choose-files')).uploadFile(...shown);
  await page.waitForFunction((count) => document.body.dataset.busy === 'no' &&
    document.querySelectorAll('#files tbody tr[data-state=done]').length === count, { timeout: 120000 }, shown.length);

  // A file gone since it was chosen, and one changed since: each row says which.
  fs.rmSync(shown[0]);
  fs.appendFileSync(shown[1], '\n덧붙인 줄\n');
  await page.$eval('[name=ChkSmartReflow]', (control) => {
    control.checked = !control.checked;
    control.dispatchEvent(new Event('change'));
  });
  await page.waitForFunction(() => document.body.dataset.busy === 'no' &&
    document.querySelector('#files tbody tr[data-state=failed]'), { timeout: 60000 });
  const gone = await page.$$eval('#files tbody tr[data-state=failed] .failed', (cells) => cells.map((c) => c.textContent));
  check(gone.length === 2 && gone[0] === '파일을 읽을 수 없습니다 (지워졌거나 읽기 권한이 없습니다)' &&
    gone[1] === '고른 뒤에 바뀐 파일이라 읽지 않았습니다 (파일을 다시 골라 주세요)',
    'messages for a file gone and a file changed: ' + gone.join(', '));
  const goneRow = await page.$eval('#files tbody tr[data-state=failed]', (row) => [row.cells[1].textContent, row.cells[3].textContent]);
  check(goneRow.join('') === '', 'a file gone keeps the encoding and chapters of its last reading: ' + goneRow);

  // A phone, by touch: choosing a file, changing the format and downloading; each screen fills
  // the phone, with controls a finger can hit and text to read. Pictures for a person to look at.
  const pictures = path.join(path.dirname(path.resolve(pagePath)), 'page-test', 'pictures');
  fs.mkdirSync(pictures, { recursive: true });
  const phone = await browser.newPage();
  await phone.emulate({ userAgent: 'Mozilla/5.0 (Linux; Android 14) Mobile',
    viewport: { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true } });
  await phone.goto(pageUrl);
  await phone.waitForSelector('body[data-ready=yes]');
  await phone.evaluate(() => document.querySelector('#reset-settings').click());
  await (await phone.$('#choose-files')).uploadFile(inputs[2]);
  await phone.waitForSelector('#files tbody tr[data-state=done]', { timeout: 60000 });
  // Controls under 44x44 CSS pixels and text under 16 pixels among what the screen shows.
  const smallThings = () => phone.evaluate(() => {
    const shown = (element) => element.getClientRects().length && getComputedStyle(element).visibility !== 'hidden';
    const found = [];
    for (const control of document.querySelectorAll('button, select, input:not([type=file]), label.button')) {
      const box = control.getBoundingClientRect();
      if (shown(control) && (box.width < 44 || box.height < 44)) found.push(`${control.outerHTML.slice(0, 60)} ${box.width}x${box.height}`);
    }
    const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
    for (let node; (node = walker.nextNode()); ) {
      const element = node.parentElement;
      const size = parseFloat(getComputedStyle(element).fontSize);
      if (node.textContent.trim() && shown(element) && size < 16) found.push(`"${node.textContent.trim().slice(0, 20)}" ${size}px`);
    }
    return found;
  });
  const screen = async (name) => {
    await phone.screenshot({ path: path.join(pictures, `phone-${name}.png`) });
    const small = await smallThings();
    check(small.length === 0, `phone, ${name}: too small: ${small.slice(0, 5).join('; ')}`);
  };
  await screen('list');
  await phone.tap('#files tbody tr td.name');
  await phone.waitForFunction(() => document.body.dataset.tab === 'view' &&
    document.querySelectorAll('#result .shown div').length > 3);
  const resultBox = await phone.$eval('#result', (pane) => pane.getBoundingClientRect().width);
  check(resultBox > 300, 'phone: the result pane is ' + resultBox + ' px wide');
  await screen('result');
  await phone.tap('#tabs button[data-tab=settings]');
  const fields = await phone.$eval('#settings', (section) => section.getBoundingClientRect().height);
  check(fields > 500, 'phone: the settings take ' + fields + ' px');
  await screen('settings');
  await phone.tap('#tabs button[data-tab=files]');
  const list = await phone.$eval('#drop', (section) => section.getBoundingClientRect().height);
  check(list > 400, 'phone: the list takes ' + list + ' px');
  await phone.tap('[name=CmbResultFormat]');
  await phone.select('[name=CmbResultFormat]', 'epub');
  await phone.waitForSelector('#files tbody tr[data-state=done]', { timeout: 60000 });
  const phoneDownloads = path.join(work, 'phone');
  const phoneCdp = await phone.createCDPSession();
  await phoneCdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: phoneDownloads });
  await phone.tap('#files tbody tr button');
  const book = await waitForFile(path.join(phoneDownloads, '[#]utf8-lf.epub'));
  check(Buffer.compare(book, nativeResult(inputs[2], ['--format', 'epub'])) === 0, 'phone: the book equals the converter\'s');
  await phone.tap('#files tbody tr td.name');
  await phone.waitForFunction(() => document.querySelectorAll('#result .shown div').length > 3);
  await screen('book');
  await phone.close();
  for (const [name, tab] of [['list', null], ['result', 'row'], ['settings', 'settings']]) {
    if (tab === 'row') await page.click('#files tbody tr[data-state=done]');
    if (tab === 'settings') await page.click('#show-settings');
    await page.setViewport({ width: 1280, height: 800 });
    await page.screenshot({ path: path.join(pictures, `desktop-${name}.png`) });
  }
  console.log('Pictures of the page: ' + pictures);

  const foreign = requests.filter((url) => !(url === pageUrl || url.startsWith('blob:') || url.startsWith('data:')) &&
    !url.startsWith('http://127.0.0.1:9/'));
  check(foreign.length === 0, 'requests made: ' + foreign.join(', '));

  console.table(table);
} finally {
  await browser.close();
  fs.rmSync(work, { recursive: true, force: true });
}

if (failures.length) {
  console.error('FAILED:\n  ' + failures.join('\n  '));
  process.exit(1);
}
console.log('page test passed');
