// The program end to end: each case runs the binary in a fresh temporary folder and checks
// the exact bytes of "problem.out", the exit status, and that the console stays silent.
//
// TRICOUNT_PROGRAM names the binary (default: the one just built), TRICOUNT_LAUNCHER an
// optional command to start it with (an emulator, its words separated by spaces), and
// TRICOUNT_LINE_END=crlf the line ending the platform's text mode writes.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string environment_or(const char* name, const std::string& fallback) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? value : fallback;
}

// The whole of "problem.out" for a count: its digits and the platform's line ending.
std::string count_line(std::string digits) {
    digits += environment_or("TRICOUNT_LINE_END", "lf") == "crlf" ? "\r\n" : "\n";
    return digits;
}

std::optional<std::string> read_file(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return std::nullopt;
    }
    return std::string(std::istreambuf_iterator<char>(file), {});
}

void write_file(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

class TemporaryFolder {
public:
    TemporaryFolder() {
        std::string pattern = (fs::temp_directory_path() / "tricount-test-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("mkdtemp failed");
        }
        path_ = pattern;
        fs::create_directory(path_ / "work");
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    ~TemporaryFolder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    // The program's working folder; its console output is kept beside it.
    [[nodiscard]] fs::path work() const { return path_ / "work"; }
    [[nodiscard]] fs::path console(const char* stream) const { return path_ / stream; }

private:
    fs::path path_;
};

struct Outcome {
    int exit_status = -1;
    std::optional<std::string> output;  // "problem.out", if it is a readable file
    std::string console_out;
    std::string console_err;
};

// Runs the program in folder.work() with the given arguments.
Outcome run_program(const TemporaryFolder& folder, const std::vector<std::string>& arguments = {}) {
    std::vector<std::string> command;
    std::istringstream launcher(environment_or("TRICOUNT_LAUNCHER", ""));
    for (std::string word; launcher >> word;) {
        command.push_back(word);
    }
    command.push_back(environment_or("TRICOUNT_PROGRAM", TRICOUNT_PROGRAM_PATH));
    command.insert(command.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    argv.reserve(command.size() + 1);
    for (std::string& word : command) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);

    const std::string out_path = folder.console("stdout").string();
    const std::string err_path = folder.console("stderr").string();
    const std::string work = folder.work().string();
    const pid_t child = fork();
    if (child == 0) {
        const int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int in = open("/dev/null", O_RDONLY);
        if (out < 0 || err < 0 || in < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0 ||
            dup2(in, 0) < 0 || chdir(work.c_str()) != 0) {
            _exit(126);
        }
        execvp(argv[0], argv.data());
        _exit(127);
    }
    Outcome outcome;
    int status = 0;
    if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status)) {
        outcome.exit_status = WEXITSTATUS(status);
    }
    const fs::path output = folder.work() / "problem.out";
    if (fs::is_regular_file(output)) {
        outcome.output = read_file(output);
    }
    outcome.console_out = read_file(out_path).value_or("<missing>");
    outcome.console_err = read_file(err_path).value_or("<missing>");
    return outcome;
}

void expect_silent_success(const Outcome& outcome) {
    EXPECT_EQ(outcome.exit_status, 0);
    EXPECT_EQ(outcome.console_out, "");
    EXPECT_EQ(outcome.console_err, "");
}

struct InputCase {
    std::string name;
    std::optional<std::string> input;  // bytes of "problem.in"; none: the file is missing
    std::string count;

    friend void PrintTo(const InputCase& c, std::ostream* out) { *out << c.name; }
};

