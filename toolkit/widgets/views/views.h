// Widgets folder views: the hosts controls live in: kvView (a scrollable page with its child controls, focus and pointer routing) and kvWindow (a window of the window system with its views, bars and status bar).
// May include base.
#pragma once

#include "toolkit/widgets/views/statusbar.h"
#include "toolkit/widgets/views/view.h"
#include "toolkit/widgets/views/window.h"
