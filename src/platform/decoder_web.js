// The decoder worker's side of the messages (built into decoder.js): the
// page sends each picture's file as { index, name, animated, bytes } and
// gets back { index, width, height, format, frames, pixels } (the pixels'
// buffer handed over, not copied), or { index, failed: true }; or once
// { broken } when the decoder itself cannot run. Messages that
// come before the decoder is ready wait for it, in order.
const waiting = [];
let ready = false;

function extension(name) {
  // From the last dot, none when the name starts with it (as raylib reads it).
  const dot = name.lastIndexOf('.');
  return dot > 0 ? name.slice(dot) : null;
}

function decode(message) {
  const index = message.index;
  const type = extension(message.name);
  if (type === null || !message.bytes.length) {
    postMessage({ index, failed: true });
    return;
  }
  const typeText = _malloc(type.length + 1);
  stringToUTF8(type, typeText, type.length + 1);
  const bytes = _malloc(message.bytes.length);
  HEAPU8.set(message.bytes, bytes);
  const pixels = _decode_picture(typeText, bytes, message.bytes.length, message.animated ? 1 : 0,
                               type.toLowerCase() === '.gif' ? 1 : 0);
  _free(bytes);
  _free(typeText);
  const shape = _decoded_shape() >> 2;
  if (!pixels) {
    postMessage({ index, failed: true });
    return;
  }
  const out = HEAPU8.slice(pixels, pixels + HEAP32[shape + 4]);
  _free(pixels);
  postMessage({ index, width: HEAP32[shape], height: HEAP32[shape + 1],
                format: HEAP32[shape + 2], frames: HEAP32[shape + 3], pixels: out }, [out.buffer]);
}

// A decoder that cannot start (its wasm missing or refused) says so once:
// the page then decodes every picture itself.
Module.onAbort = (what) => {
  postMessage({ broken: String(what) });
};

self.onmessage = (event) => {
  if (ready) decode(event.data);
  else waiting.push(event.data);
};

Module.onRuntimeInitialized = () => {
  ready = true;
  waiting.splice(0).forEach(decode);
};
