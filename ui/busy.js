// Button feedback for an action: a spinner while it runs, a short green done
// label when it succeeds, a shake when it fails.
import { icon } from "./icons.js";
import { restartAnimation } from "./motion.js";

export const doneShowsFor = 1400;

// True while the button shows runBusy's feedback (busy or done).
export function showsFeedback(button) {
  return button.dataset.feedback === "1";
}

function label(text) {
  const span = document.createElement("span");
  span.className = "label";
  span.textContent = text;
  return span;
}

// Runs `action` with feedback on `button` and gives its result. A done label
// (a text, or a function of the result giving a text or nothing) shows for a
// moment after success; the button then gets its content back and fires a
// bubbling "feedbackend" event so its owner can decide whether it is enabled.
export async function runBusy(button, busyLabel, action, doneLabel) {
  const content = [...button.childNodes];
  const restore = () => {
    button.replaceChildren(...content);
    button.classList.remove("is-busy", "is-done");
    button.removeAttribute("aria-busy");
    button.style.minWidth = "";
    delete button.dataset.feedback;
    button.disabled = false;
    button.dispatchEvent(new Event("feedbackend", { bubbles: true }));
  };
  button.style.minWidth = button.getBoundingClientRect().width + "px";
  button.disabled = true;
  button.dataset.feedback = "1";
  button.classList.add("is-busy");
  button.setAttribute("aria-busy", "true");
  const spinner = document.createElement("span");
  spinner.className = "spinner";
  spinner.setAttribute("aria-hidden", "true");
  button.replaceChildren(spinner, label(busyLabel));
  let result;
  try {
    result = await action();
  } catch (error) {
    restore();
    restartAnimation(button, "shake");
    throw error;
  }
  const done = typeof doneLabel === "function" ? doneLabel(result) : doneLabel;
  if (!done) {
    restore();
    return result;
  }
  button.classList.remove("is-busy");
  button.removeAttribute("aria-busy");
  button.classList.add("is-done");
  button.replaceChildren();
  button.insertAdjacentHTML("afterbegin", icon("check"));
  button.append(label(done));
  setTimeout(restore, doneShowsFor);
  return result;
}
