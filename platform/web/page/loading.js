// What the page needs from outside itself, asked for as soon as its head is
// read, before its body: the program's WebAssembly, compiled as it comes,
// and the font. This runs first; the page's script at the end of the body
// starts the program once the module is compiled.
"use strict";

// Bytes of a base64 text.
function fromBase64(text) {
  if (Uint8Array.fromBase64) return Uint8Array.fromBase64(text);
  const chars = atob(text);
  const bytes = new Uint8Array(chars.length);
  for (let i = 0; i < chars.length; i++) bytes[i] = chars.charCodeAt(i);
  return bytes;
}

// The program's module: from vantorel.wasm, or in the one-file page from the
// bytes the page holds (its program-wasm template), compiled there and then,
// so that the program shows its first screen before the page is first laid
// out. Every start of the program instantiates the same compiled module.
const program = {
  module: null,   // the WebAssembly.Module, once compiled
  compiled: null, // a promise of it

  compile() {
    const held = document.getElementById("program-wasm");
    if (held) {
      try {
        this.module = new WebAssembly.Module(fromBase64(held.content.textContent));
        held.remove();
        this.compiled = Promise.resolve(this.module);
      } catch (error) {
        this.compiled = Promise.reject(error);
      }
      return;
    }
    // A server that gives the file another type than application/wasm
    // cannot stream it; the bytes are then compiled once they are all in.
    this.compiled = WebAssembly.compileStreaming(fetch("vantorel.wasm"))
                        .catch(
                            () => fetch("vantorel.wasm")
                                      .then((response) => {
                                        if (!response.ok)
                                          throw new Error("vantorel.wasm: " + response.status);
                                        return response.arrayBuffer();
                                      })
                                      .then((bytes) => WebAssembly.compile(bytes)));
    this.compiled.then((module) => (this.module = module), () => {});
  },

  // The module's instantiateWasm: an instance for imports, handed to
  // receive at once when the module is compiled, else once it is.
  instantiate(imports, receive, failed) {
    if (this.module) {
      let instance;
      try {
        instance = new WebAssembly.Instance(this.module, imports);
      } catch (error) {
        failed(error);
        return {};
      }
      receive(instance, this.module);
    } else {
      this.compiled
          .then(
              (module) =>
                  WebAssembly.instantiate(module, imports).then((instance) => [instance, module]))
          .then(([instance, module]) => receive(instance, module), failed);
    }
    return {};
  },
};

program.compile();

// The font: in the one-file page its bytes (the page-font template), which
// become the page's font at once; otherwise the style sheet's, fetched now
// beside the program rather than when the page is first laid out. (A
// preload of it would be fetched as early, but holds the program back.)
const fontLoaded = (() => {
  const held = document.getElementById("page-font");
  if (held) {
    document.fonts.add(new FontFace("VantorelMono", fromBase64(held.content.textContent)));
    held.remove();
  }
  return document.fonts.load("16px VantorelMono");
})();
