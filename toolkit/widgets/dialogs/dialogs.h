// Widgets folder dialogs: message boxes, the notice, the about box, and the toolkit's own colour, file and font choosers.
// May include base, controls and views.
#pragma once

#include "toolkit/widgets/dialogs/colourchooser.h"
#include "toolkit/widgets/dialogs/filechooser.h"
#include "toolkit/widgets/dialogs/fontchooser.h"
#include "toolkit/widgets/dialogs/messagebox.h"
