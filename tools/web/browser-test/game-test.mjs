// The game's page in headless Chromium as a phone, its later package (what only later screens
// need) held back on the first visit: the first visit's download is under 2.5 MB and the later
// package is asked for after the first frame; the early screens use nothing from it, and the
// tutorial asked for meanwhile waits behind the loading indicator (taps stay off the screen
// behind) until it is released. The page starts on the splash, a tap leads to the
// title, which reads the player's record (written to IndexedDB without a failed copy) and shows
// the version and the sign-in panel, and its start button leads on to the main menu; there the
// welcome's yes leads a new player into the tutorial, played through its fourteen steps with a
// finger and into the final race (TutorialByTouch). Then, on the layout test screen (?scene=UiLayoutTest): a tap on a button
// switches the canvas, the language chosen with a tap survives a reload (IndexedDB), storage
// copies are merged, the browser's back stays in the page and reaches the game. Then the same
// race in both builds: a lap recorded on the desktop, driven in the page's own frames, finishes
// with the desktop's time, turns and flags, and the replay recorded in the page plays on the
// desktop (ARC_DESKTOP_GAME, the desktop game's binary, when given) to the same lap. Offline,
// once the offline copy is kept, a race on a course of the later package opens (OfflineFromCache).
// With ARC_SERVER (the arcrally-server program) the title opened with ?server= makes a device
// account on a real server and puts the record there (OnlineTitle), and a touch player renames
// that account on the settings screen with the game's own keyboard (RenameByTouch). Prints the
// download size and the time to the first frame, and leaves a screenshot.
//   [ARC_DESKTOP_GAME=...] [ARC_SERVER=build-test/arcrally-server] node game-test.mjs APP_DIR [SCREENSHOT.png]
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { Checks, DownloadSizes, FIRST_VISIT, LATER } from "./checks.mjs";
import { LaunchPhone, PHONE } from "./phone.mjs";
import { ServeFolder } from "./serve.mjs";
import { StartGameServer } from "./game-server.mjs";

const [appDir, screenshot = join(appDir || ".", "screenshot.png")] = process.argv.slice(2);
if (!appDir) {
  console.error("usage: node game-test.mjs APP_DIR [SCREENSHOT.png]");
  process.exit(2);
}
const checks = new Checks();
const Check = (name, ok, seen) => checks.Check(name, ok, seen);
const SWEDISH = "language-swedish";

// Loads the page and waits for the game's console line after its first frame (or a failure).
async function OpenUntilFirstFrame(page, load) {
  const lines = [];
  const collect = (m) => m.text().startsWith("arc-web: ") && lines.push(m.text());
  page.on("console", collect);
  // The game reports a failure to start or a stop as a console error "arc-web: ...".
  const firstFrame = page.waitForEvent("console", {
    predicate: (m) => m.text() === "arc-web: first frame" || (m.type() === "error" && m.text().startsWith("arc-web: ")),
    timeout: 60000,
  }).then((m) => m.text(), () => "no first frame within 60 s");
  await load();
  const last = await firstFrame;
  page.off("console", collect);
  const status = await page.evaluate(() => ({ ...window.arcRally }));
  const loadingHidden = await page.evaluate(() => document.getElementById("loading").classList.contains("done"));
  return { ok: last === "arc-web: first frame", last, lines, status, loadingHidden };
}

function Inspect(page, path) {
  return page.evaluate((p) => JSON.parse(Module.ccall("ArcWebInspect", "string", ["string"], [p])), path);
}

// True once the page's predicate holds for `arg`, false after ten seconds.
function Eventually(page, predicate, arg) {
  return page.waitForFunction(predicate, arg, { timeout: 10000 }).then(() => true, () => false);
}

// Taps the centre of a UI object, found through the game's probe; false when it is not shown.
async function TapObject(page, path) {
  const target = await Inspect(page, path);
  if (!target.found || !target.active || target.x === undefined) return false;
  const box = await page.locator("#canvas").boundingBox();
  await page.touchscreen.tap(box.x + target.x * box.width, box.y + target.y * box.height);
  return true;
}

function ObjectActive(page, path, active) {
  return Eventually(page, ([p, want]) => {
    const info = JSON.parse(Module.ccall("ArcWebInspect", "string", ["string"], [p]));
    return info.found && info.active === want;
  }, [path, active]);
}

