// The hook entries whose owners are built. The wiring test fails when the program's start-up
// leaves one of the OWNED entries null or at its least form. An entry whose owner is still
// to come stands as WAITING, with the rules that will fill it; the change that builds the
// owner turns it into OWNED. Every entry of the four tables stands here once.
//
// OWNED(table, entry) / WAITING(table, entry): expanded by wiring_test.cpp.


// data_hooks
OWNED(data_hooks, redraw_hex)
OWNED(data_hooks, make_hex_visible)
OWNED(data_hooks, overview_shown)
OWNED(data_hooks, neighbour_wholly_in_view)
OWNED(data_hooks, strategic_hex_xy)
OWNED(data_hooks, draw_direction_tick)
OWNED(data_hooks, animate_turn_indicator)
OWNED(data_hooks, flat_map_style)
OWNED(data_hooks, show_prompt)
OWNED(data_hooks, bad_click)
OWNED(data_hooks, restore_video_mode)
OWNED(data_hooks, free_screen_buffers)
OWNED(data_hooks, free_work_record)
OWNED(data_hooks, free_fonts)
OWNED(data_hooks, free_screen_records)
OWNED(data_hooks, sound_shutdown)
OWNED(data_hooks, get_area_side)
OWNED(data_hooks, sum_side_ground_in_area)
OWNED(data_hooks, axis_goal_priority)
OWNED(data_hooks, set_unit_goals_to_area)

// file_hooks
OWNED(file_hooks, ask_yes_no)
OWNED(file_hooks, show_message)
OWNED(file_hooks, choose_from_list)
OWNED(file_hooks, choose_grid_one)
OWNED(file_hooks, edit_text)
OWNED(file_hooks, discard_key)
OWNED(file_hooks, draw_window)
OWNED(file_hooks, hide_pointer)
OWNED(file_hooks, show_pointer)
OWNED(file_hooks, show_turn_indicator)
OWNED(file_hooks, set_phase)
OWNED(file_hooks, set_silent_activation)
OWNED(file_hooks, reset_grant_records)
OWNED(file_hooks, join_alliance)
OWNED(file_hooks, activate_minor_ally)
OWNED(file_hooks, set_units_controller)
OWNED(file_hooks, place_us_box_units)
OWNED(file_hooks, load_nation_names)
OWNED(file_hooks, nation_name)
OWNED(file_hooks, clear_1944_fortresses)
OWNED(file_hooks, clear_french_fortresses)
OWNED(file_hooks, set_1944_fortresses)
OWNED(file_hooks, load_ai_names)  // computer opponent: strategy

// ui_hooks
OWNED(ui_hooks, dispatch_hex_click)
OWNED(ui_hooks, start_remove_bridgehead)
OWNED(ui_hooks, undo_front_option)
OWNED(ui_hooks, start_break_up_air)
OWNED(ui_hooks, start_combine_air)
OWNED(ui_hooks, start_place_airbase)
OWNED(ui_hooks, save_setup_file)
OWNED(ui_hooks, start_combine_naval)
OWNED(ui_hooks, recall_grants)
OWNED(ui_hooks, run_ai_step)
OWNED(ui_hooks, choose_allied_strategy)
OWNED(ui_hooks, rechoose_allied_strategy)
OWNED(ui_hooks, update_allied_priorities)
OWNED(ui_hooks, choose_axis_strategy)
OWNED(ui_hooks, rechoose_axis_strategy)
OWNED(ui_hooks, update_axis_priorities)
OWNED(ui_hooks, set_spending_limits)
OWNED(ui_hooks, show_side_spending_limits)
OWNED(ui_hooks, report_allied_priorities)
OWNED(ui_hooks, report_axis_priorities)
WAITING(ui_hooks, report_allied_immediate_goals)  // computer opponent: operations
WAITING(ui_hooks, report_axis_immediate_goals)  // computer opponent: operations
OWNED(ui_hooks, get_build_nation)
OWNED(ui_hooks, pool_slot_is_air)
OWNED(ui_hooks, pool_slot_select)
WAITING(ui_hooks, pool_slot_screen_pos)  // computer opponent: operations
OWNED(ui_hooks, press_done)
OWNED(ui_hooks, toggle_hex_control)
OWNED(ui_hooks, toggle_sound)
OWNED(ui_hooks, modify_growth_percentages)
OWNED(ui_hooks, modify_brp_base)
OWNED(ui_hooks, toggle_relief_map)
OWNED(ui_hooks, toggle_overview)
OWNED(ui_hooks, show_tables_menu)
OWNED(ui_hooks, show_actions_menu)
OWNED(ui_hooks, show_status_menu)
OWNED(ui_hooks, leave_overview)
OWNED(ui_hooks, draw_map_window)
OWNED(ui_hooks, scroll_up)
OWNED(ui_hooks, scroll_down)
OWNED(ui_hooks, scroll_left)
OWNED(ui_hooks, scroll_right)
OWNED(ui_hooks, start_setup_phase)
OWNED(ui_hooks, end_player_turn)
OWNED(ui_hooks, load_ops_files)  // computer opponent: operations
OWNED(ui_hooks, draw_build_panel)
OWNED(ui_hooks, show_dow_panels)
OWNED(ui_hooks, draw_interception_forces)
OWNED(ui_hooks, draw_grant_list)
OWNED(ui_hooks, draw_sw_purchase_panel)
OWNED(ui_hooks, click_build_panel)
OWNED(ui_hooks, click_dow_panel)
OWNED(ui_hooks, click_brp_grant)
OWNED(ui_hooks, interception_group_forming)
OWNED(ui_hooks, combat_odds)

