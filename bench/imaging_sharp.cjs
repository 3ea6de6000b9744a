// The imaging benchmark's cases through sharp (libvips), for imaging_bench to run beside its own:
// node imaging_sharp.cjs <folder> <passes>. The folder holds photo.jpg, screenshot.png and the raw pixels
// they were made from (photo.rgb, three bytes a pixel; screenshot.rgba, four), 4096 x 4096. One thread,
// no operation cache, the settings of the component's codecs. Prints "<case> <ms>", the median of the
// passes after one to warm up. Needs sharp where require finds it (NODE_PATH).
'use strict';
const fs = require('fs');
const path = require('path');
const sharp = require('sharp');

sharp.concurrency(1);
sharp.cache(false);

const folder = process.argv[2];
const passes = Number(process.argv[3]);
const side = 4096;
const photoJpeg = fs.readFileSync(path.join(folder, 'photo.jpg'));
const screenshotPng = fs.readFileSync(path.join(folder, 'screenshot.png'));
const photoRgb = fs.readFileSync(path.join(folder, 'photo.rgb'));
const screenshotRgba = fs.readFileSync(path.join(folder, 'screenshot.rgba'));

// sharp hands out RGB(A) only; its four-channel decode stands for both orders.
const cases = {
  jpeg_decode: () => sharp(photoJpeg).ensureAlpha().raw().toBuffer(),
  png_decode: () => sharp(screenshotPng).ensureAlpha().raw().toBuffer(),
  jpeg_encode: () => sharp(photoRgb, {raw: {width: side, height: side, channels: 3}})
                         .jpeg({quality: 90, chromaSubsampling: '4:2:0', optimiseCoding: false})
                         .toBuffer(),
  png_encode: () => sharp(screenshotRgba, {raw: {width: side, height: side, channels: 4}})
                        .png({compressionLevel: 6, adaptiveFiltering: true})
                        .toBuffer(),
};

async function medianMs(run) {
  await run();  // warm up
  const times = [];
  for (let i = 0; i < passes; ++i) {
    const start = process.hrtime.bigint();
    await run();
    times.push(Number(process.hrtime.bigint() - start) / 1e6);
  }
  times.sort((a, b) => a - b);
  return times[Math.floor(times.length / 2)];
}

(async () => {
  for (const [name, run] of Object.entries(cases)) console.log(`${name} ${await medianMs(run)}`);
  const size = (await cases.png_encode()).length;
  console.log(`png_size ${size}`);
  console.log(`jpeg_size ${(await cases.jpeg_encode()).length}`);
})();