function StorageSettled(page) {
  return Eventually(page, () => arcRally.syncsStarted > 0 && arcRally.syncsDone === arcRally.syncsStarted);
}

// Holds the later package's download back until `release()`: the first visit then shows what a
// slow connection shows (a player who reaches a later screen before the package).
async function HoldLaterPackage(page) {
  let release;
  const released = new Promise((resolve) => (release = resolve));
  const hold = { asked: false };
  await page.route("**/later.data", async (route) => {
    hold.asked = true;
    await released;
    await route.continue();
  });
  hold.release = release;
  return hold;
}

const MISSING_ART = /no (image|sound) named/;

function CheckFirstStart(first) {
  Check("the game starts and draws its first frame", first.ok, first.last);
  Check("the loading screen is gone with the first frame", first.loadingHidden);
  Check("IndexedDB storage loaded before the game started", first.status.storageLoaded === 1, first.status);
  Check("a new profile starts in English", first.status.language === "language-english", first.lines);
}

async function CheckFirstVisitDownload(page, sizes, hold) {
  Check("a first visit downloads under 2.5 MB (gzip) before its first frame", sizes.first.gzip < 2500000,
    { first: sizes.first, later: sizes.later });
  const asked = await Eventually(page, () => arcRally.laterRequestedMs !== undefined);
  const status = await page.evaluate(() => ({ ...window.arcRally }));
  Check("the later package is asked for after the first frame",
    asked && hold.asked && status.laterRequestedMs >= status.firstFrameMs, status);
}

async function CheckInstallable(context, page) {
  const cdp = await context.newCDPSession(page);
  const { installabilityErrors } = await cdp.send("Page.getInstallabilityErrors");
  Check("Chromium finds the page installable (manifest, icons)", installabilityErrors.length === 0,
    installabilityErrors);
  await cdp.detach();
}

// The canvas fills the whole phone screen (no bars) and its drawing buffer is the screen's
// pixels; turned on its side and back it follows. The taps that come next land on the buttons
// where the game draws them.
async function CheckCanvas(page) {
  const Sizes = () => page.evaluate(() => {
    const r = Module.canvas.getBoundingClientRect();
    return [r.x, r.y, r.width, r.height, Module.canvas.width, Module.canvas.height];
  });
  const Fills = (w, h) => [0, 0, w, h, w * PHONE.deviceScaleFactor, h * PHONE.deviceScaleFactor];
  const Follows = (want) => page.waitForFunction((w) => {
    const r = Module.canvas.getBoundingClientRect();
    return [r.x, r.y, r.width, r.height, Module.canvas.width, Module.canvas.height].join() === w.join();
  }, want, { timeout: 5000 }).then(() => true, () => false);
  const upright = Fills(PHONE.width, PHONE.height);
  Check("the canvas fills the phone's screen in device pixels", (await Sizes()).join() === upright.join(), await Sizes());
  await page.setViewportSize({ width: PHONE.height, height: PHONE.width });
  const turned = await Follows(Fills(PHONE.height, PHONE.width));
  const turnedSizes = await Sizes();
  await page.setViewportSize({ width: PHONE.width, height: PHONE.height });
  Check("... and follows the screen turned on its side and back",
    turned && await Follows(upright), { turned: turnedSizes, back: await Sizes() });
}

