// What a crash (kill -9) at each step of the saves a command makes would
// leave in a folder, and what the next start makes of it. While it lives,
// every step a save takes first copies the folder's files as they are
// then, which is what a crash at that step leaves (the step not yet
// taken). check() then puts each copy back in the folder in turn, starts
// there as the program does (recoverUnfinishedSave, then
// removeStaleTemporaries) and expects the folder as it was before the save
// the crash cut short or as that save left it: never a mixture, never a
// temporary or a journal left. It puts the last state back at the end.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "legacy/durable.h"
#include "temp_folder.h"

namespace wdtest {

class CrashPoints {
public:
    explicit CrashPoints(std::filesystem::path folder) : folder_(std::move(folder))
    {
        wholes_.push_back(files());
        legacy::testing::setFaultHook([this](legacy::testing::Step step, const std::filesystem::path &file) {
            // A save's journal is its first step: the folder is whole then.
            if (step == legacy::testing::Step::CreateJournal && file.filename() == ".WageDesk.journal") {
                wholes_.push_back(files());
                ++saves_;
            }
            stops_.push_back({wholes_.size() - 1, files()});
            return 0;
        });
    }
    ~CrashPoints() { legacy::testing::setFaultHook({}); }
    CrashPoints(const CrashPoints &) = delete;
    CrashPoints &operator=(const CrashPoints &) = delete;

    // The number of steps seen.
    std::size_t steps() const { return stops_.size(); }
    // The number of saves seen (each makes its journal first).
    std::size_t saves() const { return saves_; }

    void check()
    {
        legacy::testing::setFaultHook({});
        wholes_.push_back(files());
        for (std::size_t i = 0; i < stops_.size(); ++i) {
            SCOPED_TRACE("a crash at step " + std::to_string(i + 1) + " of " + std::to_string(stops_.size()));
            const auto &[save, left] = stops_[i];
            putBack(left);
            legacy::recoverUnfinishedSave(folder_);
            legacy::removeStaleTemporaries(folder_);
            const Files after = files();
            EXPECT_TRUE(after == wholes_[save] || after == wholes_[save + 1])
                << "neither before nor after the save: " << describe(after);
        }
        putBack(wholes_.back());
    }

private:
    using Files = std::map<std::string, std::string>;

    // The folder's regular files but the program's lock, by name.
    Files files() const
    {
        Files out;
        for (const auto &e : std::filesystem::directory_iterator(folder_))
            if (e.is_regular_file() && e.path().filename() != ".WageDesk.lock")
                out[e.path().filename().string()] = slurp(e.path());
        return out;
    }

    void putBack(const Files &state) const
    {
        for (const auto &[name, bytes] : files())
            if (!state.contains(name))
                std::filesystem::remove(folder_ / name);
        for (const auto &[name, bytes] : state)
            put(folder_ / name, bytes);
    }

    static std::string describe(const Files &state)
    {
        std::string out;
        for (const auto &[name, bytes] : state)
            out += name + " (" + std::to_string(bytes.size()) + " bytes) ";
        return out;
    }

    std::filesystem::path folder_;
    std::size_t saves_ = 0;
    std::vector<Files> wholes_;                         // before each save, and at the end
    std::vector<std::pair<std::size_t, Files>> stops_;  // the save under way, the folder
};

}  // namespace wdtest
