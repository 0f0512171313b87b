// The loop of dialogs that watch their own window (menus, drop-down lists,
// the choosers): window-system events and timer ticks are handled until
// the dialog is done. Entry thread only.
#pragma once

// Handles events until `done` becomes true or the program quits, marking a
// modal wait meanwhile (codes already queued stay queued for later).
// Returns false when the program is quitting.
bool kvmodal_loop(const bool& done);
