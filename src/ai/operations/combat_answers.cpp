// The computer's answers in combat resolution and exploitation combat.
#include "ai/operations/combat_answers.h"

#include "ai/operations/input.h"
#include "ai/operations/loss_choice.h"
#include "data/rules.h"
#include "data/state.h"
#include "play/state.h"
#include "ui/state.h"

namespace game {

void ai_combat_step() { post_done_unless_debug(); }

int ai_answer_combat_losses(int side) {
  const combat_record* record = work_buffer_kind == 4 ? move_combat_work.combat : nullptr;
  if (record == nullptr || record->casualties_pending == 0) return 0;
  const int remover = record->removing_side == 1 ? other_side(phasing_side) : phasing_side;
  if (side != remover || (computer_sides & side) == 0) return 1;
  if (ai_take_combat_loss(side) == 0) return 1;
  const int the_phase = phase, the_step = step;
  run_posted_events();
  // One loss per call: the next one (or the attacker's next answer) comes with the next call.
  if (phase == the_phase && step == the_step) ai_step_pending = 1;
  return 1;
}

}  // namespace game
