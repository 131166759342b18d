// An in-memory stand-in for the shell's day store, for tests only: the six day store commands
// with their exact argument checks, the bounds of what they take, one transaction per save and the
// refusal of a write position past what is stored. Each item is kept as its JSON text, so what
// comes back is what was sent.
// Plain ES2020: injected into pages before the fake transport, and loaded by the unit tests.
(function installFakeDayStore(root) {
  'use strict';
  const BETS_PAGE_MAX = 50000;
  const COPY_KEY_MAX = 200;

  function createFakeDayStore(contract, seed) {
    seed = seed || {};
    const FAILURES = contract.dayStoreFailures;
    const POSITION_REFUSED = FAILURES.positionRefused;
    const LIMITS = contract.dayStoreLimits;
    // The failure key of the first item past the store's bounds, or null.
    const boundPast = function (items, keys) {
      for (let i = 0; i < items.length; i++) {
        if (Object.keys(items[i]).some(function (k) { return keys.indexOf(k) < 0; })) return 'itemKeyUnknown';
        if (new TextEncoder().encode(JSON.stringify(items[i])).length > LIMITS.itemBytes) return 'itemTooLarge';
      }
      return null;
    };
    const fill = function (template, values) {
      return template.replace(/\{(\w+)\}/g, function (_, k) { return values[k] === undefined ? '' : String(values[k]); });
    };
    const fail = function (text) { return { fail: text }; };
    const invalid = function (name, key, reason) {
      return fail(fill(contract.rejections.invalidArgs, { key: key, name: name, reason: reason }));
    };
    const describe = function (v) {
      if (v === null) return 'null';
      if (Array.isArray(v)) return 'sequence';
      if (typeof v === 'number') return (Number.isInteger(v) ? 'integer `' : 'floating point `') + v + '`';
      if (typeof v === 'string') return 'string ' + JSON.stringify(v);
      if (typeof v === 'boolean') return 'boolean `' + v + '`';
      return typeof v === 'object' ? 'map' : 'value';
    };

    // date -> { createdAt, updatedAt, odds, bets: [json text], adjustments: [json text] }
    const days = new Map();
    const copies = {};
    const movedAside = seed.movedAside === undefined ? null : seed.movedAside;
    const logMovedAside = seed.logMovedAside === undefined ? null : seed.logMovedAside;
    Object.keys(seed.days || {}).forEach(function (date) {
      const d = seed.days[date];
      days.set(date, {
        createdAt: d.createdAt,
        updatedAt: d.updatedAt,
        odds: d.odds,
        bets: (d.bets || []).map(function (b) { return JSON.stringify(b); }),
        adjustments: (d.adjustmentRecords || []).map(function (a) { return JSON.stringify(a); }),
      });
    });
    Object.assign(copies, seed.copies || {});

    const isObject = function (v) { return typeof v === 'object' && v !== null && !Array.isArray(v); };
    const isFiniteNumber = function (v) { return typeof v === 'number' && Number.isFinite(v); };
    const isDate = function (v) {
      if (typeof v !== 'string' || !/^\d{4}-\d{2}-\d{2}$/.test(v)) return false;
      const ms = Date.UTC(Number(v.slice(0, 4)), Number(v.slice(5, 7)) - 1, Number(v.slice(8, 10)));
      return new Date(ms).toISOString().slice(0, 10) === v;
    };
    const isPosition = function (v) { return Number.isInteger(v) && v >= 0; };
    const isNumber = function (v) { return Number.isInteger(v) && v >= 1 && v <= 49; };
    const isBet = function (v) { return isObject(v) && isNumber(v.number) && isFiniteNumber(v.amount) && v.amount > 0; };
    const isAdjustment = function (v) { return isObject(v) && isNumber(v.number) && isFiniteNumber(v.adjustmentAmount); };

    // The arguments of a call: exactly the contract's keys, each passing its check.
    function read(name, args, checks) {
      const keys = contract.commands[name].args;
      const given = isObject(args) ? args : {};
      keys.forEach(function (key) {
        if (!Object.prototype.hasOwnProperty.call(given, key)) {
          throw invalid(name, key, fill(contract.rejections.missingKey, { name: name, key: key }));
        }
      });
      Object.keys(given).forEach(function (key) {
        if (keys.indexOf(key) < 0) throw invalid(name, key, 'unknown field `' + key + '`');
      });
      keys.forEach(function (key) {
        const check = checks[key];
        if (check && !check[0](given[key])) throw invalid(name, key, 'invalid value: ' + describe(given[key]) + ', expected ' + check[1]);
      });
      return given;
    }

    const DATE = [isDate, 'a date YYYY-MM-DD'];
    const TIME = [isFiniteNumber, 'a finite number'];
    const part = function (item) {
      return [function (v) { return isObject(v) && Object.keys(v).length === 2 && isPosition(v.from) && Array.isArray(v.items) && v.items.every(item); }, 'a part {from, items}'];
    };

    function rowOf(date) {
      const d = days.get(date);
      if (!d) return null;
      return {
        date: date,
        createdAt: d.createdAt,
        updatedAt: d.updatedAt,
        odds: d.odds,
        betCount: d.bets.length,
        adjustmentRecords: d.adjustments.map(function (t) { return JSON.parse(t); }),
      };
    }

    const commands = {
      day_store_open: function (args) {
        read('day_store_open', args, {});
        return { dates: Array.from(days.keys()).sort(), movedAside: movedAside, logMovedAside: logMovedAside };
      },
      day_store_load: function (args) {
        return rowOf(read('day_store_load', args, { date: DATE }).date);
      },
      day_store_bets: function (args) {
        const a = read('day_store_bets', args, {
          date: DATE,
          from: [isPosition, 'an integer >= 0'],
          count: [function (v) { return Number.isInteger(v) && v >= 1 && v <= BETS_PAGE_MAX; }, 'an integer 1 to 50000'],
        });
        const d = days.get(a.date);
        return d ? d.bets.slice(a.from, a.from + a.count).map(function (t) { return JSON.parse(t); }) : [];
      },
      day_store_save: function (args) {
        const a = read('day_store_save', args, {
          date: DATE,
          createdAt: TIME,
          updatedAt: TIME,
          odds: [function (v) { return isFiniteNumber(v) && v > 0; }, 'a finite number > 0'],
          bets: part(isBet),
          adjustments: part(isAdjustment),
        });
        const past = boundPast(a.bets.items, LIMITS.betKeys) || boundPast(a.adjustments.items, LIMITS.adjustmentKeys);
        if (past) throw fail(FAILURES[past]);
        const d = days.get(a.date) || { bets: [], adjustments: [] };
        if (a.bets.from > d.bets.length || a.adjustments.from > d.adjustments.length) throw fail(POSITION_REFUSED);
        const texts = function (items) { return items.map(function (v) { return JSON.stringify(v); }); };
        const next = {
          createdAt: a.createdAt,
          updatedAt: a.updatedAt,
          odds: a.odds,
          bets: d.bets.slice(0, a.bets.from).concat(texts(a.bets.items)),
          adjustments: d.adjustments.slice(0, a.adjustments.from).concat(texts(a.adjustments.items)),
        };
        days.set(a.date, next);
        return { betCount: next.bets.length, adjustmentCount: next.adjustments.length };
      },
      day_store_remove: function (args) {
        const a = read('day_store_remove', args, {
          dates: [function (v) { return Array.isArray(v) && v.every(isDate); }, 'a list of dates'],
        });
        if (new Set(a.dates).size > LIMITS.removeDates) throw fail(FAILURES.tooManyDates);
        a.dates.forEach(function (date) { days.delete(date); });
        return null;
      },
      day_store_keep_copy: function (args) {
        const a = read('day_store_keep_copy', args, {
          key: [function (v) { return typeof v === 'string' && v.length >= 1 && v.length <= COPY_KEY_MAX; }, 'a text of 1 to 200 characters'],
          text: [function (v) { return typeof v === 'string'; }, 'a text'],
        });
        if (Array.from(a.text).length > LIMITS.copyCharacters) throw fail(FAILURES.copyTooLarge);
        copies[a.key] = a.text;
        return null;
      },
    };

    return {
      handles: function (cmd) { return Object.prototype.hasOwnProperty.call(commands, cmd); },
      /** Answers one call: a value, or throws { fail: text }. */
      handle: function (cmd, args) { return commands[cmd](args); },
      /** Everything stored, as plain values. */
      snapshot: function () {
        const out = { days: {}, copies: Object.assign({}, copies) };
        days.forEach(function (d, date) {
          const row = rowOf(date);
          out.days[date] = {
            createdAt: row.createdAt,
            updatedAt: row.updatedAt,
            odds: row.odds,
            bets: d.bets.map(function (t) { return JSON.parse(t); }),
            adjustmentRecords: row.adjustmentRecords,
          };
        });
        return out;
      },
    };
  }

  root.__ZEMBROLA_FAKE_DAY_STORE__ = createFakeDayStore;
})(typeof window !== 'undefined' ? window : globalThis);
