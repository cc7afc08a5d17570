// One small driver per browser engine, all with the same verbs, so that the
// web tests run the same checks in each: Chromium and Firefox ESR through
// puppeteer-core (CDP and WebDriver BiDi), WebKitGTK's MiniBrowser through
// WebKitWebDriver and selenium-webdriver. Every browser is the system's own.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// What each engine needs installed; an engine without it is named as not run.
export const engines = {
  chromium: { needs: '/usr/bin/chromium', open: openPuppeteer },
  firefox: { needs: '/usr/bin/firefox-esr', open: openPuppeteer },
  webkit: { needs: '/usr/bin/WebKitWebDriver', open: openWebKit },
};

// The page's size in CSS pixels: the game's first window size.
export const WIDTH = 1280, HEIGHT = 720;

// Mesa's software renderer (Firefox's and WebKit's WebGL) draws on the
// page's own thread instead of a thread for each processor: the same
// pixels, and on a machine whose processors are all busy a tenth less work
// for every frame (the threads' hand-offs), measured on 2 cores.
const ONE_THREAD_GL = { LP_NUM_THREADS: '0' };
// WebKit runs the game's wasm on its baseline compiler alone (BBQ, not
// also OMG, its optimizing tier, which compiled the game's code again at
// every start): a start costs 4.5 processor-seconds instead of 7.5, measured
// on 2 cores. What the game does is the same on either tier; Chromium and
// Firefox keep their optimizing tiers.
const WASM_BASELINE = { JSC_useOMGJIT: 'false' };
// Those economies, and Firefox's 30 frames a second below, are the suite's:
// the start-up benchmark turns them off (lean.on = false) to time the
// engines as players have them.
export const lean = { on: true };

// blockSiteData: the browser's own setting that refuses every site's
// storage (Chromium's "block all site data", Firefox's cookie behaviour 2).
// fastFrames: Chromium offers animation frames as fast as it can draw them,
// as a display faster than 60 Hz does. throttled: Chromium as a player's,
// on the X display, slowing a hidden tab's timers and frames as it does
// (puppeteer turns that off by default).
const THROTTLING_OFF = ['--disable-background-timer-throttling', '--disable-backgrounding-occluded-windows',
                        '--disable-renderer-backgrounding'];
