// Short messages stacked in the bottom-right corner. At most four at once;
// errors stay longer; pointing at one holds it; clicking dismisses it.
import { icon } from "./icons.js";

export const toastLimit = 4;
export const toastLife = { error: 8000, other: 4500 };
export const toastHoverFloor = 1500;
export const toastSlideOut = 260;

function dismiss(toast) {
  if (toast.dataset.leaving) return;
  toast.dataset.leaving = "1";
  clearTimeout(toast._timer);
  toast.classList.add("leaving");
  setTimeout(() => toast.remove(), toastSlideOut);
}

export function showToast(message, tone = "info") {
  const stack = document.getElementById("toasts");
  const toast = document.createElement("div");
  toast.className = "toast";
  toast.dataset.tone = tone;
  toast.setAttribute("role", tone === "error" ? "alert" : "status");
  toast.insertAdjacentHTML("afterbegin", icon(tone === "ok" ? "check" : tone === "error" ? "alert" : "info"));
  const text = document.createElement("span");
  text.className = "toast-text";
  text.textContent = message;
  toast.append(text);
  stack.append(toast);

  while (stack.querySelectorAll(".toast:not(.leaving)").length > toastLimit) {
    const oldest = stack.querySelector(".toast:not(.leaving)");
    clearTimeout(oldest._timer);
    oldest.remove();
  }

  let remaining = tone === "error" ? toastLife.error : toastLife.other;
  let startedAt = 0;
  const start = () => {
    startedAt = Date.now();
    toast._timer = setTimeout(() => dismiss(toast), remaining);
  };
  toast.addEventListener("pointerenter", () => {
    if (toast.dataset.leaving) return;
    clearTimeout(toast._timer);
    remaining = Math.max(toastHoverFloor, remaining - (Date.now() - startedAt));
  });
  toast.addEventListener("pointerleave", () => {
    if (!toast.dataset.leaving) start();
  });
  toast.addEventListener("click", () => dismiss(toast));
  start();
  return toast;
}
