// Opens the toolchain probe (tools/web/smoke) in headless Chromium as a phone, checks what each
// library reported, taps, reloads to see IndexedDB keep its value, and measures the download and
// the time to the first frame.
//   node smoke-test.mjs APP_DIR [SCREENSHOT.png]
import { join } from "node:path";
import { Checks, DownloadSizes } from "./checks.mjs";
import { LaunchPhone, PHONE } from "./phone.mjs";
import { ServeFolder } from "./serve.mjs";

const [appDir, screenshot = join(appDir || ".", "smoke-screenshot.png")] = process.argv.slice(2);
if (!appDir) {
  console.error("usage: node smoke-test.mjs APP_DIR [SCREENSHOT.png]");
  process.exit(2);
}

const results = new Checks();
const Check = (name, ok, seen) => results.Check(name, ok, seen);

function Near(value, expected, tolerance) {
  return typeof value === "number" && Math.abs(value - expected) <= tolerance;
}

function ColourNear(rgb, expected) {
  const channels = (c) => [(c >> 16) & 255, (c >> 8) & 255, c & 255];
  const [a, b] = [channels(rgb), channels(expected)];
  return typeof rgb === "number" && a.every((v, i) => Math.abs(v - b[i]) <= 3);
}

// Waits for the program's console line rather than polling the page: each of Playwright's
// evaluations counts as a user gesture and would let audio start without a tap.
async function OpenUntilReady(page, load) {
  const started = Date.now();
  const ready = page.waitForEvent("console", { predicate: (m) => /^arc-smoke: (ready|error)/.test(m.text()),
    timeout: 60000 });
  await load();
  await ready;
  const smoke = await page.evaluate(() => ({ ...window.arcSmoke }));
  return { smoke, wallMs: Date.now() - started };
}

function CheckFirstLoad(smoke) {
  Check("the program started without an error", !smoke.error, smoke.error);
  Check("a box dropped in Box2D rests on the ground", Near(smoke.boxY, 1.5, 0.05), smoke.boxY);
  Check("Box2D reported the box touching the ground", smoke.contacts >= 1, smoke.contacts);
  Check("libxml2's reader found both courses", smoke.xmlCourses === 2, smoke.xmlCourses);
  Check("libxml2 kept the non-ASCII name", smoke.xmlNames === "Hairpin,\u00c5sa", smoke.xmlNames);
  Check("SDL2_ttf opened the preloaded DejaVu font", smoke.fontLoaded === 1, smoke.fontLoaded);
  // The phone is taller than 9:16, so the canvas takes the full width and is letterboxed.
  const w = PHONE.width * PHONE.deviceScaleFactor;
  const h = w * 16 / 9;
  Check("the canvas is drawn in device pixels at the portrait aspect",
    Near(smoke.outputWidth, w, 2) && Near(smoke.outputHeight, h, 3), [smoke.outputWidth, smoke.outputHeight]);
  Check("a frame shows the yellow bar where it was drawn", ColourNear(smoke.barPixel, 0xffd54f),
    smoke.barPixel?.toString(16));
  Check("stb_image_write encoded the frame as PNG", smoke.pngBytes > 1000, smoke.pngBytes);
  Check("OpenAL opened a device before any gesture", smoke.audioDevice === 1, smoke.audioDevice);
  Check("IndexedDB storage mounted", smoke.storageLoaded === 1, smoke.storageLoaded);
  Check("a new profile starts with no visits stored", smoke.visitsBefore === 0, smoke.visitsBefore);
}

// Resolves true once the page's predicate holds, false after ten seconds.
function Eventually(page, predicate) {
  return page.waitForFunction(predicate, null, { timeout: 10000 }).then(() => true, () => false);
}

async function TapAndListen(page, before) {
  Check("audio waits for a gesture", before.audioState === "suspended", before.audioState);
  await page.tap("#canvas");
  const tapped = await Eventually(page, () => window.arcSmoke.fingerDowns >= 1);
  const running = await Eventually(page, () => window.arcSmoke.audioState === "running");
  const after = await page.evaluate(() => ({ ...window.arcSmoke }));
  Check("a tap on the canvas reaches SDL as a touch", tapped, after.fingerDowns);
  Check("the first tap starts the audio", running, after.audioState);
  Check("the tone plays after the tap", after.tonePlaying === 1, after.tonePlaying);
}

async function ReloadAndRecall(page) {
  const persisted = await Eventually(page, () => window.arcSmoke.persisted === 1);
  Check("the visit count was written to IndexedDB", persisted, await page.evaluate(() => window.arcSmoke.persisted));
  const second = await OpenUntilReady(page, () => page.reload());
  Check("after a reload the stored visit count is back", second.smoke.visitsBefore === 1,
    second.smoke.visitsBefore);
  return second;
}

function Report(sizes, first, second) {
  const [wasm, js, data] = ["index.wasm", "index.js", "index.data"].map((name) => sizes[name]);
  console.log(`download (gzip -9): wasm ${wasm.gzip} + js ${js.gzip} + data ${data.gzip} = ` +
    `${wasm.gzip + js.gzip + data.gzip} bytes (raw ${wasm.raw} + ${js.raw} + ${data.raw})`);
  const ms = (value) => `${value.toFixed(0)} ms`;
  console.log(`first frame: ${ms(first.smoke.firstFrameMs)} after navigation (main() began at ` +
    `${ms(first.smoke.started)}, ready in ${first.wallMs} ms); after a reload ${ms(second.smoke.firstFrameMs)}`);
  console.log(`screenshot: ${screenshot}`);
}

async function Main() {
  const sizes = DownloadSizes(appDir);
  const server = await ServeFolder(appDir);
  const phone = await LaunchPhone();
  const messages = [];
  try {
    const page = await phone.context.newPage();
    page.on("console", (m) => messages.push(`${m.type()}: ${m.text()}`));
    page.on("pageerror", (e) => messages.push(`pageerror: ${e.message}`));
    const first = await OpenUntilReady(page, () => page.goto(server.url));
    CheckFirstLoad(first.smoke);
    await TapAndListen(page, first.smoke);
    const second = await ReloadAndRecall(page);
    await page.screenshot({ path: screenshot });
    Report(sizes, first, second);
  } finally {
    await phone.close();
    await server.close();
  }
  if (results.failed > 0) console.log(messages.join("\n"));
  console.log(results.Summary());
  process.exitCode = results.failed > 0 ? 1 : 0;
}

await Main();
