#include "legacy/durable_journal.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <optional>
#include <set>

#include "legacy/durable_io.h"

namespace legacy::durable {

// The journal's text:
//   "WageDesk journal 1\n" <count> "\n"
//   per entry: <existed 0|1> " " <size> " " <hash, hex> "\n"
//              then target, temp and copy, each <length> ":" <name> "\n"
//   "end " <hashBytes of all before, hex> "\n"
// Lengths, not separators, delimit the names, so any name reads back as it
// was; the last line tells a whole journal from one cut short.

namespace {

constexpr std::string_view kHeading = "WageDesk journal 1\n";
constexpr std::string_view kEnd = "end ";
// The fewest bytes an entry takes: "0 0 0\n", "1:a\n", a temporary's name
// of 23 bytes as "23:" <name> "\n", "0:\n".
constexpr std::size_t kLeastEntryBytes = 6 + 4 + 27 + 3;

void putNumber(std::string &out, std::uint64_t value, int base = 10)
{
    char buf[24];
    const auto result = std::to_chars(buf, buf + sizeof buf, value, base);
    out.append(buf, result.ptr);
}

void putName(std::string &out, std::string_view name)
{
    putNumber(out, name.size());
    out += ':';
    out += name;
    out += '\n';
}

// Reads what encodeJournal wrote. Running out of bytes is told apart from
// meeting bytes that are not the journal's.
class Cursor {
public:
    enum class Result { Ok, RanOut, Bad };

    explicit Cursor(std::string_view bytes) : bytes_(bytes) {}

    Result literal(std::string_view text)
    {
        const std::string_view here = bytes_.substr(at_, text.size());
        if (here != text.substr(0, here.size()))
            return Result::Bad;
        if (here.size() < text.size())
            return Result::RanOut;
        at_ += text.size();
        return Result::Ok;
    }

    // Only what putNumber writes: digits (lowercase for hex), no sign, no
    // leading zero; anything else is no journal of the program's.
    Result number(std::uint64_t &value, char end, int base = 10)
    {
        const auto digit = [base](char c) {
            if (c >= '0' && c <= '9')
                return c - '0';
            return base == 16 && c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        };
        std::size_t at = at_;
        if (at == bytes_.size())
            return Result::RanOut;
        if (digit(bytes_[at]) < 0)
            return Result::Bad;
        const bool leadingZero = bytes_[at] == '0';
        value = 0;
        for (; at < bytes_.size() && digit(bytes_[at]) >= 0; ++at) {
            if (leadingZero && at > at_)
                return Result::Bad;
            const auto d = static_cast<std::uint64_t>(digit(bytes_[at]));
            if (value > (UINT64_MAX - d) / static_cast<std::uint64_t>(base))
                return Result::Bad;
            value = value * static_cast<std::uint64_t>(base) + d;
        }
        if (at == bytes_.size())
            return Result::RanOut;
        if (bytes_[at] != end)
            return Result::Bad;
        at_ = at + 1;
        return Result::Ok;
    }

    Result name(std::string &out)
    {
        std::uint64_t length = 0;
        if (const Result r = number(length, ':'); r != Result::Ok)
            return r;
        if (length > kFileNameMax)
            return Result::Bad;
        if (length >= bytes_.size() - at_)
            return Result::RanOut;
        if (bytes_[at_ + length] != '\n')
            return Result::Bad;
        out.assign(bytes_.substr(at_, length));
        at_ += length + 1;
        return Result::Ok;
    }

