// A stand-in for the desktop shell's side of the web channel, for tests only.
// Runs before shell/shim/bridge-shim.js, in jsdom or in a real page (Playwright init script):
// it defines qt.webChannelTransport and a QWebChannel class whose one object answers the shim's
// requests the way the shell does, records every call, and is steered through
// window.__ZEMBROLA_FAKE_SHELL__. Plain ES2020 so it can be injected as it is.
(function installFakeTransport(window) {
  'use strict';
  const config = window.__ZEMBROLA_FAKE_SHELL_CONFIG__ || {};
  const contract = config.contract;
  if (!contract) throw new Error('fake shell: config.contract (bridge-contract.json) is required');

  const W = contract.services;
  const fill = function (template, values) {
    return template.replace(/\{(\w+)\}/g, function (_, k) { return values[k] === undefined ? '' : String(values[k]); });
  };
  const rejections = {
    notFound: function (name) { return fill(contract.rejections.notFound, { name: name }); },
    notAllowed: function (name) { return fill(contract.rejections.notAllowed, { name: name }); },
    missingKey: function (name, key) {
      return fill(contract.rejections.invalidArgs, {
        key: key,
        name: name,
        reason: fill(contract.rejections.missingKey, { name: name, key: key }),
      });
    },
  };

  // What the access capability lets through; every other known service is refused.
  const allowed = [
    W.dialogSave.wire, W.dialogMessage.wire, W.dialogConfirm.wire, W.fsWriteFile.wire,
    W.updaterCheck.wire, W.updaterDownloadAndInstall.wire, W.shellOpen.wire,
    W.appVersion.wire, W.appName.wire,
  ];
  const knownServices = Object.keys(W).map(function (k) { return W[k].wire; });
  // The shell's own texts for these refusals (shell/src/core/shell_texts.h).
  const FS_PATH_MISSING = 'the file path header is missing';
  const FS_PATH_FORBIDDEN = 'forbidden path: ';
  const OPEN_REFUSED = 'address not allowed to open: ';
  const OPENABLE = /^((mailto:\w+)|(tel:\w+)|(https?:\/\/\w+)).+/;

  const state = {
    answers: Object.assign({}, config.answers || {}),
    failures: Object.assign({}, config.failures || {}),
    delays: Object.assign({}, config.delays || {}),
    savePath: config.savePath === undefined ? '/home/user/export.xlsx' : config.savePath,
    confirm: config.confirm === undefined ? true : config.confirm,
    update: config.update === undefined ? null : config.update,
    downloadEvents: config.downloadEvents || [
      { event: 'Started', data: { contentLength: 2048 } },
      { event: 'Progress', data: { chunkLength: 1024 } },
      { event: 'Progress', data: { chunkLength: 1024 } },
      { event: 'Finished' },
    ],
    downloadOrder: config.downloadOrder || null,
    appVersion: config.appVersion || '3.1.5',
    appName: config.appName || 'Zembrola',
    fsScope: config.fsScope || 'dialog',
    lastSavePath: null,
    nextRid: 1,
  };

  // Needs fake-day-store.js to have run first (sources.ts joins the two).
  const dayStore = window.__ZEMBROLA_FAKE_DAY_STORE__(contract, config.dayStore);

  const calls = [];
  const files = {}; // path -> base64 of the bytes written
  let deliverHandlers = [];

  function decodeBase64(text) {
    const binary = atob(text || '');
    const out = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; i += 1) out[i] = binary.charCodeAt(i);
    return out;
  }

  function push(message) {
    const text = JSON.stringify(message);
    deliverHandlers.slice().forEach(function (h) { h(text); });
  }

  function later(ms, fn) {
    if (ms > 0) setTimeout(fn, ms);
    else Promise.resolve().then(fn);
  }

  function channelOf(value) {
    const prefix = contract.channelArgPrefix;
    if (typeof value !== 'string' || value.indexOf(prefix) !== 0) return null;
    const n = Number(value.slice(prefix.length));
    return Number.isFinite(n) ? n : null;
  }

  function sendChannel(channel, events) {
    const order = state.downloadOrder || events.map(function (_, i) { return i; });
    order.forEach(function (i) { push({ channel: channel, index: i, message: events[i] }); });
    push({ channel: channel, index: events.length, end: true });
  }

  // Answers one call: a value, or throws { fail: text }.
  function answer(call) {
    const cmd = call.cmd;
    const args = call.args || {};
    if (Object.prototype.hasOwnProperty.call(state.failures, cmd)) throw { fail: state.failures[cmd] };
    if (Object.prototype.hasOwnProperty.call(state.answers, cmd)) {
      const a = state.answers[cmd];
      return typeof a === 'function' ? a(call) : a;
    }
    if (cmd.indexOf(contract.pluginPrefix) === 0) {
      if (knownServices.indexOf(cmd) < 0) throw { fail: rejections.notFound(cmd) };
      if (allowed.indexOf(cmd) < 0) throw { fail: rejections.notAllowed(cmd) };
      switch (cmd) {
        case W.dialogSave.wire:
          state.lastSavePath = state.savePath;
          return state.savePath;
        case W.dialogMessage.wire:
          return null;
        case W.dialogConfirm.wire:
          return state.confirm;
        case W.fsWriteFile.wire: {
          const headers = call.headers || {};
          if (headers.path === undefined) throw { fail: FS_PATH_MISSING };
          const path = decodeURIComponent(headers.path);
          if (state.fsScope === 'dialog' && path !== state.lastSavePath) throw { fail: FS_PATH_FORBIDDEN + path };
          files[path] = call.bytes || '';
          return null;
        }
        case W.updaterCheck.wire:
          if (!state.update) return null;
          return Object.assign({ rid: state.nextRid++ }, state.update);
        case W.updaterDownloadAndInstall.wire: {
          const channel = channelOf(args.onEvent);
          if (channel === null) throw { fail: rejections.missingKey(cmd, 'onEvent') };
          if (args.rid === undefined) throw { fail: rejections.missingKey(cmd, 'rid') };
          sendChannel(channel, state.downloadEvents);
          return null;
        }
        case W.shellOpen.wire:
          if (!OPENABLE.test(String(args.path))) throw { fail: OPEN_REFUSED + String(args.path) };
          return null;
        case W.appVersion.wire:
          return state.appVersion;
        case W.appName.wire:
          return state.appName;
        default:
          return null; // shell open and the like: nothing to answer
      }
    }
    if (dayStore.handles(cmd)) return dayStore.handle(cmd, args);
    const command = contract.commands[cmd];
    if (!command) throw { fail: rejections.notFound(cmd) };
    command.args.forEach(function (key) {
      if (args[key] === undefined) throw { fail: rejections.missingKey(cmd, key) };
    });
    switch (cmd) {
      case 'get_app_version':
        return state.appVersion;
      case 'get_app_name':
        return state.appName;
      case 'get_app_info':
        return { name: state.appName, version: state.appVersion };
      case 'show_save_dialog':
        return state.savePath;
      default:
        return null;
    }
  }

  function handle(text) {
    let request;
    try {
      request = JSON.parse(text);
    } catch (_) {
      return;
    }
    const call = {
      id: request.id,
      cmd: request.cmd,
      args: request.args,
      headers: request.headers,
      bytes: request.bytes,
      at: Date.now(),
    };
    calls.push(call);
    const delay = state.delays[call.cmd] || 0;
    later(delay, function () {
      let value;
      try {
        value = answer(call);
      } catch (e) {
        const fail = e && typeof e === 'object' && 'fail' in e ? e.fail : String(e);
        push({ id: call.id, ok: false, error: fail });
        return;
      }
      Promise.resolve(value).then(
        function (v) { push({ id: call.id, ok: true, value: v === undefined ? null : v }); },
        function (e) { push({ id: call.id, ok: false, error: typeof e === 'string' ? e : String(e && e.message || e) }); }
      );
    });
  }

  // Commands whose post() throws, as a web channel whose object has gone away would.
  const postFailures = {};
  const bridgeObject = {
    post: function (text) {
      let cmd;
      try { cmd = JSON.parse(text).cmd; } catch (_) { cmd = undefined; }
      if (cmd !== undefined && Object.prototype.hasOwnProperty.call(postFailures, cmd)) throw new Error(postFailures[cmd]);
      handle(text);
    },
    deliver: {
      connect: function (fn) { deliverHandlers.push(fn); },
      disconnect: function (fn) { deliverHandlers = deliverHandlers.filter(function (h) { return h !== fn; }); },
    },
  };

  let connectHold = null;
  function FakeQWebChannel(transport, ready) {
    if (transport !== window.qt.webChannelTransport) throw new Error('fake shell: wrong transport');
    const objects = {};
    objects[contract.transport.webChannelObject] = bridgeObject;
    const go = function () { ready({ objects: objects }); };
    if (config.holdConnection) connectHold = go;
    else later(config.connectDelay || 0, go);
  }

  window.qt = { webChannelTransport: { send: function () {}, onmessage: null } };
  window.QWebChannel = FakeQWebChannel;

  window.__ZEMBROLA_FAKE_SHELL__ = {
    calls: calls,
    files: files,
    callsTo: function (cmd) { return calls.filter(function (c) { return c.cmd === cmd; }); },
    lastCall: function (cmd) {
      const list = cmd ? calls.filter(function (c) { return c.cmd === cmd; }) : calls;
      return list.length ? list[list.length - 1] : undefined;
    },
    fileBytes: function (path) { return files[path] === undefined ? undefined : decodeBase64(files[path]); },
    bytesOf: function (call) { return call && call.bytes !== undefined ? decodeBase64(call.bytes) : undefined; },
    setAnswer: function (cmd, value) { delete state.failures[cmd]; state.answers[cmd] = value; },
    setFailure: function (cmd, text) { state.failures[cmd] = text; },
    setPostFailure: function (cmd, text) {
      if (text === null) delete postFailures[cmd];
      else postFailures[cmd] = text;
    },
    clearAnswer: function (cmd) { delete state.answers[cmd]; delete state.failures[cmd]; },
    setDelay: function (cmd, ms) { state.delays[cmd] = ms; },
    setSavePath: function (path) { state.savePath = path; },
    setConfirm: function (value) { state.confirm = value; },
    setUpdate: function (meta) { state.update = meta; },
    setDownloadEvents: function (events, order) { state.downloadEvents = events; state.downloadOrder = order || null; },
    setAppVersion: function (v) { state.appVersion = v; },
    deliver: function (message) { push(message); },
    daySnapshot: function () { return dayStore.snapshot(); },
    releaseConnection: function () { if (connectHold) { const go = connectHold; connectHold = null; go(); } },
    reset: function () { calls.length = 0; Object.keys(files).forEach(function (k) { delete files[k]; }); },
  };
})(window);