// The splash, a tap, the title: it reads the player's record behind its loading indicator (the
// first save file goes to IndexedDB: no copy may fail on the save's renames), then shows the
// version and one sign-in panel; the start button leads to the main menu where there is one.
async function SplashToTitle(page, messages) {
  Check("the app opens on the splash", (await Inspect(page, "SplashButton")).found === true);
  Check("the splash can be tapped", await TapObject(page, "SplashButton"));
  Check("a tap on the splash opens the title", await ObjectActive(page, "VersionText", true));
  const loadingGone = await Eventually(page, () =>
    !JSON.parse(Module.ccall("ArcWebInspect", "string", ["string"], ["LoadingIndicator"])).found);
  Check("the title's loading indicator goes once the record is read", loadingGone);
  const version = (await Inspect(page, "VersionText")).text;
  Check("the title shows the version", /^Version \d+\.\d+\.\d+/.test(version || ""), version);
  const signedIn = (await Inspect(page, "GoogleSignedInPanel")).active;
  const signedOut = (await Inspect(page, "GoogleSignedOutPanel")).active;
  Check("the title shows one sign-in panel", signedIn !== signedOut, [signedIn, signedOut]);
  Check("the first save file is copied to IndexedDB", await StorageSettled(page), await page.evaluate(() => arcRally));
  Check("no copy to IndexedDB failed while the record was read and saved",
    (await page.evaluate(() => arcRally.syncErrors)) === 0, await page.evaluate(() => arcRally.syncErrors));
  Check("the start button is on the screen", await TapObject(page, "StartButton"));
  const left = await Eventually(page, () =>
    !JSON.parse(Module.ccall("ArcWebInspect", "string", ["string"], ["StartButton"])).found);
  if (!left && messages.some((m) => m.includes("cannot switch to MainMenu"))) {
    console.log("[skip] the start button: there is no main menu scene yet");
  } else {
    Check("the start button leads to the main menu", left);
  }
}

// The tutorial with a finger, as a new player meets it: the welcome's yes, the guided steps each
// done the way its text says (the drive into the tyres at step 7, a tap on the race at step 10,
// a swipe at step 11, the start button at step 12), then the final race started, stopped by a
// tap and driven on by the start button, which uses a turn.
async function TutorialByTouch(page, context, hold, messages) {
  const HEADLINE = "TutorialCanvas/Panel/Headline";
  const NEXT = "TutorialCanvas/Panel/NextButton";
  const atStep = (n, timeout = 10000) => page.waitForFunction(([path, want]) => {
    const info = JSON.parse(Module.ccall("ArcWebInspect", "string", ["string"], [path]));
    return info.found && info.active && (info.text || "").includes(`(${want} / 14)`);
  }, [HEADLINE, n], { timeout }).then(() => true, () => false);
  const pause = () => page.waitForTimeout(250);
  Check("a new profile meets the welcome tutorial", await ObjectActive(page, "WelcomeTutorial", true));
  for (let i = 0; i < 2; ++i) {
    await TapObject(page, "WelcomeTutorial/Panel/Buttons/NextButton");
    await pause();
  }
  Check("the welcome asks about the tutorial", await ObjectActive(page, "TutorialQuestion", true));
  await TapObject(page, "TutorialQuestion/Panel/Buttons/YesButton");
  // The tutorial's race plays the race music, which comes in the later package, held back here.
  Check("its yes waits for the later package behind the loading indicator",
    await ObjectActive(page, "LaterPackageWait", true) && !(await Inspect(page, "TutorialMenuCanvas")).found);
  Check("... and the screens before it used nothing that had not arrived",
    !messages.some((m) => MISSING_ART.test(m)), messages.filter((m) => MISSING_ART.test(m)));
  // The indicator keeps taps off the screen behind it: a second screen asked for meanwhile would
  // replace the one that waits the moment the package is here.
  const tappedBehind = await TapObject(page, "SettingsButton");
  await page.waitForTimeout(300);
  hold.release();
  Check("once the package is here the tutorial's menu opens", await ObjectActive(page, "TutorialMenuCanvas", true));
  Check("... not the settings tapped behind the indicator", tappedBehind && !(await Inspect(page, "SoundCard")).found &&
    (await Inspect(page, "TutorialMenuCanvas")).active === true);
  Check("... and the loading indicator is gone", !(await Inspect(page, "LaterPackageWait")).found);
  Check("the guided tutorial's button is on the screen", await TapObject(page, "FullTutorialButton"));
  Check("it starts at step 1 of 14", await atStep(1));
  for (let n = 1; n < 7; ++n) {
    await TapObject(page, NEXT);
    if (!(await atStep(n + 1))) {
      Check(`the next button leads to step ${n + 1}`, false, (await Inspect(page, HEADLINE)).text);
      return;
    }
  }
  Check("step 7: the start button is on the screen", await TapObject(page, "StopStartButton"));
  Check("... the drive ends in the tyres and step 8 follows", await atStep(8, 20000));
  await TapObject(page, NEXT);
  await atStep(9);
  await TapObject(page, NEXT);
  Check("step 10 shows the hand on the race", await atStep(10) && await ObjectActive(page, "HandImage", true));
  await TapObject(page, "HandImage");
  Check("step 10: a tap on the race stops the car (step 11)", await atStep(11));
  const surface = await Inspect(page, "InputSurface");
  const box = await page.locator("#canvas").boundingBox();
  const cdp = await context.newCDPSession(page);
  let x = box.x + surface.x * box.width;
  const y = box.y + (surface.y + 0.2) * box.height;
  await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [{ x, y }] });
  for (let i = 0; i < 10; ++i) {
    x += 6;
    await cdp.send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: [{ x, y }] });
    await page.waitForTimeout(30);
  }
  await page.waitForTimeout(200);
  await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  await cdp.detach();
  Check("step 11: a swipe aims the arrow (the swipe hint goes)", await ObjectActive(page, "SwipeHand", false));
  await TapObject(page, NEXT);
  await atStep(12);
  await TapObject(page, "StopStartButton");
  Check("step 12: the start button moves on without a countdown",
    await atStep(13) && !(await Inspect(page, "StartLightPanel(Clone)")).found);
  await TapObject(page, NEXT);
  await atStep(14);
  await TapObject(page, NEXT);
  Check("after step 14 the final race waits for its start", await ObjectActive(page, "TutorialCanvas", false));
  await TapObject(page, "StopStartButton");
  Check("the final race's countdown runs", await ObjectActive(page, "StartLightPanel(Clone)", true));
  await Eventually(page, () => !JSON.parse(Module.ccall("ArcWebInspect", "string", ["string"], ["StartLightPanel(Clone)"])).found);
  await TapObject(page, "InputSurface");
  Check("a tap on the race stops the car (the arrow shows)", await ObjectActive(page, "DirectionArrow", true));
  await TapObject(page, "StopStartButton");
  const turns = await page.waitForFunction(() =>
    JSON.parse(Module.ccall("ArcWebInspect", "string", ["string"], ["TurnsLeftText"])).text === "9", null,
    { timeout: 5000 }).then(() => true, () => false);
  Check("the start button drives on and uses a turn (9 left)", turns, (await Inspect(page, "TurnsLeftText")).text);
}

