// Button feedback for an action: a spinner while it runs, a short green done
// label when it succeeds, a shake when it fails.
import { icon } from "./icons.js";
import { restartAnimation, sleep } from "./motion.js";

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

export async function runBusy(button, busyLabel, action, doneLabel) {
  const content = [...button.childNodes];
  button.style.minWidth = button.getBoundingClientRect().width + "px";
  button.disabled = true;
  button.dataset.feedback = "1";
  button.classList.add("is-busy");
  button.setAttribute("aria-busy", "true");
  const spinner = document.createElement("span");
  spinner.className = "spinner";
  spinner.setAttribute("aria-hidden", "true");
  button.replaceChildren(spinner, label(busyLabel));
  try {
    const result = await action();
    const done = typeof doneLabel === "function" ? doneLabel(result) : doneLabel;
    if (done) {
      button.classList.remove("is-busy");
      button.removeAttribute("aria-busy");
      button.classList.add("is-done");
      button.replaceChildren();
      button.insertAdjacentHTML("afterbegin", icon("check"));
      button.append(label(done));
      await sleep(doneShowsFor);
    }
    return result;
  } catch (error) {
    restartAnimation(button, "shake");
    throw error;
  } finally {
    button.replaceChildren(...content);
    button.classList.remove("is-busy", "is-done");
    button.removeAttribute("aria-busy");
    button.style.minWidth = "";
    delete button.dataset.feedback;
    button.disabled = false;
  }
}
