#pragma once
// A fixture for tests that write files: each test gets an empty folder of its own, removed when
// the test ends.

#include "TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

class CTempFolderTest : public testing::Test {
protected:
    void SetUp() override { m_dir = TestFolder(); }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    // Writes `bytes` as the file `name` in the test's folder and returns its path.
    std::string Write(const std::string& name, const std::string& bytes) const {
        return WriteFile(m_dir / name, bytes);
    }
    // The path of the file `name` in the test's folder, which need not exist.
    std::string In(const std::string& name) const { return (m_dir / name).string(); }

    std::filesystem::path m_dir;
};