// play_hooks
OWNED(play_hooks, end_fleet_movement)
OWNED(play_hooks, click_fleet_move)
OWNED(play_hooks, end_interception)
OWNED(play_hooks, click_interception)
OWNED(play_hooks, end_ground_air_movement)
OWNED(play_hooks, click_unit_move)
OWNED(play_hooks, end_offensive_missions)
OWNED(play_hooks, click_air_mission)
OWNED(play_hooks, end_airdrop_step)
OWNED(play_hooks, click_airdrop)
OWNED(play_hooks, end_transport_moves)
OWNED(play_hooks, end_das_step)
OWNED(play_hooks, end_counter_das_step)
OWNED(play_hooks, do_combat_resolution)
OWNED(play_hooks, click_combat)
OWNED(play_hooks, end_exploit_movement)
OWNED(play_hooks, end_exploit_missions)
OWNED(play_hooks, end_exploit_das)
OWNED(play_hooks, end_exploit_counter_das)
OWNED(play_hooks, end_exploit_combat)
OWNED(play_hooks, do_attrition_step)
OWNED(play_hooks, click_attrition)
OWNED(play_hooks, click_overstack)
OWNED(play_hooks, enter_fleet_mode)
OWNED(play_hooks, start_fleet_movement)
OWNED(play_hooks, eliminate_unit_at)
OWNED(play_hooks, reset_unit_state)
OWNED(play_hooks, remove_stranded_in_hex)
OWNED(play_hooks, remove_nation_units)
OWNED(play_hooks, remove_french_fleets)
OWNED(play_hooks, eliminate_unit)
OWNED(play_hooks, remove_out_of_supply_units)
OWNED(play_hooks, remove_stranded_units)
OWNED(play_hooks, find_overstacked_hex)
OWNED(play_hooks, start_overstack_elimination)
OWNED(play_hooks, clear_unit_missions)
OWNED(play_hooks, reset_move_selection)
OWNED(play_hooks, remove_stray_bridgeheads)
OWNED(play_hooks, reduce_top_air_unit)
OWNED(play_hooks, take_air_factor_losses)
OWNED(play_hooks, nation_has_fleet)
OWNED(play_hooks, count_sea_zone_factors)  // computer opponent: operations
OWNED(play_hooks, apply_computer_level)  // computer opponent: strategy
OWNED(play_hooks, set_spending_limits)
OWNED(play_hooks, load_ops_files)  // computer opponent: operations
OWNED(play_hooks, load_ai_names)  // computer opponent: strategy
OWNED(play_hooks, post_yes_no_key)  // computer opponent: operations
OWNED(play_hooks, post_ok_key)  // computer opponent: operations

// combat_hooks
OWNED(combat_hooks, post_naval_path_clicks)
OWNED(combat_hooks, side_has_airborne_units)
OWNED(play_hooks, resolve_naval_combat)
OWNED(play_hooks, ai_axis_buy_sw)  // computer opponent: operations
OWNED(play_hooks, ai_britain_buy_sw)  // computer opponent: operations
OWNED(play_hooks, ai_us_buy_sw)  // computer opponent: operations
OWNED(play_hooks, ai_remove_german_air)  // computer opponent: operations
OWNED(play_hooks, post_done_key)  // computer opponent: operations
WAITING(play_hooks, redraw_interface)  // attrition
