// Writes files as the program's saves do, for tests that want files on disk
// made by the real writers: one save of the files given, all or nothing.
#pragma once

#include <utility>
#include <vector>

#include "legacy/durable.h"
#include "legacy/seqfile.h"

namespace wdtest {

inline void saveFiles(std::vector<legacy::FileBytes> files)
{
    legacy::SaveBatch save;
    save.add(std::move(files));
    save.commit();
}

inline void saveFile(legacy::FileBytes file)
{
    std::vector<legacy::FileBytes> files;
    files.push_back(std::move(file));
    saveFiles(std::move(files));
}

inline void saveFile(const legacy::SeqWriter &writer) { saveFile(writer.finished()); }

// saveFile for one file's bytes, not overloaded, for a writer that takes a
// function to write with.
inline void saveBytes(legacy::FileBytes file) { saveFile(std::move(file)); }

}  // namespace wdtest
