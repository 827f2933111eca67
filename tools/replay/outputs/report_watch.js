// Records every error of the page from its first moment, before the charting
// library runs: uncaught exceptions, rejected promises, console errors and
// requests the page's security policy refused. The page's self-check block
// lists them (report_page.js).
(function () {
  'use strict';
  const errors = [];
  window.reportErrors = errors;
  window.addEventListener('error', function (event) {
    errors.push('error: ' + (event.message || String(event.error)));
  });
  window.addEventListener('unhandledrejection', function (event) {
    errors.push('unhandled rejection: ' + String(event.reason));
  });
  document.addEventListener('securitypolicyviolation', function (event) {
    errors.push('refused request: ' + event.blockedURI + ' (' + event.violatedDirective + ')');
  });
  const consoleError = console.error;
  console.error = function () {
    errors.push('console.error: ' + Array.prototype.map.call(arguments, String).join(' '));
    consoleError.apply(console, arguments);
  };
})();