const std::vector<InputCase> input_cases = {
    {"one_line", "10 3\n", "6"},
    {"no_final_line_break", "10 3", "6"},
    {"separate_lines", "10\n3\n", "6"},
    {"spaces_tabs_and_blank_lines", "\n\n  \t10 \t\n\n\t 3  \n\n", "6"},
    {"crlf_line_ends", "10\r\n3\r\n", "6"},
    {"vertical_tab_and_form_feed", "\v10\f3", "6"},
    {"third_number_ignored", "10 3 99\n", "6"},
    {"junk_after_m_ignored", "10 3 junk -5\n", "6"},
    {"junk_glued_to_m_ends_it", "10 3abc\n", "6"},
    {"plus_sign", "+10 3\n", "6"},
    {"leading_zeros", "0010 0003\n", "6"},
    {"hex_prefix_reads_as_zero", "0x10 3\n", "0"},
    {"missing_file", std::nullopt, "0"},
    {"empty_file", "", "0"},
    {"only_whitespace", " \n\t\r\n", "0"},
    {"letter_first", "abc 3\n", "0"},
    {"sign_without_digits", "- 3\n", "0"},
    {"only_n", "0\n", "0"},
    {"zero_zero", "0 0\n", "0"},
    {"zero_candidates", "0 5\n", "0"},
    {"even_ones", "5 2\n", "2"},
    {"fives", "10 5\n", "4"},
    {"sevens", "100 7\n", "28"},
    {"none_yet", "3 7\n", "0"},
    {"one_divides_all", "7 1\n", "7"},
    // n is read, m is not: no positive number is a multiple of 0
    {"m_missing", "10\n", "0"},
    {"m_unreadable", "10 x\n", "0"},
    // n overflows: stored as 2^64 - 1 and the stream fails, so m stays 0
    {"n_overflows", "18446744073709551616 3\n", "0"},
    {"m_overflows_to_max", "10 99999999999999999999\n", "0"},
    // a minus sign negates modulo 2^64: -1 is 2^64 - 1, whose thirds are worked out by hand
    {"minus_one_is_the_top", "-1 1\n", "18446744073709551615"},
    {"thirds_up_to_the_top", "-1 3\n", "12297829382473034410"},
    {"negative_m_exceeds_every_small_T", "10 -3\n", "0"},
    {"largest_n", "18446744073709551615 1\n", "18446744073709551615"},
    // T(i) for i past 2^32 is exact: T(2^32) = 2^31 (2^32 + 1) is the first multiple
    {"first_candidate_past_2_32", "4294967296 9223372039002259456\n", "1"},
    {"just_before_it", "4294967295 9223372039002259456\n", "0"},
};

class Inputs : public ::testing::TestWithParam<InputCase> {};

TEST_P(Inputs, WriteTheCountAndOneLineBreak) {
    const TemporaryFolder folder;
    if (GetParam().input) {
        write_file(folder.work() / "problem.in", *GetParam().input);
    }
    const Outcome outcome = run_program(folder);
    expect_silent_success(outcome);
    EXPECT_EQ(outcome.output, count_line(GetParam().count));
}

INSTANTIATE_TEST_SUITE_P(Program, Inputs, ::testing::ValuesIn(input_cases),
                         [](const auto& test) { return test.param.name; });

TEST(Program, ReplacesALongerOldOutputWhole) {
    const TemporaryFolder folder;
    write_file(folder.work() / "problem.in", "10 3\n");
    write_file(folder.work() / "problem.out", "123456789\nleft over from an earlier run\n");
    const Outcome outcome = run_program(folder);
    expect_silent_success(outcome);
    EXPECT_EQ(outcome.output, count_line("6"));
}

// One file as both: read whole before it is truncated, which only the order of the two phases
// allows; opening the output first would leave the input empty and the count 0.
TEST(Program, ReadsItsInputBeforeItTruncatesItsOutput) {
    const TemporaryFolder folder;
    write_file(folder.work() / "problem.out", "10 3\n");
    fs::create_symlink("problem.out", folder.work() / "problem.in");
    const Outcome outcome = run_program(folder);
    expect_silent_success(outcome);
    EXPECT_EQ(outcome.output, count_line("6"));
}

TEST(Program, LeavesItsInputAlone) {
    const TemporaryFolder folder;
    write_file(folder.work() / "problem.in", "10 3 trailing\n");
    expect_silent_success(run_program(folder));
    EXPECT_EQ(read_file(folder.work() / "problem.in"), "10 3 trailing\n");
}

TEST(Program, IgnoresItsArguments) {
    const TemporaryFolder folder;
    write_file(folder.work() / "problem.in", "100 7\n");
    const Outcome outcome = run_program(folder, {"--help", "problem.in", "-1"});
    expect_silent_success(outcome);
    EXPECT_EQ(outcome.output, count_line("28"));
}

TEST(Program, StaysSilentWhenTheOutputCannotBeCreated) {
    const TemporaryFolder folder;
    write_file(folder.work() / "problem.in", "10 3\n");
    // A folder in its place cannot be opened for writing, even by root.
    fs::create_directory(folder.work() / "problem.out");
    const Outcome outcome = run_program(folder);
    expect_silent_success(outcome);
    EXPECT_TRUE(fs::is_directory(folder.work() / "problem.out"));
    EXPECT_TRUE(fs::is_empty(folder.work() / "problem.out"));
}

TEST(Program, AnswersTheHardestDivisorAtTheTopOfTheRange) {
    const TemporaryFolder folder;
    // n = 2^64 - 2; m = (2^32 - 17)(2^32 - 5), two primes near 2^32
    write_file(folder.work() / "problem.in", "18446744073709551614 18446743979220271189\n");
    const Outcome outcome = run_program(folder);
    expect_silent_success(outcome);
    ASSERT_TRUE(outcome.output.has_value());
    // Hits are i = 0, -1, r, -1 - r (mod m) with r = 0 (mod 2^32 - 17), -1 (mod 2^32 - 5):
    // below n lie m, m - 1, r and m - 1 - r, and the next, 2m - 1, lies past it.
    EXPECT_EQ(outcome.output, count_line("4"));
}

}  // namespace
