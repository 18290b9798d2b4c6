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

DecodedJournal damaged(std::string why) { return {Kind::Damaged, {}, false, std::move(why)}; }

// Decodes whole lines; a journal that runs out of them is one cut short.
// The entries read before a cut or a damage are kept (see DecodedJournal).
DecodedJournal decodeLines(std::string_view bytes)
{
    using R = Cursor::Result;
    Cursor in(bytes);
    DecodedJournal out;
    const auto ended = [&out](R r, std::string why) {
        out.kind = r == R::RanOut ? Kind::CutShort : Kind::Damaged;
        if (r != R::RanOut)
            out.why = std::move(why);
        return std::move(out);
    };
    std::uint64_t count = 0;
    if (const R r = in.literal(kHeading); r != R::Ok)
        return ended(r, "it does not begin as a journal does");
    if (const R r = in.number(count, '\n'); r != R::Ok)
        return ended(r, "its count of files is not a number");
    // No journal's bytes can hold more; and no more are made than the
    // bytes at hand hold, however many it claims.
    if (count > kMaxJournalSize / kLeastEntryBytes)
        return ended(R::Bad, "it claims more files than a journal can hold");
    out.entries.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(count, bytes.size() / kLeastEntryBytes)));
    for (std::uint64_t i = 0; i < count; ++i) {
        JournalEntry e;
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
            return ended(r, "an entry of it is not one a save writes");
        e.existed = existed == 1;
        if (const auto problem = entryProblem(e))
            return ended(R::Bad, *problem);
        out.entries.push_back(std::move(e));
    }
    out.allEntries = true;
    // Names are compared once the vector holds them all: its views stay put.
    std::set<std::string_view> targets, names;
    for (const JournalEntry &e : out.entries) {
        if (!targets.insert(e.target).second)
            return ended(R::Bad, "it names \"" + e.target + "\" twice");
        for (const std::string *name : {&e.target, &e.temp, &e.copy})
            if (!name->empty() && !names.insert(*name).second)
                return ended(R::Bad, "it names \"" + *name + "\" twice");
    }
    const std::uint64_t sum = hashBytes(bytes.substr(0, in.at()));
    std::uint64_t stored = 0;
    R r = in.literal(kEnd);
    if (r == R::Ok)
        r = in.number(stored, '\n', 16);
    if (r != R::Ok)
        return ended(r, "it does not end as a journal ends");
    if (stored != sum)
        return ended(R::Bad, "its sum does not match what it holds");
    if (!in.atEnd())
        return ended(R::Bad, "something follows its end");
    out.kind = Kind::Whole;
    return out;
}

