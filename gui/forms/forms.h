// The form library: everything a window and its tests use.
#pragma once

#include "application.h"
#include "check_list_box.h"
#include "component.h"
#include "controls.h"
#include "form.h"
#include "layout.h"
#include "list_view.h"
#include "message_box.h"
#include "picture.h"
#include "style.h"
#include "tab_keys.h"
