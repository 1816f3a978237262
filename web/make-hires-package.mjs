// Makes the page's high-resolution package from the Data/hd folder of a desktop build:
//
//   node make-hires-package.mjs --ffmpeg FFMPEG --from DATA_HD --to PACKAGE
//
// The bitmaps there (31 MB of the 33) are stored as lossless WebP, which the browser decodes back
// into the very same bitmap files (web/hires.js); the JPEG files are stored as they are. Lossless
// WebP is the smallest form that keeps the desktop's texels exactly: the bitmaps take 3.4 MB so,
// 4.6 MB as PNG and 5.5 MB gzipped, and Chromium decodes them as fast as the PNG. Each picture is
// decoded again here and compared with its bitmap, so an encoder that is not lossless fails the
// build instead of the picture.
//
// The package: one line of JSON, the index ({"format", "files": [{"name", "offset", "size",
// "type", "header"}]}: offsets counted from the end of that line; type and header, the bitmap's
// own header in base64, only for pictures to decode), then the files one after another.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

const FORMAT = 'morvane-hires 1';
const PICTURE_TYPE = 'image/webp';
// libwebp's default lossless effort: its slowest setting saves 4 % (140 KB) but adds 80 to 95 s
// to every clean web build.
const WEBP_OPTIONS = ['-c:v', 'libwebp', '-lossless', '1'];

// The bitmaps the show has: BITMAPINFOHEADER, 24 bits a pixel, uncompressed, rows bottom first.
const BMP = { magic: 'BM', offBits: 10, infoSize: 14, width: 18, height: 22, bitCount: 28, compression: 30 };
const BMP_INFO_HEADER_SIZE = 40;
const BMP_BITS = 24;
const BMP_BYTES_PER_PIXEL = 3;
const BMP_ROW_ALIGN = 4;
const BI_RGB = 0;

function fail(why) {
  console.error(`make-hires-package: ${why}`);
  process.exit(1);
}

function parseArgs(argv) {
  const opts = { ffmpeg: null, from: null, to: null };
  for (let i = 0; i < argv.length; i += 2) {
    const key = argv[i].replace(/^--/, '');
    if (!(key in opts) || i + 1 >= argv.length) fail(`unknown or incomplete option ${argv[i]}`);
    opts[key] = argv[i + 1];
  }
  if (!opts.ffmpeg || !opts.from || !opts.to) {
    fail('usage: node make-hires-package.mjs --ffmpeg FFMPEG --from DATA_HD --to PACKAGE');
  }
  return opts;
}

// The bitmap's layout; null for a file that is no bitmap, an error for one this package cannot hold.
function bitmapLayout(bytes, name) {
  if (bytes.length < BMP.compression + 4 || bytes.toString('latin1', 0, 2) !== BMP.magic) return null;
  const layout = {
    offBits: bytes.readUInt32LE(BMP.offBits), width: bytes.readInt32LE(BMP.width),
    height: bytes.readInt32LE(BMP.height),
  };
  layout.stride = Math.ceil((layout.width * BMP_BYTES_PER_PIXEL) / BMP_ROW_ALIGN) * BMP_ROW_ALIGN;
  const plain = bytes.readUInt32LE(BMP.infoSize) === BMP_INFO_HEADER_SIZE &&
    bytes.readUInt16LE(BMP.bitCount) === BMP_BITS && bytes.readUInt32LE(BMP.compression) === BI_RGB &&
    layout.width > 0 && layout.height > 0 &&
    bytes.length === layout.offBits + layout.stride * layout.height;
  if (!plain) throw new Error(`${name} is a bitmap, but not an uncompressed 24-bit one with rows bottom first`);
  return layout;
}

function run(program, args, input) {
  return new Promise((resolve, reject) => {
    const child = spawn(program, args, { stdio: ['pipe', 'pipe', 'pipe'] });
    const out = [], err = [];
    child.stdout.on('data', (d) => out.push(d));
    child.stderr.on('data', (d) => err.push(d));
    child.on('error', reject);
    child.on('close', (status) => {
      if (status === 0) resolve(Buffer.concat(out));
      else reject(new Error(`${path.basename(program)} ${args.join(' ')}: ${Buffer.concat(err).toString().trim()}`));
    });
    child.stdin.on('error', () => {});  // a program that fails early closes its input
    child.stdin.end(input);
  });
}