DecodedJournal decodeWithoutRescue(std::string_view bytes)
{
    // What a write cut short leaves after the last whole line: nothing, or
    // zero bytes where the file grew before its data arrived.
    const std::size_t lastLine = bytes.rfind('\n');
    const std::size_t whole = lastLine == std::string_view::npos ? 0 : lastLine + 1;
    const std::string_view rest = bytes.substr(whole);
    DecodedJournal out = decodeLines(bytes.substr(0, whole));
    if (!std::all_of(rest.begin(), rest.end(), [](char c) { return c == '\0'; })) {
        if (out.kind != Kind::Damaged)
            out.why = "it does not end as a journal ends";
        out.kind = Kind::Damaged;
    } else if (out.kind == Kind::Whole && !rest.empty()) {
        out.kind = Kind::Damaged;
        out.why = "something follows its end";
    }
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
    DecodedJournal out = decodeWithoutRescue(bytes);
    // A text editor's line ends: damage all the same, but its entries still
    // say where that save's bytes may be.
    if (out.kind == Kind::Damaged && bytes.find("\r\n") != std::string_view::npos) {
        std::string lf(bytes);
        for (std::size_t at = 0; (at = lf.find("\r\n", at)) != std::string::npos;)
            lf.erase(at, 1);
        DecodedJournal read = decodeWithoutRescue(lf);
        if (read.entries.size() > out.entries.size()) {
            out.entries = std::move(read.entries);
            out.allEntries = read.allEntries;
        }
    }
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

// ---------------------------------------------------------------- what the folder shows

namespace {

using Kept = UnfinishedSaveError::Kept;

bool isThere(const fs::path &path)
{
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

// Whether the file holds the entry's new bytes; nothing for a file that
// cannot be read, which cannot be told.
std::optional<bool> holdsNewBytes(const fs::path &file, const JournalEntry &e, int &err)
{
    struct stat info {};
    if (::lstat(file.c_str(), &info) != 0) {
        if (errno == ENOENT)
            return false;
        err = errno;
        return std::nullopt;
    }
    // A save puts only regular files in place.
    if (!S_ISREG(info.st_mode) || static_cast<std::uint64_t>(info.st_size) != e.size)
        return false;
    int opened = -1;
    if ((err = disk().open(Step::Read, file, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW, 0, opened)) != 0)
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

}  // namespace

Found examine(const fs::path &folder, const JournalEntry &e)
{
    Found found;
    const std::optional<bool> isNew = holdsNewBytes(folder / e.target, e, found.err);
    found.holds = !isNew ? Holds::Unknown : *isNew ? Holds::New : Holds::Old;
    if (!e.existed || found.holds == Holds::Old)
        return found;
    // Kept by a copy where the file system cannot swap, else swapped under
    // the temporary's name: the one of them that holds other bytes than the
    // new ones.
    for (const std::string *name : {&e.copy, &e.temp}) {
        const fs::path kept = folder / *name;
        int ignored = 0;
        if (isTemporaryNameOf(*name, e.target) && isRegularFile(kept) && holdsNewBytes(kept, e, ignored) != true) {
            found.oldAt = kept;
            break;
        }
    }
    return found;
}

std::optional<Kept> keptOf(const fs::path &folder, const JournalEntry &e, const Found &found)
{
    using Where = Kept::Where;
    const fs::path target = folder / e.target;
    switch (found.holds) {
    case Holds::Old: return std::nullopt;
    case Holds::New:
        if (!e.existed)
            return Kept{target, {}, Where::Made};
        return found.oldAt.empty() ? Kept{target, {}, Where::Missing} : Kept{target, found.oldAt, Where::KeptAs};
    case Holds::Unknown: return Kept{target, found.oldAt, Where::MayBeIn};
    }
    return std::nullopt;
}

std::string putBackWhy(int err)
{
    if (err == EACCES || err == EPERM || err == EROFS)
        return "the folder cannot be written: " + errnoText(err);
    return errnoText(err);
}

PutBackResult putBack(const fs::path &folder, std::vector<ToPutBack> &files)
{
    PutBackResult result;
    bool any = false;
    for (auto f = files.rbegin(); f != files.rend(); ++f) {
        const JournalEntry &e = f->entry;
        const fs::path target = folder / e.target;
        Found found;
        if (f->knownReplaced) {
            found.holds = Holds::New;
            if (e.existed && isRegularFile(f->oldAt))
                found.oldAt = f->oldAt;
        } else {
            found = examine(folder, e);
        }
        if (found.holds == Holds::Old) {
            f->outcome = ToPutBack::Outcome::NotReplaced;
            continue;
        }
        std::string why;
        if (found.holds == Holds::Unknown) {
            why = "\"" + e.target + "\" cannot be read: " + errnoText(found.err);
        } else if (e.existed && found.oldAt.empty()) {
            // Not there, or something else lies at its name (a link, a pipe):
            // nothing is renamed over the file.
            why = "the old bytes of \"" + e.target + "\" are missing";
        } else if (const int err = e.existed ? disk().rename(Step::PutBack, found.oldAt, target)
                                             : disk().unlink(Step::PutBack, target)) {
            why = putBackWhy(err);
        }
        if (why.empty()) {
            f->outcome = ToPutBack::Outcome::PutBack;
            any = true;
            continue;
        }
        f->outcome = ToPutBack::Outcome::Left;
        result.left.insert(result.left.begin(), *keptOf(folder, e, found));
        result.why = why;  // the first in the save's order, once all are seen
    }
    if (any)
        result.flushErr = flushFolder(folder);
    return result;
}

int removeLeftovers(const fs::path &folder, const std::vector<JournalEntry> &entries)
{
    int first = 0;
    for (const JournalEntry &e : entries)
        for (const std::string *name : {&e.temp, &e.copy})
            if (!name->empty() && isRegularFile(folder / *name))
                if (const int err = disk().unlink(Step::Remove, folder / *name); err != 0 && first == 0)
                    first = err;
    return first;
}

}  // namespace legacy::durable

namespace legacy {

using namespace durable;

namespace {

using Kind = DecodedJournal::Kind;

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

// The folder's temporaries, where the old bytes of a save may be: regular
// files of a temporary's name, but a journal's own (which hold journals).
std::vector<fs::path> temporariesIn(const fs::path &folder)
{
    std::vector<fs::path> found;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().native();
        if (isTemporaryName(name) && !isTemporaryNameOf(name, kJournalName) && isRegularFile(it->path()))
            found.push_back(it->path());
    }
    std::sort(found.begin(), found.end());
    return found;
}

// Tells a journal that cannot be trusted, naming, file by file, where the
// old bytes of each file it names are, as what the files hold shows; where
// it does not say which files its save had, the folder's other temporaries
// too, as files that may hold old bytes.
[[noreturn]] void journalDamaged(const fs::path &folder, const fs::path &journal, const DecodedJournal &decoded,
                                 const std::string &why)
{
    std::vector<Kept> kept;
    std::set<fs::path> named, targets;
    for (const JournalEntry &e : decoded.entries) {
        named.insert(folder / e.temp);
        if (!e.copy.empty())
            named.insert(folder / e.copy);
        if (targets.insert(e.target).second)
            if (const std::optional<Kept> k = keptOf(folder, e, examine(folder, e)))
                kept.push_back(*k);
    }
    if (!decoded.allEntries)
        for (const fs::path &temp : temporariesIn(folder))
            if (!named.contains(temp))
                kept.push_back({{}, temp, Kept::Where::MayBeIn});
    throw DamagedJournalError(journal, why, std::move(kept));
}

// What shows that the save of a journal cut short had begun replacing, or
// nothing: a whole entry's target holding its new bytes (or that cannot be
// read), or a temporary in the folder that the journal may have named.
// Nothing else shows it: a save makes nothing before its journal is whole.
std::optional<std::string> signOfABegunSave(const fs::path &folder, const DecodedJournal &decoded)
{
    for (const JournalEntry &e : decoded.entries)
        if (examine(folder, e).holds != Holds::Old)
            return "\"" + e.target + "\" holds that save's new bytes, or cannot be read";
    if (decoded.allEntries) {
        for (const JournalEntry &e : decoded.entries)
            for (const std::string *name : {&e.temp, &e.copy})
                if (!name->empty() && isRegularFile(folder / *name))
                    return "\"" + *name + "\", which it names, is in the folder";
    } else if (const std::vector<fs::path> temps = temporariesIn(folder); !temps.empty()) {
        return "\"" + temps.front().filename().string() + "\", which it may name, is in the folder";
    }
    return std::nullopt;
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
    std::vector<fs::path> putBackFiles;
    if (isThere(pending)) {
        const DecodedJournal journal = readJournal(pending);
        if (journal.kind == Kind::Damaged)
            journalDamaged(folder, pending, journal, journal.why);
        // Cut short: its save made nothing, unless the folder shows otherwise.
        if (journal.kind == Kind::CutShort)
            if (const std::optional<std::string> sign = signOfABegunSave(folder, journal))
                journalDamaged(folder, pending, journal, "it is cut short, and " + *sign);
        if (journal.kind == Kind::Whole) {
            std::vector<ToPutBack> files;
            for (const JournalEntry &e : journal.entries)
                files.emplace_back().entry = e;
            const PutBackResult result = putBack(folder, files);
            if (!result.left.empty())
                throw PutBackError(folder, result.why, result.left, true);
            // Put back, but maybe not on disk: nothing they need goes yet.
            if (result.flushErr)
                throw PutBackError(folder,
                                   "the folder could not be flushed to disk once they were put back (" +
                                       errnoText(result.flushErr) + ")",
                                   {}, true);
            for (const ToPutBack &f : files)
                if (f.outcome == ToPutBack::Outcome::PutBack)
                    putBackFiles.push_back(folder / f.entry.target);
            // The files are as they were: what the save made goes, then the
            // journal. Should that fail (a folder turned read-only), no save
            // could make its own journal here: told, with the cause.
            if (const int err = removeLeftovers(folder, journal.entries))
                throw JournalNotRemovedError(pending, "what it kept aside could not be removed: " + putBackWhy(err));
        }
        if (const int err = disk().unlink(Step::Remove, pending); err != 0 && err != ENOENT)
            throw JournalNotRemovedError(pending, putBackWhy(err));
        // A mark left beside a pending journal was taken back: the save it
        // marked is undone now, and so are the names it gave.
        if (isThere(done) && isRegularFile(done))
            (void)disk().unlink(Step::Remove, done);
        (void)flushFolder(folder);
    }
    if (isThere(done)) {
        // A save marked done is on disk: only what it kept aside is left.
        const DecodedJournal journal = readJournal(done);
        if (journal.kind != Kind::Whole)
            journalDamaged(folder, done, journal, journal.kind == Kind::Damaged ? journal.why : "it is not whole");
        if (removeLeftovers(folder, journal.entries) == 0 && disk().unlink(Step::Remove, done) == 0)
            (void)flushFolder(folder);
    }
    return putBackFiles;
}

void settleBeforeReading(const fs::path &file)
{
    // Nothing is read of a save left unfinished: it is put right first, or
    // the reading is refused as the save would be.
    if (liesIn(folderAsWritten(file), kJournalName))
        recoverUnfinishedSave(folderOf(file));
}

}  // namespace legacy
