// A screenshot's pixels: a small PNG reader (8-bit greyscale, RGB or RGBA, not interlaced, as
// Chromium writes them) and the measurements the browser test makes on them, in CSS pixels.
import fs from 'node:fs';
import zlib from 'node:zlib';

export class Shot {
  constructor(width, height, rgb, scale) {
    this.width = width;
    this.height = height;
    this.rgb = rgb;
    this.scale = scale;  // image pixels per CSS pixel
  }

  static read(file, cssWidth = 360) {
    const png = fs.readFileSync(file);
    let offset = 8;
    let width = 0, height = 0, channels = 0;
    const data = [];
    while (offset < png.length) {
      const length = png.readUInt32BE(offset);
      const type = png.toString('ascii', offset + 4, offset + 8);
      const body = png.subarray(offset + 8, offset + 8 + length);
      if (type === 'IHDR') {
        width = body.readUInt32BE(0);
        height = body.readUInt32BE(4);
        if (body[8] !== 8 || body[12] !== 0) throw new Error(`${file}: only 8-bit, non-interlaced PNGs`);
        channels = { 0: 1, 2: 3, 6: 4 }[body[9]];
        if (!channels) throw new Error(`${file}: colour type ${body[9]}`);
      } else if (type === 'IDAT') {
        data.push(body);
      }
      offset += 12 + length;
    }
    const raw = zlib.inflateSync(Buffer.concat(data));
    const stride = width * channels;
    const pixels = Buffer.alloc(stride * height);
    for (let y = 0; y < height; ++y) {
      const filter = raw[y * (stride + 1)];
      const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
      for (let x = 0; x < stride; ++x) {
        const a = x >= channels ? pixels[y * stride + x - channels] : 0;
        const b = y > 0 ? pixels[(y - 1) * stride + x] : 0;
        const c = x >= channels && y > 0 ? pixels[(y - 1) * stride + x - channels] : 0;
        let value = line[x];
        if (filter === 1) value += a;
        else if (filter === 2) value += b;
        else if (filter === 3) value += (a + b) >> 1;
        else if (filter === 4) {
          const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
          value += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
        }
        pixels[y * stride + x] = value & 255;
      }
    }
    const rgb = Buffer.alloc(width * height * 3);
    for (let i = 0; i < width * height; ++i)
      for (let k = 0; k < 3; ++k) rgb[i * 3 + k] = pixels[i * channels + (channels === 1 ? 0 : k)];
    return new Shot(width, height, rgb, width / cssWidth);
  }

  /** [r, g, b] at a CSS pixel. */
  atCss(x, y) {
    const px = Math.min(this.width - 1, Math.max(0, Math.floor(x * this.scale)));
    const py = Math.min(this.height - 1, Math.max(0, Math.floor(y * this.scale)));
    const i = (py * this.width + px) * 3;
    return [this.rgb[i], this.rgb[i + 1], this.rgb[i + 2]];
  }

  /** Image pixels inside a CSS rectangle that pass `test`. */
  count(x0, y0, x1, y1, test) {
    let n = 0;
    for (let y = Math.floor(y0 * this.scale); y < Math.ceil(y1 * this.scale); ++y)
      for (let x = Math.floor(x0 * this.scale); x < Math.ceil(x1 * this.scale); ++x) {
        const i = (y * this.width + x) * 3;
        if (test([this.rgb[i], this.rgb[i + 1], this.rgb[i + 2]])) ++n;
      }
    return n;
  }

  distinctColours() {
    const seen = new Set();
    for (let i = 0; i + 2 < this.rgb.length; i += 3 * 97)
      seen.add((this.rgb[i] >> 3) << 10 | (this.rgb[i + 1] >> 3) << 5 | this.rgb[i + 2] >> 3);
    return seen.size;
  }

  /** A CSS rectangle of this shot as a shot of its own. */
  region(x0, y0, x1, y1) {
    const px0 = Math.floor(x0 * this.scale), py0 = Math.floor(y0 * this.scale);
    const w = Math.ceil(x1 * this.scale) - px0, h = Math.ceil(y1 * this.scale) - py0;
    const rgb = Buffer.alloc(w * h * 3);
    for (let y = 0; y < h; ++y) this.rgb.copy(rgb, y * w * 3, ((py0 + y) * this.width + px0) * 3, ((py0 + y) * this.width + px0 + w) * 3);
    return new Shot(w, h, rgb, this.scale);
  }

  /** The share of pixels whose colour differs by more than 24 in some channel. */
  static difference(a, b) {
    if (a.width !== b.width || a.height !== b.height) return 1;
    let differ = 0;
    for (let i = 0; i < a.rgb.length; i += 3)
      if (Math.abs(a.rgb[i] - b.rgb[i]) > 24 || Math.abs(a.rgb[i + 1] - b.rgb[i + 1]) > 24 || Math.abs(a.rgb[i + 2] - b.rgb[i + 2]) > 24)
        ++differ;
    return differ / (a.width * a.height);
  }
}
