// Zembrola link handling for the shell's open service. Injected after bridge-shim.js.
// A "_blank" link to a web, mail or phone address opens with the system's handler instead of a
// new web-view window; every other link is left to the web view (and its navigation guard).
(function installShellLinks(window) {
  'use strict';
  const OPEN = 'plugin:shell|open';
  const SCHEMES = ['http://', 'https://', 'mailto:', 'tel:'];
  const document = window.document;

  function linkOf(target) {
    for (let node = target; node; node = node.parentNode) {
      if (node.nodeType === 1 && String(node.tagName).toUpperCase() === 'A') return node;
    }
    return null;
  }

  function onClick(event) {
    const link = linkOf(event.target);
    if (!link) return;
    const address = link.href || '';
    if (address === '' || link.target !== '_blank') return;
    if (!SCHEMES.some(function (s) { return address.indexOf(s) === 0; })) return;
    event.preventDefault();
    const bridge = window.__ZEMBROLA_INTERNALS__;
    if (bridge) bridge.invoke(OPEN, { path: address }).catch(function () {});
  }

  function attach() {
    if (document.body) document.body.addEventListener('click', onClick);
  }

  if (document.readyState === 'interactive' || document.readyState === 'complete') attach();
  else document.addEventListener('DOMContentLoaded', attach);
})(window);
