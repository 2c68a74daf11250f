// Debian's Chromium, headless, dressed as a phone: what the browser-build tests run in.
// Only the Chromium found on PATH is used; no browser is ever downloaded.
import { accessSync, constants, mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { delimiter, join } from "node:path";
import { chromium } from "playwright-core";

export const PHONE = { width: 412, height: 915, deviceScaleFactor: 2 };

export function FindChromium() {
  for (const dir of (process.env.PATH || "").split(delimiter)) {
    const candidate = join(dir, "chromium");
    try {
      accessSync(candidate, constants.X_OK);
      return candidate;
    } catch {
      // not in this folder
    }
  }
  throw new Error("chromium is not on PATH (apt-get install chromium)");
}

export const ARGS = [
  "--disable-gpu",
  "--disable-quic",
  "--no-first-run",
  "--disable-background-networking",
  "--disable-component-update",
  "--disable-sync",
  // WebGL without a GPU runs on SwiftShader, which Chromium now enables only on request.
  "--use-angle=swiftshader",
  "--enable-unsafe-swiftshader",
  // Web Audio waits for a gesture, as on a phone ("user-gesture-required" covers media elements only).
  "--autoplay-policy=document-user-activation-required",
];

function Launch(profile, sandbox) {
  return chromium.launchPersistentContext(profile, {
    executablePath: FindChromium(),
    headless: true,
    chromiumSandbox: sandbox,
    args: ARGS,
    viewport: { width: PHONE.width, height: PHONE.height },
    deviceScaleFactor: PHONE.deviceScaleFactor,
    hasTouch: true,
    isMobile: true,
  });
}

// Starts a phone-sized browser with a new, empty profile; close() also removes the profile.
export async function LaunchPhone() {
  const profile = mkdtempSync(join(tmpdir(), "arc-chromium-"));
  // Chromium's sandbox cannot start as root, nor in a container without user namespaces; there
  // the browser runs without it (it only ever loads our page from the loopback address).
  let context;
  try {
    context = await Launch(profile, process.getuid() !== 0);
  } catch (error) {
    if (process.getuid() === 0 || !/sandbox/i.test(String(error))) throw error;
    console.log("[web] Chromium's sandbox is not available here; running without it");
    context = await Launch(profile, false);
  }
  return {
    context,
    close: async () => {
      await context.close();
      rmSync(profile, { recursive: true, force: true });
    },
  };
}
