// The state (".sta"), city (".cti") and non-resident (".nci") table files of
// a profile.
//
// A reader takes the lines its writer writes, item by item, straight into
// its targets. A number item that is not a number, or an empty one, reads
// as 0. A damaged file throws legacy::FileFormatError naming the file and
// the line: a line with more or fewer items than written, anything after
// the last line, an integer beyond 16 bits, a number beyond the 32-bit float
// range, a switch other than 0, 1 and 2, a state exemption count outside 0
// to 9. The targets then hold every item read before the bad one, and the
// bad item and those after it keep what the caller put there; the file
// readings below take none of them.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/state.h"
#include "legacy/seqfile.h"

namespace wagedesk::tables {

// File names: the profile name followed by the extension, no folder (the
// current folder); the empty name is the default profile (".sta").
std::string stateTableFileName(std::string_view user);
std::string cityTableFileName(std::string_view user);
std::string nonResidentTableFileName(std::string_view user);

// The message for a damaged table file: "You have corupted a file.",
// "Find file,", the file's name, "and delete it.".
std::array<std::string, 4> corruptedFileLines(std::string_view fileName);
// The line that follows them: where the damage lies ("The damage is in
// line 2."), or "" when it lies in no one line (a file too large).
std::string damageLineText(const legacy::FileFormatError &damage);

// The file opened for reading, or nothing when it is missing or is no
// regular file (a reader skips such a file without a word; the windows tell
// it once, at a start). One too large or that cannot be read is damage
// (legacy::FileFormatError).
std::optional<legacy::SeqReader> openTableFile(const std::filesystem::path &file);

// ".sta", 101 items: the state tables, NO STATE TAX, the allowances, SDI and
// SUI, the adjustment, eight special-state switches and five user
// information settings (StateStatus, StateExemptions, FedExempt,
// SSMediExempt, FedAdditional; also SpecialAlabama, which the user details
// file holds too).
void writeStateTable(legacy::SeqWriter &out, const StateSettings &settings, const ProfileSettings &profile);
void readStateTable(legacy::SeqReader &in, StateSettings &settings, ProfileSettings &profile);

// ".cti", 81 items: the city tables, NoLocalTax, the city allowances.
void writeCityTable(legacy::SeqWriter &out, const StateSettings &settings);
void readCityTable(legacy::SeqReader &in, StateSettings &settings);

// ".nci", 33 items: the non-resident table.
void writeNonResidentTable(legacy::SeqWriter &out, const NonResidentTable &table);
void readNonResidentTable(legacy::SeqReader &in, NonResidentTable &table);

// A profile's table file into the store as the editors take it: missing
// (the store unchanged), read whole (the built-in values, then the file's
// items over them), or damaged: then nothing of the file is taken, and the
// store holds the built-in values for every item the file holds, so that
// nothing is computed from or written back of a file that was not read
// whole (the caller reports it). Every reading tells damageFound() what it
// found.
enum class FileRead { Missing, Whole, Damaged };
FileRead readStateTableFile(const std::filesystem::path &file, StateSettings &settings, ProfileSettings &profile);
FileRead readCityTableFile(const std::filesystem::path &file, StateSettings &settings);
FileRead readNonResidentTableFile(const std::filesystem::path &file, NonResidentTable &table);

// The damage the last of those readings found in the file, or nothing when
// it found the file whole or missing (or none read it in this run). Told
// apart by the file's absolute path, so the same name in another folder is
// another file.
std::optional<legacy::FileFormatError> damageFound(const std::filesystem::path &file);
// Whether any table file is known damaged so: nothing needs asking while none is.
bool anyDamageFound();

// The whole file from the store, for a save to write.
legacy::FileBytes stateTableFileBytes(const std::filesystem::path &file, const StateSettings &settings,
                                      const ProfileSettings &profile);
legacy::FileBytes cityTableFileBytes(const std::filesystem::path &file, const StateSettings &settings);
legacy::FileBytes nonResidentTableFileBytes(const std::filesystem::path &file, const NonResidentTable &table);

}  // namespace wagedesk::tables
