// The header's night landscape: built once as markup from seeded generators,
// so every start draws the same picture; only CSS animates it afterwards.

const W = 960;
const H = 230;

// A small 32-bit generator: the same seed gives the same numbers in [0, 1).
export function seededRandom(seed) {
  let s = seed >>> 0;
  return () => {
    s = (s + 0x6d2b79f5) >>> 0;
    let t = Math.imul(s ^ (s >>> 15), s | 1);
    t = (t + Math.imul(t ^ (t >>> 7), t | 61)) ^ t;
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

// A mountain line across the width by midpoint displacement: 65 points for 6 rounds.
export function ridge(seed, base, amplitude, rounds = 6) {
  const r = seededRandom(seed);
  let points = [
    [0, base + (r() - 0.5) * amplitude],
    [W, base + (r() - 0.5) * amplitude],
  ];
  let spread = amplitude;
  for (let round = 0; round < rounds; round++) {
    const next = [];
    for (let i = 0; i < points.length - 1; i++) {
      const [ax, ay] = points[i];
      const [bx, by] = points[i + 1];
      next.push(points[i], [(ax + bx) / 2, (ay + by) / 2 + (r() - 0.5) * spread]);
    }
    next.push(points[points.length - 1]);
    points = next;
    spread *= 0.56;
  }
  return points;
}

// One decimal place, halves up.
const d1 = (v) => String(Math.round(v * 10) / 10);

const outline = (points) => points.map(([x, y], i) => `${i ? "L" : "M"}${d1(x)} ${d1(y)}`).join(" ");
const area = (points) => `M0 ${H} ${outline(points).replace(/^M/, "L")} L${W} ${H} Z`;

export function snowCaps(points, threshold = 150) {
  const caps = [];
  for (let i = 1; i < points.length - 1; i++) {
    const [x, y] = points[i];
    if (y < threshold && y <= points[i - 1][1] && y <= points[i + 1][1]) {
      caps.push(`M${d1(x - 13)} ${d1(y + 8)} L${d1(x)} ${d1(y)} L${d1(x + 11)} ${d1(y + 7)}`);
    }
  }
  return caps;
}

export function stars() {
  const r = seededRandom(7);
  const list = [];
  for (let i = 0; i < 90; i++) {
    const x = W * r();
    const y = 150 * r();
    const radius = 0.4 + 0.9 * r();
    const opacity = 0.25 + 0.65 * r();
    list.push({ x: d1(x), y: d1(y), radius: d1(radius), opacity: d1(opacity) });
  }
  return list;
}

const svg = (cls, body) =>
  `<svg class="${cls}" viewBox="0 0 ${W} ${H}" preserveAspectRatio="xMaxYMax slice" aria-hidden="true" focusable="false">${body}</svg>`;

const stops = (list) =>
  list.map(([offset, color, opacity = 1]) => `<stop offset="${offset}" stop-color="${color}" stop-opacity="${opacity}"/>`).join("");

const vertical = (id, list) => `<linearGradient id="${id}" x1="0" y1="0" x2="0" y2="1">${stops(list)}</linearGradient>`;

function skyLayer() {
  return svg(
    "scene-sky",
    "<defs>" +
      vertical("scene-sky-fill", [[0, "#02050a"], [0.45, "#07142a"], [0.8, "#101f3a"], [1, "#16213d"]]) +
      `<radialGradient id="scene-horizon" cx="0.72" cy="1" r="0.8">${stops([
        [0, "#ff9e1a", 0.16],
        [0.35, "#b264ff", 0.1],
        [1, "#b264ff", 0],
      ])}</radialGradient>` +
      `<radialGradient id="scene-halo">${stops([
        [0, "#d3efff", 0.45],
        [0.4, "#d3efff", 0.08],
        [1, "#d3efff", 0],
      ])}</radialGradient>` +
      "</defs>" +
      `<rect width="${W}" height="${H}" fill="url(#scene-sky-fill)"/>` +
      `<rect width="${W}" height="${H}" fill="url(#scene-horizon)"/>` +
      '<circle cx="610" cy="50" r="90" fill="url(#scene-halo)"/>' +
      '<circle cx="610" cy="50" r="15" fill="#dff3ff" fill-opacity="0.85"/>' +
      '<circle cx="605.5" cy="47" r="3.3" fill="#0a1a29" fill-opacity="0.1"/>' +
      '<circle cx="615" cy="54.5" r="2.4" fill="#0a1a29" fill-opacity="0.08"/>',
  );
}

function starLayers() {
  const all = stars();
  const layer = (cls, parity) =>
    svg(
      `scene-stars ${cls}`,
      all
        .filter((_, i) => i % 2 === parity)
        .map((s) => `<circle cx="${s.x}" cy="${s.y}" r="${s.radius}" fill="#dcebf7" fill-opacity="${s.opacity}"/>`)
        .join(""),
    );
  return layer("scene-stars-a", 0) + layer("scene-stars-b", 1);
}

function ridgeLayers() {
  const far = ridge(11, 168, 80);
  const middle = ridge(23, 190, 56);
  const near = ridge(37, 214, 26);
  const caps = snowCaps(far);
  const ridges = svg(
    "scene-ridges",
    "<defs>" +
      vertical("scene-far", [[0, "#27466a"], [0.5, "#172f4a"], [1, "#0c1a2b"]]) +
      vertical("scene-middle", [[0, "#16294a"], [1, "#09131f"]]) +
      "</defs>" +
      `<path d="${area(far)}" fill="url(#scene-far)"/>` +
      `<path d="${outline(far)}" fill="none" stroke="#9ab8e6" stroke-opacity="0.14" stroke-width="1"/>` +
      (caps.length
        ? `<path d="${caps.join(" ")}" fill="none" stroke="#dcebf7" stroke-opacity="0.35" stroke-width="1.4" stroke-linejoin="round"/>`
        : "") +
      `<path d="${area(middle)}" fill="url(#scene-middle)"/>` +
      `<path d="${outline(middle)}" fill="none" stroke="#9ab8e6" stroke-opacity="0.09" stroke-width="1"/>`,
  );
  const foreground = svg(
    "scene-foreground",
    "<defs>" +
      vertical("scene-near", [[0, "#0e1d30"], [1, "#050b12"]]) +
      "</defs>" +
      `<path d="${area(near)}" fill="url(#scene-near)"/>` +
      `<path d="${outline(near)}" fill="none" stroke="#9ab8e6" stroke-opacity="0.07" stroke-width="1"/>`,
  );
  return { ridges, foreground };
}

const PLACE = 'transform="translate(806 208) scale(0.34)"';
const arcane = (id) =>
  `<radialGradient id="${id}">${stops([
    [0, "#c084fc", 0.55],
    [0.5, "#8b5cf6", 0.18],
    [1, "#8b5cf6", 0],
  ])}</radialGradient>`;

function glowLayer() {
  return svg(
    "scene-glow",
    `<defs>${arcane("scene-arcane")}</defs><g ${PLACE}>` +
      '<ellipse cx="0" cy="-150" rx="420" ry="260" fill="url(#scene-arcane)"/>' +
      '<path d="M-330 0 A 330 300 0 0 1 330 0" fill="none" stroke="#d8b4fe" stroke-opacity="0.24" stroke-width="2" stroke-dasharray="46 30 12 60 90 40 20 70"/>' +
      '<path d="M-306 -8 A 306 278 0 0 1 306 -8" fill="none" stroke="#c084fc" stroke-opacity="0.12" stroke-width="8" stroke-dasharray="20 90 60 120"/>' +
      "</g>",
  );
}

// Towers of the city: x, base width, height, roof height.
const TOWERS = [
  [-250, 24, 96, 58],
  [-212, 30, 150, 84],
  [-168, 24, 104, 62],
  [-128, 36, 188, 104],
  [-84, 28, 138, 78],
  [84, 28, 148, 82],
  [128, 38, 206, 112],
  [174, 26, 112, 64],
  [216, 32, 164, 90],
  [256, 22, 92, 54],
];

const polygon = (points, attributes) =>
  `<polygon points="${points.map(([x, y]) => `${x},${y}`).join(" ")}" ${attributes}/>`;
const STONE = 'fill="url(#scene-stone)"';
const ROOF = 'fill="url(#scene-roof)"';

function cityLayer() {
  const r = seededRandom(19);
  let towers = "";
  for (const [x, w, h, v] of TOWERS) {
    const t = 0.84 * w;
    towers +=
      polygon(
        [[x - w / 2, 0], [x + w / 2, 0], [x + t / 2, -h], [x - t / 2, -h]],
        `${STONE} stroke="#9fb4d4" stroke-opacity="0.25"`,
      ) +
      polygon(
        [[x - 0.65 * t, -h + 4], [x + 0.65 * t, -h + 4], [x, -h - v]],
        `${ROOF} stroke="#e9d5ff" stroke-opacity="0.35"`,
      ) +
      `<line x1="${x}" y1="${-h - v}" x2="${x}" y2="${-h - v - 14}" stroke="#e9d5ff" stroke-opacity="0.7" stroke-width="1.5"/>`;
    const count = 2 + Math.floor(3 * r());
    for (let i = 0; i < count; i++) {
      const wx = x - t / 4 + (t / 2) * r() - 2;
      const wy = -h * (0.2 + 0.7 * r());
      towers += `<rect x="${d1(wx)}" y="${d1(wy)}" width="4" height="7" rx="1.5" fill="#ffd27a" fill-opacity="0.6"/>`;
    }
  }

  let keep = "";
  for (const side of [-1, 1]) {
    keep +=
      polygon([[side * 65, 0], [side * 39, 0], [side * 43, -150], [side * 59, -150]], STONE) +
      polygon([[side * 63, -146], [side * 39, -146], [side * 51, -206]], ROOF);
  }
  keep +=
    polygon([[-39, 0], [39, 0], [29.64, -280], [-29.64, -280]], `${STONE} stroke="#b8c8e0" stroke-opacity="0.35"`) +
    '<rect x="-35.88" y="-288" width="71.76" height="10" fill="#5b6f92"/>' +
    polygon([[-48.36, -278], [48.36, -278], [0, -430]], `${ROOF} stroke="#f3e8ff" stroke-opacity="0.45" stroke-width="1.2"`) +
    '<line x1="0" y1="-430" x2="0" y2="-464" stroke="#f3e8ff" stroke-width="2"/>' +
    '<circle cx="0" cy="-470" r="22" fill="url(#scene-city-arcane)"/>' +
    '<circle cx="0" cy="-470" r="5" fill="#f5d0fe"/>' +
    '<ellipse cx="0" cy="-340" rx="54" ry="10" fill="none" stroke="#e9d5ff" stroke-opacity="0.35" stroke-width="1.5"/>' +
    '<rect x="-6" y="-196" width="12" height="20" rx="6" fill="#ffd27a" fill-opacity="0.9"/>' +
    '<rect x="-5" y="-117.6" width="10" height="16" rx="5" fill="#ffd27a" fill-opacity="0.8"/>' +
    '<rect x="-18" y="-61.6" width="7" height="11" rx="3" fill="#ffd27a" fill-opacity="0.7"/>' +
    '<rect x="11" y="-61.6" width="7" height="11" rx="3" fill="#ffd27a" fill-opacity="0.7"/>';

  let wall = '<rect x="-290" y="-46" width="580" height="46" fill="url(#scene-wall)"/>';
  for (let i = 0; i < 27; i++) {
    wall += `<rect x="${-286 + 22 * i}" y="-56" width="12" height="11" fill="url(#scene-wall)"/>`;
  }
  wall +=
    '<line x1="-290" y1="-46" x2="290" y2="-46" stroke="#b8c8e0" stroke-opacity="0.3"/>' +
    '<path d="M-18 0 L-18 -22 A 18 18 0 0 1 18 -22 L18 0 Z" fill="#ffcf6b" fill-opacity="0.45"/>';
  for (const side of [-1, 1]) {
    wall +=
      polygon([[side * 306, 0], [side * 274, 0], [side * 280, -70], [side * 300, -70]], STONE) +
      polygon([[side * 303, -68], [side * 277, -68], [side * 290, -104]], ROOF);
  }

  return svg(
    "scene-city",
    "<defs>" +
      `<linearGradient id="scene-stone" x1="0" y1="0" x2="1" y2="0">${stops([
        [0, "#8fa6c4"],
        [0.35, "#4c5f80"],
        [1, "#23304a"],
      ])}</linearGradient>` +
      `<linearGradient id="scene-roof" x1="0" y1="0" x2="1" y2="1">${stops([
        [0, "#c49bff"],
        [0.45, "#7c3aed"],
        [1, "#34165f"],
      ])}</linearGradient>` +
      vertical("scene-wall", [[0, "#4a5d7e"], [1, "#1c2740"]]) +
      arcane("scene-city-arcane") +
      `</defs><g ${PLACE}>${towers}${keep}${wall}</g>`,
  );
}

// The whole scene as one markup text, back to front.
export function sceneMarkup() {
  const { ridges, foreground } = ridgeLayers();
  return (
    skyLayer() +
    starLayers() +
    '<div class="scene-aurora scene-aurora-a"></div>' +
    '<div class="scene-aurora scene-aurora-b"></div>' +
    ridges +
    glowLayer() +
    cityLayer() +
    foreground +
    '<div class="scene-scrim"></div>'
  );
}

// Draws the scene into `element` in one step.
export function drawScene(element = document.getElementById("scene")) {
  if (element) element.innerHTML = sceneMarkup();
}
