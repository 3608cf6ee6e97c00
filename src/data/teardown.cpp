// Releasing game data in its fixed order.
#include "data/teardown.h"

#include "data/counters.h"
#include "data/hooks.h"
#include "data/memory.h"
#include "data/plans.h"
#include "data/state.h"

namespace game {

namespace {

// A counter type with its picture; a construction marker's or a bridgehead's is shared, so
// it is released once, here, and not through its counters.
void free_type(counter_type*& type) {
  // Empty slots are normal after a partial load, and the picture can only be reached through a
  // non-null type.
  if (type == nullptr) return;
  // The picture goes first because its only pointer here lies in the record released next.
  free_bytes(type->picture, counter_picture_size);
  free_record(type);
}

// The size is that of one picture, not of the array; taking each slot by reference lets the
// release null the array's own pointer.
template <std::size_t count>
void free_pictures(std::array<std::uint8_t*, count>& pictures, std::size_t size) {
  for (std::uint8_t*& picture : pictures) free_bytes(picture, size);
}

void free_templates() {
  for (std::size_t g = 0; g < counter_templates.size(); ++g) {
    counter_template*& templates = counter_templates[g];
    if (templates == nullptr) continue;
    // Read before the count is reset below. With a count of 3, types 0 to 2 are released, then the
    // block of three templates that pointed to them.
    const auto count = static_cast<std::size_t>(counter_template_counts[g]);
    for (std::size_t i = 0; i < count; ++i) free_type(templates[i].type_rec);
    free_records(templates, count);
    counter_template_counts[g] = 0;
  }
}

// Empties both the active and the free chain, since a record in either may still own a unit.
void free_pending_builds() {
  while (pending_builds != nullptr) {
    pending_build* record = pending_builds;
    // The head moves on before the release, which overwrites the record and its next pointer.
    pending_builds = record->next;
    free_unit(record->unit);
    free_record(record);
  }
  while (pending_build_free != nullptr) {
    pending_build* record = pending_build_free;
    pending_build_free = record->next;
    free_unit(record->unit);
    free_record(record);
  }
}

// Set for the length of a teardown, so that a fatal error raised inside it cannot start a second
// one over half-released lists.
bool tearing_down = false;

}  // namespace

// The plan chain and the entered record hang on the unit, so they go while it is still readable.
// The counter's type is left alone, because counters share it.
void free_unit(unit_node*& unit) {
  if (unit == nullptr) return;
  free_unit_plan(unit);
  free_record(unit->entered);
  free_record(unit);
}

void free_unit_list(unit_node*& head) {
  while (head != nullptr) {
    unit_node* unit = head;
    // Steps past the unit before it is released; for a list A, B the head is already B when A is
    // overwritten. free_unit nulls only the local pointer.
    head = unit->next;
    free_unit(unit);
  }
}

void free_all_game_data() {
  if (tearing_down) return;
  tearing_down = true;

  // Plans go while every unit still exists; free_unit later calls free_unit_plan for each unit as
  // well.
  free_all_unit_plans();
  data_hooks.free_work_record();
  data_hooks.free_fonts();
  // Airbases of every nation whatever its status: their types are owned separately, so a
  // conquered France's empty list loses nothing.
  for (nation_record& nation : nation_table) free_unit_list(nation.airbases);
  for (counter_type*& type : airbase_types) free_type(type);
  for (auto& column : hex_map) {
    for (hex_record& hex : column) free_unit_list(hex.units);
  }
  for (nation_record& nation : nation_table) {
    for (unit_node*& slot : nation.slots) free_unit_list(slot);
  }
  for (auto& sets : pool_additions) {
    for (pool_addition& set : sets) {
      for (unit_node*& slot : set.slots) free_unit_list(slot);
    }
  }
  // Only now may the table be reset: doing it before the airbase and slot lists are emptied would
  // lose their heads and leak the units.
  nation_table = {};
  data_hooks.free_screen_records();
  free_bytes(iw_buffer, iw_buffer_size);

  free_pictures(tur_images, tur_image_size);
  for (auto& set : scount_pictures) free_pictures(set, scount_picture_size);
  free_bytes(hex_outline, hex_outline_size);
  free_bytes(selector_picture, selector_picture_size);
  free_pictures(selector2_pictures, counter_picture_size);
  free_pictures(flag_pictures, flag_picture_size);
  free_pictures(mark_pictures, mark_picture_size);
  free_bytes(stack_picture, counter_picture_size);
  free_pictures(movement_digits, movement_digit_size);
  free_pictures(box_number_pictures, box_number_size);
  free_pending_builds();
  free_unit_list(construction_pool);
  for (counter_type*& type : construction_types) free_type(type);
  free_pictures(small_bridgehead_pictures, small_bridgehead_size);
  for (std::size_t side = 0; side < bridgehead_pools.size(); ++side) {
    free_type(bridgehead_types[side]);
    free_unit_list(bridgehead_pools[side]);
  }
  // Counter definitions wait until every unit list above has been emptied.
  free_templates();
  forget_symbol_files();

  // The unit lists are already released, so these resets free no units and just clear the
  // remaining fields.
  hex_map = {};
  pool_additions = {};
  data_hooks.sound_shutdown();
  // Lowered last, so data loaded afterwards can be torn down again.
  tearing_down = false;
}

}  // namespace game
