#pragma once
// Team database files for the tests, written by the SDB writer into a
// temporary folder that goes away with the fixture.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "tools/sdbwriter/SdbWriter.h"

class SdbFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    m_dir = std::filesystem::temp_directory_path() /
            ("korvalen-sdb-" + std::string(info->test_suite_name()) + "-" + info->name() + "-" +
             std::to_string(std::random_device()()));
    std::filesystem::remove_all(m_dir);
    std::filesystem::create_directories(m_dir);
  }
  void TearDown() override { std::filesystem::remove_all(m_dir); }

  std::string WriteFile(const std::vector<std::uint8_t>& bytes, const std::string& name = "SOCCER.SDB") {
    std::filesystem::path p = m_dir / name;
    std::ofstream f(p, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return p.string();
  }

  std::string Missing() const { return (m_dir / "NOPE.SDB").string(); }

  std::filesystem::path m_dir;
};

// Size of a team chunk with n players as the writer lays it out.
inline std::uint32_t ChunkBytes(std::size_t players) { return 72 + 52 * static_cast<std::uint32_t>(players); }
