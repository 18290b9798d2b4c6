// A file that replaces its target whole, for a writer that writes a file by
// its name (the workbook library, the PDF printer): it writes a temporary
// beside the target, and the temporary is renamed over the target only once
// it is complete and on disk. A write that fails leaves nothing of itself
// under the target's name, and a file there before as it was. Every call
// that changes the disk goes through legacy::disk().
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

namespace platform {

// Why the file could not be made or put in place, worded to follow "cannot
// be written: " (the system's error text, or what failed).
class FileBesideError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class FileBeside {
public:
    // Makes the temporary, empty, in the target's folder: made exclusively,
    // never through a link at its name, and named as a save names its
    // temporaries (".NAME.<16 hex digits>.tmp"), so that one a crash leaves
    // is cleaned up as theirs are; it is locked while it lies there, so that
    // no such cleanup takes it from under its writer. Throws FileBesideError
    // when none can be made (a folder that is not there or cannot be
    // written).
    explicit FileBeside(std::filesystem::path target);
    // Removes the temporary, unless it has replaced the target.
    ~FileBeside();
    FileBeside(const FileBeside &) = delete;
    FileBeside &operator=(const FileBeside &) = delete;

    const std::filesystem::path &target() const { return target_; }
    // The temporary, for the writer to write by name.
    const std::filesystem::path &path() const { return path_; }

    // Flushes the temporary to the disk, gives it the permission bits of a
    // file at the target's name, renames it over the target (whatever lies at
    // the name: a link there is replaced, never written through) and flushes
    // the folder. Throws FileBesideError saying which step failed; once
    // placed() the target is the new file, even when only the folder's flush
    // failed.
    void replaceTarget();
    bool placed() const { return placed_; }

private:
    std::filesystem::path target_;
    std::filesystem::path path_;
    int fd_ = -1;  // holds the lock
    bool placed_ = false;
};

}  // namespace platform
