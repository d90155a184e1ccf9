// One console line per change a player would see. The program prints the
// page's console when ZESTWICK_DEBUG_PAGE is set, so a developer (and the
// end-to-end test) can follow the page from the program's output.
const last = new Map();

// Writes "page: <topic>: <text>" when the text of that topic changed, or
// always for a topic whose every entry counts (the activity log).
export function trace(topic, text, always = false) {
  if (!always && last.get(topic) === text) return;
  last.set(topic, text);
  console.info("page: " + topic + ": " + text);
}
