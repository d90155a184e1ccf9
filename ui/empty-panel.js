// The panel a list shows when it has nothing: an icon, a title and a hint.
import { icon } from "./icons.js";

export function emptyPanel(iconName, title, text) {
  const panel = document.createElement("div");
  panel.className = "empty";
  panel.insertAdjacentHTML("afterbegin", icon(iconName));
  const heading = document.createElement("p");
  heading.className = "empty-title";
  heading.textContent = title;
  const note = document.createElement("p");
  note.className = "empty-text";
  note.textContent = text;
  panel.append(heading, note);
  return panel;
}
