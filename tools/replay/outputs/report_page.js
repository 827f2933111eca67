// The replay's report page: reads the data tradelib-replay wrote into the
// page (report_html.cpp), fills the statistics, the monthly returns and the
// trade list, and draws the candle chart and the account and its drawdown
// below it with the charting library. The bars come in
// levels of coarser and coarser timeframes; the chart shows the finest level
// the zoom lets through around the middle of the view and coarser ones
// further out, and takes finer bars as the view moves or zooms in.
// When done, it writes what it shows into the self-check block, which the
// browser test reads.
(function () {
  'use strict';

  const LC = window.LightweightCharts;
  const data = JSON.parse(document.getElementById('report-data').textContent);
  const errors = window.reportErrors || [];

  // ---- Packed numbers (report_encoding.h)

  const DIGITS = 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_';
  const DIGIT_VALUE = new Int8Array(128).fill(-1);
  for (let i = 0; i < DIGITS.length; i++) DIGIT_VALUE[DIGITS.charCodeAt(i)] = i;

  function unpack(text) {
    const values = [];
    let value = 0;
    let scale = 1;
    for (let i = 0; i < text.length; i++) {
      const digit = DIGIT_VALUE[text.charCodeAt(i)];
      if (digit < 0) throw new Error('the report data holds a character that is no packed digit');
      if (digit >= 32) {
        value += (digit - 32) * scale;
        scale *= 32;
        continue;
      }
      value += digit * scale;
      values.push(value % 2 === 0 ? value / 2 : -(value + 1) / 2);
      value = 0;
      scale = 1;
    }
    return values;
  }

  // ---- Times and prices

  const unit = data.unit;
  const point = data.point;
  const digits = data.digits;
  const WEEK = 604800;
  const FIRST_SUNDAY = 259200;

  function bucketStart(t, seconds) {
    if (seconds === 0) {
      const date = new Date(t * 1000);
      return Date.UTC(date.getUTCFullYear(), date.getUTCMonth(), 1) / 1000;
    }
    if (seconds === WEEK) return FIRST_SUNDAY + Math.floor((t - FIRST_SUNDAY) / WEEK) * WEEK;
    return Math.floor(t / seconds) * seconds;
  }

  function bucketEnd(t, seconds) {
    if (seconds === 0) {
      const date = new Date(t * 1000);
      return Date.UTC(date.getUTCFullYear(), date.getUTCMonth() + 1, 1) / 1000;
    }
    return bucketStart(t, seconds) + seconds;
  }

  function two(n) { return n < 10 ? '0' + n : String(n); }
  function formatTime(t) {
    const d = new Date(t * 1000);
    return d.getUTCFullYear() + '.' + two(d.getUTCMonth() + 1) + '.' + two(d.getUTCDate()) + ' ' +
      two(d.getUTCHours()) + ':' + two(d.getUTCMinutes());
  }
  function formatPrice(p) { return p.toFixed(digits); }
  function formatMoney(m) { return m.toFixed(2); }
  function formatLots(l) { return l.toFixed(Math.max(2, Math.round(Math.log10(data.lotScale)))); }

  // The last index of a rising array whose value is at or below `x`, -1 for none.
  function lastAtOrBelow(values, x, from, to) {
    let low = from === undefined ? 0 : from;
    let high = (to === undefined ? values.length : to + 1) - 1;
    let found = low - 1;
    while (low <= high) {
      const middle = (low + high) >> 1;
      if (values[middle] <= x) {
        found = middle;
        low = middle + 1;
      } else {
        high = middle - 1;
      }
    }
    return found;
  }

  // ---- The bar levels

  function decodeChunk(level, chunk) {
    const n = chunk.count;
    const packed = unpack(chunk.bars);
    const bars = {
      count: n, time: new Float64Array(n), end: new Float64Array(n), open: new Float64Array(n),
      high: new Float64Array(n), low: new Float64Array(n), close: new Float64Array(n),
      balance: null, equity: null, drawdown: null, from: 0, to: chunk.to * unit, index: new Float64Array(n),
    };
    // The history bar each bar starts with: the history's own bars one after
    // the other, a coarser level's by the changes of its steps.
    const starts = level.raw ? null : unpack(chunk.starts);
    for (let i = 0, index = chunk.first, step = 0; i < n; i++) {
      if (starts) step += starts[i];
      index = starts ? index + step : chunk.first + i;
      bars.index[i] = index;
    }
    let t = chunk.time - chunk.step;
    let close = chunk.price;
    for (let i = 0, k = 0; i < n; i++, k += 5) {
      t += packed[k] + chunk.step;
      const open = close + packed[k + 1];
      close = open + packed[k + 4];
      bars.time[i] = t * unit;
      bars.open[i] = open * point;
      bars.close[i] = close * point;
      bars.high[i] = (Math.max(open, close) + packed[k + 2]) * point;
      bars.low[i] = (Math.min(open, close) - packed[k + 3]) * point;
    }
    for (let i = 0; i < n; i++) {
      bars.end[i] = level.raw ? (i + 1 < n ? bars.time[i + 1] : bars.to) : bucketEnd(bars.time[i], level.seconds);
    }
    bars.from = bars.time[0];
    if (data.account) {
      const money = unpack(chunk.account);
      bars.balance = new Float64Array(n);
      bars.equity = new Float64Array(n);
      bars.drawdown = new Float64Array(n);
      let balance = 0;
      let fall = 0;
      for (let i = 0; i < n; i++) {
        balance += money[3 * i];
        fall += money[3 * i + 2];
        bars.balance[i] = balance / 100;
        bars.equity[i] = (balance + money[3 * i + 1]) / 100;
        bars.drawdown[i] = fall / 100;
      }
    }
    return bars;
  }

  const levels = data.levels.map(function (level, index) {
    const decoded = { name: level.name, seconds: level.seconds, raw: index === 0, whole: level.whole, chunks: [] };
    decoded.chunks = level.chunks.map(function (chunk) { return decodeChunk(decoded, chunk); });
    let count = 0;
    let span = 0;
    for (const chunk of decoded.chunks) {
      count += chunk.count;
      span += chunk.to - chunk.from;
    }
    decoded.count = count;
    decoded.density = span > 0 ? count / span : 1;
    decoded.chunkFrom = decoded.chunks.map(function (chunk) { return chunk.from; });
    return decoded;
  });
  const top = levels.length - 1;

  // Bars of `level` per bar of the next coarser level.
  function ratio(level) { return levels[level].density / levels[level + 1].density; }

  // The chunk of `level` that holds time `t` (from <= t < to), or null.
  function chunkAt(level, t) {
    const found = lastAtOrBelow(levels[level].chunkFrom, t);
    if (found < 0) return null;
    const chunk = levels[level].chunks[found];
    return t < chunk.to ? chunk : null;
  }

  // The chunk of `level` that reaches right up to time `t` from the left (from < t <= to), or null.
  function chunkBefore(level, t) {
    const found = lastAtOrBelow(levels[level].chunkFrom, t - 1e-9);
    if (found < 0) return null;
    const chunk = levels[level].chunks[found];
    return t <= chunk.to ? chunk : null;
  }

  function covers(level, t) { return chunkAt(level, t) !== null; }

  // Widens bars first..last of a chunk of `level` to whole buckets of the next coarser level, as far as the chunk goes.
  function snapToCoarser(level, chunk, first, last) {
    if (level >= top) return [first, last];
    const seconds = levels[level + 1].seconds;
    while (first > 0 && bucketStart(chunk.time[first - 1], seconds) === bucketStart(chunk.time[first], seconds)) first--;
    while (last + 1 < chunk.count && bucketStart(chunk.time[last + 1], seconds) === bucketStart(chunk.time[last], seconds)) last++;
    return [first, last];
  }

  // The bars to show: `half` bars of `level` each side of time `center`, then
  // on each side the bars of each coarser level that holds the bars next to
  // them, `half` a level, and the coarsest level to the ends.
  function compose(level, center, half) {
    const chunk = chunkAt(level, center) || levels[level].chunks[0];
    const at = Math.max(0, lastAtOrBelow(chunk.time, center));
    let first = Math.max(0, at - half);
    let last = Math.min(chunk.count - 1, at + half);
    [first, last] = snapToCoarser(level, chunk, first, last);
    const middle = { level: level, chunk: chunk, first: first, last: last };
    const left = [];
    const right = [];
    let from = chunk.time[first];
    let to = chunk.end[last];
    for (let coarser = level + 1; coarser <= top; coarser++) {
      const limit = coarser === top ? Infinity : half;
      const before = chunkBefore(coarser, from);
      if (before) {
        const end = lastAtOrBelow(before.end, from);
        if (end >= 0) {
          let start = Math.max(0, end - limit + 1);
          start = snapToCoarser(coarser, before, start, end)[0];
          left.push({ level: coarser, chunk: before, first: start, last: end });
          from = before.time[start];
        }
      }
      const after = chunkAt(coarser, to);
      if (after) {
        const start = lastAtOrBelow(after.time, to - 1e-9) + 1;
        if (start < after.count) {
          let end = Math.min(after.count - 1, start + limit - 1);
          end = snapToCoarser(coarser, after, start, end)[1];
          right.push({ level: coarser, chunk: after, first: start, last: end });
          to = after.end[end];
        }
      }
    }
    const parts = left.reverse().concat([middle], right);
    let n = 0;
    for (const part of parts) n += part.last - part.first + 1;
    const view = {
      level: level, n: n, time: new Float64Array(n), end: new Float64Array(n), open: new Float64Array(n),
      high: new Float64Array(n), low: new Float64Array(n), close: new Float64Array(n),
      balance: new Float64Array(n), equity: new Float64Array(n), drawdown: new Float64Array(n), levelOf: new Int8Array(n),
      index: new Float64Array(n),
      fineFirst: 0, fineLast: 0, growsLeft: first > 0, growsRight: last + 1 < chunk.count,
    };
    let k = 0;
    for (const part of parts) {
      if (part === middle) view.fineFirst = k;
      const bars = part.chunk;
      for (let i = part.first; i <= part.last; i++, k++) {
        view.time[k] = bars.time[i];
        view.end[k] = bars.end[i];
        view.open[k] = bars.open[i];
        view.high[k] = bars.high[i];
        view.low[k] = bars.low[i];
        view.close[k] = bars.close[i];
        view.index[k] = bars.index[i];
        if (bars.balance) {
          view.balance[k] = bars.balance[i];
          view.equity[k] = bars.equity[i];
          view.drawdown[k] = bars.drawdown[i];
        }
        view.levelOf[k] = part.level;
      }
      if (part === middle) view.fineLast = k - 1;
    }
    return view;
  }

  // Logical positions (bar i spans i - 0.5 to i + 0.5) and times of a view.
  function logicalAt(view, t) {
    const i = Math.max(0, lastAtOrBelow(view.time, t));
    const span = view.end[i] - view.time[i];
    const within = span > 0 ? Math.min(1, Math.max(0, (t - view.time[i]) / span)) : 0;
    return i - 0.5 + within;
  }

  function timeAt(view, x) {
    const i = Math.min(view.n - 1, Math.max(0, Math.round(x)));
    const within = Math.min(1, Math.max(0, x - (i - 0.5)));
    return view.time[i] + within * (view.end[i] - view.time[i]);
  }

  // The bar of a view that holds time t.
  function barAt(view, t) { return Math.max(0, lastAtOrBelow(view.time, t)); }

  // ---- Lines and their command levels

  // A trend line is straight across the chart's bar positions (a weekend
  // takes no room), or in time when the replay priced it so; a bar of a
  // coarser view takes the price at its first history bar.
  const lines = data.lines;
  function linePrice(line, view, i) {
    if (!line.trend) return line.price1;
    if (line.position2 === line.position1) return line.price1;
    const rise = line.price2 - line.price1;
    const run = line.position2 - line.position1;
    if (data.linesInTime) return line.price1 + rise / run * (view.time[i] - line.position1);
    return line.price1 + rise * (view.index[i] - line.position1) / run;
  }

  const tracks = data.tracks.map(function (track) {
    const packed = unpack(track.segments);
    const n = packed.length / 4;
    const pieces = { first: new Float64Array(n), last: new Float64Array(n), from: new Float64Array(n), to: new Float64Array(n) };
    let time = 0;
    let value = 0;
    for (let i = 0; i < n; i++) {
      const first = time + packed[4 * i];
      const last = first + packed[4 * i + 1];
      const from = value + packed[4 * i + 2];
      const to = from + packed[4 * i + 3];
      pieces.first[i] = first * unit;
      pieces.last[i] = last * unit;
      pieces.from[i] = from * point / 10;
      pieces.to[i] = to * point / 10;
      time = last;
      value = to;
    }
    return { line: track.line, kind: track.kind, buy: track.buy, pieces: pieces, count: n };
  });

  function trackValue(pieces, i, t) {
    const span = pieces.last[i] - pieces.first[i];
    return span > 0 ? pieces.from[i] + (pieces.to[i] - pieces.from[i]) * (t - pieces.first[i]) / span : pieces.from[i];
  }

  // A level's points at the bars of a view: the value where a piece meets the
  // bar, and one empty point after each run, which breaks the drawn line.
  function trackPoints(track, view) {
    const pieces = track.pieces;
    const points = [];
    let piece = 0;
    let inRun = false;
    for (let i = 0; i < view.n; i++) {
      const from = view.time[i];
      while (piece < track.count && pieces.last[piece] < from) piece++;
      if (piece < track.count && pieces.first[piece] < view.end[i]) {
        points.push({ time: from, value: trackValue(pieces, piece, Math.max(from, pieces.first[piece])) });
        inRun = true;
      } else if (inRun) {
        points.push({ time: from });
        inRun = false;
      }
    }
    return points;
  }

  // ---- Orders, closes and events

  const strings = data.strings;
  const orders = [];
  (function () {
    const packed = unpack(data.orders);
    let ticket = 0;
    let time = 0;
    let price = 0;
    for (let k = 0; k < packed.length; k += 6) {
      ticket += packed[k];
      time += packed[k + 2];
      price += packed[k + 3];
      orders.push({
        index: orders.length, ticket: ticket, buy: packed[k + 1] === 0, openTime: time * unit, openPoints: price,
        openPrice: price * point, lots: packed[k + 4] / data.lotScale, entry: strings[packed[k + 5]],
        closes: [], events: [], lastTime: time * unit,
      });
    }
  })();

  const closes = [];
  (function () {
    const packed = unpack(data.closes);
    let time = 0;
    let balance = 0;
    let index = 0;
    for (let k = 0; k < packed.length; k += 8) {
      index += packed[k];
      const order = orders[index];
      time += packed[k + 1];
      balance += packed[k + 6] + packed[k + 7];
      const close = {
        index: closes.length, order: order, time: time * unit, price: (order.openPoints + packed[k + 2]) * point,
        lots: packed[k + 3] / data.lotScale, reason: strings[packed[k + 4]], points: packed[k + 5] / 10,
        profit: packed[k + 6] / 100, balance: balance / 100,
      };
      closes.push(close);
      order.closes.push(close);
      order.lastTime = Math.max(order.lastTime, close.time);
    }
  })();

  const EVENT_KINDS = ['open', 'modify', 'partial', 'close'];
  let eventCount = 0;
  (function () {
    const packed = unpack(data.events);
    let time = 0;
    function stop(order, code) {
      if (code === 0) return 0;
      return (order.openPoints + (code > 0 ? code - 1 : code)) * point;
    }
    let index = 0;
    for (let k = 0; k < packed.length; k += 8) {
      index += packed[k];
      const order = orders[index];
      time += packed[k + 1];
      const kind = EVENT_KINDS[packed[k + 2]];
      order.events.push({
        time: time * unit, kind: kind, price: kind === 'modify' ? 0 : (order.openPoints + packed[k + 3]) * point,
        lots: packed[k + 4] / data.lotScale, stopLoss: stop(order, packed[k + 5]), takeProfit: stop(order, packed[k + 6]),
        reason: packed[k + 7] > 0 ? strings[packed[k + 7] - 1] : '',
      });
      order.lastTime = Math.max(order.lastTime, time * unit);
      eventCount++;
    }
  })();

  // The steps of an order's stop loss or take profit: [from, to, price] while it was set.
  function steps(order, field) {
    const list = [];
    const events = order.events;
    for (let i = 0; i < events.length; i++) {
      const price = events[i][field];
      const to = i + 1 < events.length ? events[i + 1].time : order.lastTime;
      if (price !== 0 && events[i].kind !== 'close') list.push([events[i].time, to, price]);
    }
    return list;
  }
  for (const order of orders) {
    order.stopLossSteps = steps(order, 'stopLoss');
    order.takeProfitSteps = steps(order, 'takeProfit');
  }

  // A close is coloured by what it made (its points, in a replay without money), whatever its reason.
  const WIN_COLOUR = '#2e7d32';
  const LOSS_COLOUR = '#d32f2f';
  function won(close) { return data.account ? close.profit >= 0 : close.points >= 0; }
  function closeColour(close) { return won(close) ? WIN_COLOUR : LOSS_COLOUR; }

  // ---- Statistics

  function words(key) {
    const spaced = key.replace(/_/g, ' ').replace(/([a-z0-9])([A-Z])/g, '$1 $2').toLowerCase()
      .replace(/\b(cagr|sqn)\b/g, function (word) { return word.toUpperCase(); });
    return spaced.charAt(0).toUpperCase() + spaced.slice(1);
  }

  function statisticText(value) {
    if (value !== null && typeof value === 'object' && 'number' in value && 'text' in value) return value.text;
    return String(value);
  }

  function statisticRows(value, path, label, rows) {
    const written = value !== null && typeof value === 'object' && 'number' in value && 'text' in value;
    if (value !== null && typeof value === 'object' && !Array.isArray(value) && !written) {
      for (const key of Object.keys(value)) {
        statisticRows(value[key], path ? path + '.' + key : key, label ? label + ', ' + words(key).toLowerCase() : words(key), rows);
      }
      return;
    }
    rows.push({ path: path, label: label, text: Array.isArray(value) ? value.map(statisticText).join(', ') : statisticText(value) });
  }

  // The monthly returns, a row a year and a column a month, and the year's
  // return compounded from its months.
  const MONTHS_KEY = 'monthly_returns';
  const MONTH_NAMES = ['Jan', 'Feb', 'Mar', 'Apr', 'May', 'Jun', 'Jul', 'Aug', 'Sep', 'Oct', 'Nov', 'Dec'];
  function fillMonths(months) {
    const years = new Map();
    for (const key of Object.keys(months)) {
      const [year, month] = key.split('.');
      if (!years.has(year)) years.set(year, new Array(12).fill(null));
      years.get(year)[Number(month) - 1] = months[key];
    }
    const table = document.getElementById('months');
    const head = document.createElement('tr');
    for (const text of ['year'].concat(MONTH_NAMES, ['year'])) cell(head, text, true);
    table.append(head);
    for (const [year, values] of years) {
      const tr = document.createElement('tr');
      cell(tr, year, true);
      let growth = 1;
      for (const value of values) {
        const number = value === null ? null : statisticNumber(value);
        cell(tr, value === null ? '' : statisticText(value), false, number === null ? '' : number >= 0 ? 'win' : 'loss');
        if (number !== null) growth *= 1 + number / 100;
      }
      const total = (growth - 1) * 100;
      cell(tr, total.toFixed(2), false, total >= 0 ? 'win' : 'loss');
      table.append(tr);
    }
    document.getElementById('months-section').hidden = years.size === 0;
  }

  function statisticNumber(value) {
    if (value !== null && typeof value === 'object' && 'number' in value) return value.number;
    return typeof value === 'number' ? value : null;
  }

  // A Monte Carlo's percentiles, a row a figure: the whisker from the 5th to
  // the 95th, the box from the 25th to the 75th, the median across it.
  let monteCarloRows = 0;  // the figures drawn, for the self-check
  const MONTE_CARLO_FIGURES = [
    ['final_balance', 'final balance'], ['maximal_drawdown', 'maximal drawdown'],
    ['maximal_drawdown_percent', 'maximal drawdown %'], ['longest_losing_streak', 'longest losing streak'],
  ];
  function fillMonteCarlo(monteCarlo) {
    const svgNs = 'http://www.w3.org/2000/svg';
    const svg = document.getElementById('monte-carlo');
    const width = 760, left = 170, right = 140, rowHeight = 34;
    svg.setAttribute('width', width);
    svg.setAttribute('height', MONTE_CARLO_FIGURES.length * rowHeight + 6);
    const add = function (name, attributes, text) {
      const element = document.createElementNS(svgNs, name);
      for (const key of Object.keys(attributes)) element.setAttribute(key, attributes[key]);
      if (text !== undefined) element.textContent = text;
      svg.append(element);
      return element;
    };
    let drawn = 0;
    MONTE_CARLO_FIGURES.forEach(function ([key, label], row) {
      const p = monteCarlo[key];
      if (!p || typeof p !== 'object') return;
      const value = function (name) { const v = statisticNumber(p[name]); return v === null ? NaN : v; };
      const [p5, p25, p50, p75, p95] = ['p5', 'p25', 'p50', 'p75', 'p95'].map(value);
      if (![p5, p25, p50, p75, p95].every(Number.isFinite)) return;
      const span = p95 - p5 || 1;
      const x = function (v) { return left + (v - p5) / span * (width - left - right); };
      const y = row * rowHeight + 8, middle = y + 10;
      add('text', { x: 0, y: middle + 4 }, label);
      add('line', { class: 'whisker', x1: x(p5), x2: x(p95), y1: middle, y2: middle });
      add('rect', { class: 'box', x: x(p25), y: y, width: Math.max(1, x(p75) - x(p25)), height: 20 });
      add('line', { class: 'median', x1: x(p50), x2: x(p50), y1: y, y2: y + 20 });
      add('text', { x: x(p5), y: y + 31, 'text-anchor': 'start' }, statisticText(p.p5));
      add('text', { x: x(p95), y: y + 31, 'text-anchor': 'end' }, statisticText(p.p95));
      add('text', { x: width - right + 8, y: middle + 4 }, 'median ' + statisticText(p.p50));
      drawn++;
    });
    const runs = statisticNumber(monteCarlo.runs);
    document.getElementById('monte-carlo-note').textContent = counted(runs === null ? 0 : runs, 'run', 'runs') +
      ' of the trades in other orders, each left out with a chance of ' +
      Math.round((statisticNumber(monteCarlo.skip_share) || 0) * 100) + '%' +
      ' (seed ' + statisticText(monteCarlo.seed) + '): the 5th, 25th, 50th, 75th and 95th percentiles.';
    document.getElementById('monte-carlo-section').hidden = drawn === 0;
    monteCarloRows = drawn;
  }

  // The header's line of what the page is a replay of: its bars, their tick
  // model, the library, its files by digest and where the trader could start
  // (the summary's run record; every setting is in the statistics).
  function fillRun(run) {
    if (run === null || typeof run !== 'object' || typeof run.timeframe !== 'string') return;
    const parts = [run.timeframe + ' bars' +
      (run.history_timeframe && run.history_timeframe !== run.timeframe ? ' made from ' + run.history_timeframe : ''),
      'tick model ' + run.tick_model, 'tradelib ' + run.library_version];
    for (const role of Object.keys(run.inputs || {})) {
      const input = run.inputs[role];
      parts.push(role + ' ' + input.file + ' (SHA-256 ' + input.sha256 + ')');
    }
    const warmUp = run.warm_up || {};
    const lookBack = warmUp.look_back_bars ? Number(statisticText(warmUp.look_back_bars)) : 0;
    // The chart shows the look-back bars before the period too.
    if (lookBack > 0) parts.push(counted(lookBack, 'bar', 'bars') + ' of look-back before the period');
    if (warmUp.tradable_from) parts.push('the trader could trade from ' + warmUp.tradable_from);
    const line = document.getElementById('run');
    line.textContent = parts.join(', ');
    line.hidden = false;
    const rows = [];
    for (const group of [run.options, run.settings]) {
      for (const key of Object.keys(group || {})) rows.push(key + ' = ' + group[key]);
    }
    const settings = document.getElementById('run-settings');
    settings.querySelector('p').textContent = rows.join(', ');
    settings.hidden = rows.length === 0;
  }

  function fillStatistics() {
    let summary = null;
    if (data.summary !== '') {
      try {
        // Numbers as summary.json writes them ("10000.00"), where the browser gives a reviver their source.
        summary = JSON.parse(data.summary, function (key, value, context) {
          return typeof value === 'number' && context && typeof context.source === 'string' ? { number: value, text: context.source } : value;
        });
      } catch (error) {
        errors.push('the statistics do not read as JSON: ' + error.message);
      }
    }
    if (summary !== null && typeof summary === 'object') fillRun(summary.run);
    const rows = [];
    // The run's record is the header's, not a statistic.
    if (summary !== null && typeof summary === 'object') {
      const months = summary[MONTHS_KEY];
      delete summary[MONTHS_KEY];
      statisticRows(Object.fromEntries(Object.entries(summary).filter(([key]) => key !== 'run')), '', '', rows);
      if (months && typeof months === 'object') fillMonths(months);
      if (summary.monte_carlo && typeof summary.monte_carlo === 'object') fillMonteCarlo(summary.monte_carlo);
    }
    const table = document.getElementById('statistics');
    for (const row of rows) {
      const tr = document.createElement('tr');
      tr.dataset.path = row.path;
      const th = document.createElement('th');
      th.textContent = row.label;
      const td = document.createElement('td');
      td.textContent = row.text;
      tr.append(th, td);
      table.append(tr);
    }
    document.getElementById('no-statistics').hidden = rows.length > 0;
  }

  // ---- The chart

  const frame = document.getElementById('chart-frame');
  const chartElement = document.getElementById('chart');
  const priceFormat = { type: 'price', precision: digits, minMove: point };
  // The price axis is at least this wide, so that the width the first view is
  // chosen for is known before the chart's first frame.
  const PRICE_AXIS_WIDTH = 96;
  const chart = LC.createChart(chartElement, {
    width: chartElement.clientWidth, height: chartElement.clientHeight,
    layout: { background: { color: '#ffffff' }, textColor: '#1f2328', attributionLogo: true, panes: { separatorColor: '#d8dee4' } },
    grid: { vertLines: { color: '#f0f2f4' }, horzLines: { color: '#f0f2f4' } },
    rightPriceScale: { borderColor: '#d8dee4', alignLabels: true, minimumWidth: PRICE_AXIS_WIDTH },
    timeScale: { borderColor: '#d8dee4', timeVisible: true, secondsVisible: false, rightOffset: 2, minBarSpacing: 0.5 },
    crosshair: { mode: LC.CrosshairMode.Normal },
    localization: { timeFormatter: formatTime },
  });
  const timeScale = chart.timeScale();
  // The chart follows its box (the window, a scroll bar that comes or goes).
  new ResizeObserver(function () { chart.resize(chartElement.clientWidth, chartElement.clientHeight); }).observe(chartElement);
  // The level of the bars follows the zoom only once a person (or the self-check) moves the view: the page
  // opens on the same bars whenever it is opened in a window of the same size, however fast it loads.
  let moved = false;
  for (const type of ['wheel', 'mousedown', 'touchstart', 'keydown']) {
    chartElement.addEventListener(type, function () { moved = true; }, { capture: true, passive: true });
  }
  window.addEventListener('resize', function () {
    moved = true;
    fitChartToWindow();
  });

  const candles = chart.addSeries(LC.CandlestickSeries, {
    upColor: '#26a69a', downColor: '#ef5350', borderVisible: false, wickUpColor: '#26a69a', wickDownColor: '#ef5350',
    priceFormat: priceFormat, priceLineVisible: false, lastValueVisible: false,
  });

  // Lines and levels draw where they are but leave the price scale to the bars.
  function overlayOptions(colour, width, style, title) {
    return {
      color: colour, lineWidth: width, lineStyle: style, title: title, priceFormat: priceFormat,
      priceLineVisible: false, lastValueVisible: true, priceLineSource: LC.PriceLineSource.LastVisible,
      crosshairMarkerVisible: false, autoscaleInfoProvider: function () { return null; },
    };
  }
  const lineSeries = lines.map(function (line) {
    return chart.addSeries(LC.LineSeries, overlayOptions('#1e3a8a', 2, LC.LineStyle.Solid, line.name));
  });
  const trackSeries = tracks.map(function (track) {
    return chart.addSeries(LC.LineSeries, overlayOptions(track.buy ? '#2e7d32' : '#c62828', 1, LC.LineStyle.Dashed,
      lines[track.line].name + ' ' + track.kind));
  });

  const PRICE_PANE_PARTS = 6;
  const ACCOUNT_PANE_PARTS = 1.6;
  const DRAWDOWN_PANE_PARTS = 1.2;
  let balanceSeries = null;
  let equitySeries = null;
  let drawdownSeries = null;
  let drawdownMarkers = null;
  if (data.account) {
    const moneyFormat = { type: 'price', precision: 2, minMove: 0.01 };
    balanceSeries = chart.addSeries(LC.LineSeries, {
      color: '#1565c0', lineWidth: 2, title: 'balance', priceFormat: moneyFormat, priceLineVisible: false,
      priceLineSource: LC.PriceLineSource.LastVisible,
    }, 1);
    equitySeries = chart.addSeries(LC.LineSeries, {
      color: '#43a047', lineWidth: 1, title: 'equity', priceFormat: moneyFormat, priceLineVisible: false,
      priceLineSource: LC.PriceLineSource.LastVisible,
    }, 1);
    // The fall of the equity at each bar's close from the highest close before it, below 0.
    drawdownSeries = chart.addSeries(LC.BaselineSeries, {
      baseValue: { type: 'price', price: 0 }, topLineColor: 'rgba(0, 0, 0, 0)', topFillColor1: 'rgba(0, 0, 0, 0)',
      topFillColor2: 'rgba(0, 0, 0, 0)', bottomLineColor: '#c62828', bottomFillColor1: 'rgba(198, 40, 40, 0.08)',
      bottomFillColor2: 'rgba(198, 40, 40, 0.35)', lineWidth: 1, title: 'drawdown', priceFormat: moneyFormat,
      priceLineVisible: false, lastValueVisible: false,
    }, 2);
    drawdownMarkers = LC.createSeriesMarkers(drawdownSeries, [], { autoScale: true });
    // The panes share the chart's height in these parts, whatever the window's height.
    chart.panes()[0].setStretchFactor(PRICE_PANE_PARTS);
    chart.panes()[1].setStretchFactor(ACCOUNT_PANE_PARTS);
    chart.panes()[2].setStretchFactor(DRAWDOWN_PANE_PARTS);
  }
  document.getElementById('account-note').textContent = data.account
    ? 'Below the bars: the balance after each close and the equity at each bar\'s close (for a coarse bar, at its last bar\'s close); ' +
      'then the drawdown, the fall of the equity at a bar\'s close from the highest close before it (for a coarse bar, the deepest of its bars), ' +
      'its deepest marked. The summary\'s maximal drawdown samples the equity on every tick, so it may lie deeper.'
    : 'This replay has no account figures, so the balance and equity are not drawn.';

  const markers = LC.createSeriesMarkers(candles, [], { autoScale: false });

  // ---- Stop losses, take profits and the path from open to close, drawn over the bars

  // With more orders in view their stops would hide the bars: only their markers are drawn then.
  const MOST_DRAWN_ORDERS = 300;
  let view = null;
  let drawnStops = 0;
  let hitPaths = [];

  function x(t) { return timeScale.logicalToCoordinate(barAt(view, t)); }

  const stopsRenderer = {
    draw: function (target) {
      target.useMediaCoordinateSpace(function (scope) {
        const context = scope.context;
        const range = timeScale.getVisibleLogicalRange();
        if (!range || !view) return;
        const from = timeAt(view, range.from - 1);
        const to = timeAt(view, range.to + 1);
        const height = scope.mediaSize.height;
        const labels = [];
        hitPaths = [];
        drawnStops = 0;
        context.lineWidth = 1;
        const shown = orders.filter(function (order) { return order.openTime <= to && order.lastTime >= from; });
        if (shown.length > MOST_DRAWN_ORDERS) {
          context.font = '12px system-ui, "DejaVu Sans", sans-serif';
          context.fillStyle = '#59636e';
          context.textAlign = 'center';
          context.fillText(shown.length + ' orders in view: zoom in to see their stops and paths', scope.mediaSize.width / 2, 16);
          context.textAlign = 'start';
          return;
        }
        for (const order of shown) {
          const paths = [];
          for (const close of order.closes) {
            paths.push({ kind: 'trip', points: [[x(order.openTime), candles.priceToCoordinate(order.openPrice)],
              [x(close.time), candles.priceToCoordinate(close.price)]] });
          }
          // A stop beyond the pane runs dashed along its edge, with its price where there is room.
          for (const [field, colour, name] of [['stopLossSteps', '#e53935', 'SL'], ['takeProfitSteps', '#2e7d32', 'TP']]) {
            const list = order[field];
            if (list.length > 0) drawnStops++;
            let previous = null;
            for (let i = 0; i < list.length; i++) {
              const [start, end, price] = list[i];
              const exact = candles.priceToCoordinate(price);
              if (exact === null) continue;
              const y = Math.min(height - 2, Math.max(2, exact));
              const beyond = y !== exact;
              const step = { kind: field, colour: colour, beyond: beyond, points: [[x(start), y], [x(end), y]] };
              if (previous && list[i - 1][1] === start) {
                paths.push({ kind: field, colour: colour, points: [previous.points[1], step.points[0]] });
              }
              paths.push(step);
              const repeated = previous && previous.beyond && list[i - 1][2] === price;
              if (beyond && !repeated && step.points[1][0] - step.points[0][0] >= 80) {
                labels.push({ text: name + ' ' + formatPrice(price) + (exact < y ? ' \u2191' : ' \u2193'), colour: colour,
                  x: step.points[0][0] + 3, y: exact < y ? y + 11 : y - 4 });
              }
              previous = step;
            }
          }
          for (const path of paths) {
            if (path.points.some(function (p) { return p[0] === null || p[1] === null; })) continue;
            context.beginPath();
            context.strokeStyle = path.kind === 'trip' ? '#444444' : path.colour;
            context.setLineDash(path.kind === 'trip' ? [2, 2] : path.beyond ? [6, 3] : []);
            context.lineWidth = path.kind === 'trip' ? 1 : 1.5;
            context.moveTo(path.points[0][0], path.points[0][1]);
            for (let i = 1; i < path.points.length; i++) context.lineTo(path.points[i][0], path.points[i][1]);
            context.stroke();
            hitPaths.push({ order: order, points: path.points });
          }
        }
        context.setLineDash([]);
        context.font = '11px system-ui, "DejaVu Sans", sans-serif';
        for (const label of labels) {
          context.fillStyle = label.colour;
          context.fillText(label.text, label.x, label.y);
        }
      });
    },
  };

  function distanceToSegment(px, py, a, b) {
    const dx = b[0] - a[0];
    const dy = b[1] - a[1];
    const length = dx * dx + dy * dy;
    const along = length > 0 ? Math.max(0, Math.min(1, ((px - a[0]) * dx + (py - a[1]) * dy) / length)) : 0;
    return Math.hypot(px - (a[0] + along * dx), py - (a[1] + along * dy));
  }

  const stopsPrimitive = {
    _views: [{ renderer: function () { return stopsRenderer; }, zOrder: function () { return 'normal'; } }],
    paneViews: function () { return this._views; },
    // The price scale takes in the stops of the orders in view that lie no
    // further from the bars in view than the bars' own range; the others run along the pane's edge.
    autoscaleInfo: function (first, last) {
      if (!view) return null;
      const firstBar = Math.max(0, Math.ceil(first));
      const lastBar = Math.min(view.n - 1, Math.floor(last));
      let barLow = Infinity;
      let barHigh = -Infinity;
      for (let i = firstBar; i <= lastBar; i++) {
        barLow = Math.min(barLow, view.low[i]);
        barHigh = Math.max(barHigh, view.high[i]);
      }
      if (!(barLow <= barHigh)) return null;
      const reach = barHigh - barLow;
      const from = timeAt(view, first);
      const to = timeAt(view, last);
      let low = Infinity;
      let high = -Infinity;
      for (const order of orders) {
        if (order.openTime > to || order.lastTime < from) continue;
        for (const list of [order.stopLossSteps, order.takeProfitSteps]) {
          for (const [start, end, price] of list) {
            if (start > to || end < from || price < barLow - reach || price > barHigh + reach) continue;
            low = Math.min(low, price);
            high = Math.max(high, price);
          }
        }
      }
      return low <= high ? { priceRange: { minValue: low, maxValue: high } } : null;
    },
    hitTest: function (px, py) {
      let best = null;
      for (const path of hitPaths) {
        for (let i = 1; i < path.points.length; i++) {
          const distance = distanceToSegment(px, py, path.points[i - 1], path.points[i]);
          if (distance <= 4 && (best === null || distance < best.distance)) {
            best = { externalId: 'order:' + path.order.index, distance: distance, hitTestPriority: 1, cursorStyle: 'pointer', zOrder: 'normal' };
          }
        }
      }
      return best;
    },
  };
  candles.attachPrimitive(stopsPrimitive);

  // ---- Entry and close markers

  // A bar with more than this many entries of a side, or closes, shows them as one marker with their count.
  const MOST_MARKERS_A_BAR = 2;
  let markerGroups = [];

  function setMarkers() {
    const entries = new Map();
    const exits = new Map();
    const add = function (map, key, item) {
      if (!map.has(key)) map.set(key, []);
      map.get(key).push(item);
    };
    for (const order of orders) add(entries, barAt(view, order.openTime) * 2 + (order.buy ? 0 : 1), order);
    for (const close of closes) add(exits, barAt(view, close.time), close);
    const list = [];
    markerGroups = [];
    for (const [key, group] of entries) {
      const bar = Math.floor(key / 2);
      const buy = key % 2 === 0;
      const colour = buy ? '#00a152' : '#d50000';
      if (group.length > MOST_MARKERS_A_BAR) {
        list.push({
          time: view.time[bar], position: buy ? 'belowBar' : 'aboveBar', shape: buy ? 'arrowUp' : 'arrowDown', color: colour,
          text: String(group.length), id: 'group:' + markerGroups.length, size: 1,
        });
        markerGroups.push({ kind: 'entries', orders: group });
        continue;
      }
      for (const order of group) {
        list.push({
          time: view.time[bar], position: buy ? 'atPriceBottom' : 'atPriceTop', price: order.openPrice,
          shape: buy ? 'arrowUp' : 'arrowDown', color: colour, id: 'order:' + order.index, size: 1,
        });
      }
    }
    for (const [bar, group] of exits) {
      if (group.length > MOST_MARKERS_A_BAR) {
        list.push({
          time: view.time[bar], position: 'inBar', shape: 'circle', color: '#616161', text: String(group.length),
          id: 'group:' + markerGroups.length, size: 0.7,
        });
        markerGroups.push({ kind: 'closes', closes: group });
        continue;
      }
      for (const close of group) {
        list.push({
          time: view.time[bar], position: 'atPriceMiddle', price: close.price, shape: 'circle',
          color: closeColour(close), id: 'close:' + close.index, size: 0.7,
        });
      }
    }
    list.sort(function (a, b) { return a.time - b.time; });
    markers.setMarkers(list);
  }

  // The orders and closes the markers stand for, each marker of a group counting for its members.
  function markerCounts() {
    const counts = { entryMarkers: 0, exitMarkers: 0, markerShapes: 0, markerGroups: 0 };
    for (const marker of markers.markers()) {
      counts.markerShapes++;
      const [kind, index] = marker.id.split(':');
      if (kind === 'order') counts.entryMarkers++;
      if (kind === 'close') counts.exitMarkers++;
      if (kind === 'group') {
        const group = markerGroups[Number(index)];
        counts.markerGroups++;
        if (group.kind === 'entries') counts.entryMarkers += group.orders.length;
        else counts.exitMarkers += group.closes.length;
      }
    }
    return counts;
  }

  // ---- Showing a view

  // Shows the bars of `level` around time `center` (`half` bars each side, by
  // default three views' worth) and keeps in view: 'all' the bars, 'time' the
  // times in view before, {from, to, margin} these times and `margin` bars
  // more each side, or else as many bars as were in view, around the center.
  // (The chart takes a new range at its next frame, so the range is never
  // read back here after being set.)
  function show(level, center, keep, half) {
    const range = timeScale.getVisibleLogicalRange();
    const visible = range ? Math.max(20, range.to - range.from) : 200;
    const old = view;
    const keepFrom = old && range ? timeAt(old, range.from) : 0;
    const keepTo = old && range ? timeAt(old, range.to) : 0;
    view = compose(level, center, keep === 'all' ? Infinity : half || Math.max(600, Math.ceil(3 * visible)));

    const candleData = new Array(view.n);
    for (let i = 0; i < view.n; i++) {
      candleData[i] = { time: view.time[i], open: view.open[i], high: view.high[i], low: view.low[i], close: view.close[i] };
    }
    candles.setData(candleData);
    lines.forEach(function (line, k) {
      const points = new Array(view.n);
      for (let i = 0; i < view.n; i++) points[i] = { time: view.time[i], value: linePrice(line, view, i) };
      lineSeries[k].setData(points);
    });
    tracks.forEach(function (track, k) { trackSeries[k].setData(trackPoints(track, view)); });
    if (balanceSeries) {
      const balance = new Array(view.n);
      const equity = new Array(view.n);
      for (let i = 0; i < view.n; i++) {
        balance[i] = { time: view.time[i], value: view.balance[i] };
        equity[i] = { time: view.time[i], value: view.equity[i] };
      }
      balanceSeries.setData(balance);
      equitySeries.setData(equity);
      const falls = new Array(view.n);
      for (let i = 0; i < view.n; i++) falls[i] = { time: view.time[i], value: -view.drawdown[i] };
      drawdownSeries.setData(falls);
      const deepest = data.deepestDrawdown;
      drawdownMarkers.setMarkers(deepest && deepest.money > 0 ? [{
        time: view.time[barAt(view, deepest.time)], position: 'atPriceTop', price: -deepest.money, shape: 'arrowDown',
        color: '#c62828', id: 'deepest-drawdown',
        text: 'deepest drawdown ' + formatMoney(deepest.money) + ' (' + deepest.percent.toFixed(2) + '%) ' + formatTime(deepest.time),
      }] : []);
    }
    setMarkers();

    if (keep === 'all') {
      timeScale.fitContent();
    } else if (keep === 'time') {
      timeScale.setVisibleLogicalRange({ from: logicalAt(view, keepFrom), to: logicalAt(view, keepTo) });
    } else if (keep && keep.from !== undefined) {
      const margin = keep.margin || 0;
      timeScale.setVisibleLogicalRange({ from: logicalAt(view, keep.from) - margin, to: logicalAt(view, keep.to) + margin });
    } else {
      const middle = logicalAt(view, center);
      timeScale.setVisibleLogicalRange({ from: middle - visible / 2, to: middle + visible / 2 });
    }
    showTimeframe();
  }

  const MIN_SPACING = 2;  // pixels a bar: narrower bars give way to a coarser level
  const FINER = 1.6;      // a finer level comes in when its bars are this much wider than the least

  // Before its first frame the chart does not know its price scale's width yet.
  function plotWidth() { return Math.max(100, timeScale.width() || chartElement.clientWidth - PRICE_AXIS_WIDTH); }

  // The plot's width as the layout gives it, whether the chart has drawn yet or not.
  function layoutWidth() { return Math.max(100, chartElement.clientWidth - 2 - PRICE_AXIS_WIDTH); }

  // Moves to the level the zoom asks for around the middle of the view, or
  // widens the fine bars when the view reaches their edge.
  function refine() {
    const range = timeScale.getVisibleLogicalRange();
    if (!range || !view || !moved) return;
    const middle = Math.min(view.n - 1, Math.max(0, Math.round((range.from + range.to) / 2)));
    const center = view.time[middle];
    const here = view.levelOf[middle];
    let level = here;
    let spacing = plotWidth() / Math.max(1, range.to - range.from);
    while (spacing < MIN_SPACING && level < top) {
      spacing *= ratio(level);
      level++;
    }
    while (level > 0 && spacing / ratio(level - 1) >= MIN_SPACING * FINER && covers(level - 1, center)) {
      spacing /= ratio(level - 1);
      level--;
    }
    const inside = (range.from >= view.fineFirst - 0.5 || !view.growsLeft) && (range.to <= view.fineLast + 0.5 || !view.growsRight);
    if (level === view.level && here === level && inside) return;
    show(level, center, level === here ? 'center' : 'time');
  }

  let refineTimer = 0;
  timeScale.subscribeVisibleLogicalRangeChange(function () {
    clearTimeout(refineTimer);
    refineTimer = setTimeout(refine, 120);
  });

  // The finest level carried whole whose bars all fit the chart at the least spacing.
  function overviewLevel() {
    for (let level = 0; level <= top; level++) {
      if (levels[level].whole && levels[level].count * MIN_SPACING <= layoutWidth()) return level;
    }
    return top;
  }

  // Zooms to an order: the finest level that holds its life, from a little before its opening to a little after its last close.
  function showOrder(order) {
    let level = 0;
    while (level < top && !(covers(level, order.openTime) && chunkAt(level, order.openTime) === chunkAt(level, order.lastTime))) level++;
    const life = (order.lastTime - order.openTime) * levels[level].density;
    const margin = Math.max(12, life / 4);
    show(level, (order.openTime + order.lastTime) / 2, { from: order.openTime, to: order.lastTime, margin: margin },
      Math.ceil(life + 3 * margin + 600));
  }

  // ---- What the pointer is over

  const barInfo = document.getElementById('bar-info');
  const orderInfo = document.getElementById('order-info');

  function showTimeframe(i) {
    if (!view) return;
    const at = i === undefined ? Math.min(view.n - 1, Math.max(0, view.fineFirst)) : i;
    let text = data.symbol + '  ' + levels[view.levelOf[at]].name;
    if (i !== undefined) {
      text += '  ' + formatTime(view.time[i]) + '  O ' + formatPrice(view.open[i]) + '  H ' + formatPrice(view.high[i]) +
        '  L ' + formatPrice(view.low[i]) + '  C ' + formatPrice(view.close[i]);
      if (data.account) text += '   balance ' + formatMoney(view.balance[i]) + '  equity ' + formatMoney(view.equity[i]);
    }
    barInfo.textContent = text;
  }

  function cell(row, text, header, className) {
    const element = document.createElement(header ? 'th' : 'td');
    element.textContent = text;
    if (className) element.className = className;
    row.append(element);
    return element;
  }

  function orderTable(headings, rows) {
    const table = document.createElement('table');
    const head = document.createElement('tr');
    for (const heading of headings) cell(head, heading, true);
    table.append(head);
    for (const row of rows) {
      const tr = document.createElement('tr');
      for (const text of row) cell(tr, text, false);
      table.append(tr);
    }
    return table;
  }

  function fillOrderInfo(order) {
    orderInfo.replaceChildren();
    const title = document.createElement('h3');
    title.textContent = '#' + order.ticket + ' ' + (order.buy ? 'buy' : 'sell') + ' ' + formatLots(order.lots) + ' lots at ' +
      formatPrice(order.openPrice) + ', ' + formatTime(order.openTime);
    const entry = document.createElement('div');
    let profit = 0;
    let points = 0;
    for (const close of order.closes) {
      profit += close.profit;
      points += close.points * close.lots / order.lots;
    }
    entry.textContent = 'opened by ' + order.entry + '; ' + points.toFixed(1) + ' points' +
      (data.account ? ', profit ' + formatMoney(profit) : '');
    orderInfo.append(title, entry);
    if (order.events.length > 0) {
      orderInfo.append(orderTable(['time', 'event', 'price', 'lots', 'stop loss', 'take profit'], order.events.map(function (event) {
        return [formatTime(event.time), event.kind + (event.reason && event.kind !== 'open' ? ' (' + event.reason + ')' : ''),
          event.price ? formatPrice(event.price) : '', formatLots(event.lots),
          event.stopLoss ? formatPrice(event.stopLoss) : 'none', event.takeProfit ? formatPrice(event.takeProfit) : 'none'];
      })));
    }
    const closeColumns = ['closed', 'price', 'lots', 'reason', 'points'];
    if (data.account) closeColumns.push('profit', 'balance');
    orderInfo.append(orderTable(closeColumns, order.closes.map(function (close) {
      const row = [formatTime(close.time), formatPrice(close.price), formatLots(close.lots), close.reason, close.points.toFixed(1)];
      if (data.account) row.push(formatMoney(close.profit), formatMoney(close.balance));
      return row;
    })));
  }

  function fillGroupInfo(group) {
    orderInfo.replaceChildren();
    const title = document.createElement('h3');
    const shown = 15;
    if (group.kind === 'entries') {
      title.textContent = group.orders.length + ' orders opened in this bar';
      orderInfo.append(title, orderTable(['ticket', 'side', 'opened', 'price', 'lots', 'entry'], group.orders.slice(0, shown).map(function (o) {
        return ['#' + o.ticket, o.buy ? 'buy' : 'sell', formatTime(o.openTime), formatPrice(o.openPrice), formatLots(o.lots), o.entry];
      })));
    } else {
      title.textContent = group.closes.length + ' closes in this bar';
      orderInfo.append(title, orderTable(['ticket', 'closed', 'price', 'lots', 'reason', 'points'], group.closes.slice(0, shown).map(function (c) {
        return ['#' + c.order.ticket, formatTime(c.time), formatPrice(c.price), formatLots(c.lots), c.reason, c.points.toFixed(1)];
      })));
    }
    const count = group.kind === 'entries' ? group.orders.length : group.closes.length;
    if (count > shown) {
      const more = document.createElement('div');
      more.textContent = 'and ' + (count - shown) + ' more; zoom in to see each';
      orderInfo.append(more);
    }
  }

  function hoveredOrder(id) {
    if (typeof id !== 'string') return null;
    const [kind, index] = id.split(':');
    if (kind === 'order') return orders[Number(index)] || null;
    if (kind === 'close') return closes[Number(index)] ? closes[Number(index)].order : null;
    return null;
  }

  chart.subscribeCrosshairMove(function (param) {
    const i = param.logical === undefined || !view ? -1 : Math.round(param.logical);
    showTimeframe(i >= 0 && i < view.n ? i : undefined);
    const id = param.hoveredInfo ? param.hoveredInfo.objectId : param.hoveredObjectId;
    let order = hoveredOrder(id);
    // The chart names one object under the mouse, and a level's line may lie over an order's path.
    if (!order && param.point) {
      const hit = stopsPrimitive.hitTest(param.point.x, param.point.y);
      if (hit) order = hoveredOrder(hit.externalId);
    }
    const group = typeof id === 'string' && id.startsWith('group:') ? markerGroups[Number(id.split(':')[1])] : null;
    if ((!order && !group) || !param.point) {
      orderInfo.hidden = true;
      return;
    }
    if (order) fillOrderInfo(order);
    else fillGroupInfo(group);
    orderInfo.hidden = false;
    const width = frame.clientWidth;
    const left = param.point.x + 16 + orderInfo.offsetWidth > width ? param.point.x - 16 - orderInfo.offsetWidth : param.point.x + 16;
    orderInfo.style.left = Math.max(0, left) + 'px';
    orderInfo.style.top = Math.max(0, Math.min(chartElement.clientHeight - orderInfo.offsetHeight, param.point.y + 16)) + 'px';
  });

  // ---- The trade list

  // A column: its heading, its text, the value it sorts by, whether it is text, and its colour class.
  const TRADE_COLUMNS = [
    { heading: 'ticket', text: function (c) { return '#' + c.order.ticket; }, value: function (c) { return c.order.ticket; } },
    { heading: 'side', text: function (c) { return c.order.buy ? 'buy' : 'sell'; }, value: function (c) { return c.order.buy ? 0 : 1; }, isText: true },
    { heading: 'opened', text: function (c) { return formatTime(c.order.openTime); }, value: function (c) { return c.order.openTime; } },
    { heading: 'open price', text: function (c) { return formatPrice(c.order.openPrice); }, value: function (c) { return c.order.openPrice; } },
    { heading: 'closed', text: function (c) { return formatTime(c.time); }, value: function (c) { return c.time; } },
    { heading: 'close price', text: function (c) { return formatPrice(c.price); }, value: function (c) { return c.price; } },
    { heading: 'lots', text: function (c) { return formatLots(c.lots); }, value: function (c) { return c.lots; } },
    { heading: 'reason', text: function (c) { return c.reason; }, value: function (c) { return c.reason; }, isText: true },
    { heading: 'points', text: function (c) { return c.points.toFixed(1); }, value: function (c) { return c.points; }, coloured: true },
    { heading: 'profit', text: function (c) { return formatMoney(c.profit); }, value: function (c) { return c.profit; }, coloured: true, money: true },
    { heading: 'balance', text: function (c) { return formatMoney(c.balance); }, value: function (c) { return c.balance; }, money: true },
    { heading: 'duration', text: function (c) { return duration(c.time - c.order.openTime); }, value: function (c) { return c.time - c.order.openTime; } },
    { heading: 'entry', text: function (c) { return c.order.entry; }, value: function (c) { return c.order.entry; }, isText: true },
  ].filter(function (column) { return data.account || !column.money; });

  // A long list shows this many rows; sorting brings others to the top.
  const MOST_TRADE_ROWS = 1000;
  let tradeOrder = closes.slice();
  let tradeSort = { column: -1, descending: false };

  // "2d 05:00", as trades.csv writes it.
  function duration(seconds) {
    const minutes = Math.floor(seconds / 60);
    return Math.floor(minutes / 1440) + 'd ' + two(Math.floor(minutes / 60) % 24) + ':' + two(minutes % 60);
  }

  function sortTrades(index) {
    const column = TRADE_COLUMNS[index];
    const descending = tradeSort.column === index ? !tradeSort.descending : false;
    tradeSort = { column: index, descending: descending };
    const sign = descending ? -1 : 1;
    // Ties keep the order of the closes.
    tradeOrder = closes.slice().sort(function (a, b) {
      const x = column.value(a);
      const y = column.value(b);
      const compared = column.isText ? String(x).localeCompare(String(y)) : x - y;
      return compared !== 0 ? sign * compared : a.index - b.index;
    });
    fillTradeRows();
  }

  function fillTradeRows() {
    const head = document.querySelector('#trades thead');
    const headRow = document.createElement('tr');
    TRADE_COLUMNS.forEach(function (column, index) {
      const th = cell(headRow, column.heading, true, column.isText ? 'text' : '');
      th.dataset.column = String(index);
      if (tradeSort.column === index) th.setAttribute('aria-sort', tradeSort.descending ? 'descending' : 'ascending');
      th.addEventListener('click', function () { sortTrades(index); });
    });
    head.replaceChildren(headRow);
    const body = document.querySelector('#trades tbody');
    const rows = [];
    for (const close of tradeOrder.slice(0, MOST_TRADE_ROWS)) {
      const tr = document.createElement('tr');
      tr.dataset.ticket = String(close.order.ticket);
      for (const column of TRADE_COLUMNS) {
        cell(tr, column.text(close), false, column.isText ? 'text' : column.coloured ? (won(close) ? 'win' : 'loss') : '');
      }
      tr.addEventListener('click', function () { chooseTrade(close, tr); });
      rows.push(tr);
    }
    body.replaceChildren.apply(body, rows);
    document.getElementById('trades-note').textContent = closes.length === 0 ? 'The replay closed no trade.'
      : closes.length > MOST_TRADE_ROWS ? 'The first ' + MOST_TRADE_ROWS + ' of ' + closes.length + ' closes as sorted.' : '';
  }

  // A click on a trade zooms the chart to its order, as #order=TICKET does, and brings the chart into view.
  function chooseTrade(close, row) {
    for (const chosen of document.querySelectorAll('#trades tr.chosen')) chosen.classList.remove('chosen');
    row.classList.add('chosen');
    history.replaceState(null, '', '#order=' + close.order.ticket);
    showOrder(close.order);
    chartElement.scrollIntoView({ block: 'start' });
  }

  // ---- The page

  // "1 line", "2 lines".
  function counted(count, one, many) { return count + ' ' + (count === 1 ? one : many); }

  function fillHeader() {
    const period = document.getElementById('period');
    period.textContent = data.bars > 0
      ? data.symbol + ': ' + counted(data.bars, 'bar', 'bars') + ' from ' + formatTime(data.first) + ' to ' +
        formatTime(data.last) + ', ' + counted(lines.length, 'line', 'lines') + ', ' +
        counted(orders.length, 'order', 'orders') + ', ' + counted(closes.length, 'close', 'closes')
      : 'The history has no bars.';
    const keys = document.getElementById('close-keys');
    for (const [colour, text] of [[WIN_COLOUR, 'winning close'], [LOSS_COLOUR, 'losing close']]) {
      const span = document.createElement('span');
      const key = document.createElement('i');
      key.className = 'key close';
      key.style.background = colour;
      span.append(key, document.createTextNode(text + ' '));
      keys.append(span);
    }
  }

  // What the page shows, for the browser test (and anyone curious).
  function writeSelfCheck(extra) {
    const check = {
      errors: errors.slice(),
      statistics: Array.from(document.querySelectorAll('#statistics tr')).map(function (row) {
        return [row.dataset.path, row.querySelector('td').textContent];
      }),

      orders: orders.length,
      closes: closes.length,
      monteCarloRows: monteCarloRows,
      events: eventCount,
      ordersWithStops: orders.filter(function (o) { return o.stopLossSteps.length + o.takeProfitSteps.length > 0; }).length,
      levels: levels.map(function (level) {
        return { name: level.name, whole: level.whole, bars: level.count, chunks: level.chunks.length };
      }),
      lines: lines.length,
      tracks: tracks.length,
      months: Array.from(document.querySelectorAll('#months tr')).slice(1).map(function (row) {
        return Array.from(row.children).map(function (element) { return element.textContent; });
      }),
      view: view ? { level: levels[view.level].name, bars: view.n } : null,
    };
    Object.assign(check, markerCounts(), extra || {});
    const block = document.getElementById('self-check');
    block.textContent = JSON.stringify(check);
    block.dataset.ready = 'yes';
  }

  // The chart takes the window's height below what stands above it (the
  // header's lines vary with the run), so that every pane is in view.
  function fitChartToWindow() {
    const top = chartElement.getBoundingClientRect().top + window.scrollY;
    document.documentElement.style.setProperty('--above-chart', Math.ceil(top + 12) + 'px');
  }

  function start() {
    fillHeader();
    fillStatistics();
    fillTradeRows();
    fitChartToWindow();
    if (levels.length === 0) {
      writeSelfCheck();
      return;
    }
    const hash = new URLSearchParams(location.hash.slice(1));
    // #order=TICKET (or #order=first) opens zoomed to that order.
    // #order=TICKET&hover also shows the order's details, as the mouse over it does.
    const asked = hash.get('order');
    const wanted = asked === 'first' ? orders[0] : orders.find(function (o) { return String(o.ticket) === asked; });
    const overview = overviewLevel();
    show(overview, (data.first + data.last) / 2, 'all');
    // How long the page took from its first byte to its first chart, in milliseconds.
    const extra = { overview: levels[overview].name, startMs: Math.round(performance.now()) };
    // Where the panes stand in the window as the page opens, before anything scrolls.
    const opened = function () {
      const range = timeScale.getVisibleLogicalRange();
      extra.opened = {
        window: [window.innerWidth, window.innerHeight],
        panes: chart.panes().map(function (pane) {
          const box = pane.getHTMLElement().getBoundingClientRect();
          return { top: Math.round(box.top), bottom: Math.round(box.bottom) };
        }),
        level: levels[view.level].name, bars: view.n,
        range: range ? [Number(range.from.toFixed(3)), Number(range.to.toFixed(3))] : null,
      };
    };
    if (wanted) {
      showOrder(wanted);
      if (hash.has('hover')) {
        setTimeout(function () {
          chartElement.scrollIntoView();
          requestAnimationFrame(function () { hoverOver(wanted); });
        }, 500);
      }
    }
    const finish = function () {
      if (!extra.opened) opened();
      extra.drawnStops = drawnStops;
      writeSelfCheck(extra);
    };
    if (!hash.has('check') || orders.length === 0) {
      requestAnimationFrame(function () { requestAnimationFrame(finish); });
      return;
    }
    requestAnimationFrame(function () {
      requestAnimationFrame(function () {
        opened();
        selfCheck(extra).then(finish, function (error) {
          errors.push('error: the self-check failed: ' + error.message);
          finish();
        });
      });
    });
  }

  function sleep(ms) { return new Promise(function (resolve) { setTimeout(resolve, ms); }); }

  // The bars in view and the level of the bar in the middle.
  function inView() {
    const range = timeScale.getVisibleLogicalRange();
    const middle = Math.min(view.n - 1, Math.max(0, Math.round((range.from + range.to) / 2)));
    return {
      level: levels[view.levelOf[middle]].name, visibleBars: Math.round(range.to - range.from),
      from: formatTime(timeAt(view, range.from)), to: formatTime(timeAt(view, range.to)),
    };
  }

  // Mouse events at a point of the price pane, as a person's mouse gives them.
  function mouse(types, x, y, extra) {
    const pane = chart.panes()[0].getHTMLElement();
    const box = pane.getBoundingClientRect();
    const clientX = box.left + x;
    const clientY = box.top + y;
    const target = document.elementFromPoint(clientX, clientY) || pane;
    for (const type of types) {
      const init = Object.assign({ bubbles: true, cancelable: true, clientX: clientX, clientY: clientY, view: window }, extra || {});
      target.dispatchEvent(type === 'wheel' ? new WheelEvent(type, init) : new MouseEvent(type, init));
    }
  }

  // With #check in the address: zooms in with the wheel from the overview,
  // then to the first order, and hovers over its path, as a person would,
  // noting what the chart shows each time.
  async function selfCheck(extra) {
    chartElement.scrollIntoView();
    await sleep(500);
    const width = plotWidth();
    const height = chart.panes()[0].getHeight();
    // Wheel in until the bars in the middle are of a finer level than the overview's.
    const overview = inView().level;
    for (let turn = 0; turn < 10 && inView().level === overview; turn++) {
      for (let i = 0; i < 6; i++) {
        mouse(['wheel'], width / 2, height / 2, { deltaY: -300, deltaMode: 0 });
        await sleep(40);
      }
      await sleep(400);
    }
    extra.wheel = inView();
    // A click on the trade list's last row zooms to its order.
    const row = document.querySelector('#trades tbody tr:last-child');
    const last = row ? orders.find(function (o) { return String(o.ticket) === row.dataset.ticket; }) : null;
    if (last) {
      row.dispatchEvent(new MouseEvent('click', { bubbles: true, cancelable: true, view: window }));
      await sleep(1000);
      const shown = timeScale.getVisibleLogicalRange();
      extra.listZoom = Object.assign(inView(), {
        ticket: last.ticket, hash: location.hash,
        holdsOrder: shown.from <= logicalAt(view, last.openTime) && logicalAt(view, last.lastTime) <= shown.to,
        chartTop: Math.round(chartElement.getBoundingClientRect().top),
      });
    }
    extra.tradeRows = document.querySelectorAll('#trades tbody tr').length;
    // Two clicks on the profit heading (points without money) sort the list by it, the highest first.
    const sortBy = data.account ? 'profit' : 'points';
    const at = TRADE_COLUMNS.findIndex(function (column) { return column.heading === sortBy; });
    for (let click = 0; click < 2; click++) {
      document.querySelector('#trades th[data-column="' + at + '"]').dispatchEvent(new MouseEvent('click', { bubbles: true }));
    }
    extra.sorted = {
      column: sortBy, order: document.querySelector('#trades th[data-column="' + at + '"]').getAttribute('aria-sort'),
      values: Array.from(document.querySelectorAll('#trades tbody tr')).slice(0, 50).map(function (tr) { return tr.children[at].textContent; }),
    };
    showOrder(orders[0]);
    await sleep(1000);
    extra.zoom = inView();
    extra.zoom.ticket = orders[0].ticket;
    if (hoverOver(orders[0])) {
      await sleep(500);
      extra.hover = orderInfo.hidden ? null : orderInfo.querySelector('h3').textContent;
    }
  }

  // Moves the mouse onto the middle of the first drawn path of an order; false when none is drawn.
  function hoverOver(order) {
    const path = hitPaths.find(function (p) { return p.order === order; });
    if (!path) return false;
    const [a, b] = path.points;
    mouse(['mouseenter', 'mousemove'], (a[0] + b[0]) / 2, (a[1] + b[1]) / 2);
    return true;
  }

  try {
    start();
  } catch (error) {
    errors.push('error: ' + error.message);
    writeSelfCheck();
  }
})();
