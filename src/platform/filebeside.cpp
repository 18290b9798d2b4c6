#include "platform/filebeside.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string_view>

#include "legacy/disk.h"
#include "legacy/files.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

std::string errnoText(int err) { return err ? std::strerror(err) : "unknown error"; }

// ".NAME.<16 hex>.tmp", NAME cut (at a UTF-8 character's start) so that the
// whole is a name the folder can hold.
std::string temporaryName(std::string_view name, std::uint64_t random)
{
    constexpr std::size_t kExtra = 1 + 1 + 16 + 4;
    if (name.size() > legacy::kFileNameMax - kExtra) {
        std::size_t cut = legacy::kFileNameMax - kExtra;
        while (cut > 1 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80)
            --cut;
        name = name.substr(0, cut);
    }
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, ".%016llx.tmp", static_cast<unsigned long long>(random));
    return "." + std::string(name) + suffix;
}

}  // namespace

FileBeside::FileBeside(fs::path target) : target_(std::move(target))
{
    if (target_.filename().empty())
        throw FileBesideError("no file name");
    std::random_device rd;
    std::mt19937_64 gen((static_cast<std::uint64_t>(rd()) << 32) ^ rd());
    int err = 0;
    for (int attempt = 0; attempt < 16; ++attempt) {
        const fs::path candidate = target_.parent_path() / temporaryName(target_.filename().string(), gen());
        err = legacy::disk().open(legacy::Step::CreateTemporary, candidate,
                                  O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666, fd_);
        if (err == 0) {
            path_ = candidate;
            // Where the file system has no flock(), the temporary goes
            // unlocked, as a save's does.
            while (::flock(fd_, LOCK_EX | LOCK_NB) != 0 && errno == EINTR) {
            }
            return;
        }
        if (err != EEXIST)
            break;
    }
    throw FileBesideError(errnoText(err));
}

FileBeside::~FileBeside()
{
    if (!placed_)
        (void)legacy::disk().unlink(legacy::Step::Remove, path_);
    ::close(fd_);
}

void FileBeside::replaceTarget()
{
    if (placed_)
        return;
    // Any descriptor of the file flushes what its writer wrote by name.
    if (const int err = legacy::disk().fsync(legacy::Step::FlushFile, fd_, path_))
        throw FileBesideError("it could not be flushed to disk: " + errnoText(err));
    std::error_code ec;
    const fs::file_status old = fs::symlink_status(target_, ec);
    if (!ec && fs::is_regular_file(old))
        fs::permissions(path_, old.permissions(), ec);  // best effort
    if (const int err = legacy::disk().rename(legacy::Step::Replace, path_, target_))
        throw FileBesideError("it could not be given its name: " + errnoText(err));
    placed_ = true;
    // The rename itself reaches the disk with the folder.
    const fs::path folder = target_.parent_path().empty() ? fs::path(".") : target_.parent_path();
    if (const int err = legacy::disk().flushFolder(legacy::Step::FlushFolder, folder))
        throw FileBesideError("the folder could not be flushed to disk: " + errnoText(err));
}

}  // namespace platform
