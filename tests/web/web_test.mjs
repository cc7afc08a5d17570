// The web build in headless Chromium, driven by puppeteer-core against
// dist/web/ served on 127.0.0.1: loading and main screens read off the
// canvas, held clicks, the save read from the page's file system and decoded
// by the game's own loader, a reload, a purchase, and a tampered save.
//   node web_test.mjs <dist/web> <tappaloo-save> <make_save>
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';

const [webDir, saveTool, makeSave] = process.argv.slice(2);
// Skipped, by name, and not failed, where the build or the test's browser
// driver was never made (scripts/web makes both; scripts/test runs it first).
if (!fs.existsSync(path.join(webDir, 'index.html'))) {
  console.log(`web_tests skipped: ${webDir}/index.html is missing (scripts/web makes it)`);
  process.exit(77);
}
let puppeteer;
try {
  puppeteer = (await import('puppeteer-core')).default;
} catch {
  console.log('web_tests skipped: puppeteer-core is not installed (scripts/web installs it)');
  process.exit(77);
}
let passed = 0, failed = 0;
function check(what, ok, detail = '') {
  if (ok) passed++; else { failed++; console.log(`FAIL: ${what} ${detail}`); }
}

const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.data': 'application/octet-stream' };
const server = http.createServer((req, res) => {
  const name = req.url === '/' ? 'index.html' : path.basename(req.url.split('?')[0]);
  const file = path.join(webDir, name);
  if (!fs.existsSync(file)) { res.writeHead(404); res.end(); return; }
  res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
  fs.createReadStream(file).pipe(res);
});
await new Promise((r) => server.listen(0, '127.0.0.1', r));
const url = `http://127.0.0.1:${server.address().port}/`;

const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'tappaloo-web-'));
const browser = await puppeteer.launch({
  executablePath: '/usr/bin/chromium',
  headless: true,
  userDataDir: profile,  // one profile for the run: the saves survive reloads
  args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
         '--autoplay-policy=no-user-gesture-required', '--window-size=1280,800'],
});
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

