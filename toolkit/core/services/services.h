// Area services: downloads, child processes, shell, registry, temporary files, clipboard, names, dialogs.
// May call runtime, text and port.
//
// Threads: each service's header says which threads may call it.
#pragma once

#include "toolkit/core/services/clipboard.h"
#include "toolkit/core/services/filedialog.h"
#include "toolkit/core/services/http.h"
#include "toolkit/core/services/process.h"
#include "toolkit/core/services/registry.h"
#include "toolkit/core/services/shell.h"
#include "toolkit/core/services/sysnames.h"
#include "toolkit/core/services/tmpfile.h"
