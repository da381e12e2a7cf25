// SPDX-License-Identifier: GPL-3.0-or-later
// The main of a fuzz target built without libFuzzer (cmake/EditorTargets.cmake): runs the
// target once over each input named, a file or every file of a folder in name order, as
// libFuzzer does over a corpus. A failed check (std::abort), a crash or a sanitizer's report
// ends the run; the name of the input that did it is the last one printed. A run of no input
// fails, so that a corpus gone missing is seen.
//
//     TARGET FILE_OR_FOLDER...

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

std::vector<std::filesystem::path> inputsOf(const std::filesystem::path& named)
{
    if (!std::filesystem::is_directory(named))
        return {named};
    std::vector<std::filesystem::path> inputs;
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(named)) {
        if (entry.is_regular_file())
            inputs.push_back(entry.path());
    }
    std::sort(inputs.begin(), inputs.end());
    return inputs;
}

}  // namespace

int main(int argc, char** argv)
{
    int run = 0;
    for (int i = 1; i < argc; ++i) {
        for (const std::filesystem::path& input : inputsOf(argv[i])) {
            std::fprintf(stderr, "%s\n", input.c_str());
            std::error_code error;
            const std::uintmax_t size = std::filesystem::file_size(input, error);
            std::vector<char> bytes(error ? 0 : size);
            std::ifstream file(input, std::ios::binary);
            if (error || !file.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) {
                std::fprintf(stderr, "cannot read %s\n", input.c_str());
                return 1;
            }
            LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
            ++run;
        }
    }
    std::fprintf(stderr, "%d inputs run\n", run);
    return run > 0 ? 0 : 1;
}
