// The drawing benchmark's scenes through Skia (@napi-rs/canvas), for drawing_bench to run
// beside its own: node drawing_skia.cjs <scenes.json>. Prints "ellipses <ms>", "boxes <ms>"
// and "strokes <ms>", the median of the given number of passes. Needs @napi-rs/canvas where
// require finds it (NODE_PATH).
'use strict';
const fs = require('fs');
const { createCanvas } = require('@napi-rs/canvas');

const scenes = JSON.parse(fs.readFileSync(process.argv[2], 'utf8'));
const canvas = createCanvas(scenes.size, scenes.size);
const ctx = canvas.getContext('2d');
const styles = scenes.colours.map(([r, g, b, a]) =>
    `rgba(${Math.round(r * 255)}, ${Math.round(g * 255)}, ${Math.round(b * 255)}, ${a})`);

function ellipses() {
  ctx.clearRect(0, 0, scenes.size, scenes.size);
  for (const [x, y, rx, ry, c] of scenes.ellipses) {
    ctx.beginPath();
    ctx.ellipse(x, y, rx, ry, 0, 0, 2 * Math.PI);
    ctx.fillStyle = styles[c];
    ctx.fill();
  }
  ctx.getImageData(0, 0, 1, 1);  // the pixels are there
}

function boxes() {
  ctx.clearRect(0, 0, scenes.size, scenes.size);
  for (const [x, y, w, h, c] of scenes.boxes) {
    ctx.fillStyle = styles[c];
    ctx.fillRect(x, y, w, h);
  }
  ctx.getImageData(0, 0, 1, 1);
}

function strokes() {
  ctx.clearRect(0, 0, scenes.size, scenes.size);
  ctx.lineWidth = 2;
  for (const p of scenes.strokes) {
    ctx.beginPath();
    ctx.moveTo(p[0], p[1]);
    ctx.bezierCurveTo(p[2], p[3], p[4], p[5], p[6], p[7]);
    ctx.lineTo(p[8], p[9]);
    ctx.strokeStyle = styles[p[10]];
    ctx.stroke();
  }
  ctx.getImageData(0, 0, 1, 1);
}

function medianMs(draw) {
  draw();  // warm up
  const times = [];
  for (let i = 0; i < scenes.rounds; ++i) {
    const start = process.hrtime.bigint();
    draw();
    times.push(Number(process.hrtime.bigint() - start) / 1e6);
  }
  times.sort((a, b) => a - b);
  return times[Math.floor(times.length / 2)];
}

console.log(`ellipses ${medianMs(ellipses)}`);
console.log(`boxes ${medianMs(boxes)}`);
console.log(`strokes ${medianMs(strokes)}`);
