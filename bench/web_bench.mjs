// Times the page in headless Chromium against the native converter on the same machine, one
// after the other in one run: 5 MB with the default rules and the smart mode, 50 MB and 200 MB
// with the default rules, and the browser's memory while converting. Prints figures; never fails
// on speed.
//   node web_bench.mjs PAGE_HTML TESSALINE_CONVERT MAKE_NOVEL
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

const [pagePath, converter, makeNovel] = process.argv.slice(2);
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'tessaline-web-bench-'));
const kRuns = 3;

function novel(bytes) {
  const file = path.join(work, `novel-${bytes}.txt`);
  execFileSync(makeNovel, [String(bytes), file], { stdio: 'ignore' });
  return file;
}

function nativeSeconds(file, args) {
  let best = Infinity;
  for (let run = 0; run < kRuns; ++run) {
    const start = process.hrtime.bigint();
    execFileSync(converter, [...args, file, '-o', path.join(work, 'native.out')], { stdio: 'ignore' });
    best = Math.min(best, Number(process.hrtime.bigint() - start) / 1e9);
  }
  return best;
}

// Resident memory of the browser and every process below it, in bytes.
function browserResident(rootPid) {
  const rows = execFileSync('ps', ['-eo', 'pid=,ppid=,rss=']).toString().trim().split('\n')
    .map((line) => line.trim().split(/\s+/).map(Number));
  const inside = new Set([rootPid]);
  for (let grown = true; grown; ) {
    grown = false;
    for (const [pid, ppid] of rows) if (inside.has(ppid) && !inside.has(pid)) inside.add(pid), (grown = true);
  }
  return rows.filter(([pid]) => inside.has(pid)).reduce((sum, [, , rss]) => sum + rss * 1024, 0);
}

const browser = await puppeteer.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true,
  args: ['--no-sandbox', '--disable-gpu', '--disable-dev-shm-usage', '--no-first-run'] });
const page = await browser.newPage();
await page.setViewport({ width: 1280, height: 900 });
await page.goto('file://' + path.resolve(pagePath));
await page.waitForSelector('body[data-ready=yes]');

async function setSmart(on) {
  await page.evaluate((on) => {
    const box = document.querySelector('[name=ChkSmartReflow]');
    if (box.checked !== on) {
      box.checked = on;
      box.dispatchEvent(new Event('change'));
    }
  }, on);
  await page.waitForFunction(() => document.body.dataset.busy !== 'yes');
}

// Milliseconds from choosing the file to its row saying it is done, as the page measures it.
async function pageMilliseconds(file, sample) {
  await page.evaluate(() => {
    document.querySelector('#clear').click();
    window.benchDone = new Promise((resolve) => {
      let start = 0;
      document.querySelector('#choose-files').addEventListener('change', () => (start = performance.now()),
        { capture: true, once: true });
      const observer = new MutationObserver(() => {
        const row = document.querySelector('#files tbody tr');
        if (row && (row.dataset.state === 'done' || row.dataset.state === 'failed')) {
          observer.disconnect();
          resolve({ ms: performance.now() - start, state: row.dataset.state });
        }
      });
      observer.observe(document.querySelector('#files tbody'), { subtree: true, attributes: true, childList: true });
    });
  });
  await (await page.$('#choose-files')).uploadFile(file);
  let peak = 0;
  const sampling = setInterval(() => (peak = Math.max(peak, sample ? browserResident(browser.process().pid) : 0)), 100);
  const result = await page.evaluate(() => window.benchDone);
  clearInterval(sampling);
  if (result.state !== 'done') throw new Error('the page did not convert ' + file);
  return { ms: result.ms, peak };
}

const small = novel(5_000_000);
const figures = [];
for (const smart of [false, true]) {
  await setSmart(smart);
  let best = Infinity;
  for (let run = 0; run < kRuns; ++run) best = Math.min(best, (await pageMilliseconds(small)).ms);
  const native = nativeSeconds(small, smart ? ['--smart'] : []) * 1000;
  figures.push({ what: `5 MB, ${smart ? 'smart mode' : 'default rules'}`, page_ms: Math.round(best),
    native_ms: Math.round(native), ratio: +(best / native).toFixed(2) });
}
await setSmart(false);

// Large files with the default rules, each from choosing it to its row saying done, beside the
// converter, with the browser's memory above its rest while converting, against the file's size.
const large = [];
for (const bytes of [50_000_000, 200_000_000]) {
  const file = novel(bytes);
  await page.evaluate(() => document.querySelector('#clear').click());
  await new Promise((resolve) => setTimeout(resolve, 1000));
  const baseline = browserResident(browser.process().pid);
  const conversion = await pageMilliseconds(file, true);
  const native = nativeSeconds(file, []) * 1000;
  const size = fs.statSync(file).size;
  figures.push({ what: `${bytes / 1e6} MB, default rules`, page_ms: Math.round(conversion.ms),
    native_ms: Math.round(native), ratio: +(conversion.ms / native).toFixed(2) });
  large.push({ file, size, baseline, peak: conversion.peak });
}
const [fifty] = large;
await page.evaluate(() => document.querySelector('#clear').click());
await new Promise((resolve) => setTimeout(resolve, 1000));
await pageMilliseconds(fifty.file, false);
// From choosing the converted file to both panes' first screen painted, as the page marks them.
const firstScreen = await page.evaluate(async () => {
  performance.clearMarks();
  const start = performance.now();
  const marked = (name) => new Promise((resolve) => {
    const seen = () => performance.getEntriesByName(name).length && (resolve(performance.getEntriesByName(name)[0].startTime - start), true);
    if (seen()) return;
    const observer = new PerformanceObserver(() => seen() && observer.disconnect());
    observer.observe({ type: 'mark', buffered: true });
  });
  const result = marked('result shown');
  const original = marked('original shown');
  document.querySelector('#files tbody tr').click();
  const times = { result: await result, original: await original };
  await new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve)));
  return { ...times, painted: performance.now() - start,
    lines: document.querySelectorAll('#result .shown div, #original .shown div').length };
});
// Shown, with both texts' lines found: the page holds the original and the result.
await new Promise((resolve) => setTimeout(resolve, 5000));
const showing = browserResident(browser.process().pid);
console.table(figures);
console.log(`50 MB: first screen after choosing the converted file: result ${Math.round(firstScreen.result)} ms, ` +
  `original ${Math.round(firstScreen.original)} ms, both painted ${Math.round(firstScreen.painted)} ms ` +
  `(${firstScreen.lines} lines laid out)`);
for (const { size, baseline, peak } of large)
  console.log(`${(size / 2 ** 20).toFixed(0)} MB file: browser memory ${(baseline / 2 ** 20).toFixed(0)} MB at rest; ` +
    `above it, peak while converting ${((peak - baseline) / size).toFixed(2)}x the file`);
console.log(`50 MB file shown, both texts: ${((showing - fifty.baseline) / fifty.size).toFixed(2)}x the file above rest`);
console.log(`tessaline.html: ${fs.statSync(pagePath).size} bytes`);
await browser.close();
fs.rmSync(work, { recursive: true, force: true });
