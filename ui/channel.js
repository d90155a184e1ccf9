// The page's side of the command channel: the only way the page talks to the
// program. Page tests replace this one module with a fake.
//
//   invoke(name, args)  -> Promise of the command's JSON result; rejects with
//                          the failure text (a string).
//   listen(name, handler) -> function that stops listening; handler(payload)
//                          runs for every event of that name.
//
// The transport is chosen once, at start, by what the page finds around it:
//   - the web view's message handler (the Linux window): calls are posted to
//     it and answered through its promise; events arrive through
//     __zestwickEvent;
//   - the WebView2 web view (the Windows window), window.chrome.webview:
//     calls are posted as {id, command, args}; the program posts back
//     {id, reply} for each and {event, payload} for each event;
//   - an http page (the program's own loopback host, for a browser window):
//     calls are POSTed to "command" beside the page and events stream from
//     "events" (Server-Sent Events). Both addresses are relative, so they
//     carry the page's key like every file of the page.
// Both answer with the same envelope: {"ok":true,"value":...} or
// {"ok":false,"error":"..."}.

const listeners = new Map();

function failureText(error) {
  return typeof error === "string" ? error : String(error?.message ?? error);
}

function deliver(name, payload) {
  for (const handler of [...(listeners.get(name) ?? [])]) {
    try {
      handler(payload);
    } catch (error) {
      console.error(`listener of ${name} failed`, error);
    }
  }
}

function openEnvelope(reply) {
  const answer = typeof reply === "string" ? JSON.parse(reply) : reply;
  if (answer.ok) return answer.value;
  throw answer.error;
}

function webViewTransport(handler) {
  return {
    send(message) {
      let sent;
      try {
        sent = handler.postMessage(message);
      } catch (error) {
        return Promise.reject(failureText(error));
      }
      return Promise.resolve(sent);
    },
  };
}

function webView2Transport(webview) {
  const waiting = new Map();
  let lastId = 0;
  webview.addEventListener("message", (message) => {
    const data = message.data;
    if (!data || typeof data !== "object") return;
    if (typeof data.event === "string") {
      deliver(data.event, data.payload ?? null);
      return;
    }
    const settle = waiting.get(data.id);
    if (!settle) return;
    waiting.delete(data.id);
    settle(data.reply);
  });
  return {
    send(message) {
      const id = ++lastId;
      return new Promise((resolve, reject) => {
        waiting.set(id, resolve);
        try {
          webview.postMessage({ id, ...message });
        } catch (error) {
          waiting.delete(id);
          reject(failureText(error));
        }
      });
    },
  };
}

function loopbackTransport() {
  const events = new EventSource("events");
  events.onmessage = (message) => {
    let event;
    try {
      event = JSON.parse(message.data);
    } catch {
      return;
    }
    deliver(event.name, event.payload ?? null);
  };
  return {
    async send(message) {
      const response = await fetch("command", {
        method: "POST",
        headers: { "Content-Type": "application/json" },
        body: JSON.stringify(message),
        cache: "no-store",
      });
      if (!response.ok) throw `the program refused the command (HTTP ${response.status})`;
      return response.json();
    },
  };
}

function chooseTransport() {
  const handler = globalThis.webkit?.messageHandlers?.zestwick;
  if (handler) return webViewTransport(handler);
  const webview = globalThis.chrome?.webview;
  if (webview) return webView2Transport(webview);
  if (globalThis.location?.protocol === "http:") return loopbackTransport();
  return null;
}

const transport = chooseTransport();

export function invoke(name, args = {}) {
  if (!transport) return Promise.reject("the command channel is not available");
  let sent;
  try {
    sent = transport.send({ command: name, args });
  } catch (error) {
    return Promise.reject(failureText(error));
  }
  return sent.then(openEnvelope, (error) => {
    throw failureText(error);
  });
}

export function listen(name, handler) {
  let handlers = listeners.get(name);
  if (!handlers) listeners.set(name, (handlers = new Set()));
  handlers.add(handler);
  return () => handlers.delete(handler);
}

// The web view's side of the program delivers events by calling this.
Object.defineProperty(globalThis, "__zestwickEvent", {
  value(name, payload) {
    deliver(name, payload);
  },
});
