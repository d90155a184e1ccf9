// Stands in for ui/channel.js in the page tests. It records every call and
// answers from the fixtures the test set in `globalThis.__fake` before the
// page loaded. Like the program's channel, it answers asynchronously, after
// the caller has gone on, and fails with a plain text.
//
// A fixture per command name is one answer or a list of answers used in turn
// (the last one repeats): {value: ...}, {error: "text"} or {hold: true}, which
// leaves the call open until the test settles it.

const fake = globalThis.__fake;
const listeners = new Map();

function answer(fixture, resolve, reject) {
  if ("error" in fixture) reject(fixture.error);
  else resolve(structuredClone(fixture.value));
}

export function invoke(name, args = {}) {
  const call = { name, args: structuredClone(args) };
  fake.calls.push(call);
  let fixture = fake.answers[name];
  if (Array.isArray(fixture)) fixture = fixture.length > 1 ? fixture.shift() : fixture[0];
  if (!fixture) return Promise.reject("unknown command: " + name);
  return new Promise((resolve, reject) => {
    if (fixture.hold) {
      fake.open.push({ name, resolve, reject });
      return;
    }
    queueMicrotask(() => answer(fixture, resolve, reject));
  });
}

// Settles the oldest open call of that command.
fake.settle = (name, fixture) => {
  const index = fake.open.findIndex((call) => call.name === name);
  if (index < 0) throw new Error("no open call of " + name);
  const [call] = fake.open.splice(index, 1);
  answer(fixture, call.resolve, call.reject);
};

export function listen(name, handler) {
  let handlers = listeners.get(name);
  if (!handlers) listeners.set(name, (handlers = new Set()));
  handlers.add(handler);
  return () => handlers.delete(handler);
}

Object.defineProperty(globalThis, "__zestwickEvent", {
  value(name, payload) {
    for (const handler of [...(listeners.get(name) ?? [])]) handler(payload);
  },
});
