// Small upper-case labels. Tones: ok, warn, ice, violet, brass, live, or none.
export function chip(text, tone = "", title = "") {
  const element = document.createElement("span");
  element.className = "chip";
  if (tone) element.dataset.tone = tone;
  if (title) element.title = title;
  element.textContent = text;
  return element;
}
