// The print heading's file "Header.sav": one line of four quoted strings
// (company, address, zip code line, ID number), in the current folder and
// shared by every profile. Standard library only.
#pragma once

#include <filesystem>

#include "core/state.h"
#include "legacy/files.h"

namespace wagedesk::printing {

inline constexpr const char *kPrintHeadingFile = "Header.sav";

// HeaderFileExists: whether a file lies there to be read (legacy::fileToRead:
// one that cannot be read is read, and reported).
bool HeaderFileExists(const std::filesystem::path &file);

// The four lines of the file, in order. Throws legacy::FileFormatError
// naming the file when it holds fewer than four items, FileAccessError
// when it cannot be read.
PrintHeading readHeaderFile(const std::filesystem::path &file);

// The one line of the four lines, for a save to write. A double quote in a
// line is written as a single quote, since the format cannot hold it.
legacy::FileBytes headerFileBytes(const std::filesystem::path &file, const PrintHeading &heading);

// The heading dialog's defaults: every empty line takes its name,
// "Company", "Address", "Zip Code", "ID Number".
void fillDefaultHeading(PrintHeading &heading);

}  // namespace wagedesk::printing
