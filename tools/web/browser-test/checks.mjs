// What the browser tests share: named checks with a count, and the download size of an app.
import { readFileSync } from "node:fs";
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

// Raw and gzip -9 sizes of the page's files, and the total of what a first visit downloads.
export function DownloadSizes(dir) {
  const sizes = { total: { raw: 0, gzip: 0 } };
  for (const name of ["index.wasm", "index.js", "index.data", "index.html"]) {
    const bytes = readFileSync(join(dir, name));
    sizes[name] = { raw: bytes.length, gzip: gzipSync(bytes, { level: 9 }).length };
    sizes.total.raw += sizes[name].raw;
    sizes.total.gzip += sizes[name].gzip;
  }
  return sizes;
}
