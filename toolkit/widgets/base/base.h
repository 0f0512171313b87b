// Widgets folder base: what every control, view and window is built on: the control header and its shared operations, the message codes between controls and their hosts, the host registry with its refresh marks, creating and drawing pieces every control kind shares, the scroll bar, and the loop modal popups and dialogs wait in.
// May include toolkit/core and toolkit/port only.
#pragma once

#include "toolkit/widgets/base/control.h"
#include "toolkit/widgets/base/control_config.h"
#include "toolkit/widgets/base/control_paint.h"
#include "toolkit/widgets/base/hosts.h"
#include "toolkit/widgets/base/modal_loop.h"
#include "toolkit/widgets/base/protocol.h"
#include "toolkit/widgets/base/scrollbar.h"
