// The forms toolkit: windows, controls, menus, message and input boxes,
// the screen-wide settings and the event loop, on a terminal or headless.
#pragma once

#include "toolkit/app.h"
#include "toolkit/appearance.h"
#include "toolkit/backend.h"
#include "toolkit/controls.h"
#include "toolkit/keys.h"
#include "toolkit/menu.h"
#include "toolkit/message_box.h"
#include "toolkit/print_handover.h"
#include "toolkit/printer.h"
#include "toolkit/runtime_error.h"
#include "toolkit/screen.h"
#include "toolkit/window.h"
