// Addon version comparison: dot- and dash-separated numeric pieces, compared
// from the left; a missing piece or one without leading digits counts as 0.
function pieces(version) {
  return String(version)
    .split(/[.-]/)
    .map((piece) => {
      const digits = /^\d+/.exec(piece);
      return digits ? Number(digits[0]) : 0;
    });
}

// Negative when a is older than b, positive when newer, 0 when equal.
export function compareVersions(a, b) {
  const pa = pieces(a);
  const pb = pieces(b);
  for (let i = 0; i < Math.max(pa.length, pb.length); i++) {
    const d = (pa[i] ?? 0) - (pb[i] ?? 0);
    if (d !== 0) return d;
  }
  return 0;
}

export function updateReady(installed, shipped) {
  return !!installed && !!shipped && compareVersions(installed, shipped) < 0;
}
