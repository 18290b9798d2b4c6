// The journal of a save: what it will make and replace, on disk before it
// changes anything, so that a start after a crash can undo it whole.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "legacy/files.h"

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
                   // after its last whole line but zero bytes)
        Damaged,   // anything else: `why` says what
    };
    Kind kind = Kind::Damaged;
    // Whole: every entry. Otherwise the whole entries read before the cut or
    // the damage that name what a save names: what they say is never acted
    // on, but tells where that save's bytes may be.
    std::vector<JournalEntry> entries;
    bool allEntries = false;  // every entry it counts is in `entries`
    std::string why;          // Damaged only
};
DecodedJournal decodeJournal(std::string_view bytes);

// Writes a new journal at `path` and flushes it and its folder: 0 or the
// errno of the failure (the journal removed again). With `replace`, an
// existing one is replaced whole, by way of a temporary.
int writeJournal(const fs::path &path, const std::vector<JournalEntry> &entries, bool replace = false);

// True when a journal of either name lies in the folder.
bool journalIn(const fs::path &folder);

// ---------------------------------------------------------------- what the folder shows

// One model of a save's files, for the save that fails and the start that
// finds its journal alike: what each file holds is read, never taken from
// what anyone says of it. A target holding the entry's new bytes (its size
// and sum) was replaced; one that does not was not, or is put back.

enum class Holds {
    Old,      // not the new bytes: the target was not replaced, or is put back
    New,      // the save's new bytes
    Unknown,  // it cannot be read
};
struct Found {
    Holds holds = Holds::Old;
    int err = 0;     // Unknown: why
    fs::path oldAt;  // a file that existed: the kept name (copy, then temporary) that is a
                     // regular file holding other bytes than the new ones; "" when none
};
// Looks at an entry's target and the names its old bytes may be kept
// under, in `folder`, by what they hold; no more than the entry's size of
// any is read. Names that are not that target's temporaries are not
// looked at: a journal that cannot be trusted may name anything.
Found examine(const fs::path &folder, const JournalEntry &e);

// Where a file's old bytes are, for a message: nothing for a file as it was.
std::optional<UnfinishedSaveError::Kept> keptOf(const fs::path &folder, const JournalEntry &e, const Found &found);

// A file a save may have replaced, for putBack.
struct ToPutBack {
    JournalEntry entry;
    // What the save knows: that it replaced the file, its old bytes kept at
    // `oldAt` ("" for a file it made). Otherwise what the target holds tells.
    bool knownReplaced = false;
    fs::path oldAt;
    enum class Outcome { NotReplaced, PutBack, Left } outcome = Outcome::NotReplaced;
};
struct PutBackResult {
    std::vector<UnfinishedSaveError::Kept> left;  // each file left, and where its old bytes are
    std::string why;                              // why the first was left
    int flushErr = 0;                             // of the folder's flush after putting back
};
// The one put-back, of a save and of a start: every file replaced, the last
// first, gets its old bytes back by a rename (a file the save made is
// removed); then the folder is flushed, so no file counts as put back
// before it is on disk. A file whose old bytes are not there as a regular
// file, or that cannot be renamed or read, stays as it is, and so does
// where its old bytes are.
PutBackResult putBack(const fs::path &folder, std::vector<ToPutBack> &files);

// Why a file could not be put back, as the user can act on it.
std::string putBackWhy(int err);

// Removes what a save kept aside (the temporaries and copies its entries
// name, when they are regular files): 0, or the errno of the first failure.
int removeLeftovers(const fs::path &folder, const std::vector<JournalEntry> &entries);

}  // namespace legacy::durable
