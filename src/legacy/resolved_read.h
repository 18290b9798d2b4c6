// Reading a file by where the system resolves its path, not by what the
// path's text says: for the files the program brings with it (beside it,
// where an install may reach them through links of its own) and for what
// the help viewer loads, which must lie in the help document's own folder.
// A profile's files are read as durable.h says instead: their links are
// followed only inside their folder.
//
// Only a regular file is ever read. A folder, a FIFO, a device or a socket
// is refused before it is opened (and again on the open file, which is
// opened non-blocking, its last link not followed), so nothing waits on a
// pipe or reads a device; a file over its bound is refused unread.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "legacy/files.h"

namespace legacy {

// The folder the file lies in once every link on its way is followed
// (".." taken where the system takes it); nothing when it cannot be
// resolved (a missing file, a link that leads nowhere).
std::optional<std::filesystem::path> resolvedFolderOf(const std::filesystem::path &file);

// True when the file resolves to a regular file directly in `folder` (a
// folder as resolvedFolderOf gives it). Looks, opens nothing.
bool isRegularFileIn(const std::filesystem::path &folder, const std::filesystem::path &file);

// The whole file, its links followed wherever they lead. Throws
// FileAccessError for a file that is missing, is no regular file or cannot
// be read (what() says which), FileFormatError for one larger than `limit`.
std::string readResolved(const std::filesystem::path &file, std::uintmax_t limit = kMaxFileSize);

// The same, for a file that resolves to a file directly in `folder` only:
// any other is refused with FileAccessError, without being opened.
std::string readResolvedIn(const std::filesystem::path &folder, const std::filesystem::path &file,
                           std::uintmax_t limit);

}  // namespace legacy
