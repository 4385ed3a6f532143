/// @file
/// The application layer in one include: OrvApp (a window, input and a frame
/// loop on SDL2), its events and its render context. Link Orvane::app.
#pragma once

#include "app/orv_app.h"
#include "app/orv_app_event.h"
#include "app/orv_render_context_sdl.h"
