// What the browser tests share: named checks with a count, and the download size of an app.
import { existsSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { gzipSync } from "node:zlib";

export class Checks {
  passed = 0;
  failed = 0;

  // Prints one line per check; `seen` is shown when it failed.
  Check(name, ok, seen) {
    if (ok) this.passed += 1;
    else this.failed += 1;
    console.log(`${ok ? "ok  " : "FAIL"} ${name}${ok ? "" : `  (saw ${JSON.stringify(seen)})`}`);
    return ok;
  }

  Summary() {
    return `${this.passed} passed, ${this.failed} failed`;
  }
}

// Raw and gzip -9 sizes of the page's files: what a first visit downloads before its first frame
// (`first`), and the later package fetched after it (`later`); a file the app does not have is left out.
export const FIRST_VISIT = ["index.html", "index.js", "index.wasm", "index.data", "manifest.webmanifest",
  "icon-192.png", "icon-512.png"];
export const LATER = ["later.json", "later.data"];

export function DownloadSizes(dir) {
  const sizes = { first: { raw: 0, gzip: 0 }, later: { raw: 0, gzip: 0 } };
  for (const [group, names] of [["first", FIRST_VISIT], ["later", LATER]]) {
    for (const name of names.filter((n) => existsSync(join(dir, n)))) {
      const bytes = readFileSync(join(dir, name));
      sizes[name] = { raw: bytes.length, gzip: gzipSync(bytes, { level: 9 }).length };
      sizes[group].raw += sizes[name].raw;
      sizes[group].gzip += sizes[name].gzip;
    }
  }
  return sizes;
}
