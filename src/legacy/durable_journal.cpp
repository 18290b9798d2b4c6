#include "legacy/durable_journal.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>

#include "legacy/durable_io.h"

namespace legacy::durable {

// The journal's text:
//   "WageDesk journal 1\n" <count> "\n"
//   per entry: <existed 0|1> " " <size> " " <hash, hex> "\n"
//              then target, temp and copy, each <length> ":" <bytes> "\n"
//   "end " <hashBytes of all before, hex> "\n"
// Lengths, not separators, delimit the paths, so any name reads back as it
// was; the last line tells a whole journal from one cut short.

namespace {

constexpr std::string_view kHeading = "WageDesk journal 1\n";
constexpr std::string_view kEnd = "end ";

void putNumber(std::string &out, std::uint64_t value, int base = 10)
{
    char buf[24];
    const auto result = std::to_chars(buf, buf + sizeof buf, value, base);
    out.append(buf, result.ptr);
}

void putPath(std::string &out, const fs::path &path, const fs::path &folder)
{
    const std::string text = !path.empty() && path.parent_path() == folder ? path.filename().native() : path.native();
    putNumber(out, text.size());
    out += ':';
    out += text;
    out += '\n';
}

// Reads what encodeJournal wrote, from `at` on; false at anything else.
class Cursor {
public:
    explicit Cursor(std::string_view bytes) : bytes_(bytes) {}

    bool literal(std::string_view text)
    {
        if (bytes_.substr(at_, text.size()) != text)
            return false;
        at_ += text.size();
        return true;
    }

    bool number(std::uint64_t &value, char end, int base = 10)
    {
        const char *first = bytes_.data() + at_;
        const char *last = bytes_.data() + bytes_.size();
        const auto [ptr, ec] = std::from_chars(first, last, value, base);
        if (ec != std::errc() || ptr == first || ptr == last || *ptr != end)
            return false;
        at_ = static_cast<std::size_t>(ptr - bytes_.data()) + 1;
        return true;
    }

    bool path(fs::path &out, const fs::path &folder)
    {
        std::uint64_t length = 0;
        if (!number(length, ':') || length > bytes_.size() - at_ || at_ + length >= bytes_.size() ||
            bytes_[at_ + length] != '\n')
            return false;
        out = fs::path(std::string(bytes_.substr(at_, length)));
        if (!out.empty() && out.is_relative())
            out = folder / out;
        at_ += length + 1;
        return true;
    }

