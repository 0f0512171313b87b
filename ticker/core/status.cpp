#include "ticker/core/status.h"

#include <cstdarg>

#include "ticker/core/credentials_mask.h"
#include "ticker/core/state.h"
#include "toolkit/core/text/text.h"

namespace {

void (*statusOutput)(const std::string& text) = nullptr;

}  // namespace

void SetStatusBarOutput(void (*output)(const std::string& text)) { statusOutput = output; }

void ShowStatus(const char* format, ...) {
  if (!TickerState.main.settingsOpen || !statusOutput) return;
  va_list args;
  va_start(args, format);
  // Nor the status line.
  const std::string text = MaskCredentials(kivo::core::vformat(format, args, kStatusTextMax));
  va_end(args);
  statusOutput(text);
  TickerState.main.statusCountdown = kStatusTicks;
}

void CountDownStatus() {
  if (TickerState.main.statusCountdown <= 0) return;
  if (--TickerState.main.statusCountdown == 0 && statusOutput) statusOutput("");
}
