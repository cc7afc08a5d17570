// The routing of each left press to one of the window buttons, tabs, close
// button or the play area. The buttons inside the open window and the dialog
// are tested later in the frame, while they are drawn.
#pragma once

#include "media/media.h"
#include "rules/rules.h"
#include "state/game_state.h"
#include "state/input.h"
#include "ui/ui.h"

void RoutePress(GameState& state, Ui& ui, Rules& rules, const Media& media, const FrameInput& in);
