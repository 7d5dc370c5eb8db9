// A terminfo directory of a test's own: descriptions compiled with tic
// (ncurses' compiler), removed with the object. A program finds them with
// TERMINFO set to path().
#ifndef TEXTWIN_TESTS_TERMINAL_TEST_TERMINFO_H
#define TEXTWIN_TESTS_TERMINAL_TEST_TERMINFO_H

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

class TestTerminfo {
  public:
    TestTerminfo()
        : dir_(std::filesystem::temp_directory_path() /
               ("textwin-terminfo-" + std::to_string(getpid()) + "-" +
                std::to_string(reinterpret_cast<std::uintptr_t>(this)))) {
        std::filesystem::create_directories(dir_);
    }
    ~TestTerminfo() { std::filesystem::remove_all(dir_); }
    TestTerminfo(const TestTerminfo &) = delete;
    TestTerminfo &operator=(const TestTerminfo &) = delete;

    // Compiles source (tic's format, extended capabilities allowed); false
    // when tic fails.
    bool compile(const std::string &source) {
        const std::filesystem::path file = dir_ / "description.src";
        std::ofstream(file) << source;
        const std::string command =
            "tic -x -o '" + dir_.string() + "' '" + file.string() + "' 2>/dev/null";
        return std::system(command.c_str()) == 0;
    }
    std::string path() const { return dir_.string(); }

  private:
    std::filesystem::path dir_;
};

#endif
