// Whatever keeps the page from starting (a script or the stylesheet the
// server will not serve, a browser too old for the module), the nurse is
// told, rather than left before a blank page or a form that calculates
// nothing. Written in the oldest syntax on purpose: it must run in any
// browser, even one that runs no module.
(function () {
  'use strict';

  // The module marks the page as soon as it runs; the stylesheet marks the
  // root element with a property of its own.
  function moduleRan() {
    return document.documentElement.hasAttribute('data-started');
  }

  function stylesheetApplied() {
    var style = window.getComputedStyle(document.documentElement);
    return style.getPropertyValue('--stylesheet').replace(/\s/g, '') === 'applied';
  }

  // Once everything is loaded (or has failed to): a form without its
  // stylesheet would put its fields beside the wrong captions.
  window.addEventListener('load', function () {
    if (moduleRan() && stylesheetApplied()) return;
    document.getElementById('Form1').hidden = true;
    document.getElementById('startFailure').hidden = false;
  });
})();
