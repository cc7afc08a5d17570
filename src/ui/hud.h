// The main screen: fitted background, window buttons, sound toggle, score
// and the running multiplier's badge.
#pragma once

#include "media/media.h"
#include "persistence/save.h"
#include "rules/rules.h"
#include "state/game_state.h"
#include "state/input.h"
#include "ui/ui.h"

void UpdateSoundToggle(Ui& ui, const FrameInput& in);
void UpdateBackgroundAnimation(BackgroundView& background, const Media& media, float dt);
// Shows shop row i as the background from its first frame.
void ShowBackground(BackgroundView& background, const GameState& state, int i);
// Draws the fitted background. Where an open window's opaque panel will be
// drawn over it (hidden), the background is left out: the frame looks the
// same and the software renderer fills a third of the pixels.
void DrawBackground(const BackgroundView& background, const Media& media, const FrameInput& in,
                    const Rectangle* hidden = nullptr);
// While the latest save has failed, "Kayit yapilamadi!" shows under the score.
// What it draws is added to underlay (what lies under an open window's panel).
void DrawHud(const GameState& state, const Ui& ui, const MultiplierRun& multiplier,
             const SaveStatus& save, Media& media, const FrameInput& in, Underlay& underlay);
