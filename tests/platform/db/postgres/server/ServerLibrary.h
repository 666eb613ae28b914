// For tests on the throwaway cluster: the built zanto_pg_oracle.so copied
// into the cluster's own folder, which the server's account can always read
// (a build tree under a private home folder it cannot), and named by
// ZANTO_PG_LIBRARY so that oracleLibraryPath() answers the copy.
#pragma once

#include "postgres/server/OracleServerFunctions.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace pgtest {

inline std::string reachableOracleLibrary() {
    const char* state = std::getenv("ZANTO_TEST_PG_STATE");
    if (!state) throw std::runtime_error("ZANTO_TEST_PG_STATE is not set");
    std::ifstream file(std::string(state) + "/folder");
    std::string folder;
    std::getline(file, folder);
    if (folder.empty()) throw std::runtime_error("no cluster folder in " + std::string(state));
    namespace fs = std::filesystem;
    const char* set = std::getenv(db::postgres::server::kLibrarySetting);
    if (set && fs::path(set).parent_path() == fs::path(folder)) return set;
    fs::path copy = fs::path(folder) / "zanto_pg_oracle.so";
    // A copy of its own per process: the server may hold the last one open.
    copy.replace_filename("zanto_pg_oracle." + std::to_string(::getpid()) + ".so");
    fs::copy_file(db::postgres::server::oracleLibraryPath(), copy, fs::copy_options::overwrite_existing);
    fs::permissions(copy, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                              fs::perms::others_read);
    ::setenv(db::postgres::server::kLibrarySetting, copy.c_str(), 1);
    return copy.string();
}

} // namespace pgtest
