// Plays a one-off CSS animation again from its start: the class is removed,
// the element re-laid out, and the class added back.
export function restartAnimation(element, className) {
  element.classList.remove(className);
  void element.offsetWidth;
  element.classList.add(className);
}

