// The watch page: follows the program's event stream and shows the panel,
// the running test and the last tests. Read-only: it only ever asks.
(function () {
  "use strict";
  const token = new URLSearchParams(location.search).get("token") || "";
  const query = "?token=" + encodeURIComponent(token);
  const $ = (id) => document.getElementById(id);
  let texts = { lost: "Connection lost, retrying…" };
  let plot = null;
  let plotKey = "";
  let marks = [];
  let source = null;
  let retry = null;

  function text(element, value) {
    if (element.textContent !== value) element.textContent = value;
  }

  function pairs(list, pairsOf) {
    list.replaceChildren();
    for (const [label, value] of pairsOf) {
      if (!label && !value) continue;
      const dt = document.createElement("dt");
      dt.textContent = label;
      const dd = document.createElement("dd");
      dd.textContent = value;
      list.append(dt, dd);
    }
  }

  function showPanel(panel) {
    text($("mode"), panel.mode || "");
    text($("over"), panel.over || "");
    text($("value"), panel.main || "–");
    $("testing").hidden = !panel.testing;
    text($("testing"), texts.testing || "");
    pairs($("left"), panel.left || []);
    pairs($("right"), panel.right || []);
  }

  function drawMarks(u) {
    const ctx = u.ctx;
    ctx.save();
    ctx.strokeStyle = "rgba(128,128,128,.8)";
    ctx.fillStyle = getComputedStyle(document.body).color;
    ctx.setLineDash([4, 4]);
    ctx.font = Math.round(12 * devicePixelRatio) + "px sans-serif";
    let labelsEnd = -Infinity;
    for (const mark of marks) {
      if (mark.seconds < u.scales.x.min || mark.seconds > u.scales.x.max) continue;
      const x = Math.round(u.valToPos(mark.seconds, "x", true));
      ctx.beginPath();
      ctx.moveTo(x, u.bbox.top);
      ctx.lineTo(x, u.bbox.top + u.bbox.height);
      ctx.stroke();
      // Marks close together on a long axis share the room for their names:
      // a name that would cover the one before is left out.
      if (x + 4 < labelsEnd) continue;
      ctx.fillText(mark.label, x + 4, u.bbox.top + 14 * devicePixelRatio);
      labelsEnd = x + 4 + ctx.measureText(mark.label).width + 6 * devicePixelRatio;
    }
    ctx.restore();
  }

  function chartSize() {
    const width = $("chart").clientWidth || 320;
    return { width: width, height: Math.max(220, Math.min(420, Math.round(width * 0.55))) };
  }

  function makePlot(data) {
    const options = Object.assign(chartSize(), {
      scales: { x: { time: false }, y: { distr: 3 } },
      axes: [{ label: texts.seconds }, { label: texts.resistance, size: 70 }],
      series: [{ label: texts.seconds }, { label: texts.resistance, stroke: "#1f77b4", width: 2, spanGaps: false, points: { show: data[0].length < 60 } }],
      legend: { show: false },
      cursor: { show: false },
      hooks: { draw: [drawMarks] },
    });
    return new uPlot(options, data, $("chart"));
  }

  function showTest(test) {
    const chart = $("chart");
    if (!test) {
      text($("testTitle"), texts.noTest || "");
      if (plot) { plot.destroy(); plot = null; plotKey = ""; }
      chart.dataset.points = "0";
      $("verdict").hidden = true;
      text($("ratios"), ""); text($("prediction"), "");
      $("marks").replaceChildren();
      return;
    }
    const state = test.running ? texts.running : texts.ended;
    text($("testTitle"), (texts.test || "") + " " + test.mode + " · " + state +
      (test.setVolts ? " · " + (texts.setVoltage || "%1 V").replace("%1", test.setVolts) : ""));
    const xs = [], ys = [];
    for (const [seconds, megohms] of test.curve) { xs.push(seconds); ys.push(megohms !== null && megohms > 0 ? megohms : null); }
    marks = test.marks || [];
    const key = texts.lang + "|" + test.mode;
    if (!plot || plotKey !== key) {
      if (plot) plot.destroy();
      plot = makePlot([xs, ys]);
      plotKey = key;
    } else {
      plot.setData([xs, ys]);
    }
    chart.dataset.points = String(xs.length);
    const list = $("marks");
    list.replaceChildren();
    for (const mark of marks) {
      if (!mark.text) continue;
      const item = document.createElement("li");
      const label = document.createElement("b");
      label.textContent = mark.label;
      item.append(label, mark.text);
      list.append(item);
    }
    const ratios = [];
    if (test.dar) ratios.push("DAR " + test.dar);
    if (test.pi) ratios.push("PI " + test.pi);
    text($("ratios"), ratios.join("   "));
    text($("prediction"), test.prediction ? test.prediction.line : "");
    const verdict = $("verdict");
    if (test.verdict) {
      verdict.hidden = false;
      verdict.className = "verdict " + test.verdict.outcome;
      text($("outcome"), (texts.verdict || "") + ": " + test.verdict.text);
      const reasons = $("reasons");
      reasons.replaceChildren();
      for (const reason of test.verdict.reasons.concat(test.verdict.warnings)) {
        const item = document.createElement("li");
        item.textContent = reason;
        reasons.append(item);
      }
    } else {
      verdict.hidden = true;
    }
  }

  function showTests(tests) {
    text($("testsTitle"), texts.tests || "");
    const head = document.querySelector("#tests thead tr");
    head.replaceChildren();
    for (const title of [texts.started, texts.mode, texts.value, "DAR", "PI", texts.verdict]) {
      const th = document.createElement("th");
      th.textContent = title || "";
      head.append(th);
    }
    const body = document.querySelector("#tests tbody");
    body.replaceChildren();
    if (!tests.length) {
      const row = body.insertRow();
      const cell = row.insertCell();
      cell.colSpan = 6;
      cell.textContent = texts.noTests || "";
    }
    for (const test of tests) {
      const row = body.insertRow();
      for (const value of [test.started, test.mode, test.value, test.dar, test.pi, test.verdict])
        row.insertCell().textContent = value || "";
      row.cells[5].className = test.outcome;
    }
  }

  function show(state) {
    texts = state.texts || texts;
    document.documentElement.lang = texts.lang || "en";
    document.title = texts.title || "Tessra";
    $("lost").hidden = true;
    $("meter").hidden = state.meterOpen;
    text($("meter"), texts.meterClosed || "");
    $("paused").hidden = !state.paused;
    text($("paused"), texts.paused || "");
    showPanel(state.panel || {});
    showTest(state.test);
    showTests(state.tests || []);
  }

  function lost() {
    text($("lost"), texts.lost);
    $("lost").hidden = false;
  }

  function connect() {
    retry = null;
    source = new EventSource("api/events" + query);
    source.addEventListener("state", (event) => show(JSON.parse(event.data)));
    source.onerror = () => {
      lost();
      // The browser retries a dropped stream by itself, but not a refused one.
      if (source.readyState === EventSource.CLOSED && !retry) retry = setTimeout(connect, 2000);
    };
  }

  window.addEventListener("resize", () => { if (plot) plot.setSize(chartSize()); });
  connect();
})();
