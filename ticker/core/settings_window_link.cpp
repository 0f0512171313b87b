#include "ticker/core/settings_window_link.h"

#include "ticker/core/log.h"
#include "ticker/core/state.h"

SettingsWindowLinkRecord SettingsWindowLink;

namespace {

void NotAvailable() { LogLine("settings window not available"); }

}  // namespace

void OpenSettingsWindowThroughLock() {
  if (SettingsWindowLink.openThroughLock)
    SettingsWindowLink.openThroughLock();
  else
    NotAvailable();
}

void OpenSettingsWindow() {
  if (SettingsWindowLink.open)
    SettingsWindowLink.open();
  else
    NotAvailable();
}

void CloseSettingsWindow() {
  if (!TickerState.settingsOpen) return;
  if (SettingsWindowLink.close)
    SettingsWindowLink.close();
  else
    NotAvailable();
}

void SetSettingsControl(const char* name, int value) {
  if (TickerState.settingsOpen && SettingsWindowLink.setControl) SettingsWindowLink.setControl(name, value);
}
