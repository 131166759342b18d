// Zembrola bridge shim. The shell injects it at document creation, after Qt's qwebchannel.js and
// before the page's own scripts. It defines the page-visible markers synchronously, so the page can
// tell at once that it runs inside the shell, and carries every call over the web channel.
// Plain ES2020, no imports, no build step: the shell embeds this file as it is.
// The names below must match src/services/bridge-contract.json (a unit test checks them).
(function installZembrolaBridge(window) {
  'use strict';

  const NAMES = {
    apiObject: '__ZEMBROLA__',
    internalsObject: '__ZEMBROLA_INTERNALS__',
    metadataObject: '__ZEMBROLA_METADATA__',
    invokeFunction: '__ZEMBROLA_INVOKE__',
    globalFlag: 'isZembrola',
    webChannelObject: 'zembrolaBridge',
    postMethod: 'post',
    deliverSignal: 'deliver',
    channelArgPrefix: '__CHANNEL__:',
    windowLabel: 'main',
    transportMissing: 'bridge transport not available',
  };

  // Injected twice (a reload racing the injection) must not make a second bridge.
  if (window[NAMES.internalsObject]) return;

  let nextRequestId = 1;
  let nextCallbackId = 1;
  const pending = new Map(); // request id -> { resolve, reject }
  const callbacks = new Map(); // callback id -> handler
  const eventListeners = new Map(); // event name -> Set of handlers
  let queue = []; // requests ({ id, text }) made before the channel is up
  let bridge = null;
  let transportFailed = false;

  function errorText(value) {
    if (typeof value === 'string') return value;
    if (value === undefined || value === null) return '';
    if (typeof value === 'object' && typeof value.message === 'string') return value.message;
    try {
      return JSON.stringify(value);
    } catch (_) {
      return String(value);
    }
  }

  function bytesOf(value) {
    if (value instanceof Uint8Array) return value;
    if (value instanceof ArrayBuffer) return new Uint8Array(value);
    if (ArrayBuffer.isView(value)) return new Uint8Array(value.buffer, value.byteOffset, value.byteLength);
    return null;
  }

  function base64Of(bytes) {
    let binary = '';
    const step = 0x8000; // keeps fromCharCode's argument list small
    for (let i = 0; i < bytes.length; i += step) {
      binary += String.fromCharCode.apply(null, bytes.subarray(i, i + step));
    }
    return btoa(binary);
  }

  // A request that cannot be handed to the shell is answered here, so that it still settles once.
  function send(item) {
    if (!bridge) {
      queue.push(item);
      return;
    }
    try {
      bridge[NAMES.postMethod](item.text);
    } catch (e) {
      settle(item.id, false, errorText(e));
    }
  }

  function settle(id, ok, payload) {
    const entry = pending.get(id);
    if (!entry) return; // unknown or already settled: each request settles exactly once
    pending.delete(id);
    if (ok) entry.resolve(payload);
    else entry.reject(payload);
  }

  function invoke(cmd, args, options) {
    return new Promise(function (resolve, reject) {
      if (transportFailed) {
        reject(NAMES.transportMissing);
        return;
      }
      const id = nextRequestId++;
      const request = { id: id, cmd: String(cmd) };
      const body = bytesOf(args);
      if (body) {
        request.args = {};
        request.bytes = base64Of(body);
      } else {
        request.args = args === undefined || args === null ? {} : args;
      }
      if (options && options.headers) {
        const headers = {};
        Object.keys(options.headers).forEach(function (k) { headers[k] = String(options.headers[k]); });
        request.headers = headers;
      }
      let text;
      try {
        text = JSON.stringify(request);
      } catch (e) {
        reject(errorText(e));
        return;
      }
      pending.set(id, { resolve: resolve, reject: reject });
      send({ id: id, text: text });
    });
  }

  function transformCallback(handler, once) {
    const id = nextCallbackId++;
    callbacks.set(id, function (payload) {
      if (once) callbacks.delete(id);
      if (typeof handler === 'function') handler(payload);
    });
    return id;
  }

  function unregisterCallback(id) {
    callbacks.delete(id);
  }

  function listen(event, handler) {
    const name = String(event);
    let set = eventListeners.get(name);
    if (!set) {
      set = new Set();
      eventListeners.set(name, set);
    }
    set.add(handler);
    return Promise.resolve(function unlisten() {
      set.delete(handler);
    });
  }

  function channelId(value) {
    if (typeof value === 'number') return value;
    if (typeof value === 'string') {
      const text = value.indexOf(NAMES.channelArgPrefix) === 0 ? value.slice(NAMES.channelArgPrefix.length) : value;
      const n = Number(text);
      return Number.isFinite(n) ? n : null;
    }
    return null;
  }

  function deliver(text) {
    let msg;
    try {
      msg = typeof text === 'string' ? JSON.parse(text) : text;
    } catch (_) {
      return; // a malformed message cannot be routed to anyone
    }
    if (!msg || typeof msg !== 'object') return;
    if (msg.channel !== undefined) {
      const handler = callbacks.get(channelId(msg.channel));
      if (!handler) return;
      if (msg.end === true) handler({ index: msg.index, end: true });
      else handler({ index: msg.index, message: msg.message });
      return;
    }
    if (typeof msg.event === 'string') {
      const set = eventListeners.get(msg.event);
      if (set) Array.from(set).forEach(function (h) { h({ event: msg.event, payload: msg.payload }); });
      return;
    }
    if (msg.id !== undefined) {
      if (msg.ok === true) settle(msg.id, true, msg.value === undefined ? null : msg.value);
      else settle(msg.id, false, errorText(msg.error));
    }
  }

  function failAll() {
    transportFailed = true;
    queue = [];
    Array.from(pending.keys()).forEach(function (id) { settle(id, false, NAMES.transportMissing); });
  }

  function findTransport() {
    // eslint-disable-next-line no-undef
    const qtObject = typeof qt !== 'undefined' ? qt : window.qt;
    return qtObject && qtObject.webChannelTransport ? qtObject.webChannelTransport : null;
  }

  function findChannelClass() {
    // eslint-disable-next-line no-undef
    if (typeof QWebChannel === 'function') return QWebChannel;
    return typeof window.QWebChannel === 'function' ? window.QWebChannel : null;
  }

  let connecting = false;
  function connect(finalAttempt) {
    if (bridge || connecting || transportFailed) return;
    const transport = findTransport();
    const Channel = findChannelClass();
    if (!transport || !Channel) {
      if (finalAttempt) failAll();
      return;
    }
    connecting = true;
    try {
      new Channel(transport, function (channel) {
        const object = channel && channel.objects ? channel.objects[NAMES.webChannelObject] : null;
        if (!object) {
          failAll();
          return;
        }
        object[NAMES.deliverSignal].connect(deliver);
        bridge = object;
        const waiting = queue;
        queue = [];
        waiting.forEach(send);
      });
    } catch (_) {
      failAll();
    }
  }

  const metadata = Object.freeze({
    currentWindow: Object.freeze({ label: NAMES.windowLabel }),
    currentWebview: Object.freeze({ windowLabel: NAMES.windowLabel, label: NAMES.windowLabel }),
  });
  const internals = Object.freeze({
    invoke: invoke,
    transformCallback: transformCallback,
    unregisterCallback: unregisterCallback,
    metadata: metadata,
  });
  const api = Object.freeze({ invoke: invoke, listen: listen });

  Object.defineProperty(window, NAMES.internalsObject, { value: internals, configurable: true, writable: false });
  Object.defineProperty(window, NAMES.apiObject, { value: api, configurable: true, writable: false });
  Object.defineProperty(window, NAMES.metadataObject, { value: metadata, configurable: true, writable: false });
  Object.defineProperty(window, NAMES.invokeFunction, { value: invoke, configurable: true, writable: false });
  Object.defineProperty(window, NAMES.globalFlag, { value: true, configurable: true, writable: false });

  // qt.webChannelTransport normally exists at document creation; if it comes later, try again
  // when the document is parsed and give up (rejecting what waits) once the page has loaded.
  connect(false);
  if (!bridge && !connecting) {
    window.addEventListener('DOMContentLoaded', function () { connect(false); });
    window.addEventListener('load', function () { connect(true); });
  }
})(window);
