// Feeds arbitrary bytes to a start as the journal of a save left in a
// folder: its reader, the putting back and the cleanup after. The folder
// holds profile files, a user's note, temporaries, a FIFO and links (one
// to a file outside, one to the folder beside it) in the names a journal
// may speak of. Every call the file layer makes goes through a disk that
// ends the run when it acts on a path outside the folder, or on a link;
// the file outside must keep its bytes. A journal that decodes whole must
// encode to the same bytes. The folders lie in a folder of their own under
// $TMPDIR, removed when the run ends, however it ends.
//
// The first byte chooses: bit 0, the journal pending or marked done; bit 1,
// both; bit 2, the sum line made to match (so that the rest of a journal
// can be explored past its sum).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "legacy/disk.h"
#include "legacy/durable.h"
#include "legacy/durable_journal.h"

namespace {

namespace fs = std::filesystem;
using legacy::Step;

void check(bool ok)
{
    if (!ok)
        std::abort();
}

struct Place {
    fs::path base, folder, outside;
};

Place &place()
{
    static Place p;
    return p;
}

// Removes the fuzzed folder once the run ends, however it ends (a finding,
// a timeout, an interrupt, a kill): a process of its own waits for the end
// of a pipe only the run holds open, then removes it.
void removeWhenTheRunEnds(const fs::path &base)
{
    int ends[2];
    check(::pipe(ends) == 0);
    const pid_t pid = ::fork();
    check(pid >= 0);
    if (pid > 0) {
        ::close(ends[0]);
        ::fcntl(ends[1], F_SETFD, FD_CLOEXEC);
        return;
    }
    ::close(ends[1]);
    ::setsid();  // an interrupt of the run's group does not stop it first
    const int null = ::open("/dev/null", O_RDWR);
    for (const int fd : {0, 1, 2})
        ::dup2(null, fd);
    char byte;
    while (::read(ends[0], &byte, 1) < 0 && errno == EINTR) {
    }
    std::error_code ec;
    fs::permissions(base / "folder", fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(base, ec);
    ::_exit(0);
}

}  // namespace

// Before the fuzzer starts any thread of its own: the folder under the
// system's temporary folder ($TMPDIR), and its remover.
extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    const std::string pattern = (fs::temp_directory_path() / "wd_journal_fuzz_XXXXXX").string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    check(::mkdtemp(name.data()) != nullptr);
    Place &p = place();
    p.base = name.data();
    p.folder = p.base / "folder";
    p.outside = p.base / "outside";
    fs::create_directories(p.outside);
    std::ofstream(p.outside / "notes.txt", std::ios::binary) << "private\n";
    removeWhenTheRunEnds(p.base);
    return 0;
}

namespace {

// True when the path is one of the folder's own files: its folder is the
// folder, its name a plain one, and it is no link.
bool ownFile(const fs::path &path)
{
    const fs::path normal = path.lexically_normal();
    if (normal == place().folder || normal == place().folder / "")
        return true;
    const std::string name = normal.filename().native();
    if (normal.parent_path() != place().folder || name.empty() || name == "." || name == "..")
        return false;
    struct stat info {};
    return ::lstat(normal.c_str(), &info) != 0 || !S_ISLNK(info.st_mode);
}

class GuardedDisk : public legacy::Disk {
public:
    int open(Step step, const fs::path &file, int flags, mode_t mode, int &fd) override
    {
        check(ownFile(file));
        return Disk::open(step, file, flags, mode, fd);
    }
    int write(Step step, int fd, std::string_view bytes, const fs::path &file) override
    {
        check(ownFile(file));
        return Disk::write(step, fd, bytes, file);
    }
    int fsync(Step step, int fd, const fs::path &file) override
    {
        check(ownFile(file));
        return Disk::fsync(step, fd, file);
    }
    int rename(Step step, const fs::path &from, const fs::path &to) override
    {
        check(ownFile(from) && ownFile(to));
        return Disk::rename(step, from, to);
    }
    int exchange(Step step, const fs::path &from, const fs::path &to) override
    {
        check(ownFile(from) && ownFile(to));
        return Disk::exchange(step, from, to);
    }
    int unlink(Step step, const fs::path &file) override
    {
        check(ownFile(file));
        return Disk::unlink(step, file);
    }
    int flushFolder(Step step, const fs::path &folder) override
    {
        check(ownFile(folder));
        return Disk::flushFolder(step, folder);
    }
};

void put(const fs::path &file, std::string_view bytes)
{
    std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string slurp(const fs::path &file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The folder as each run starts it.
void lay(const fs::path &folder)
{
    std::error_code ec;
    fs::remove_all(folder, ec);
    fs::create_directories(folder);
    put(folder / "Joe.use", "\"new use\"\r\n");
    put(folder / "Joe.hol", "\"new hol\"\r\n");
    put(folder / "Ann.use", "\"Ann\"\r\n");
    put(folder / "notes.txt", "my notes\n");
    put(folder / ".Joe.use.aaaaaaaaaaaaaaaa.tmp", "\"old use\"\r\n");
    put(folder / ".Joe.use.bbbbbbbbbbbbbbbb.tmp", "\"old use\"\r\n");
    check(::mkfifo((folder / ".Joe.and.aaaaaaaaaaaaaaaa.tmp").c_str(), 0600) == 0);
    fs::create_symlink(place().outside / "notes.txt", folder / ".Joe.hol.aaaaaaaaaaaaaaaa.tmp");
    fs::create_symlink("../outside/notes.txt", folder / "Link.use");
    fs::create_symlink(place().outside, folder / "out");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const unsigned choice = data[0];
    std::string journal(reinterpret_cast<const char *>(data) + 1, size - 1);

    // Whatever it reads, it reads back as written.
    const legacy::durable::DecodedJournal decoded = legacy::durable::decodeJournal(journal);
    if (decoded.kind == legacy::durable::DecodedJournal::Kind::Whole)
        check(legacy::durable::encodeJournal(decoded.entries) == journal);

    if (choice & 4) {
        char sum[32];
        std::snprintf(sum, sizeof sum, "end %llx\n",
                      static_cast<unsigned long long>(legacy::durable::hashBytes(journal)));
        journal += sum;
    }
    const fs::path &folder = place().folder;
    lay(folder);
    const bool done = choice & 1, both = choice & 2;
    put(folder / (done ? ".WageDesk.journal.done" : ".WageDesk.journal"), journal);
    if (both)
        put(folder / (done ? ".WageDesk.journal" : ".WageDesk.journal.done"), journal);

    GuardedDisk disk;
    legacy::testing::setDisk(&disk);
    try {
        legacy::recoverUnfinishedSave(folder);
    } catch (const legacy::UnfinishedSaveError &) {
        // Told, as a start tells it.
    }
    legacy::removeStaleTemporaries(folder);
    legacy::testing::setDisk(nullptr);

    check(slurp(place().outside / "notes.txt") == "private\n");
    check(fs::is_symlink(folder / "Link.use") && fs::is_symlink(folder / "out"));
    return 0;
}
