// Widgets folder controls: the controls a page is made of: buttons, switch buttons, check boxes, line inputs, editors (plain and rich text), list and combo boxes, up-down fields, slides, progress bars, tab bars, tables, terminals, popup menus, and the text handling the text controls share.
// May include base.
#pragma once

#include "toolkit/widgets/controls/button.h"
#include "toolkit/widgets/controls/checkbox.h"
#include "toolkit/widgets/controls/combobox.h"
#include "toolkit/widgets/controls/edit.h"
#include "toolkit/widgets/controls/lineinput.h"
#include "toolkit/widgets/controls/listbox.h"
#include "toolkit/widgets/controls/popupmenu.h"
#include "toolkit/widgets/controls/progressbar.h"
#include "toolkit/widgets/controls/rtfedit.h"
#include "toolkit/widgets/controls/slide.h"
#include "toolkit/widgets/controls/switchbutton.h"
#include "toolkit/widgets/controls/tabbar.h"
#include "toolkit/widgets/controls/table.h"
#include "toolkit/widgets/controls/terminal.h"
#include "toolkit/widgets/controls/text_input.h"
#include "toolkit/widgets/controls/updown.h"
