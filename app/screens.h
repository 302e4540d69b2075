// The screens of the editor, each a window that opens, runs and gives back
// what it covered.
#pragma once

#include <cstdint>

// The pilot name window: asks for pilot names, opens each pilot, runs the
// main menu and asks whether to save, until Esc in the name field. With
// first_file (a file of the current directory whose name the field can
// hold, from the command line) that file is opened first, its name in the
// field. Returns 0.
std::int16_t pilot_loop(const char *first_file = nullptr);

// The main menu of the open pilot, until Esc.
void menu_main();

// The three choice screens: pilot status, rank, experience level.
void edit_status();
void edit_rank();
void edit_experience();

// The form screens: medals, training (Proving Grounds), campaign (Tour Of
// Duty); and the list of historical missions.
void edit_medals();
void edit_proving();
void edit_tour();
void edit_historical();