    std::size_t at() const { return at_; }
    bool atEnd() const { return at_ == bytes_.size(); }

private:
    std::string_view bytes_;
    std::size_t at_ = 0;
};

// Why an entry is not one a save of this program writes, or nothing.
std::optional<std::string> entryProblem(const JournalEntry &e)
{
    if (!maySave(e.target))
        return "it names \"" + e.target + "\", which no save replaces";
    if (e.size > kMaxFileSize)
        return "it claims " + std::to_string(e.size) + " bytes for \"" + e.target +
               "\", more than any file a save writes";
    if (!isTemporaryNameOf(e.temp, e.target))
        return "it names \"" + e.temp + "\" as the temporary of \"" + e.target + "\"";
    if (e.existed ? !isTemporaryNameOf(e.copy, e.target) || e.copy == e.temp : !e.copy.empty())
        return "it names \"" + e.copy + "\" as the copy of \"" + e.target + "\"";
    return std::nullopt;
}

using Kind = DecodedJournal::Kind;

DecodedJournal damaged(std::string why) { return {Kind::Damaged, {}, std::move(why)}; }

// Decodes whole lines; a journal that runs out of them is one cut short.
DecodedJournal decodeLines(std::string_view bytes)
{
    using R = Cursor::Result;
    Cursor in(bytes);
    const auto outcome = [](R r, const char *what) {
        return r == R::RanOut ? DecodedJournal{Kind::CutShort, {}, {}} : damaged(what);
    };
    std::uint64_t count = 0;
    if (const R r = in.literal(kHeading); r != R::Ok)
        return outcome(r, "it does not begin as a journal does");
    if (const R r = in.number(count, '\n'); r != R::Ok)
        return outcome(r, "its count of files is not a number");
    // No journal's bytes can hold more; and no more are made than the
    // bytes at hand hold, however many it claims.
    if (count > kMaxJournalSize / kLeastEntryBytes)
        return damaged("it claims more files than a journal can hold");
    DecodedJournal out{Kind::Whole, {}, {}};
    std::set<std::string_view> targets, names;
    out.entries.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(count, bytes.size() / kLeastEntryBytes)));
    for (std::uint64_t i = 0; i < count; ++i) {
        JournalEntry &e = out.entries.emplace_back();
        std::uint64_t existed = 0;
        R r = in.number(existed, ' ');
        if (r == R::Ok)
            r = existed > 1 ? R::Bad : in.number(e.size, ' ');
        if (r == R::Ok)
            r = in.number(e.hash, '\n', 16);
        for (std::string *name : {&e.target, &e.temp, &e.copy})
            if (r == R::Ok)
                r = in.name(*name);
        if (r != R::Ok)
            return outcome(r, "an entry of it is not one a save writes");
        e.existed = existed == 1;
        if (const auto problem = entryProblem(e))
            return damaged(*problem);
    }
    // Names are compared once the vector holds them all: its views stay put.
    for (const JournalEntry &e : out.entries) {
        if (!targets.insert(e.target).second)
            return damaged("it names \"" + e.target + "\" twice");
        for (const std::string *name : {&e.target, &e.temp, &e.copy})
            if (!name->empty() && !names.insert(*name).second)
                return damaged("it names \"" + *name + "\" twice");
    }
    const std::uint64_t sum = hashBytes(bytes.substr(0, in.at()));
    std::uint64_t stored = 0;
    R r = in.literal(kEnd);
    if (r == R::Ok)
        r = in.number(stored, '\n', 16);
    if (r != R::Ok)
        return outcome(r, "it does not end as a journal ends");
    if (stored != sum)
        return damaged("its sum does not match what it holds");
    if (!in.atEnd())
        return damaged("something follows its end");
    return out;
}

}  // namespace

std::uint64_t hashMore(std::uint64_t hash, std::string_view bytes)
{
    // FNV-1a, 64 bits: to tell a file's new bytes from its old ones, and a
    // journal changed by hand from one as written; not against an
    // adversary, who could write the folder's files directly anyway.
    for (const char c : bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

std::string encodeJournal(const std::vector<JournalEntry> &entries)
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
        putName(out, e.target);
        putName(out, e.temp);
        putName(out, e.copy);
    }
    const std::uint64_t sum = hashBytes(out);
    out += kEnd;
    putNumber(out, sum, 16);
    out += '\n';
    return out;
}

DecodedJournal decodeJournal(std::string_view bytes)
{
    // What a write cut short leaves after the last whole line: nothing, or
    // zero bytes where the file grew before its data arrived.
    const std::size_t lastLine = bytes.rfind('\n');
    const std::size_t whole = lastLine == std::string_view::npos ? 0 : lastLine + 1;
    const std::string_view rest = bytes.substr(whole);
    if (!std::all_of(rest.begin(), rest.end(), [](char c) { return c == '\0'; }))
        return damaged("it does not end as a journal ends");
    DecodedJournal out = decodeLines(bytes.substr(0, whole));
    if (out.kind == Kind::Whole && !rest.empty())
        return damaged("something follows its end");
    return out;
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
        // A journal made anew by way of a temporary holds its lock, as any
        // temporary of a save does, until it is renamed; a name taken, or
        // taken by a cleanup at once, gives way to another.
        int opened = -1;
        if (replace)
            opened = createLocked(made, err);
        else
            err = disk().open(Step::CreateJournal, made, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0666, opened);
        fd = Descriptor(opened);
        if (fd.get() < 0 && (!replace || (err != EEXIST && err != EBUSY) || attempt == 15))
            return err;
    }
    err = writeAll(fd.get(), encodeJournal(entries), made);
    if (err == 0)
        err = flushFile(fd.get(), made);
    if (err == 0 && replace)
        err = disk().rename(Step::CreateJournal, made, path);
    if (err == 0)
        err = flushFolder(folder);
    if (err != 0)
        (void)disk().unlink(Step::Remove, made);
    return err;
}

