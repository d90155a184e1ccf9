// What the page knows, shared by its sections. The sync view is merged into
// and the sync card re-rendered through `updateSyncView`.

export const syncView = {
  ready: false,
  paired: false,
  syncing: false,
  paused: false,
  autoSync: true,
  last: null,
};

export const page = {
  busy: false,
  signingIn: false,
  paired: false,
  manualPending: false,
  syncWaiters: [],
  lastAutoError: null,
  installs: [],
  shippedVersion: null,
};

const renderers = [];

export function onSyncViewChange(render) {
  renderers.push(render);
}

export function updateSyncView(fields) {
  Object.assign(syncView, fields);
  for (const render of renderers) render();
}

const buttonUpdaters = [];

export function onBusyChange(update) {
  buttonUpdaters.push(update);
}

// Re-applies which buttons are enabled after `busy` or the sign-in changed.
export function updateButtons() {
  for (const update of buttonUpdaters) update();
}

export function setBusy(busy) {
  page.busy = busy;
  updateButtons();
}