async function SwitchCanvases(page) {
  Check("the second canvas starts hidden", (await Inspect(page, "AltCanvas")).active === false);
  Check("the switch button is on the screen", await TapObject(page, "SwitchButton"));
  Check("a tap on the switch button shows the second canvas", await ObjectActive(page, "AltCanvas", true));
  Check("... and hides the first", (await Inspect(page, "Canvas")).active === false);
  Check("its OK button is on the screen", await TapObject(page, "OkButton"));
  Check("a tap on OK brings the first canvas back", await ObjectActive(page, "Canvas", true));
}

async function ChooseSwedish(page) {
  const english = (await Inspect(page, "SwitchButton/Label")).text;
  Check("the Swedish flag is on the screen", await TapObject(page, "Svenska"));
  const relabelled = await Eventually(page, ([was]) =>
    JSON.parse(Module.ccall("ArcWebInspect", "string", ["string"], ["SwitchButton/Label"])).text !== was, [english]);
  Check("a tap on the flag relabels the buttons", relabelled, english);
  Check("the choice is copied to IndexedDB", await StorageSettled(page), await page.evaluate(() => arcRally));
  return english;
}

// Three requests at once: the copy waits until the requesting code is done, and takes all three.
async function MergeCopies(page) {
  const before = await page.evaluate(() => arcRally.syncsStarted);
  await page.evaluate(() => [1, 2, 3].forEach(() => Module._ArcWebSyncStorage()));
  const settled = await StorageSettled(page);
  const after = await page.evaluate(() => ({ ...window.arcRally }));
  Check("copies asked for together are merged into one", settled && after.syncsStarted === before + 1,
    [before, after.syncsStarted, after.syncsDone]);
  Check("no copy to IndexedDB failed", after.syncErrors === 0, after.syncErrors);
}

async function GoBack(page) {
  const url = page.url();
  const frames = await page.evaluate(() => arcRally.frames);
  await page.evaluate(() => history.back());
  Check("the browser's back reaches the game as its back key",
    await Eventually(page, () => arcRally.backPresses === 1), await page.evaluate(() => arcRally.backPresses));
  Check("... and the page stays", page.url() === url && (await Eventually(page, (f) => arcRally.frames > f + 5, frames)),
    page.url());
}

