// The browser build in a real browser: a phone-sized headless Chromium (540 × 960, touch, software WebGL 2)
// opens the page from a server on 127.0.0.1, the in-page bot plays two levels through touch events, the
// page is reloaded and the stored profile must resume at stage 3 with the money earned. A screenshot taken
// while the bot plays must show the HUD and the car. The game's sound must reach a Web Audio context that
// runs after a tap, a part snap among it (or, in a browser without sound, the page must say so).
//
//   node --test tests/web/play.test.mjs          (build/web must hold a build: scripts/web)
// VELMORA_WEB_DIR names another build folder, CHROMIUM another browser, VELMORA_WEB_SHOTS a folder for
// the screenshot, VELMORA_WEB_FIGURES a file for the measured figures (JSON); VELMORA_WEB_ECHO=1 echoes the
// page's console.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdtempSync, mkdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { after, before, test } from "node:test";
import { fileURLToPath } from "node:url";
import { gzipSync } from "node:zlib";

import { chromium } from "playwright-core";
import { PNG } from "pngjs";

import { serveFolder } from "./serve.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const webDir = path.resolve(process.env.VELMORA_WEB_DIR ?? path.join(here, "../../build/web"));
const LEVEL_LINE = /^velmora: level (\d+) stage (\d+) money (\d+)$/;
// Two levels of a perfect bot take about a minute of game time; software GL draws slower than real time.
const PLAY_TIMEOUT_MS = 6 * 60 * 1000;

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ["chromium", "chromium-browser", "google-chrome"]) {
    try {
      return execFileSync("sh", ["-c", `command -v ${name}`], { encoding: "utf8" }).trim();
    } catch {
      // not this one
    }
  }
  throw new Error("no Chromium on PATH (Debian: apt-get install chromium); set CHROMIUM to its path");
}

let server;
let browser;
let profileDir;

before(async () => {
  readFileSync(path.join(webDir, "index.html")); // a missing build fails here, loudly
  server = await serveFolder(webDir);
  profileDir = mkdtempSync(path.join(tmpdir(), "velmora-chromium-"));
  const args = [
    "--headless=new",
    "--use-angle=swiftshader",
    "--enable-unsafe-swiftshader",
    "--no-first-run",
    "--disable-background-networking",
    "--disable-component-update",
    "--disable-sync",
    "--disable-quic",
    // A page in the background of a headless browser must still get its frames.
    "--disable-background-timer-throttling",
    "--disable-renderer-backgrounding",
    // As on a phone or a desktop browser, sound waits for the player's first gesture (headless lets it start).
    "--autoplay-policy=document-user-activation-required",
  ];
  browser = await chromium.launch({ executablePath: findChromium(), headless: false, args });
});

after(async () => {
  await browser?.close();
  await server?.close();
  if (profileDir) rmSync(profileDir, { recursive: true, force: true });
});

/** A phone: 540 × 960 CSS pixels, touch, one device pixel per CSS pixel (the figures' size). */
async function phonePage(context) {
  const page = await context.newPage();
  const lines = [];
  const errors = [];
  page.on("console", (message) => {
    lines.push(message.text());
    if (process.env.VELMORA_WEB_ECHO) console.log(`page: ${message.text()}`);
  });
  page.on("pageerror", (error) => errors.push(String(error)));
  return { page, lines, errors };
}

async function waitForLine(page, lines, pattern, timeout) {
  const deadline = Date.now() + timeout;
  for (;;) {
    const found = lines.find((line) => pattern.test(line));
    if (found) return found;
    if (Date.now() > deadline) throw new Error(`no console line ${pattern} in ${timeout} ms; last lines:\n${lines.slice(-20).join("\n")}`);
    await page.waitForTimeout(200);
  }
}

function decodePng(buffer) {
  return PNG.sync.read(buffer);
}

/** Share of the pixels in a rectangle (fractions of the picture) for which `test(r, g, b)` holds. */
function share(png, [x0, y0, x1, y1], test) {
  let hits = 0;
  let all = 0;
  for (let y = Math.floor(y0 * png.height); y < Math.floor(y1 * png.height); ++y)
    for (let x = Math.floor(x0 * png.width); x < Math.floor(x1 * png.width); ++x) {
      const i = (y * png.width + x) * 4;
      if (test(png.data[i], png.data[i + 1], png.data[i + 2])) ++hits;
      ++all;
    }
  return hits / all;
}