    std::size_t at() const { return at_; }
    bool atEnd() const { return at_ == bytes_.size(); }

private:
    std::string_view bytes_;
    std::size_t at_ = 0;
};

}  // namespace

std::uint64_t hashBytes(std::string_view bytes)
{
    // FNV-1a, 64 bits: to tell a file's new bytes from its old ones, not
    // against an adversary.
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

std::string encodeJournal(const std::vector<JournalEntry> &entries, const fs::path &folder)
{
    std::string out(kHeading);
    putNumber(out, entries.size());
    out += '\n';
    for (const JournalEntry &e : entries) {
        out += e.existed ? "1 " : "0 ";
        putNumber(out, e.size);
        out += ' ';
        putNumber(out, e.hash, 16);
        out += '\n';
        putPath(out, e.target, folder);
        putPath(out, e.temp, folder);
        putPath(out, e.copy, folder);
    }
    const std::uint64_t sum = hashBytes(out);
    out += kEnd;
    putNumber(out, sum, 16);
    out += '\n';
    return out;
}

std::optional<std::vector<JournalEntry>> decodeJournal(std::string_view bytes, const fs::path &folder)
{
    Cursor in(bytes);
    std::uint64_t count = 0;
    if (!in.literal(kHeading) || !in.number(count, '\n') || count > bytes.size())
        return std::nullopt;
    std::vector<JournalEntry> entries(count);
    for (JournalEntry &e : entries) {
        std::uint64_t existed = 0;
        if (!in.number(existed, ' ') || existed > 1 || !in.number(e.size, ' ') || !in.number(e.hash, '\n', 16) ||
            !in.path(e.target, folder) || !in.path(e.temp, folder) || !in.path(e.copy, folder))
            return std::nullopt;
        e.existed = existed == 1;
    }
    const std::uint64_t sum = hashBytes(bytes.substr(0, in.at()));
    std::uint64_t stored = 0;
    if (!in.literal(kEnd) || !in.number(stored, '\n', 16) || stored != sum || !in.atEnd())
        return std::nullopt;
    return entries;
}

int writeJournal(const fs::path &path, const std::vector<JournalEntry> &entries, bool replace)
{
    const fs::path folder = folderOf(path);
    fs::path made = path;
    Descriptor fd;
    int err = 0;
    for (int attempt = 0; fd.get() < 0; ++attempt) {
        if (replace)
            made = folder / temporaryName(path.filename().native(), randomName());
        if ((err = faultAt(Step::CreateJournal, made)) != 0)
            return err;
        // A journal made anew by way of a temporary holds its lock, as any
        // temporary of a save does, until it is renamed; a name taken, or
        // taken by a cleanup at once, gives way to another.
        fd = Descriptor(replace ? createLocked(made, err)
                                : ::open(made.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666));
        if (fd.get() < 0 && !replace)
            return errno;
        if (fd.get() < 0 && ((err != EEXIST && err != EBUSY) || attempt == 15))
            return err;
    }
    err = writeAll(fd.get(), encodeJournal(entries, folder), made);
    if (err == 0)
        err = flushFile(fd.get(), made);
    if (err == 0 && replace && ::rename(made.c_str(), path.c_str()) != 0)
        err = errno;
    if (err == 0)
        err = flushFolder(folder);
    if (err != 0)
        ::unlink(made.c_str());
    return err;
}

namespace {

// The journal's entries; nothing for one that is not whole. One that
// cannot be read throws FileAccessError: it stays, for a later try.
std::optional<std::vector<JournalEntry>> readJournal(const fs::path &path)
{
    struct stat info {};
    std::string why, bytes;
    Descriptor fd(openRegular(path, info, why));
    if (fd.get() < 0)
        throw FileAccessError(path, "cannot be read: " + why);
    if (!readUpTo(fd.get(), kMaxFileSize, bytes))
        throw FileAccessError(path, "cannot be read: " + errnoText(errno));
    return decodeJournal(bytes, folderOf(path));
}

bool isThere(const fs::path &path)
{
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

// True when the target holds the save's new bytes: it was replaced.
bool holdsNewBytes(const JournalEntry &e)
{
    struct stat info {};
    if (::lstat(e.target.c_str(), &info) != 0 || !S_ISREG(info.st_mode) ||
        static_cast<std::uint64_t>(info.st_size) != e.size)
        return false;
    std::string why, bytes;
    Descriptor fd(openRegular(e.target, info, why));
    return fd.get() >= 0 && readUpTo(fd.get(), e.size, bytes) && bytes.size() == e.size && hashBytes(bytes) == e.hash;
}

void removeIfThere(const fs::path &path)
{
    if (isThere(path) && faultAt(Step::Remove, path) == 0)
        ::unlink(path.c_str());
}

void removeLeftovers(const std::vector<JournalEntry> &entries)
{
    for (const JournalEntry &e : entries) {
        removeIfThere(e.temp);
        if (!e.copy.empty())
            removeIfThere(e.copy);
    }
}

}  // namespace

std::vector<fs::path> namedByJournals(const fs::path &folder)
{
    std::vector<fs::path> named;
    for (const std::string_view name : {kJournalName, kDoneJournalName}) {
        const fs::path path = folder / name;
        if (!isThere(path))
            continue;
        if (const auto entries = readJournal(path))
            for (const JournalEntry &e : *entries) {
                named.push_back(e.temp);
                if (!e.copy.empty())
                    named.push_back(e.copy);
            }
    }
    return named;
}

}  // namespace legacy::durable

namespace legacy {

using namespace durable;

std::vector<fs::path> recoverUnfinishedSave(const fs::path &where)
{
    const fs::path folder = absoluteOf(where.empty() ? fs::path(".") : where);
    // A save marked done is on disk: only what it kept aside is left.
    const fs::path done = folder / kDoneJournalName;
    if (isThere(done)) {
        if (const auto entries = readJournal(done))
            removeLeftovers(*entries);
        removeIfThere(done);
    }
    const fs::path pending = folder / kJournalName;
    if (!isThere(pending))
        return {};
    const std::optional<std::vector<JournalEntry>> entries = readJournal(pending);
    std::vector<fs::path> putBack;
    if (entries) {
        // Undone in the reverse order of the replacements.
        for (auto e = entries->rbegin(); e != entries->rend(); ++e) {
            if (!holdsNewBytes(*e))
                continue;
            // Swapped, the old file lies under the temporary's name; kept by
            // a copy, under the copy's. A new file goes.
            const fs::path from = e->existed ? (isThere(e->copy) ? e->copy : e->temp) : fs::path();
            int err = faultAt(Step::PutBack, e->target);
            if (err == 0 &&
                (from.empty() ? ::unlink(e->target.c_str()) : ::rename(from.c_str(), e->target.c_str())) != 0)
                err = errno;
            if (err != 0)
                throw PutBackError(e->target, from, errnoText(err));
            putBack.push_back(e->target);
        }
        std::vector<fs::path> folders;
        for (const fs::path &file : putBack)
            if (std::find(folders.begin(), folders.end(), folderOf(file)) == folders.end())
                folders.push_back(folderOf(file));
        for (const fs::path &f : folders)
            if (const int err = flushFolder(f))
                throw PutBackError(putBack.front(), {}, "the folder could not be flushed to disk: " + errnoText(err));
        removeLeftovers(*entries);
    }
    // A journal that is not whole was cut short before its save made
    // anything: it goes alone.
    removeIfThere(pending);
    (void)flushFolder(folder);
    return putBack;
}

}  // namespace legacy
