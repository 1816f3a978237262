// The high-resolution textures for the page: the package morvane-hires.data (made by
// make-hires-package.mjs) downloaded with its progress, its pictures decoded by the browser back
// into the bitmap files the desktop has in Data/hd, and those put into a run's file system before
// the program starts, which then reads them as the desktop does. The page loads this file only
// when it wants them (page.js says when).
'use strict';

window.morvaneHighResolution = (() => {
  const PACKAGE = 'morvane-hires.data';
  const FORMAT = 'morvane-hires 1';
  const FOLDER = '/Data/hd';
  const INDEX_END = 0x0a;  // the index is the package's first line

  // The bitmaps' pixels: 24 bits, blue first, rows bottom first, each padded to 4 bytes.
  const BMP_WIDTH = 18, BMP_HEIGHT = 22;
  const BMP_BYTES_PER_PIXEL = 3, BMP_ROW_ALIGN = 4;
  const RGBA = 4;

  // What the page's figures show: bytes, and milliseconds from the start of the download to its
  // end and to the end of the decoding.
  const figures = { bytes: null, downloadMs: null, decodeMs: null };
  let started = 0;

  // The whole package, telling onProgress(loaded, total) as it comes (total 0 when the server
  // does not say).
  async function download(onProgress) {
    started = performance.now();
    const response = await fetch(new URL(PACKAGE, location.href));
    if (!response.ok) throw new Error(`${PACKAGE}: HTTP ${response.status}`);
    const total = Number(response.headers.get('Content-Length')) || 0;
    const reader = response.body.getReader();
    const chunks = [];
    let loaded = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      chunks.push(value);
      loaded += value.length;
      onProgress(loaded, total);
    }
    const bytes = new Uint8Array(loaded);
    let at = 0;
    for (const chunk of chunks) {
      bytes.set(chunk, at);
      at += chunk.length;
    }
    figures.bytes = loaded;
    figures.downloadMs = Math.round(performance.now() - started);
    return bytes;
  }

  function readIndex(bytes) {
    const end = bytes.indexOf(INDEX_END);
    let index = null;
    try {
      index = JSON.parse(new TextDecoder().decode(bytes.subarray(0, end)));
    } catch (e) {
      // said below
    }
    if (end < 0 || !index || index.format !== FORMAT || !Array.isArray(index.files)) {
      throw new Error(`${PACKAGE} is not a package of the form "${FORMAT}"`);
    }
    return { files: index.files, body: bytes.subarray(end + 1) };
  }

  function fromBase64(text) {
    return Uint8Array.from(atob(text), (c) => c.charCodeAt(0));
  }

  // The bitmap file of a picture: its header as the package keeps it, then the browser's pixels
  // (read without colour management, as the program's JPEG decoder reads them) in the bitmap's
  // order.
  async function bitmapFile(entry, bytes) {
    const header = fromBase64(entry.header);
    const view = new DataView(header.buffer);
    const width = view.getInt32(BMP_WIDTH, true), height = view.getInt32(BMP_HEIGHT, true);
    const bitmap = await createImageBitmap(new Blob([bytes], { type: entry.type }),
                                           { colorSpaceConversion: 'none', premultiplyAlpha: 'none' });
    if (bitmap.width !== width || bitmap.height !== height) {
      throw new Error(`the picture is ${bitmap.width}x${bitmap.height}, its header says ${width}x${height}`);
    }
    // Read back, not drawn: a canvas kept in memory, which copies the pixels as they are.
    const context = new OffscreenCanvas(width, height).getContext('2d', { willReadFrequently: true });
    context.drawImage(bitmap, 0, 0);
    bitmap.close();
    const rgba = context.getImageData(0, 0, width, height).data;
    const stride = Math.ceil((width * BMP_BYTES_PER_PIXEL) / BMP_ROW_ALIGN) * BMP_ROW_ALIGN;
    const file = new Uint8Array(header.length + stride * height);
    file.set(header);
    for (let y = 0; y < height; y++) {
      let to = header.length + (height - 1 - y) * stride;
      for (let from = y * width * RGBA, end = from + width * RGBA; from < end; from += RGBA) {
        file[to++] = rgba[from + 2];
        file[to++] = rgba[from + 1];
        file[to++] = rgba[from];
      }
    }
    return file;
  }

  // The files of the package, [{ name, bytes }]. A picture that cannot be decoded is left out
  // with a warning: the program then uses its original, as the desktop does for a damaged file.
  async function decode(bytes) {
    const { files, body } = readIndex(bytes);
    const decoded = await Promise.all(files.map(async (entry) => {
      const name = String(entry.name);
      try {
        if (!/^[\w.-]+$/.test(name) || !(entry.offset >= 0 && entry.size >= 0 &&
                                           entry.offset + entry.size <= body.length)) {
          throw new Error('its place in the package is wrong');
        }
        const content = body.subarray(entry.offset, entry.offset + entry.size);
        return { name, bytes: entry.type ? await bitmapFile(entry, content) : content.slice() };
      } catch (e) {
        console.warn(`Morvane: ${PACKAGE}: ${name} cannot be read (${e.message}); the original is used`);
        return null;
      }
    }));
    figures.decodeMs = Math.round(performance.now() - started);
    return decoded.filter(Boolean);
  }

  // Into a module's file system, before its program runs. The files are only read, so every run
  // shares the same bytes.
  function install(FS, files) {
    if (!FS.analyzePath(FOLDER).exists) FS.mkdir(FOLDER);
    for (const { name, bytes } of files) FS.createDataFile(FOLDER, name, bytes, true, false, true);
  }

  return { download, decode, install, figures };
})();
