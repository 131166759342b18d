// Zembrola link handling for the opener service. Injected last. A link to another origin that
// asks for a new window (target "_blank", or ctrl/shift held) is never navigated by the web view;
// the opener service decides (the shell's access list refuses it, so nothing opens).
(function installOpenerLinks(window) {
  'use strict';
  const OPEN_URL = 'plugin:opener|open_url';
  const SCHEMES = ['http:', 'https:', 'mailto:', 'tel:'];

  function linkOnPath(event) {
    const path = typeof event.composedPath === 'function' ? event.composedPath() : [];
    for (let i = 0; i < path.length; i += 1) {
      const node = path[i];
      if (node && node.nodeType === 1 && String(node.tagName).toUpperCase() === 'A') return node;
    }
    return null;
  }

  window.addEventListener('click', function (event) {
    if (event.defaultPrevented || event.button !== 0 || event.metaKey || event.altKey) return;
    const link = linkOnPath(event);
    if (!link || !link.href) return;
    if (!(link.target === '_blank' || event.ctrlKey || event.shiftKey)) return;
    let url;
    try {
      url = new URL(link.href, window.location.href);
    } catch (_) {
      return;
    }
    if (url.origin === window.location.origin || SCHEMES.indexOf(url.protocol) < 0) return;
    event.preventDefault();
    const bridge = window.__ZEMBROLA_INTERNALS__;
    if (bridge) bridge.invoke(OPEN_URL, { url: url.href }).catch(function () {});
  });
})(window);
