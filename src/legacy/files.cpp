/*
 * Builds the exception types for file problems, each composing its full message from a path and a
 * reason when it is constructed. absoluteOf gives each error a normalized absolute path next to
 * the path as given. The unfinished-save errors list the files a save touched, and keptText turns
 * that list into text saying where each file's old bytes are. fileNameFits checks a single name
 * against the platform limit.
 */
#include "legacy/files.h"

#include <system_error>
#include <utility>

#ifdef __linux__
#include <climits>
#endif

namespace legacy {

namespace fs = std::filesystem;

#ifdef NAME_MAX
// Where the platform defines NAME_MAX (on Linux through climits), the build fails if kFileNameMax
// disagrees with it.
static_assert(kFileNameMax == NAME_MAX);
#endif

// Uses the error_code overload, so it never throws while an error is being built. On failure it
// returns the input unchanged; otherwise, with working directory /home, "a/../b.txt" becomes
// "/home/b.txt".
fs::path absoluteOf(const fs::path &file)
{
    std::error_code ec;
    fs::path absolute = fs::absolute(file, ec);
    return ec ? file : absolute.lexically_normal();
}

// The message starts with the path as given, not the absolute one, e.g. "data/x.cfg: what".
FileError::FileError(const fs::path &file, const std::string &what)
    : std::runtime_error(file.string() + ": " + what), file_(file), absolute_(absoluteOf(file))
{
}

FileFormatError::FileFormatError(const fs::path &file, const std::string &what, std::size_t line)
    : FileError(file, what), line_(line)
{
}

// The shift by 20 gives whole MiB, rounded down; 67108864 bytes reads as 64.
FileTooLargeError::FileTooLargeError(const fs::path &file, std::string item, std::size_t itemLength)
    : FileAccessError(file, "cannot be written: it would be larger than " + std::to_string(kMaxFileSize >> 20) +
                                " MiB, more than the program reads back"),
      item_(std::move(item)), itemLength_(itemLength)
{
}

NoCopyError::NoCopyError(const fs::path &file, std::string why)
    : FileAccessError(file, "no copy could be kept: " + why), why_(std::move(why))
{
}

DamagedFileError::DamagedFileError(const fs::path &file, std::string why)
    : FileAccessError(file, "cannot be written: it was found damaged and no copy of it could be kept (" + why + ")"),
      why_(std::move(why))
{
}

LinkOutsideError::LinkOutsideError(const fs::path &file, fs::path leadsTo)
    : FileAccessError(file, "is a link that leads outside its folder, to \"" + leadsTo.string() +
                                "\": nothing is read or written through it"),
      leadsTo_(std::move(leadsTo))
{
}

// The direct base is std::runtime_error, not FileError, so this class stores the path and its
// absolute form itself.
UnfinishedSaveError::UnfinishedSaveError(const fs::path &file, const std::string &what, std::vector<Kept> kept)
    : std::runtime_error(file.string() + ": " + what), file_(file), absolute_(absoluteOf(file)), kept_(std::move(kept))
{
}

namespace {

// Characters inside the path, quotes included, are not escaped.
std::string quoted(const fs::path &file) { return "\"" + file.string() + "\""; }

// Each file, and where its old bytes are.
std::string keptText(const std::vector<UnfinishedSaveError::Kept> &kept)
{
    using Where = UnfinishedSaveError::Kept::Where;
    std::string out;
    for (const auto &k : kept) {
        // A separator goes only between entries, and an empty list yields an empty string, which
        // the callers check before using it.
        out += out.empty() ? "" : "; ";
        switch (k.where) {
        case Where::KeptAs:
            out += quoted(k.file) + " holds the new bytes, the old file is kept as " + quoted(k.kept);
            break;
        case Where::Missing: out += quoted(k.file) + " holds the new bytes, the old file is missing"; break;
        case Where::Made: out += quoted(k.file) + " was made by the save and is to go"; break;
        case Where::MayBeIn:
            // Either part may be missing: with an empty file and a kept path "a.bak" the text is
            // only "an old file may be kept as "a.bak"".
            out += (k.file.empty() ? "" : "what " + quoted(k.file) + " holds cannot be told, ") +
                   (k.kept.empty() ? "its old file is nowhere" : "an old file may be kept as " + quoted(k.kept));
            break;
        }
    }
    return out;
}

}  // namespace

// leftUnfinished picks which wording opens the message; with no kept entries it simply closes with
// ")".
PutBackError::PutBackError(const fs::path &file, const std::string &why, std::vector<Kept> kept, bool leftUnfinished)
    : UnfinishedSaveError(file,
                          (leftUnfinished ? "holds a save that did not finish, whose files could not all be put back "
                                            "as they were ("
                                          : "was not saved, but the files it replaced could not all be put back as "
                                            "they were (") +
                              why + (kept.empty() ? ")" : "): " + keptText(kept)),
                          kept),
      why_(why), leftUnfinished_(leftUnfinished)
{
}

const fs::path &PutBackError::kept() const
{
    // The static empty path lets a reference be returned when there are no entries. Only the first
    // entry is reported, and its kept path may itself be empty.
    static const fs::path none;
    return keptFiles().empty() ? none : keptFiles().front().kept;
}

SaveStoppedError::SaveStoppedError(const fs::path &file, const std::string &why, std::vector<Kept> kept)
    : UnfinishedSaveError(file,
                          "was not saved: the save stopped (" + why +
                              ") once it was replacing files, which the next save, reading or start puts back" +
                              (kept.empty() ? "" : ": " + keptText(kept)),
                          kept),
      why_(why)
{
}

// An empty list gets a fixed sentence, because keptText would give nothing.
DamagedJournalError::DamagedJournalError(const fs::path &journal, const std::string &why, std::vector<Kept> kept)
    : UnfinishedSaveError(journal,
                          "is damaged (" + why +
                              "): the save that did not finish cannot be put right from it, and its files may be "
                              "part saved. Nothing in the folder is saved, and no file is removed, until it is "
                              "removed or mended. " +
                              (kept.empty() ? std::string("No file of the folder keeps old bytes of that save.")
                                            : keptText(kept) + "."),
                          kept),
      why_(why)
{
}

// The kept list is always empty here.
JournalNotRemovedError::JournalNotRemovedError(const fs::path &journal, const std::string &why)
    : UnfinishedSaveError(journal,
                          "could not be removed (" + why +
                              "): every file of the save that did not finish is as it was, but no save can be made "
                              "in the folder while it is there",
                          {}),
      why_(why)
{
}

// Empty names fail. The limit counts bytes, not characters, so a multibyte name can fail at fewer
// characters.
bool fileNameFits(std::string_view name) { return !name.empty() && name.size() <= kFileNameMax; }

}  // namespace legacy