try {
  const page = await browser.newPage();
  await page.setViewport({ width: 1280, height: 720 });
  const pixel = (x, y) => page.evaluate((x, y) => {
    const c = document.getElementById('canvas');
    const copy = document.createElement('canvas');
    copy.width = c.width; copy.height = c.height;
    const ctx = copy.getContext('2d');
    ctx.drawImage(c, 0, 0);
    return Array.from(ctx.getImageData(x, y, 1, 1).data);
  }, x, y);
  const near = (a, b, tol = 6) => a && b.every((v, i) => Math.abs(a[i] - v) <= tol);
  const waitPixel = async (x, y, want, seconds) => {
    const end = Date.now() + seconds * 1000;
    while (Date.now() < end) {
      if (near(await pixel(x, y).catch(() => null), want)) return true;
      await sleep(50);
    }
    return false;
  };
  const green = [0, 228, 48], soundOn = [0, 117, 44], red = [230, 41, 55];
  const mainScreen = () => waitPixel(24, 720 - 24, soundOn, 60);
  // A press held long enough for a once-per-frame input read.
  const click = async (x, y) => {
    await page.mouse.move(x, y);
    await page.mouse.down();
    await sleep(120);
    await page.mouse.up();
    await sleep(120);
  };
  const readSave = () => page.evaluate(() => {
    try { return Array.from(FS.readFile('/data/save_data.txt')); } catch (e) { return null; }
  });
  // The save decoded by the game's own loader, through the native save tool.
  const savedScore = async () => {
    const bytes = await readSave();
    if (!bytes) return null;
    const file = path.join(profile, 'save_data.txt');
    fs.writeFileSync(file, Buffer.from(bytes));
    try {
      const out = execFileSync(saveTool, [file], { encoding: 'utf8' });
      return Number(/^score: (-?\d+)$/m.exec(out)[1]);
    } catch (e) { return null; }
  };
  const waitScore = async (want, seconds = 10) => {
    const end = Date.now() + seconds * 1000;
    while (Date.now() < end) { if ((await savedScore()) === want) return true; await sleep(100); }
    return false;
  };
  const writeSave = (bytes) => page.evaluate((bytes) => new Promise((done) => {
    FS.writeFile('/data/save_data.txt', new Uint8Array(bytes));
    FS.syncfs(false, () => done());
  }), Array.from(bytes));

  // Watches every shown frame for the loading bar's green, from the page itself.
  await page.evaluateOnNewDocument(() => {
    window.sawLoadingBar = false;
    const copy = document.createElement('canvas');
    const look = () => {
      const c = document.getElementById('canvas');
      if (c && c.width > 300 && c.height > 560) {
        copy.width = c.width; copy.height = c.height;
        const ctx = copy.getContext('2d');
        ctx.drawImage(c, 0, 0);
        const [r, g, b] = ctx.getImageData(260, 551, 1, 1).data;
        if (Math.abs(r - 0) < 8 && Math.abs(g - 228) < 8 && Math.abs(b - 48) < 8) window.sawLoadingBar = true;
      }
      if (!window.sawLoadingBar) requestAnimationFrame(look);
    };
    requestAnimationFrame(look);
  });
  await page.goto(url, { waitUntil: 'domcontentloaded' });
  check('then the main screen', await mainScreen());
  check('the loading screen showed its bar first', await page.evaluate(() => window.sawLoadingBar));
  await page.screenshot({ path: path.join(os.tmpdir(), 'tappaloo-web-main.png') });
  for (let i = 0; i < 3; i++) await click(640, 400);
  check('three clicks save a score of 3', await waitScore(3), `got ${await savedScore()}`);

  // A second tab on the same profile says the game is open and does not play.
  const second = await browser.newPage();
  await second.setViewport({ width: 1280, height: 720 });
  await second.goto(url, { waitUntil: 'domcontentloaded' });
  check('a second tab refuses to play on the same save',
        await second.waitForSelector('#already-open', { visible: true, timeout: 30000 })
          .then(() => true, () => false));
  await second.screenshot({ path: path.join(os.tmpdir(), 'tappaloo-web-second-tab.png') });
  await second.close();
  await page.bringToFront();
  await click(640, 400);
  check('the first tab plays on', await waitScore(4), `got ${await savedScore()}`);

  await page.reload();
  check('the main screen after a reload', await mainScreen());
  check('the score survives the reload', (await savedScore()) === 4, `got ${await savedScore()}`);

  // A rich player buys the first background and equips it.
  await writeSave(execFileSync(makeSave, ['1000000']));
  await page.reload();
  check('the main screen with the rich save', await mainScreen());
  const before = await pixel(640, 600);
  await click(100, 70);              // PAZAR
  await sleep(300);
  await page.screenshot({ path: path.join(os.tmpdir(), 'tappaloo-web-market.png') });
  await click(1105, 257);            // the first row's SATIN AL
  await click(100, 70);              // close the market
  await click(340, 70);              // ENVANTER
  await sleep(300);
  await page.screenshot({ path: path.join(os.tmpdir(), 'tappaloo-web-inventory.png') });
  await click(300, 310);             // the bought background, row 1
  await sleep(500);
  const after = await pixel(640, 600);
  check('the equipped background changes the picture', before && after && !near(before, after, 2),
        `${before} -> ${after}`);
  await page.screenshot({ path: path.join(os.tmpdir(), 'tappaloo-web-equipped.png') });

  // A save altered in the browser's storage stops the game with the red screen.
  const bytes = await readSave();
  bytes[0] ^= 1;
  await writeSave(bytes);
  await page.reload();
  check('a tampered save shows the corruption screen', await waitPixel(20, 20, red, 60));
  await page.screenshot({ path: path.join(os.tmpdir(), 'tappaloo-web-corrupt.png') });
} catch (e) {
  check('the run', false, e.stack);
} finally {
  await browser.close();
  server.close();
  fs.rmSync(profile, { recursive: true, force: true });
}
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);