function distinctColours(png, [x0, y0, x1, y1]) {
  const seen = new Set();
  for (let y = Math.floor(y0 * png.height); y < Math.floor(y1 * png.height); ++y)
    for (let x = Math.floor(x0 * png.width); x < Math.floor(x1 * png.width); ++x) {
      const i = (y * png.width + x) * 4;
      seen.add((png.data[i] >> 3) * 1024 + (png.data[i + 1] >> 3) * 32 + (png.data[i + 2] >> 3));
    }
  return seen.size;
}

function downloadFigures() {
  const figures = {};
  let raw = 0;
  let gzip = 0;
  for (const file of ["index.html", "velmora.js", "velmora.wasm", "velmora.data"]) {
    const bytes = readFileSync(path.join(webDir, file));
    const packed = gzipSync(bytes, { level: 9 }).length;
    figures[file] = { raw: bytes.length, gzip: packed };
    raw += bytes.length;
    gzip += packed;
  }
  figures.total = { raw, gzip };
  return figures;
}

test("the canvas fills a phone and is letter-boxed on a wide screen, at the device's pixel ratio", async () => {
  const cases = [
    { viewport: { width: 540, height: 960 }, ratio: 1, touch: true, css: { left: 0, width: 540, height: 960 } },
    { viewport: { width: 390, height: 844 }, ratio: 3, touch: true, css: { left: 0, width: 390, height: 844 } },
    { viewport: { width: 1280, height: 720 }, ratio: 2, touch: false, css: { left: 437.5, width: 405, height: 720 } },
  ];
  for (const c of cases) {
    const context = await browser.newContext({ viewport: c.viewport, deviceScaleFactor: c.ratio, hasTouch: c.touch, isMobile: c.touch });
    try {
      const { page, lines, errors } = await phonePage(context);
      await page.goto(server.url + "/");
      await waitForLine(page, lines, /^velmora: first frame \d+ ms$/, 60_000);
      await page.waitForTimeout(300);
      // This browser's WebGL is software (SwiftShader), which pays for every sample: no multisampling there.
      const gl = lines.find((line) => line.startsWith("window: WebGL on "));
      assert.ok(gl && gl.includes("SwiftShader") && gl.endsWith("not multisampled"), `the canvas's multisampling: ${gl}`);
      const seen = await page.evaluate(() => {
        const canvas = document.getElementById("canvas");
        const r = canvas.getBoundingClientRect();
        const style = getComputedStyle(document.body);
        return {
          left: r.left,
          width: r.width,
          height: r.height,
          pixels: [canvas.width, canvas.height],
          touchAction: style.touchAction,
          userSelect: style.userSelect || style.webkitUserSelect,
          overflow: style.overflow,
        };
      });
      const label = JSON.stringify(c.viewport);
      assert.deepEqual({ left: seen.left, width: seen.width, height: seen.height }, c.css, label);
      assert.deepEqual(seen.pixels, [Math.round(c.css.width * c.ratio), Math.round(c.css.height * c.ratio)], label);
      assert.deepEqual([seen.touchAction, seen.userSelect, seen.overflow], ["none", "none", "hidden"], label);
      assert.deepEqual(errors, [], label);
    } finally {
      await context.close();
    }
  }
});

test("a second tab waits until the first one is closed: the save store has one writer", async () => {
  const context = await browser.newContext({ viewport: { width: 540, height: 960 }, hasTouch: true, isMobile: true });
  try {
    const first = await phonePage(context);
    await first.page.goto(server.url + "/");
    await waitForLine(first.page, first.lines, /^velmora: first frame \d+ ms$/, 60_000);
    const second = await phonePage(context);
    await second.page.goto(server.url + "/");
    await second.page.waitForFunction(() => !document.getElementById("note").hidden, null, { timeout: 30_000 });
    const note = await second.page.evaluate(() => document.getElementById("note").textContent);
    assert.equal(note, "Velmora is already open in another tab. Close it to play here.");
    await second.page.waitForTimeout(1000);
    assert.ok(!second.lines.some((line) => line.startsWith("velmora: first frame")), "the second tab started a game");
    await first.page.close();
    await waitForLine(second.page, second.lines, /^velmora: first frame \d+ ms$/, 60_000);
    assert.equal(await second.page.evaluate(() => document.getElementById("note").hidden), true);
    assert.deepEqual([...first.errors, ...second.errors], []);
  } finally {
    await context.close();
  }
});

/** Polls window.velmoraAudio() until `check` holds. */
async function waitForAudio(page, what, check, timeout) {
  const deadline = Date.now() + timeout;
  for (;;) {
    const seen = await page.evaluate(() => window.velmoraAudio());
    if (check(seen)) return seen;
    if (Date.now() > deadline) throw new Error(`${what} not within ${timeout} ms: ${JSON.stringify(seen)}`);
    await page.waitForTimeout(200);
  }
}