async function ReloadInSwedish(page, english) {
  const second = await OpenUntilFirstFrame(page, () => page.reload());
  Check("after a reload the game starts again", second.ok, second.last);
  Check("... in Swedish, the language kept in IndexedDB", second.status.language === SWEDISH, second.lines);
  const label = (await Inspect(page, "SwitchButton/Label")).text;
  Check("... with the buttons labelled in Swedish", label && label !== english, label);
  return second;
}

// A lap of Palm Island 1 recorded on the desktop (the proof of its first challenge).
const DESKTOP_LAP = join(dirname(fileURLToPath(import.meta.url)), "../../../tests/courses/replays/palm-island-1-challenge-1.replay");

// The desktop build plays a replay file: its JSON line ({"ending", "lapTime", "turns", "flags", ...}).
function PlayOnDesktop(desktop, scratch, name, text) {
  const file = join(scratch, name);
  writeFileSync(file, text);
  let out = "";
  try {
    out = execFileSync(desktop, ["replay", file, "--data-dir", join(scratch, `${name}-data`), "--config-dir",
      join(scratch, `${name}-config`)], { encoding: "utf8", timeout: 120000 });
  } catch (error) {
    out = String(error.stdout || error);
  }
  try {
    return JSON.parse(out.trim().split("\n").pop() || "{}");
  } catch {
    return { error: out };
  }
}

const SameLap = (a, b) => a.ending === b.ending && a.lapTime === b.lapTime && a.turns === b.turns && a.flags === b.flags;

async function SameRaceInBothBuilds(page, server) {
  const recorded = readFileSync(DESKTOP_LAP, "utf8");
  const finish = /^\d+ finish ([\d.]+)$/m.exec(recorded);
  const turns = (recorded.match(/ go$/gm) || []).length;
  const race = await OpenUntilFirstFrame(page, () => page.goto(`${server.url}?course=Palm%20Island%201&mute`));
  Check("a race opens from the page's query", race.ok, race.last);
  const started = await page.evaluate((t) => Module.ccall("ArcWebDriveReplay", "string", ["string"], [t]), recorded);
  Check("the page drives a lap recorded on the desktop", started === "", started);
  const done = await page.waitForFunction(() => Module.ccall("ArcWebReplayResult", "string", [], []) !== "",
    null, { timeout: 90000 }).then(() => true, () => false);
  Check("the lap driven in the page's frames ends", done);
  if (!done) return;
  const browser = JSON.parse(await page.evaluate(() => Module.ccall("ArcWebReplayResult", "string", [], [])));
  const seen = { ...browser, replay: undefined };
  Check("... at the finish with the recorded lap time and turns", browser.ending === "finished" && finish &&
    Math.abs(browser.lapTime - Number(finish[1])) < 0.005 && browser.turns === turns,
    { browser: seen, recorded: { lapTime: finish && finish[1], turns } });
  const desktop = process.env.ARC_DESKTOP_GAME;
  if (!desktop) {
    console.log("[skip] the desktop build's side of the same race: ARC_DESKTOP_GAME is not set");
    return;
  }
  const scratch = mkdtempSync(join(tmpdir(), "arc-same-race-"));
  try {
    const original = PlayOnDesktop(desktop, scratch, "desktop.replay", recorded);
    Check("the desktop build plays the same lap (time, turns and flags) as the page", SameLap(original, browser),
      { desktop: original, browser: seen });
    const back = PlayOnDesktop(desktop, scratch, "browser.replay", browser.replay);
    Check("the replay recorded in the page plays on the desktop to the same lap time, turns and flags",
      SameLap(back, browser) && back.matchesRecording === true, { desktop: back, browser: seen });
  } finally {
    rmSync(scratch, { recursive: true, force: true });
  }
}

