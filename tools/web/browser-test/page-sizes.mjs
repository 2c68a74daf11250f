// What the page costs to download: every file of the app folder raw, gzip -9 and Brotli (quality
// 11), the precompressed copy beside it where there is one (what `make serve-web` sends), and
// what each part of every data package costs compressed on its own (music, sounds, fonts, each
// course's art, scenes, ...). Prints Markdown tables; --json prints the same as JSON.
//   node page-sizes.mjs APP_DIR [--json]
import { existsSync, readdirSync, readFileSync, statSync } from "node:fs";
import { join } from "node:path";
import { pathToFileURL } from "node:url";
import { brotliCompressSync, constants, gzipSync } from "node:zlib";
import { FIRST_VISIT } from "./checks.mjs";

const Gzip = (bytes) => gzipSync(bytes, { level: 9 }).length;
const Brotli = (bytes) => brotliCompressSync(bytes, {
  params: { [constants.BROTLI_PARAM_QUALITY]: 11, [constants.BROTLI_PARAM_LGWIN]: 24,
    [constants.BROTLI_PARAM_SIZE_HINT]: bytes.length },
}).length;

// The compressed size of a file: its precompressed copy when the build made one, else computed.
function Compressed(file, bytes, suffix, compress) {
  return existsSync(file + suffix) ? statSync(file + suffix).size : compress(bytes);
}


export function FileSizes(dir) {
  const files = [];
  for (const name of readdirSync(dir).sort()) {
    const file = join(dir, name);
    if (/\.(br|gz)$/.test(name) || !statSync(file).isFile()) continue;
    const bytes = readFileSync(file);
    files.push({ name, raw: bytes.length, gzip: Compressed(file, bytes, ".gz", Gzip),
      brotli: Compressed(file, bytes, ".br", Brotli) });
  }
  return files;
}

// The part of the game a packaged file belongs to, by its path in the page's file system.
export function PartOf(path) {
  let m;
  if ((m = /^\/data\/audio\/([^/]+)\.\w+$/.exec(path))) return /-music$/.test(m[1]) ? `music: ${m[1]}` : "sounds";
  if (path.startsWith("/data/fonts/")) return "fonts";
  if ((m = /^\/data\/images\/courses\/([^/]+)\//.exec(path))) return `course art: ${m[1]}`;
  if (path.startsWith("/data/images/course-icons/")) return "course icons";
  if (path.startsWith("/data/images/championship/")) return "championship art";
  if (path.startsWith("/data/images/")) return "images: UI and race";
  if ((m = /^\/resources\/scenes\/([a-z0-9-]+?)(-preview)?\.xml$/.exec(path))) return "scenes: courses";
  if (path.startsWith("/resources/scenes/")) return "scenes: screens and templates";
  if (path.startsWith("/resources/")) return "text: catalogues and phrases";
  return "other";
}

// The file lists of the data packages: the one emscripten writes into index.js (loadPackage) and
// any NAME.json beside a NAME.data (a package fetched later: {"files": [{filename, start, end}]}).
export function Packages(dir) {
  const packages = [];
  const js = readFileSync(join(dir, "index.js"), "utf8");
  const m = /loadPackage\((\{"files":.*?"remote_package_size":\d+[^}]*\})\)/s.exec(js);
  if (m) packages.push({ name: "index.data", files: JSON.parse(m[1]).files });
  for (const name of readdirSync(dir)) {
    const data = name.replace(/\.json$/, ".data");
    if (name.endsWith(".json") && existsSync(join(dir, data)))
      packages.push({ name: data, files: JSON.parse(readFileSync(join(dir, name), "utf8")).files });
  }
  return packages;
}

// Every part of a package compressed on its own (its files one after another, as in the package).
export function PartSizes(dir, pkg) {
  const bytes = readFileSync(join(dir, pkg.name));
  const parts = new Map();
  for (const f of pkg.files) {
    const part = PartOf(f.filename);
    if (!parts.has(part)) parts.set(part, []);
    parts.get(part).push(bytes.subarray(f.start, f.end));
  }
  return [...parts].sort(([a], [b]) => a.localeCompare(b)).map(([part, chunks]) => {
    const joined = Buffer.concat(chunks);
    return { part, files: chunks.length, raw: joined.length, gzip: Gzip(joined), brotli: Brotli(joined) };
  });
}

function Table(title, rows, key) {
  const n = (v) => v.toLocaleString("en-US");
  const lines = [`| ${title} | raw | gzip -9 | Brotli 11 |`, "|---|---:|---:|---:|"];
  for (const r of rows) lines.push(`| ${r[key]} | ${n(r.raw)} | ${n(r.gzip)} | ${n(r.brotli)} |`);
  return lines.join("\n");
}

function Sum(rows, label, key) {
  return rows.reduce((t, r) => ({ ...t, raw: t.raw + r.raw, gzip: t.gzip + r.gzip, brotli: t.brotli + r.brotli }),
    { [key]: label, raw: 0, gzip: 0, brotli: 0 });
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
  const [dir, flag] = process.argv.slice(2);
  if (!dir) {
    console.error("usage: node page-sizes.mjs APP_DIR [--json]");
    process.exit(2);
  }
  const files = FileSizes(dir);
  const packages = Packages(dir).map((p) => ({ name: p.name, parts: PartSizes(dir, p) }));
  if (flag === "--json") {
    console.log(JSON.stringify({ files, packages }, null, 1));
  } else {
    const first = files.filter((f) => FIRST_VISIT.includes(f.name));
    const rest = files.filter((f) => !FIRST_VISIT.includes(f.name));
    const rows = [...first, Sum(first, "**before the first frame**", "name"), ...rest, Sum(files, "**all files**", "name")];
    console.log(Table("file", rows, "name"));
    for (const p of packages) {
      console.log(`\n${Table(`${p.name}: part`, [...p.parts, Sum(p.parts, "**sum of the parts**", "part")], "part")}`);
    }
  }
}