test("the page is heard: its sound goes through a Web Audio context held until a gesture", { timeout: PLAY_TIMEOUT_MS }, async () => {
  const context = await browser.newContext({ viewport: { width: 540, height: 960 }, hasTouch: true, isMobile: true });
  try {
    const { page, lines, errors } = await phonePage(context);
    await page.goto(`${server.url}/?bot=perfect&levels=1&seed=1`);
    await waitForLine(page, lines, /^velmora: first frame \d+ ms$/, 60_000);
    // Read before anything of the test's counts as a gesture.
    const before = await page.evaluate(() => window.velmoraAudio());
    const browserHasSound = await page.evaluate(() => {
      try {
        new AudioContext().close();
        return true;
      } catch {
        return false;
      }
    });
    if (!browserHasSound) {
      // No output device: the game says so once and plays on silently.
      await waitForLine(page, lines, /^Audio: no sound device could be opened; the game plays silently$/, 10_000);
      assert.equal((await page.evaluate(() => window.velmoraAudio())).device, false);
      await waitForLine(page, lines, /^velmora: phase placing$/, PLAY_TIMEOUT_MS);
      assert.deepEqual(errors, []);
      return;
    }
    assert.equal(before.device, true, `the game's sound reaches no device: ${lines.filter((l) => l.startsWith("Audio:")).join(" / ")}`);
    assert.equal(before.context, "suspended", "the game made no AudioContext, or one that started without a gesture");
    // A tap: its touchstart is no gesture to the browser, its touchend is.
    await page.touchscreen.tap(270, 60);
    const running = await waitForAudio(page, "the AudioContext running after a tap", (a) => a.context === "running", 10_000);

    // The bot snaps its first part into place: that play reaches the device and the context plays on.
    const snapped = await waitForAudio(page, "a part snap", (a) => a.snaps > 0, PLAY_TIMEOUT_MS);
    await page.waitForTimeout(1000);
    const after = await page.evaluate(() => window.velmoraAudio());
    assert.equal(after.muted, false);
    assert.ok(after.queued > snapped.queued, `nothing queued on the device after the snap: ${JSON.stringify(after)}`);
    assert.ok(after.loud > running.loud, `no sound queued on the device: ${JSON.stringify(after)}`);
    assert.ok(after.contextSeconds > running.contextSeconds + 0.5, `the AudioContext stands still: ${JSON.stringify(after)}`);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

test("the page plays two levels by touch, reloads and resumes the profile at stage 3", { timeout: PLAY_TIMEOUT_MS * 2 }, async () => {
  const context = await browser.newContext({
    viewport: { width: 540, height: 960 },
    deviceScaleFactor: 1,
    hasTouch: true,
    isMobile: true,
  });
  try {
    const { page, lines, errors } = await phonePage(context);
    const started = Date.now();
    await page.goto(`${server.url}/?bot=perfect&levels=2&seed=1`);
    await waitForLine(page, lines, /^velmora: first frame \d+ ms$/, 60_000);
    const firstVisitMs = (await page.evaluate(() => window.velmoraFrameStats())).firstFrameMs;

    // The canvas fills the phone's screen at its pixel ratio.
    const canvas = await page.evaluate(() => {
      const c = document.getElementById("canvas");
      const r = c.getBoundingClientRect();
      return { width: c.width, height: c.height, cssWidth: r.width, cssHeight: r.height, scrollY: window.scrollY };
    });
    assert.deepEqual(canvas, { width: 540, height: 960, cssWidth: 540, cssHeight: 960, scrollY: 0 });

    // A picture while the car is on the stand: after the first level's choice, during its building.
    await waitForLine(page, lines, /^velmora: phase (stretching|placing|painting)$/, PLAY_TIMEOUT_MS);
    await page.waitForTimeout(1500);
    const shot = await page.screenshot();
    const stats = await page.evaluate(() => window.velmoraFrameStats());
    if (process.env.VELMORA_WEB_SHOTS) {
      mkdirSync(process.env.VELMORA_WEB_SHOTS, { recursive: true });
      writeFileSync(path.join(process.env.VELMORA_WEB_SHOTS, "web_play.png"), shot);
    }
    const png = decodePng(shot);
    // The renderer drew meshes, HUD items and text in that frame.
    assert.ok(stats.meshDraws > 0 && stats.hudItems > 0 && stats.glyphs > 0, JSON.stringify(stats));
    // The HUD's money pill: the gold coin at the top right and white figures beside it.
    const top = [0.6, 0, 1, 0.1];
    assert.ok(share(png, top, (r, g, b) => r > 200 && g > 140 && b < 90) > 0.01, "no gold coin in the HUD");
    assert.ok(share(png, top, (r, g, b) => r > 220 && g > 220 && b > 220) > 0.01, "no white money figures");
    // The car: a shaded body with windows and wheels across the middle of the screen. The empty stand of
    // the vehicle choice shows under 20 colours there; the car on it 75 and more.
    const colours = distinctColours(png, [0, 0.35, 1, 0.68]);
    assert.ok(colours > 60, `the middle of the screen shows no car (${colours} colours)`);

    const done = await waitForLine(page, lines, /^velmora: level 2 stage \d+ money \d+$/, PLAY_TIMEOUT_MS);
    const first = lines.find((line) => /^velmora: level 1 /.test(line));
    assert.ok(first, "no line for level 1");
    const [, , stage1] = first.match(LEVEL_LINE).map(Number);
    const [, , stage2, money] = done.match(LEVEL_LINE).map(Number);
    assert.equal(stage1, 1);
    assert.equal(stage2, 2);
    const playSeconds = (Date.now() - started) / 1000;
    const played = await page.evaluate(() => window.velmoraFrameStats());

    // Every committed save point has reached IndexedDB before the page goes.
    await page.waitForFunction(() => window.velmoraSaveIdle(), null, { timeout: 30_000 });
    const before = JSON.parse(await page.evaluate(() => window.velmoraProfile()));
    assert.equal(before.Stage, 3);
    assert.equal(before.Money, money);

    lines.length = 0;
    await page.reload();
    await waitForLine(page, lines, /^velmora: first frame \d+ ms$/, 60_000);
    const resumed = JSON.parse(await page.evaluate(() => window.velmoraProfile()));
    assert.equal(resumed.Stage, 3, "the reloaded page did not resume at stage 3");
    assert.equal(resumed.Money, money, "the reloaded page lost money");
    assert.deepEqual(resumed.IsUnlockedPart, before.IsUnlockedPart);
    assert.equal(resumed.soundEnabled, true, "the page's profile does not show the sound switch");
    const firstFrameMs = (await page.evaluate(() => window.velmoraFrameStats())).firstFrameMs;

    // Hidden, the game pauses and draws nothing; shown again, it goes on.
    const setHidden = (hidden) =>
      page.evaluate((h) => {
        Object.defineProperty(document, "hidden", { configurable: true, get: () => h });
        Object.defineProperty(document, "visibilityState", { configurable: true, get: () => (h ? "hidden" : "visible") });
        document.dispatchEvent(new Event("visibilitychange"));
      }, hidden);
    await setHidden(true);
    const hidden = await page.evaluate(() => window.velmoraFrameStats());
    await page.waitForTimeout(500);
    const stillHidden = await page.evaluate(() => window.velmoraFrameStats());
    assert.equal(hidden.paused, true, "a hidden page did not pause the game");
    assert.equal(stillHidden.frames, hidden.frames, "a hidden page went on drawing");
    await setHidden(false);
    await page.waitForTimeout(500);
    const shown = await page.evaluate(() => window.velmoraFrameStats());
    assert.equal(shown.paused, false, "the game did not resume when the page was shown");
    assert.ok(shown.frames > stillHidden.frames, "no frames after the page was shown again");
    assert.deepEqual(errors, []);

    // Play goes on from the resumed profile: the third level is played at stage 3.
    lines.length = 0;
    await page.goto(`${server.url}/?bot=perfect&levels=1&seed=2`);
    const third = await waitForLine(page, lines, /^velmora: level 1 stage \d+ money \d+$/, PLAY_TIMEOUT_MS);
    assert.equal(Number(third.match(LEVEL_LINE)[2]), 3, "the level after the reload was not played at stage 3");
    assert.ok(Number(third.match(LEVEL_LINE)[3]) > money, "the third level earned nothing");
    assert.deepEqual(errors, []);

    const figures = {
      download: downloadFigures(),
      firstFrameMs: firstVisitMs,
      firstFrameAfterReloadMs: firstFrameMs,
      colourStepFrames: played.colourFrames,
      colourStepMeanMs: played.colourMeanMs,
      twoLevelsSeconds: playSeconds,
    };
    console.log(`figures: ${JSON.stringify(figures)}`);
    if (process.env.VELMORA_WEB_FIGURES) writeFileSync(process.env.VELMORA_WEB_FIGURES, JSON.stringify(figures, null, 2));
  } finally {
    await context.close();
  }
});
