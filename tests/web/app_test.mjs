// The page as an app, served from localhost as a web server would serve it, in headless
// Chromium: Chromium finds nothing that keeps it from being installed, it starts again with the
// server gone, and a text file shared to it (a phone's "share") lands in its list and comes down
// as the converter writes it. Nothing is installed.
//   node app_test.mjs SITE_DIR TESSALINE_CONVERT SAMPLE_TXT
// Exit 77 (skipped) when Chromium cannot be started here.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

const [siteDir, converter, sample] = process.argv.slice(2);
delete process.env.SOURCE_DATE_EPOCH;
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'tessaline-app-'));
const kTypes = { '.html': 'text/html', '.js': 'text/javascript', '.webmanifest': 'application/manifest+json',
  '.png': 'image/png' };

const server = http.createServer((request, response) => {
  const name = decodeURIComponent(new URL(request.url, 'http://x').pathname).replace(/\/$/, '/index.html');
  const file = path.join(path.resolve(siteDir), path.normalize(name));
  if (request.method !== 'GET' || !file.startsWith(path.resolve(siteDir)) || !fs.existsSync(file)) {
    response.writeHead(404).end();
    return;
  }
  response.writeHead(200, { 'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream' });
  response.end(fs.readFileSync(file));
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const origin = `http://127.0.0.1:${server.address().port}/`;

const failures = [];
function check(ok, what) {
  if (!ok) failures.push(what);
}

let browser;
try {
  browser = await puppeteer.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true,
    args: ['--no-sandbox', '--disable-gpu', '--disable-dev-shm-usage', '--no-first-run'] });
} catch (error) {
  console.log('SKIPPED: Chromium could not be started here: ' + error.message);
  server.close();
  process.exit(77);
}
try {
  const page = await browser.newPage();
  const errors = [];
  page.on('console', (message) => message.type() === 'error' && errors.push(message.text()));
  page.on('pageerror', (error) => errors.push(error.message));
  const cdp = await page.createCDPSession();
  await page.goto(origin);
  await page.waitForSelector('body[data-ready=yes]', { timeout: 30000 });
  await page.waitForFunction(() => navigator.serviceWorker.controller, { timeout: 30000 });

  const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
  check(installabilityErrors.length === 0, 'installability: ' + JSON.stringify(installabilityErrors));

  // The server gone, the app starts from its service worker's cache.
  server.closeAllConnections();
  await new Promise((resolve) => server.close(resolve));
  await page.reload();
  const offline = await page.waitForSelector('body[data-ready=yes]', { timeout: 30000 }).then(() => true, () => false);
  check(offline, 'the app does not start with the server gone');

  // A share as Android sends one: a form POSTed to the share target, here from the page itself
  // (whose own policy forbids forms, so the test steps around it).
  await cdp.send('Page.setBypassCSP', { enabled: true });
  await page.reload();
  await page.waitForSelector('body[data-ready=yes]');
  const bytes = fs.readFileSync(sample);
  const sharedName = '공유된 소설.txt';
  await Promise.all([
    page.waitForNavigation(),
    page.evaluate((name, base64) => {
      const form = document.createElement('form');
      form.method = 'POST';
      form.enctype = 'multipart/form-data';
      form.action = 'share';
      const input = document.createElement('input');
      input.type = 'file';
      input.name = 'texts';
      const files = new DataTransfer();
      files.items.add(new File([Uint8Array.from(atob(base64), (c) => c.charCodeAt(0))], name, { type: 'text/plain' }));
      input.files = files.files;
      form.append(input);
      document.body.append(form);
      form.submit();
    }, sharedName, bytes.toString('base64')),
  ]);
  await page.waitForSelector('body[data-ready=yes]');
  const row = await page.waitForSelector('#files tbody tr[data-state=done]', { timeout: 60000 }).then(() => true, () => false);
  check(row, 'the shared file is not converted');
  if (row) {
    const name = await page.$eval('#files tbody tr td.name', (cell) => cell.textContent);
    check(name === sharedName, 'the shared file is listed as ' + name);
    const downloads = path.join(work, 'downloads');
    await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
    await page.click('#files tbody tr button');
    const file = path.join(downloads, '[#]' + sharedName);
    for (let i = 0; i < 200 && !fs.existsSync(file); ++i) await new Promise((resolve) => setTimeout(resolve, 50));
    await new Promise((resolve) => setTimeout(resolve, 200));
    const expected = path.join(work, 'native.txt');
    execFileSync(converter, [sample, '-o', expected], { stdio: 'ignore' });
    check(fs.existsSync(file) && Buffer.compare(fs.readFileSync(file), fs.readFileSync(expected)) === 0,
      'the shared file\'s result differs from the converter\'s');
  }
  check(errors.length === 0, 'errors in the console: ' + errors.join(' | '));
} finally {
  await browser.close();
  server.close();
  fs.rmSync(work, { recursive: true, force: true });
}

if (failures.length) {
  console.error('FAILED:\n  ' + failures.join('\n  '));
  process.exit(1);
}
console.log('app test passed');
