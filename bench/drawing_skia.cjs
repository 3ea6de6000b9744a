// The drawing benchmark's scenes through Skia (@napi-rs/canvas), for drawing_bench to run
// beside its own: node drawing_skia.cjs <scenes.json> [<pictures folder>]. Prints
// "<scene> <ms>" for each scene, the median of the given number of passes; with a folder,
// writes each scene's picture there as <scene>.rgba (unpremultiplied R, G, B, A bytes).
// Needs @napi-rs/canvas where require finds it (NODE_PATH).
'use strict';
const fs = require('fs');
const path = require('path');
const { createCanvas, ImageData } = require('@napi-rs/canvas');

const scenes = JSON.parse(fs.readFileSync(process.argv[2], 'utf8'));
const picturesFolder = process.argv[3];
const style = ([r, g, b, a]) => `rgba(${r}, ${g}, ${b}, ${a / 255})`;
const opaque = scenes.colours.map(style);
const translucent = scenes.translucent.map(style);

// The bitmap scene's image, made once: its bytes are premultiplied B, G, R, A and opaque.
const imageSize = scenes.image.size;
const image = createCanvas(imageSize, imageSize);
{
  const bgra = fs.readFileSync(scenes.image.file);
  const rgba = new Uint8ClampedArray(bgra.length);
  for (let i = 0; i < bgra.length; i += 4) {
    rgba[i] = bgra[i + 2];
    rgba[i + 1] = bgra[i + 1];
    rgba[i + 2] = bgra[i];
    rgba[i + 3] = bgra[i + 3];
  }
  image.getContext('2d').putImageData(new ImageData(rgba, imageSize, imageSize), 0, 0);
}

function trace(ctx, points) {
  ctx.moveTo(points[0], points[1]);
  for (let i = 2; i < points.length; i += 2) ctx.lineTo(points[i], points[i + 1]);
}

const draws = {
  chart(ctx) {
    ctx.lineWidth = 2;
    ctx.lineJoin = 'round';
    for (const line of scenes.lines) {
      ctx.beginPath();
      trace(ctx, line.points);
      ctx.strokeStyle = opaque[line.colour];
      ctx.stroke();
    }
    ctx.font = `12px "${scenes.page.family}"`;
    ctx.textBaseline = 'top';
    ctx.fillStyle = 'black';
    for (const [text, x, y] of scenes.labels) ctx.fillText(text, x, y);
  },
  polygons(ctx) {
    for (const polygon of scenes.polygons) {
      ctx.beginPath();
      trace(ctx, polygon.points);
      ctx.closePath();
      ctx.fillStyle = translucent[polygon.colour];
      ctx.fill();
    }
  },
  boxes(ctx) {
    ctx.lineWidth = 1.5;
    for (const [x, y, w, h, r, colour] of scenes.boxes) {
      ctx.beginPath();
      ctx.arc(x + w - r, y + r, r, -Math.PI / 2, 0);
      ctx.arc(x + w - r, y + h - r, r, 0, Math.PI / 2);
      ctx.arc(x + r, y + h - r, r, Math.PI / 2, Math.PI);
      ctx.arc(x + r, y + r, r, Math.PI, 1.5 * Math.PI);
      ctx.closePath();
      ctx.strokeStyle = opaque[colour];
      ctx.stroke();
    }
  },
  star(ctx) {
    ctx.beginPath();
    trace(ctx, scenes.star);
    ctx.closePath();
    ctx.fillStyle = opaque[3];
    ctx.fill('evenodd');
  },
  bitmaps(ctx) {
    ctx.imageSmoothingEnabled = true;
    ctx.imageSmoothingQuality = 'low';  // bilinear
    const half = imageSize / 2;
    scenes.placements.forEach(([x, y, scale, degrees], i) => {
      const r = degrees * Math.PI / 180, c = Math.cos(r) * scale, s = Math.sin(r) * scale;
      ctx.setTransform(c, s, -s, c, x - half * c + half * s, y - half * s - half * c);
      ctx.drawImage(image, 0, 0);
    });
    ctx.setTransform(1, 0, 0, 1, 0, 0);
  },
  // Words wrapped at the box's right edge, line by line, as a canvas client does it.
  text(ctx) {
    const { text, box, size, family } = scenes.page;
    const [left, top, right] = box;
    ctx.font = `${size}px "${family}"`;
    ctx.textBaseline = 'top';
    ctx.fillStyle = 'black';
    const metrics = ctx.measureText('Hg');
    const lineHeight = metrics.fontBoundingBoxAscent + metrics.fontBoundingBoxDescent || 1.17 * size;
    let line = '', y = top;
    for (const word of text.split(' ')) {
      const next = line ? `${line} ${word}` : word;
      if (line && ctx.measureText(next).width > right - left) {
        ctx.fillText(line, left, y);
        y += lineHeight;
        line = word;
      } else {
        line = next;
      }
    }
    if (line) ctx.fillText(line, left, y);
  },
};

for (const [key, draw] of Object.entries(draws)) {
  const [width, height] = scenes.sizes[key];
  const canvas = createCanvas(width, height);
  const ctx = canvas.getContext('2d');
  const pass = () => {
    ctx.clearRect(0, 0, width, height);
    draw(ctx);
    ctx.getImageData(0, 0, 1, 1);  // the pixels are there
  };
  pass();  // warm up
  const times = [];
  for (let i = 0; i < scenes.rounds; ++i) {
    const start = process.hrtime.bigint();
    pass();
    times.push(Number(process.hrtime.bigint() - start) / 1e6);
  }
  times.sort((a, b) => a - b);
  console.log(`${key} ${times[Math.floor(times.length / 2)]}`);
  if (picturesFolder) {
    pass();
    const pixels = ctx.getImageData(0, 0, width, height).data;
    fs.writeFileSync(path.join(picturesFolder, `${key}.rgba`), pixels);
  }
}