namespace {

// True when anything (a link not followed) lies at `name` in `folder`
// ("" for the current one). Every reading and every save asks whether a
// journal is there: the name is put together on the stack, no path parsed.
bool liesIn(std::string_view folder, std::string_view name)
{
    char path[PATH_MAX];
    const std::size_t slash = !folder.empty() && folder.back() != '/' ? 1 : 0;
    const std::size_t size = folder.size() + slash + name.size();
    if (size >= sizeof path)
        return false;  // no such path: what is asked of it fails anyway
    folder.copy(path, folder.size());
    if (slash)
        path[folder.size()] = '/';
    name.copy(path + folder.size() + slash, name.size());
    path[size] = '\0';
    struct stat info {};
    return ::lstat(path, &info) == 0;
}

}  // namespace

bool journalIn(const fs::path &folder)
{
    return liesIn(folder.native(), kJournalName) || liesIn(folder.native(), kDoneJournalName);
}

}  // namespace legacy::durable

namespace legacy {

using namespace durable;

namespace {

using Kind = DecodedJournal::Kind;
using Kept = UnfinishedSaveError::Kept;

bool isThere(const fs::path &path)
{
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

// The journal at `path`, looked at without following a link: Damaged for
// anything but a regular file holding a journal, and for one that cannot
// be read (it stays, for a later try).
DecodedJournal readJournal(const fs::path &path)
{
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0)
        return damaged("it cannot be read: " + errnoText(errno));
    if (!S_ISREG(info.st_mode))
        return damaged(S_ISLNK(info.st_mode) ? "it is a link" : "it is not a regular file");
    if (static_cast<std::uintmax_t>(info.st_size) > kMaxJournalSize)
        return damaged("it is larger than any journal");
    int opened = -1;
    if (const int err = disk().open(Step::Read, path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW, 0, opened))
        return damaged("it cannot be read: " + errnoText(err));
    Descriptor fd(opened);
    std::string bytes;
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode))
        return damaged("it is not a regular file");
    if (!readUpTo(fd.get(), kMaxJournalSize, bytes))
        return damaged("it cannot be read: " + errnoText(errno));
    if (bytes.size() > kMaxJournalSize)
        return damaged("it is larger than any journal");
    return decodeJournal(bytes);
}

// The folder's temporaries: where the old bytes of a save may be.
std::vector<Kept> temporariesIn(const fs::path &folder)
{
    std::vector<Kept> found;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (isTemporaryName(it->path().filename().native()) && isRegularFile(it->path()))
            found.push_back({{}, it->path()});
    std::sort(found.begin(), found.end(), [](const Kept &a, const Kept &b) { return a.kept < b.kept; });
    return found;
}

[[noreturn]] void journalDamaged(const fs::path &journal, const std::string &why)
{
    throw DamagedJournalError(journal, why, temporariesIn(folderOf(journal)));
}

// Why a file could not be put back, as the user can act on it.
std::string putBackWhy(int err)
{
    if (err == EACCES || err == EPERM || err == EROFS)
        return "the folder cannot be written: " + errnoText(err);
    return errnoText(err);
}

// Reads whether the target holds the save's new bytes: it was replaced.
// Nothing for a target that cannot be read, which cannot be told.
std::optional<bool> holdsNewBytes(const fs::path &target, const JournalEntry &e, int &err)
{
    struct stat info {};
    if (::lstat(target.c_str(), &info) != 0) {
        if (errno == ENOENT)
            return false;
        err = errno;
        return std::nullopt;
    }
    // A save puts only regular files in place.
    if (!S_ISREG(info.st_mode) || static_cast<std::uint64_t>(info.st_size) != e.size)
        return false;
    int opened = -1;
    if ((err = disk().open(Step::Read, target, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW, 0, opened)) != 0)
        return std::nullopt;
    Descriptor fd(opened);
    // In pieces, and no more than the entry's size and a byte: whatever
    // size the file has grown to since, nothing more is read.
    char chunk[65536];
    std::uint64_t hash = kHashStart, total = 0;
    for (;;) {
        const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(sizeof chunk, e.size - total + 1));
        const ssize_t n = ::read(fd.get(), chunk, want);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            err = errno;
            return std::nullopt;
        }
        if (n == 0)
            break;
        total += static_cast<std::uint64_t>(n);
        if (total > e.size)
            return false;
        hash = hashMore(hash, std::string_view(chunk, static_cast<std::size_t>(n)));
    }
    return total == e.size && hash == e.hash;
}

