#include "legacy/files.h"

#include <system_error>
#include <utility>

#ifdef __linux__
#include <climits>
#endif

namespace legacy {

namespace fs = std::filesystem;

#ifdef NAME_MAX
static_assert(kFileNameMax == NAME_MAX);
#endif

fs::path absoluteOf(const fs::path &file)
{
    std::error_code ec;
    fs::path absolute = fs::absolute(file, ec);
    return ec ? file : absolute.lexically_normal();
}

FileError::FileError(const fs::path &file, const std::string &what)
    : std::runtime_error(file.string() + ": " + what), file_(file), absolute_(absoluteOf(file))
{
}

FileFormatError::FileFormatError(const fs::path &file, const std::string &what, std::size_t line)
    : FileError(file, what), line_(line)
{
}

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

PutBackError::PutBackError(const fs::path &file, fs::path kept, const std::string &why)
    : FileAccessError(file, kept.empty() ? "was not saved, but could not be put back as it was (" + why + ")"
                                         : "was not saved, but the file it replaced could not be put back (" + why +
                                               "): the old file is kept as \"" + kept.string() + "\""),
      kept_(std::move(kept))
{
}

bool fileNameFits(std::string_view name) { return !name.empty() && name.size() <= kFileNameMax; }

}  // namespace legacy