// Once the later package is here the page keeps every file of the game (web/sw.js); with the
// network off a new page then opens a race on a course whose art is in the later package.
async function OfflineFromCache(context, page, pageUrl) {
  const kept = await page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    for (let i = 0; i < 100; ++i) {
      const name = (await caches.keys()).find((n) => n.startsWith("arc-rally-"));
      const count = name ? (await (await caches.open(name)).keys()).length : 0;
      if (count >= 9) return count;
      await new Promise((r) => setTimeout(r, 200));
    }
    return 0;
  }).catch((error) => String(error));
  Check("the page's files are kept for offline play once the later package is here", kept === 9, kept);
  const offline = await context.newPage();
  const seen = [];
  offline.on("console", (m) => seen.push(m.text()));
  await context.setOffline(true);
  try {
    const race = await OpenUntilFirstFrame(offline, () => offline.goto(`${pageUrl}?course=Palm%20Island%201&mute`))
      .catch((error) => ({ ok: false, last: String(error).split("\n")[0], status: {} }));
    const network = race.ok ? await offline.evaluate(() => fetch(`probe-${Date.now()}`).then(() => "answered", () => "off"))
      : "not asked";
    Check("offline, a race on a course from the later package opens", race.ok && network === "off",
      { last: race.last, network });
    Check("... with its art from the offline copy", race.status.laterArrived === 1 && !seen.some((m) => MISSING_ART.test(m)),
      seen.filter((m) => MISSING_ART.test(m) || m.startsWith("arc-web")));
  } finally {
    await context.setOffline(false);
    await offline.close();
  }
}

// A file the page keeps in IndexedDB (IDBFS), as text; null while it is not there.
function StoredFile(page, path) {
  return page.evaluate((p) => new Promise((done) => {
    const open = indexedDB.open("/persistent");
    open.onerror = () => done(null);
    open.onsuccess = () => {
      const db = open.result;
      if (!db.objectStoreNames.contains("FILE_DATA")) return done(null);
      const get = db.transaction("FILE_DATA").objectStore("FILE_DATA").get(p);
      get.onerror = () => done(null);
      get.onsuccess = () => done(get.result ? new TextDecoder().decode(get.result.contents) : null);
    };
  }), path);
}

async function Until(seconds, probe) {
  for (const end = Date.now() + seconds * 1000; Date.now() < end; await new Promise((r) => setTimeout(r, 200))) {
    const value = await probe();
    if (value) return value;
  }
  return null;
}

// The title opened with ?server= signs in on a real arcrally-server through the page's fetch:
// a device account is made (kept in IndexedDB) and the record reaches the server, read back here
// with the account's own credential.
async function OnlineTitle(context, pageUrl) {
  const binary = process.env.ARC_SERVER;
  if (!binary) return console.log("[skip] the online title: ARC_SERVER names no arcrally-server");
  const game = await StartGameServer(binary, new URL(pageUrl).origin);
  const page = await context.newPage();
  try {
    const opened = await OpenUntilFirstFrame(page, () =>
      page.goto(`${pageUrl}?scene=Title&server=${encodeURIComponent(game.url)}`));
    Check("the title opens with a server named in the page's query", opened.ok, opened.last);
    const account = await Until(15, async () => {
      const text = await StoredFile(page, "/persistent/config/online-account.json");
      const parsed = text && JSON.parse(text);
      return parsed && parsed.device ? parsed : null;
    });
    Check("a device account is made on the server and kept in IndexedDB", account !== null);
    if (!account) return;
    const auth = { Authorization: `Device ${account.device}` };
    const me = await (await fetch(`${game.url}/v1/me`, { headers: auth })).json();
    Check("... the server knows the account", me.accountId === account.accountId, me);
    const save = await Until(15, async () => {
      const reply = await (await fetch(`${game.url}/v1/saves/gamesave`, { headers: auth })).json();
      return reply.exists ? reply : null;
    });
    Check("the player's record reaches the server as the account's cloud save",
      save !== null && save.bytes.length > 0, save && { version: save.version, bytes: save.bytes.length });
    await RenameByTouch(page, game.url, auth);
  } finally {
    await page.close();
    await game.close();
  }
}

// Two frames of the page: a tap has been taken before the next one comes.
function Frames(page) {
  return page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
}

