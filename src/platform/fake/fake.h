// Everything a unit test can steer in the fake platform, one header per family.
#pragma once

#include "platform/fake/fake_clipboard.h"
#include "platform/fake/fake_clock.h"
#include "platform/fake/fake_memory.h"
#include "platform/fake/fake_message_loop.h"
#include "platform/fake/fake_message_box.h"
#include "platform/fake/fake_printing.h"
#include "platform/fake/fake_records.h"
#include "platform/fake/fake_surface.h"
#include "platform/fake/fake_time_zone.h"
#include "platform/fake/fake_registry.h"
#include "platform/fake/fake_window_placement.h"
#include "platform/fake/fake_shell.h"
#include "platform/fake/fake_single_instance.h"
#include "platform/fake/fake_window_host.h"
#include "platform/fake/fake_chooser_controls.h"
