// The journal of a save: what it will make and replace, on disk before it
// changes anything, so that a start after a crash can undo it whole.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace legacy::durable {

namespace fs = std::filesystem;

// One file a save replaces. Paths are absolute.
struct JournalEntry {
    fs::path target;  // the file replaced (links followed)
    fs::path temp;    // its temporary: the new bytes, and after a swap the old ones
    fs::path copy;    // where a copy of the old file goes when it cannot be swapped ("" for a new file)
    bool existed = false;
    std::uint64_t size = 0;  // of the new bytes
    std::uint64_t hash = 0;  // of the new bytes (hashBytes)
};

// In the folder of a save's first file: written before the save makes
// anything, renamed to the second name once the save is on disk.
inline constexpr std::string_view kJournalName = ".WageDesk.journal";
inline constexpr std::string_view kDoneJournalName = ".WageDesk.journal.done";

std::uint64_t hashBytes(std::string_view bytes);

// A path in the journal's own folder is written by its name alone, so that
// the folder moved or renamed after a crash is still the one it speaks of;
// any other (a linked file's target elsewhere) whole.
std::string encodeJournal(const std::vector<JournalEntry> &entries, const fs::path &folder);
// Nothing for a journal that is not whole (a crash while it was written, so
// before its save changed anything) or not one at all. `folder` is where it
// lies now.
std::optional<std::vector<JournalEntry>> decodeJournal(std::string_view bytes, const fs::path &folder);

// Writes a new journal at `path` and flushes it and its folder: 0 or the
// errno of the failure (the journal removed again). With `replace`, an
// existing one is replaced whole, by way of a temporary.
int writeJournal(const fs::path &path, const std::vector<JournalEntry> &entries, bool replace = false);

// The temporaries and copies named by the journals in `folder`, which the
// removal of stale temporaries leaves alone. Throws FileAccessError when a
// journal is there that cannot be read.
std::vector<fs::path> namedByJournals(const fs::path &folder);

}  // namespace legacy::durable