// A phone has no keys: the name field tapped brings up the game's own keyboard, and the name
// typed on it reaches the server. From the title: start, the main menu's settings, the panel.
async function RenameByTouch(page, serverUrl, auth) {
  const tap = async (path) => {
    const ok = await TapObject(page, path);
    await Frames(page);
    return ok;
  };
  Check("the title's start leads to the main menu", await tap("StartButton") && await ObjectActive(page, "SettingsButton", true));
  Check("... its settings button to the settings", await tap("SettingsButton") && await ObjectActive(page, "OnlineAccountButton", true));
  Check("... whose online account opens the panel", await tap("OnlineAccountButton") && await ObjectActive(page, "NameField", true));
  Check("a tap on the name field brings up the game's keyboard", await tap("NameField") && await ObjectActive(page, "KeyboardPanel", true));

  // Keys big enough for a finger on a 412 px wide phone: the distance between neighbours.
  const box = await page.locator("#canvas").boundingBox();
  const [q, w, a] = await Promise.all(["Key q", "Key w", "Key a"].map((k) => Inspect(page, k)));
  const cell = { width: (w.x - q.x) * box.width, height: (a.y - q.y) * box.height };
  console.log(`keyboard keys: ${cell.width.toFixed(1)} x ${cell.height.toFixed(1)} CSS px`);
  Check("each key is at least 40 x 44 CSS px", cell.width >= 40 && cell.height >= 44, cell);

  const before = (await (await fetch(`${serverUrl}/v1/me`, { headers: auth })).json()).name || "";
  for (let i = 0; i < [...before].length; ++i) await tap("BackspaceKey");
  // Capitals come by themselves at the start of each word.
  for (const key of ["Key w", "Key e", "Key b", "SpaceKey", "Key å", "Key s", "Key a"]) await tap(key);
  const typed = (await Inspect(page, "NameField/Text")).text || "";
  Check("the keys type into the field", typed.startsWith("Web Åsa"), typed);
  await page.screenshot({ path: screenshot.replace(/\.png$/, "") + "-keyboard.png" });
  Check("done sends the keyboard away", await tap("DoneKey") && await ObjectActive(page, "KeyboardPanel", false));
  await tap("ChangeNameButton");
  const renamed = await Until(15, async () => {
    const me = await (await fetch(`${serverUrl}/v1/me`, { headers: auth })).json();
    return me.name === "Web Åsa" ? me : null;
  });
  Check("the server has the name typed on the phone", renamed !== null, { before });
}

function Report(sizes, first, second) {
  const gzip = (names) => names.map((name) => `${name} ${sizes[name].gzip}`).join(" + ");
  console.log(`first visit (gzip -9): ${gzip(FIRST_VISIT)} = ${sizes.first.gzip} bytes (raw ${sizes.first.raw}); ` +
    `after the first frame: ${gzip(LATER)} = ${sizes.later.gzip} bytes`);
  const ms = (value) => `${Math.round(value)} ms`;
  console.log(`first frame: ${ms(first.status.firstFrameMs)} after navigation (main() at ` +
    `${ms(first.status.started)}, files loaded at ${ms(first.status.storageLoadedMs)}); after a reload ` +
    `${ms(second.status.firstFrameMs)}`);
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
    const hold = await HoldLaterPackage(page);
    const first = await OpenUntilFirstFrame(page, () => page.goto(server.url));
    CheckFirstStart(first);
    if (!first.ok) hold.release();
    if (first.ok) {
      await CheckFirstVisitDownload(page, sizes, hold);
      await CheckInstallable(phone.context, page);
      await CheckCanvas(page);
      await SplashToTitle(page, messages);
      await TutorialByTouch(page, phone.context, hold, messages);
      // The layout test screen, straight from the page's query (the game's --scene).
      const gallery = await OpenUntilFirstFrame(page, () => page.goto(`${server.url}?scene=UiLayoutTest`));
      Check("the layout test screen opens from the page's query", gallery.ok, gallery.last);
      await SwitchCanvases(page);
      const english = await ChooseSwedish(page);
      await MergeCopies(page);
      await GoBack(page);
      const second = await ReloadInSwedish(page, english);
      await page.screenshot({ path: screenshot });
      await SameRaceInBothBuilds(page, server);
      await OfflineFromCache(phone.context, page, server.url);
      await OnlineTitle(phone.context, server.url);
      Report(sizes, first, second);
    }
  } finally {
    await phone.close();
    await server.close();
  }
  if (checks.failed > 0) console.log(messages.join("\n"));
  console.log(checks.Summary());
  process.exitCode = checks.failed > 0 ? 1 : 0;
}

await Main();
