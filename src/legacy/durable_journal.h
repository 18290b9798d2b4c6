// The journal of a save: what it will make and replace, on disk before it
// changes anything, so that a start after a crash can undo it whole.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace legacy::durable {

namespace fs = std::filesystem;

// One file a save replaces. Every name is a plain name of the journal's own
// folder: a journal never speaks of a file anywhere else.
struct JournalEntry {
    std::string target;  // the file replaced (links followed)
    std::string temp;    // its temporary: the new bytes, and after a swap the old ones
    std::string copy;    // where a copy of the old file goes when it cannot be swapped ("" for a new file)
    bool existed = false;
    std::uint64_t size = 0;  // of the new bytes, at most kMaxFileSize
    std::uint64_t hash = 0;  // of the new bytes (hashBytes)
};

// In the folder of a save's files: written before the save makes anything,
// renamed to the second name once the save is on disk.
inline constexpr std::string_view kJournalName = ".WageDesk.journal";
inline constexpr std::string_view kDoneJournalName = ".WageDesk.journal.done";

static_assert(kJournalName.starts_with(".WageDesk.") && kDoneJournalName.starts_with(".WageDesk."));

// No journal of a save comes near this; a larger file is damage.
inline constexpr std::uintmax_t kMaxJournalSize = 1 << 20;

// FNV-1a: hashBytes(a + b) is hashMore(hashBytes(a), b), so a file is
// summed in pieces.
inline constexpr std::uint64_t kHashStart = 14695981039346656037ull;
std::uint64_t hashMore(std::uint64_t hash, std::string_view bytes);
inline std::uint64_t hashBytes(std::string_view bytes) { return hashMore(kHashStart, bytes); }

std::string encodeJournal(const std::vector<JournalEntry> &entries);

// What a journal's bytes are.
struct DecodedJournal {
    enum class Kind {
        Whole,     // as encodeJournal wrote it, every name as a save names it
        CutShort,  // the beginning of one, cut short while it was written (nothing
                   // after its last whole line but zero bytes): its save replaced nothing
        Damaged,   // anything else: `why` says what
    };
    Kind kind = Kind::Damaged;
    std::vector<JournalEntry> entries;  // Whole only
    std::string why;                    // Damaged only
};
DecodedJournal decodeJournal(std::string_view bytes);

// Writes a new journal at `path` and flushes it and its folder: 0 or the
// errno of the failure (the journal removed again). With `replace`, an
// existing one is replaced whole, by way of a temporary.
int writeJournal(const fs::path &path, const std::vector<JournalEntry> &entries, bool replace = false);

// True when a journal of either name lies in the folder.
bool journalIn(const fs::path &folder);

}  // namespace legacy::durable
