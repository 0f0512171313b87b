#include "ticker/control/settings_window_calls.h"

constinit SettingsWindowCallsRecord SettingsWindowCalls;