// Removes what the save kept aside: only regular files under the names a
// save gives them.
bool removeLeftovers(const fs::path &folder, const std::vector<JournalEntry> &entries)
{
    bool gone = true;
    for (const JournalEntry &e : entries)
        for (const std::string *name : {&e.temp, &e.copy})
            if (!name->empty() && isRegularFile(folder / *name) && disk().unlink(Step::Remove, folder / *name) != 0)
                gone = false;
    return gone;
}

// Undoes a save whose journal is pending: every file it replaced put back,
// every file it made removed, the last first. Returns the files put back;
// throws PutBackError, the journal kept, when one cannot be.
std::vector<fs::path> undo(const fs::path &folder, const std::vector<JournalEntry> &entries)
{
    std::vector<fs::path> putBack;
    std::vector<Kept> failed;
    int firstErr = 0;
    for (auto e = entries.rbegin(); e != entries.rend(); ++e) {
        const fs::path target = folder / e->target;
        // Swapped, the old file lies under the temporary's name; kept by a
        // copy, under the copy's. A new file goes.
        fs::path from;
        if (e->existed)
            from = isRegularFile(folder / e->copy) ? folder / e->copy : folder / e->temp;
        int err = 0;
        const std::optional<bool> replaced = holdsNewBytes(target, *e, err);
        if (replaced == false)
            continue;
        if (replaced && e->existed && !isRegularFile(from))
            err = ENOENT;  // its old file is not there to put back
        if (replaced && err == 0)
            err = e->existed ? disk().rename(Step::PutBack, from, target) : disk().unlink(Step::PutBack, target);
        if (err != 0) {
            failed.push_back({target, from});
            firstErr = firstErr ? firstErr : err;
            continue;
        }
        putBack.push_back(target);
    }
    if (!failed.empty())
        throw PutBackError(folder, putBackWhy(firstErr), failed, true);
    if (!putBack.empty())
        if (const int err = flushFolder(folder)) {
            std::vector<Kept> kept;
            for (const JournalEntry &e : entries)
                kept.push_back({folder / e.target, e.existed ? folder / e.temp : fs::path()});
            throw PutBackError(folder, "the folder could not be flushed to disk: " + errnoText(err), kept, true);
        }
    return putBack;
}

}  // namespace

std::vector<fs::path> recoverUnfinishedSave(const fs::path &where)
{
    // Asked before every command that reads or saves: a folder without a
    // journal is told at once.
    if (!journalIn(where))
        return {};
    const fs::path folder = absoluteOf(where.empty() ? fs::path(".") : where);
    const fs::path pending = folder / kJournalName;
    const fs::path done = folder / kDoneJournalName;
    std::vector<fs::path> putBack;
    bool pendingGone = !isThere(pending);
    if (!pendingGone) {
        const DecodedJournal journal = readJournal(pending);
        if (journal.kind == Kind::Damaged)
            journalDamaged(pending, journal.why);
        if (journal.kind == Kind::Whole) {
            putBack = undo(folder, journal.entries);
            // The files are as they were: what the save made goes. Should a
            // removal fail, the journal stays and names it.
            if (!removeLeftovers(folder, journal.entries))
                return putBack;
        }
        // A journal cut short was written before its save made anything.
        pendingGone = disk().unlink(Step::Remove, pending) == 0;
        // A mark left beside a pending journal was taken back: the save it
        // marked is undone now, and so are the names it gave.
        if (pendingGone && isThere(done) && isRegularFile(done))
            (void)disk().unlink(Step::Remove, done);
        (void)flushFolder(folder);
    }
    if (pendingGone && isThere(done)) {
        // A save marked done is on disk: only what it kept aside is left.
        const DecodedJournal journal = readJournal(done);
        if (journal.kind != Kind::Whole)
            journalDamaged(done, journal.kind == Kind::Damaged ? journal.why : "it is not whole");
        if (removeLeftovers(folder, journal.entries) && disk().unlink(Step::Remove, done) == 0)
            (void)flushFolder(folder);
    }
    return putBack;
}

void settleBeforeReading(const fs::path &file)
{
    // Nothing is read of a save left unfinished: it is put right first, or
    // the reading is refused as the save would be.
    if (liesIn(folderAsWritten(file), kJournalName))
        recoverUnfinishedSave(folderOf(file));
}

}  // namespace legacy