async function openPuppeteer(name, profile, { blockSiteData = false, fastFrames = false, throttled = false } = {}) {
  if (blockSiteData && name === 'chromium') {
    fs.mkdirSync(path.join(profile, 'Default'), { recursive: true });
    fs.writeFileSync(path.join(profile, 'Default', 'Preferences'), JSON.stringify(
      { profile: { default_content_setting_values: { cookies: 2 } } }));
  }
  const puppeteer = (await import('puppeteer-core')).default;
  const browser = name === 'chromium'
    ? await puppeteer.launch({
      executablePath: '/usr/bin/chromium',
      headless: !(throttled && process.env.DISPLAY),
      ...(throttled ? { ignoreDefaultArgs: THROTTLING_OFF } : {}),
      userDataDir: profile,  // one profile for the run: the saves survive reloads
      // The page's WebGL on SwiftShader, the page put together on the
      // processor: a GPU compositor on SwiftShader costs the machine a third
      // more for every frame the game draws (1.94 processors at 47 frames a
      // second, against 1.79 at 61, on 2 cores).
      args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-gpu-compositing',
             '--autoplay-policy=no-user-gesture-required', `--window-size=${WIDTH},${HEIGHT + 80}`,
             ...(fastFrames ? ['--disable-frame-rate-limit', '--disable-gpu-vsync'] : []),
             // A hidden tab's intensive throttling (one wake-up a minute) after
             // 10 s hidden instead of a player's five minutes.
             ...(throttled ? ['--enable-features=IntensiveWakeUpThrottling:grace_period_seconds/10'] : [])],
    })
    : await puppeteer.launch({
      browser: 'firefox',
      executablePath: '/usr/bin/firefox-esr',
      // Headless Firefox cannot make touch events; on a display it can.
      headless: !process.env.DISPLAY,
      userDataDir: profile,
      // WebGL on the software renderer, sound without a gesture, and touch
      // events although this machine has no touch screen. Its display offers
      // 30 frames a second, as a 30 Hz screen or a phone saving its battery
      // does (Chromium's and WebKit's offer 60): the game keeps its clock and
      // counts every press at any rate, and a page drawing half the frames
      // leaves the machine's other half to the suite's other entries.
      extraPrefsFirefox: { 'webgl.force-enabled': true, 'media.autoplay.default': 0,
                           'dom.w3c_touch_events.enabled': 1, ...(lean.on ? { 'layout.frame_rate': 30 } : {}),
                           ...(blockSiteData ? { 'network.cookie.cookieBehavior': 2 } : {}) },
      env: { ...process.env, MOZ_WEBGL_FORCE_EGL: '1', ...(lean.on ? ONE_THREAD_GL : {}) },
    });
  const pages = await browser.pages();
  let page = pages[0] || await browser.newPage();
  const setSize = async (touch, width = WIDTH, height = HEIGHT) => {
    await page.setViewport({ width, height, hasTouch: touch, isMobile: touch && width < WIDTH });
  };
  await setSize(false);
  // TAPPALOO_WEB_CONSOLE=1: the pages' console on standard output.
  const listen = (tab) => {
    if (process.env.TAPPALOO_WEB_CONSOLE) tab.on('console', (m) => console.log(`console [${name}]: ${m.text()}`));
  };
  listen(page);
  let quotaSession = null;
  // What a test does in one tab; the first tab's are the driver's own.
  const tabVerbs = (tab) => ({
    async goto(url) { await tab.goto(url, { waitUntil: 'domcontentloaded', timeout: 120000 }); },
    // The page loaded again, as the browser's reload button does.
    async reload() { await tab.reload({ waitUntil: 'domcontentloaded', timeout: 120000 }); },
    async eval(fn, ...args) { return tab.evaluate(fn, ...args); },
    // A press and its release sent together (released at once), count times.
    // The pointer first moves onto the spot: Firefox sends a new page no
    // mousemove for a pointer that has not moved since the last one, and the
    // game knows the pointer by its moves.
    async quickClicks(x, y, count = 1) {
      await tab.mouse.move(x - 1, y);
      await tab.mouse.move(x, y);
      for (let i = 0; i < count; i++) { await tab.mouse.down(); await tab.mouse.up(); }
    },
    // The pointer moved on at once, as a hand does right after a burst.
    async movePointer(x, y) { await tab.mouse.move(x, y); },
    // The mouse wheel turned over the spot: deltaY pixels (100 a notch, + toward the user).
    async wheel(x, y, deltaY) {
      await tab.mouse.move(x, y);
      await tab.mouse.wheel({ deltaY });
    },
    // The page's processor slowed this many times, as a slow machine's is
    // (Chromium only; 1 for full speed).
    slowDown: name === 'chromium' ? async (rate) => {
      const session = await tab.createCDPSession();
      await session.send('Emulation.setCPUThrottlingRate', { rate });
      await session.detach();
    } : null,
    async heldClick(x, y, after = 120) {
      await tab.mouse.move(x - 1, y);
      await tab.mouse.move(x, y);
      await tab.mouse.down();
      await sleep(120);
      await tab.mouse.up();
      await sleep(after);
    },
    async screenshot(file) { await tab.screenshot({ path: file }); },
    // A key pressed and released, held as long as a player holds it.
    async key(name) {
      await tab.keyboard.down(name);
      await sleep(120);
      await tab.keyboard.up(name);
    },
    // Brought to the front: the tab before it is hidden.
    async front() { await tab.bringToFront(); },
    // Closed as a player closes it (no "leave this page?" question).
    async closeTab() { await tab.close({ runBeforeUnload: false }); },
    // The first frame inside the page, whatever its origin.
    async frameEval(fn, ...args) {
      const frame = tab.frames().find((f) => f !== tab.mainFrame());
      if (!frame) throw new Error('no frame in the page');
      return frame.evaluate(fn, ...args);
    },
    // A file picked in the page's file input.
    async chooseFile(selector, file) {
      const input = await tab.$(selector);
      await input.uploadFile(file);
    },
    // The network gone for the tab (Chromium's own offline mode).
    offline: name === 'chromium' ? async (on) => { await tab.setOfflineMode(on); } : null,
    // Why Chromium would not offer to install the page (none: installable).
    installabilityErrors: name === 'chromium' ? async () => {
      const session = await tab.createCDPSession();
      const { installabilityErrors } = await session.send('Page.getInstallabilityErrors');
      await session.detach();
      return installabilityErrors;
    } : null,
    // The network held to a link's rate and round trip, the cache off
    // (Chromium's own throttling; null lifts it): { bitsPerSecond, roundTripMs }.
    throttle: name === 'chromium' ? async (link) => {
      const session = await tab.createCDPSession();
      await session.send('Network.enable');
      await session.send('Network.setCacheDisabled', { cacheDisabled: !!link });
      await session.send('Network.emulateNetworkConditions', link
        ? { offline: false, latency: link.roundTripMs, downloadThroughput: link.bitsPerSecond / 8,
            uploadThroughput: link.bitsPerSecond / 8 }
        : { offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
    } : null,
    // The origin's storage held to a quota in bytes (null lifts it), as a
    // full phone holds it (Chromium only; the hold lasts as long as the
    // session that asked for it).
    quota: name === 'chromium' ? async (origin, bytes) => {
      if (!quotaSession) quotaSession = await tab.createCDPSession();
      await quotaSession.send('Storage.overrideQuotaForOrigin', bytes === null ? { origin } : { origin, quotaSize: bytes });
      if (bytes === null) { await quotaSession.detach(); quotaSession = null; }
    } : null,
    // Every kind of the origin's site data cleared while the page is open,
    // as the browser's "clear site data" does (Chromium only).
    clearSiteData: name === 'chromium' ? async (origin) => {
      const session = await tab.createCDPSession();
      await session.send('Storage.clearDataForOrigin', { origin, storageTypes: 'all' });
      await session.detach();
    } : null,
    // Frozen as a phone freezes a background tab (Chromium only).
    freeze: name === 'chromium' ? async () => {
      const session = await tab.createCDPSession();
      await session.send('Page.setWebLifecycleState', { state: 'frozen' });
    } : null,
    // Woken again (Chromium only).
    wake: name === 'chromium' ? async () => {
      const session = await tab.createCDPSession();
      await session.send('Page.setWebLifecycleState', { state: 'active' });
    } : null,
  });
  // Another tab of the same profile.
  const newTab = async () => {
    const other = await browser.newPage();
    listen(other);
    await other.setViewport({ width: WIDTH, height: HEIGHT });
    return tabVerbs(other);
  };
  const driver = {
    name,
    ...tabVerbs(page),
    async useTouch(on) { await setSize(on); },
    // The page at this size in CSS pixels, with a mouse.
    async pageSize(width, height) { await setSize(false, width, height); },
    // A phone or tablet's screen, touch included.
    async device(width, height) { await setSize(true, width, height); },
    // The browser window's own size, not an emulated one: full screen then
    // resizes the page as it does a player's.
    async windowSize() { await page.setViewport(null); },
    // A display with this many device pixels per CSS pixel.
    async density(ratio) {
      await page.setViewport({ width: WIDTH, height: HEIGHT, deviceScaleFactor: ratio });
    },
    // Firefox's remote agent refuses to make touch input here
    // (synthesizeTouchEvent: NS_ERROR_ILLEGAL_VALUE, headless or not): its
    // taps are then the page's own TouchEvents on the canvas, which reach the
    // game's input as the browser's would, though not the browser's gestures.
    note: '',
    async tap(x, y) {
      if (!driver.note) {
        try { await page.touchscreen.tap(x, y); return; } catch (e) {
          if (name !== 'firefox') throw e;
          await page.mouse.reset().catch(() => {});  // the failed action leaves its input behind
          driver.note = `taps are the page's own TouchEvents (the remote agent: ${String(e.message).split('\n')[0].slice(0, 120)})`;
        }
      }
      await page.evaluate((x, y) => {
        const canvas = document.getElementById('canvas');
        const touch = new Touch({ identifier: Date.now(), target: canvas, clientX: x, clientY: y,
                                  pageX: x, pageY: y, screenX: x, screenY: y });
        const send = (type, touches) => canvas.dispatchEvent(new TouchEvent(type, {
          bubbles: true, cancelable: true, touches, targetTouches: touches, changedTouches: [touch] }));
        send('touchstart', [touch]);
        send('touchend', []);
      }, x, y);
    },
    newTab,
    async close() { await browser.close(); },
  };
  return driver;
}

function freePort() {
  return new Promise((resolve) => {
    const s = net.createServer();
    s.listen(0, '127.0.0.1', () => { const { port } = s.address(); s.close(() => resolve(port)); });
  });
}

async function openWebKit(name, profile) {
  const { Builder } = await import('selenium-webdriver');
  const port = await freePort();
  // WebKitWebDriver starts MiniBrowser itself, on the tests' X display; it has
  // no headless mode.
  const server = spawn('/usr/bin/WebKitWebDriver', [`--port=${port}`, '--host=127.0.0.1'],
                       { stdio: 'ignore', env: { ...process.env, HOME: profile, ...(lean.on ? { ...ONE_THREAD_GL, ...WASM_BASELINE } : {}) } });
  const deadline = Date.now() + 20000;
  for (;;) {
    const up = await new Promise((r) => {
      const c = net.connect(port, '127.0.0.1', () => { c.end(); r(true); });
      c.on('error', () => r(false));
    });
    if (up) break;
    if (Date.now() > deadline) { server.kill(); throw new Error('WebKitWebDriver did not start'); }
    await sleep(100);
  }
  const driver = await new Builder().usingServer(`http://127.0.0.1:${port}`)
    .withCapabilities({ browserName: 'MiniBrowser' }).build();
  // The window's outer size that gives the page the game's first size.
  let size = [WIDTH, HEIGHT];
  const fit = async () => {
    const [width, height] = size;
    await driver.manage().window().setRect({ x: 0, y: 0, width, height });
    for (let i = 0; i < 3; i++) {
      const [w, h] = await driver.executeScript('return [innerWidth, innerHeight]');
      if (w === width && h === height) return;
      const rect = await driver.manage().window().getRect();
      await driver.manage().window().setRect({ width: rect.width + width - w,
                                               height: rect.height + height - h });
      await sleep(300);
    }
  };
  const run = (fn, args) => driver.executeScript(
    `return (${fn.toString()}).apply(null, arguments)`, ...args);
  const pointer = () => driver.actions({ async: true });
  return {
    name,
    async goto(url) { await driver.get(url); await fit(); },
    async reload() { await driver.navigate().refresh(); },
    async eval(fn, ...args) { return run(fn, args); },
    async quickClicks(x, y, count = 1) {
      let a = pointer().move({ x, y, origin: 'viewport' });
      for (let i = 0; i < count; i++) a = a.press().release();
      await a.perform();
    },
    async movePointer(x, y) { await pointer().move({ x, y, origin: 'viewport' }).perform(); },
    async wheel(x, y, deltaY) {
      await pointer().move({ x, y, origin: 'viewport' }).perform();
      await pointer().scroll(x, y, 0, deltaY).perform();
    },
    slowDown: null,
    async heldClick(x, y, after = 120) {
      await pointer().move({ x, y, origin: 'viewport' }).press().pause(120).release().perform();
      await sleep(after);
    },
    async frameEval(fn, ...args) {
      await driver.switchTo().frame(0);
      try { return await run(fn, args); } finally { await driver.switchTo().defaultContent(); }
    },
    freeze: null,
    async key(name) {
      const { Key } = await import('selenium-webdriver');
      await driver.actions({ async: true }).keyDown(Key[name]).pause(120).keyUp(Key[name]).perform();
    },
    async chooseFile(selector, file) {
      const { By } = await import('selenium-webdriver');
      await driver.findElement(By.css(selector)).sendKeys(file);
    },
    async useTouch() {},
    async pageSize(width, height) { size = [width, height]; await fit(); },
    async tap(x, y) {
      const { Pointer, Origin } = (await import('selenium-webdriver/lib/input.js')).default;
      const finger = new Pointer('finger', Pointer.Type.TOUCH);
      await driver.actions({ async: true })
        .insert(finger, finger.move({ x, y, origin: Origin.VIEWPORT }), finger.press(), finger.release())
        .perform();
      // The touch source released: left in the driver's input state, it
      // takes the next mouse press for itself.
      await driver.actions().clear();
    },
    async screenshot(file) {
      fs.writeFileSync(file, Buffer.from(await driver.takeScreenshot(), 'base64'));
    },
    // WebKitWebDriver drives MiniBrowser's one window: no second tab.
    newTab: null,
    async close() {
      try { await driver.quit(); } finally { server.kill(); }
    },
  };
}

export function tempFolder(name) {
  return fs.mkdtempSync(path.join(os.tmpdir(), `tappaloo-${name}-`));
}
