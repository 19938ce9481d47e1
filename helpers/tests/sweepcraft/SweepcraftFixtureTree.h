#pragma once

#include <filesystem>
#include <set>
#include <string>

#include "HelperTestSupport.h"

// A home folder holding every path the clean-up removes, and around them what
// it must leave: an unrelated file in each shared folder, the reports, an ICC
// profile the program did not install, and symbolic links from the data
// folder to a file and a folder outside it.
class SweepcraftFixtureTree : public helpers_test::HomeFolderTest {
protected:
    void SetUp() override;

    // Every path under the home folder, relative, links not followed.
    std::set<std::string> pathsInHome() const;

    // What pathsInHome() holds after a clean-up.
    std::set<std::string> pathsAfterCleanUp() const;

    std::filesystem::path trashFiles() const { return dataFolder() / "Trash" / "files"; }

    std::set<std::string> m_before;
};
