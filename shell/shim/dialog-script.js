// Zembrola dialog script. Injected after bridge-shim.js. The page's message and confirmation
// boxes become the shell's native dialogs; the page never blocks on them.
(function installDialogs(window) {
  'use strict';
  const MESSAGE = 'plugin:dialog|message';
  const CONFIRM = 'plugin:dialog|confirm';

  function text(value) {
    return value === undefined ? '' : String(value);
  }

  function bridge() {
    return window.__ZEMBROLA_INTERNALS__;
  }

  // Not awaited: the native box shows while the page goes on.
  window.alert = function alert(message) {
    const b = bridge();
    if (b) b.invoke(MESSAGE, { message: text(message) }).catch(function () {});
  };

  // Answers a promise of the user's choice (false when the call fails).
  window.confirm = function confirm(message) {
    const b = bridge();
    if (!b) return Promise.resolve(false);
    return b.invoke(CONFIRM, { message: text(message) }).then(
      function (answer) { return answer === true; },
      function () { return false; }
    );
  };
})(window);
