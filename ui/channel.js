// The page's side of the command channel: the only way the page talks to the
// program. Page tests replace this one module with a fake.
//
//   invoke(name, args)  -> Promise of the command's JSON result; rejects with
//                          the failure text (a string).
//   listen(name, handler) -> function that stops listening; handler(payload)
//                          runs for every event of that name.

const listeners = new Map();

function port() {
  return globalThis.webkit?.messageHandlers?.zestwick;
}

function failureText(error) {
  return typeof error === "string" ? error : String(error?.message ?? error);
}

export function invoke(name, args = {}) {
  const handler = port();
  if (!handler) return Promise.reject("the command channel is not available");
  let sent;
  try {
    sent = handler.postMessage({ command: name, args });
  } catch (error) {
    return Promise.reject(failureText(error));
  }
  return Promise.resolve(sent).then(
    (reply) => {
      const answer = JSON.parse(reply);
      if (answer.ok) return answer.value;
      throw answer.error;
    },
    (error) => {
      throw failureText(error);
    },
  );
}

export function listen(name, handler) {
  let handlers = listeners.get(name);
  if (!handlers) listeners.set(name, (handlers = new Set()));
  handlers.add(handler);
  return () => handlers.delete(handler);
}

// The program delivers events by calling this.
Object.defineProperty(globalThis, "__zestwickEvent", {
  value(name, payload) {
    for (const handler of [...(listeners.get(name) ?? [])]) {
      try {
        handler(payload);
      } catch (error) {
        console.error(`listener of ${name} failed`, error);
      }
    }
  },
});
