// LoadFederalTables: the federal table file read for the program, with the
// user's message when the file cannot be used.
#pragma once

#include <filesystem>

#include "core/state.h"

namespace wagedesk {

// Finds (findFederalFile) and reads the file into state.federal (whole,
// replacing what was there) and returns true. A missing, unreadable or
// damaged file is told to the user in one message box saying which, and
// leaves the tables and TaxVersion as they were; the result is then false.
// A link of the current folder that leads out of it is not told here: the
// start and File Open tell it with the folder's other files.
bool LoadFederalTables(ProgramState &state, const std::filesystem::path &programFolder);

}  // namespace wagedesk