// The size a RIFF file gives itself, after the first two fields.
const RIFF_SIZE_AT = 4, RIFF_COUNTED_FROM = 8;

// The bitmap as lossless WebP, checked: decoded again, its rows are the bitmap's, top first.
// Written to a file, not a pipe: ffmpeg fills in the RIFF container's size only where it can
// seek back, and browsers refuse larger pictures without it.
async function encodePicture(ffmpeg, file, bytes, layout, scratch) {
  const out = path.join(scratch, path.basename(file) + '.webp');
  await run(ffmpeg, ['-v', 'error', '-y', '-i', file, '-pix_fmt', 'bgra', ...WEBP_OPTIONS, '-f', 'webp', out]);
  const webp = fs.readFileSync(out);
  if (webp.length < RIFF_COUNTED_FROM || webp.readUInt32LE(RIFF_SIZE_AT) !== webp.length - RIFF_COUNTED_FROM) {
    throw new Error(`${path.basename(file)}: ffmpeg wrote a WebP file whose RIFF size is not its own`);
  }
  const back = await run(ffmpeg, ['-v', 'error', '-i', '-', '-f', 'rawvideo', '-pix_fmt', 'bgr24', '-'], webp);
  const rowBytes = layout.width * BMP_BYTES_PER_PIXEL;
  const same = back.length === rowBytes * layout.height && [...Array(layout.height).keys()].every((y) => {
    const row = layout.offBits + (layout.height - 1 - y) * layout.stride;
    return back.compare(bytes, row, row + rowBytes, y * rowBytes, (y + 1) * rowBytes) === 0;
  });
  if (!same) throw new Error(`${path.basename(file)}: the WebP picture does not decode to the bitmap's pixels`);
  return webp;
}

async function makeEntry(ffmpeg, folder, name, scratch) {
  const file = path.join(folder, name);
  const bytes = fs.readFileSync(file);
  const layout = bitmapLayout(bytes, name);
  if (!layout) return { name, body: bytes };
  return {
    name, body: await encodePicture(ffmpeg, file, bytes, layout, scratch),
    type: PICTURE_TYPE, header: bytes.subarray(0, layout.offBits).toString('base64'),
  };
}

// Runs the tasks a few at a time, keeping their order in the answer.
async function inParallel(tasks, width) {
  const results = new Array(tasks.length);
  let next = 0;
  const worker = async () => {
    while (next < tasks.length) {
      const i = next++;
      results[i] = await tasks[i]();
    }
  };
  await Promise.all(Array.from({ length: Math.min(width, tasks.length) }, worker));
  return results;
}

async function main() {
  const opts = parseArgs(process.argv.slice(2));
  if (!fs.existsSync(opts.from)) fail(`no folder ${opts.from}`);
  const names = fs.readdirSync(opts.from, { withFileTypes: true })
    .filter((e) => e.isFile()).map((e) => e.name).sort();
  if (!names.length) fail(`no files in ${opts.from}`);
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'morvane-hires-'));
  const entries = await inParallel(names.map((name) => () => makeEntry(opts.ffmpeg, opts.from, name, scratch)),
                                   os.cpus().length)
    .catch((e) => e)
    .finally(() => fs.rmSync(scratch, { recursive: true, force: true }));
  if (entries instanceof Error) fail(entries.message);
  let offset = 0;
  const files = entries.map(({ name, body, type, header }) => {
    const entry = { name, offset, size: body.length, ...(type && { type, header }) };
    offset += body.length;
    return entry;
  });
  const index = Buffer.from(JSON.stringify({ format: FORMAT, files }) + '\n');
  // Written under another name first, so that an interrupted build leaves no package behind.
  const partial = opts.to + '.partial';
  fs.writeFileSync(partial, Buffer.concat([index, ...entries.map((e) => e.body)]));
  fs.renameSync(partial, opts.to);
}

main();
