// Fuzzes the whole program and the one-file program beside it: any bytes as "problem.in" must
// leave "problem.out" holding a decimal number without leading zeros and one line break, the
// same from both, with no crash.
//
// The program is compiled in here, inside a namespace of its own, so that each input can
// start it afresh: its numbers are set back to 0, as at process start. The one file comes
// from tests/single_file.cpp, which does the same for it.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "single_file.hpp"
#include "tricount/count.hpp"

namespace program {
#include "main.cpp"  // NOLINT(bugprone-suspicious-include): the program itself
}  // namespace program

namespace {

void check(bool holds) {
    if (!holds) {
        std::abort();
    }
}

bool is_count_line(const std::string& text) {
    if (text.size() < 2 || text.back() != '\n' || (text[0] == '0' && text.size() != 2)) {
        return false;
    }
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return false;
        }
    }
    return text.size() <= 21;  // 2^64 - 1 has 20 digits
}

std::string& work_folder() {
    static std::string folder;
    return folder;
}

}  // namespace

// Corpus paths given to the fuzzer must be absolute: this changes the working folder.
extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    // Work in a folder of our own: the program reads and writes fixed names.
    std::string& folder = work_folder();
    folder = (std::filesystem::temp_directory_path() / "tricount-fuzz-XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr || chdir(folder.c_str()) != 0) {
        std::abort();
    }
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(work_folder(), ignored);
    });
    return 0;
}

// What "problem.out" holds after the program runs on the input, or "missing".
template <typename Program>
std::string run(const std::uint8_t* data, std::size_t size, Program program) {
    {
        std::ofstream input("problem.in", std::ios::binary | std::ios::trunc);
        input.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    std::filesystem::remove("problem.out");
    check(program() == 0);
    std::ifstream output("problem.out", std::ios::binary);
    return output ? std::string(std::istreambuf_iterator<char>(output), {}) : "missing";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string out = run(data, size, [] {
        program::n = 0;
        program::m = 0;
        program::s = 0;
        return program::main();
    });
    check(is_count_line(out));
    check(run(data, size, tricount::single_file::native.run_program) == out);
    return 0;
}
